/*
 * Tests LineFramer, which splits a byte stream into lines ended by CR LF, however the stream is
 * cut into reads. feedPieces cuts a stream at given offsets, feeds each piece from a buffer of its
 * own into one framer, and collects the delivered lines and the lengths reported for overlong
 * lines. The tests try every single and every paired cut, byte-by-byte feeding, lone CRs, long and
 * overlong lines, the length bound itself, and a line left unfinished by one connection when the
 * next connection's bytes arrive.
 */
#include "session/line_framer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Lines in delivery order, and one entry per overlong line with the length its callback was given.
struct Collected {
  std::vector<std::string> lines;
  std::vector<std::size_t> overlong;
};

constexpr std::uint64_t kFirstConnection = 1;
constexpr std::uint64_t kNextConnection = 2;
// What a 16-bit number of kFirstConnection would have come round to.
constexpr std::uint64_t kFirstConnectionPlus65536 = kFirstConnection + 65536;

// Feeds `stream` cut at the given offsets, each piece in a buffer of its own, as read
// from `connection`.
Collected feedPieces(LineFramer& framer, const std::string& stream, const std::vector<std::size_t>& cuts,
                     std::uint64_t connection = kFirstConnection) {
  Collected out;
  std::size_t from = 0;
  std::vector<std::size_t> bounds = cuts;
  // The stream's size closes the last piece. A cut at 0, at the end, or equal to the previous cut
  // gives an empty piece, so empty feeds are tried too.
  bounds.push_back(stream.size());
  for (std::size_t to : bounds) {
    // Copying each piece means a line spanning pieces must be kept by the framer; it cannot read
    // on into the caller's later bytes.
    std::vector<char> piece(stream.begin() + static_cast<long>(from), stream.begin() + static_cast<long>(to));
    framer.feed(
        connection, piece.data(), piece.size(),
        [&](const char* line, int len) {
          // The framer delivers each line NUL-terminated at len.
          EXPECT_EQ(line[len], '\0');
          out.lines.emplace_back(line, static_cast<std::size_t>(len));
        },
        [&](std::size_t len) { out.overlong.push_back(len); });
    from = to;
  }
  return out;
}

// The "\r\n\r\n" yields an empty line, and the closing CR LF leaves no line open.
const std::string kStream =
    "1000\r\n25|1|00000001|SHFE|cu2401|1|0.5000\r\n\r\n1002|FRONT_TRADE|k|1|2|3|4|1|1|985\r\n1000\r\n";
const std::vector<std::string> kLines = {"1000", "25|1|00000001|SHFE|cu2401|1|0.5000", "",
                                         "1002|FRONT_TRADE|k|1|2|3|4|1|1|985", "1000"};

TEST(LineFramer, EverySingleSplitGivesTheLinesOfTheWholeStream) {
  for (std::size_t cut = 0; cut <= kStream.size(); ++cut) {
    LineFramer framer;
    EXPECT_EQ(feedPieces(framer, kStream, {cut}).lines, kLines) << "cut at " << cut;
    EXPECT_FALSE(framer.lineOpen());
  }
}

TEST(LineFramer, EveryPairOfSplitsGivesTheLinesOfTheWholeStream) {
  for (std::size_t a = 0; a <= kStream.size(); ++a) {
    for (std::size_t b = a; b <= kStream.size(); ++b) {
      LineFramer framer;
      ASSERT_EQ(feedPieces(framer, kStream, {a, b}).lines, kLines) << "cuts " << a << "," << b;
    }
  }
}

TEST(LineFramer, ByteByByteFeedGivesTheSameLines) {
  std::vector<std::size_t> cuts;
  for (std::size_t i = 1; i < kStream.size(); ++i) cuts.push_back(i);
  LineFramer framer;
  EXPECT_EQ(feedPieces(framer, kStream, cuts).lines, kLines);
}

