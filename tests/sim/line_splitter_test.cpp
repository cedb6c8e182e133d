/*
 * Tests LineSplitter by feeding a fixed stream in pieces and comparing the lines its callback
 * delivers. feedPieces cuts the stream at given offsets and feeds each piece in turn to one
 * splitter, so a line can span several feeds. Only CRLF ends a line, so a lone CR stays inside
 * "1051|a\rb|c" and CRLF CRLF gives an empty line.
 */
#include "sim/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using korva_sim::LineSplitter;

const std::string kStream = "1002|1.1.10|1|cpp|-1|0\r\n1000\r\n\r\n1051|a\rb|c\r\n";
const std::vector<std::string> kLines = {"1002|1.1.10|1|cpp|-1|0", "1000", "", "1051|a\rb|c"};

// Zero-length pieces are fed too, when a cut is 0, two cuts are equal or a cut equals the size.
std::vector<std::string> feedPieces(LineSplitter& splitter, const std::string& stream,
                                    const std::vector<std::size_t>& cuts) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  std::vector<std::size_t> bounds = cuts;
  bounds.push_back(stream.size());
  for (const std::size_t to : bounds) {
    // Each feed hands over only the bytes between the previous bound and this one.
    splitter.feed(stream.data() + from, to - from, [&](std::string line) { lines.push_back(std::move(line)); });
    from = to;
  }
  return lines;
}

TEST(LineSplitter, EveryPairOfCutsGivesTheSameLines) {
  // Every pair with first <= second, both ends included, so a cut can fall between CR and LF of
  // any line end.
  for (std::size_t first = 0; first <= kStream.size(); ++first) {
    for (std::size_t second = first; second <= kStream.size(); ++second) {
      LineSplitter splitter;
      EXPECT_EQ(feedPieces(splitter, kStream, {first, second}), kLines) << "cuts " << first << ", " << second;
      EXPECT_EQ(splitter.pendingBytes(), 0u);
    }
  }
}

TEST(LineSplitter, KeepsAnUnfinishedLineUntilItsEnd) {
  LineSplitter splitter;
  EXPECT_TRUE(feedPieces(splitter, "25|half\r", {}).empty());
  // Eight bytes are held: the seven of "25|half" and its CR, which cannot end a line until the LF
  // comes.
  EXPECT_EQ(splitter.pendingBytes(), 8u);
  EXPECT_EQ(feedPieces(splitter, "\n", {}), std::vector<std::string>{"25|half"});
}

TEST(LineSplitter, DeliversAnUnterminatedRunInPiecesOfTheLimit) {
  // With a limit of 4, the pieces "abc" and "defghij" yield "abcd" and "efgh" at once; "ij" stays
  // held until the CRLF ends it.
  LineSplitter splitter(4);
  EXPECT_EQ(feedPieces(splitter, "abcdefghij", {3}), (std::vector<std::string>{"abcd", "efgh"}));
  EXPECT_EQ(feedPieces(splitter, "\r\n", {}), std::vector<std::string>{"ij"});
}

}  // namespace