TEST(LineFramer, LoneCarriageReturnsStayInsideTheLine) {
  LineFramer framer;
  // Cuts {2, 5} give "a\r", "b\r\r" and "\nc\r\n": only CR followed by LF ends a line, even when
  // the pair is split across pieces.
  EXPECT_EQ(feedPieces(framer, "a\rb\r\r\nc\r\n", {2, 5}).lines, (std::vector<std::string>{"a\rb\r", "c"}));
}

TEST(LineFramer, LongLineSpreadOverManyChunksArrivesWhole) {
  const std::string longLine = "1092|" + std::string(5000, 'x');
  std::vector<std::size_t> cuts;
  // longLine is 5005 bytes, so cuts at 2029 and 4058 give three pieces; the last one carries its
  // CR LF and the next line.
  for (std::size_t at = 2029; at < longLine.size(); at += 2029) cuts.push_back(at);
  LineFramer framer;
  EXPECT_EQ(feedPieces(framer, longLine + "\r\n1000\r\n", cuts).lines, (std::vector<std::string>{longLine, "1000"}));
}

TEST(LineFramer, OverlongLineIsDroppedUpToItsEndAndReportedOnce) {
  const std::string huge(LineFramer::kMaxLineLength + 10, 'y');
  // After the 6-byte "1000\r\n", cut 10 falls early in the huge line, kMaxLineLength + 9 falls
  // before its last byte, and kMaxLineLength + 11 falls between its CR and LF.
  for (std::size_t cut : {std::size_t{10}, LineFramer::kMaxLineLength + 9, LineFramer::kMaxLineLength + 11}) {
    LineFramer framer;
    Collected got = feedPieces(framer, "1000\r\n" + huge + "\r\n1000\r\n", {6 + cut / 2, 6 + cut});
    EXPECT_EQ(got.lines, (std::vector<std::string>{"1000", "1000"})) << "cut " << cut;
    EXPECT_EQ(got.overlong.size(), 1u);
  }
}

TEST(LineFramer, LineOfExactlyTheBoundIsDelivered) {
  const std::string atBound(LineFramer::kMaxLineLength, 'z');
  LineFramer framer;
  // The second cut falls between CR and LF. A line of exactly kMaxLineLength is still delivered,
  // so the bound is inclusive.
  Collected got = feedPieces(framer, atBound + "\r\n", {100, LineFramer::kMaxLineLength + 1});
  ASSERT_EQ(got.lines.size(), 1u);
  EXPECT_EQ(got.lines[0], atBound);
  EXPECT_TRUE(got.overlong.empty());
}

// An unfinished line of one connection, in each state the framer may hold it in.
struct UnfinishedTail {
  const char* name;
  std::string tail;
};

const UnfinishedTail kUnfinishedTails[] = {
    {"half a line", "25|7|8|1|8001|||cu2401|SHFE|1|1|0|0|0|100.5|000000012345|"},
    {"line cut inside its line end", "1028|7|8|\r"},
    {"overlong line being skipped", std::string(LineFramer::kMaxLineLength + 10, 'y')},
};

TEST(LineFramer, UnfinishedLineOfAnotherConnectionIsDroppedNotJoined) {
  // 65537 differs from connection 1 only above the low 16 bits.
  for (const std::uint64_t next : {kNextConnection, kFirstConnectionPlus65536}) {
    for (const UnfinishedTail& unfinished : kUnfinishedTails) {
      SCOPED_TRACE(std::string(unfinished.name) + ", next connection " + std::to_string(next));
      LineFramer framer;
      feedPieces(framer, unfinished.tail, {}, kFirstConnection);
      EXPECT_TRUE(framer.lineOpen());
      // cut inside its first line: the next connection's own unfinished line goes on
      Collected later = feedPieces(framer, "\n1002|FRONT_TRADE|k\r\n1000\r\n", {8}, next);
      // The leading LF starts the new connection's line. It is not joined with a CR left over from
      // the first connection's tail, and the dropped tail draws no overlong report.
      EXPECT_EQ(later.lines, (std::vector<std::string>{"\n1002|FRONT_TRADE|k", "1000"}));
      EXPECT_TRUE(later.overlong.empty());
      EXPECT_FALSE(framer.lineOpen());
    }
  }
}

}  // namespace
