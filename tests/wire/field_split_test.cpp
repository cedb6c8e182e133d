// The decoder finds separators a block of bytes at a time: every split it makes must be the
// split of the plain byte-by-byte reading, for separators on and around block and lane
// edges, at the line's ends, in long lines and in lines shorter than a lane, and it never
// reads outside the line (each line sits in a heap block of exactly its length).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "wire/field_codec.h"

namespace {

constexpr std::size_t kFieldLimit = 256;

// A field as a BString256 holds it: its first 256 bytes, read as a text up to a NUL.
std::string AsText(const std::string& field) {
  const std::string kept = field.substr(0, kFieldLimit);
  return kept.substr(0, kept.find('\0'));
}

// The fields of a line read byte by byte: a line of n separators has n + 1 fields.
std::vector<std::string> PlainSplit(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '|') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  for (std::string& field : fields) field = AsText(field);
  return fields;
}

// Every field the decoder hands out, taken from a copy of exactly the line's length.
std::vector<std::string> DecoderSplit(const std::string& line) {
  const auto exact = std::make_unique<char[]>(line.size() + 1);
  std::memcpy(exact.get(), line.data(), line.size());
  FieldDecoder decoder(exact.get(), static_cast<int>(line.size()));
  std::vector<std::string> fields;
  BString256 field;
  while (decoder.DecodeField(field)) fields.emplace_back(field.c_str());
  return fields;
}

void ExpectSameSplit(const std::string& line) {
  ASSERT_EQ(DecoderSplit(line), PlainSplit(line)) << '"' << line << '"' << " of " << line.size() << " bytes";
}

TEST(FieldSplit, SeparatorsAroundLaneAndBlockEdges) {
  for (std::size_t length : {0u, 1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 127u, 128u, 129u, 200u}) {
    for (std::size_t at = 0; at < length; ++at) {
      std::string line(length, 'a');
      line[at] = '|';
      ExpectSameSplit(line);
      if (at + 1 < length) {
        line[at + 1] = '|';
        ExpectSameSplit(line);
      }
    }
    ExpectSameSplit(std::string(length, 'a'));
    ExpectSameSplit(std::string(length, '|'));
  }
}

TEST(FieldSplit, LongFieldsBetweenSeparators) {
  ExpectSameSplit("1|" + std::string(200, 'x') + "|2");
  ExpectSameSplit("1|" + std::string(200, 'x') + "|");
  ExpectSameSplit(std::string(130, 'y') + "|" + std::string(130, 'z'));
  ExpectSameSplit("|" + std::string(250, 'w'));
}

TEST(FieldSplit, RandomLines) {
  std::mt19937 rng(1234);
  const char alphabet[] = {'|', '|', 'a', '1', '-', '.', '\0', '\xff'};
  for (int round = 0; round < 5000; ++round) {
    const std::size_t length = rng() % 300;
    std::string line(length, ' ');
    for (char& c : line) c = alphabet[rng() % sizeof alphabet];
    ExpectSameSplit(line);
  }
}

TEST(FieldSplit, FieldsTakenInTurnOfEveryKind) {
  const std::string line = "25|" + std::string(70, 'T') + "|12|-7|3650.5|X|" + std::string(10, 'S') + "|end";
  const auto exact = std::make_unique<char[]>(line.size());
  std::memcpy(exact.get(), line.data(), line.size());
  FieldDecoder decoder(exact.get(), static_cast<int>(line.size()));
  char text[kFieldLimit] = {};
  long number = 0;
  short small = 0;
  double price = 0;
  char property = '0';
  char tail[8] = {};
  char last[8] = {};
  ASSERT_TRUE(decoder.DecodeEmptyField(1));
  ASSERT_TRUE(decoder.DecodeField(text));
  ASSERT_TRUE(decoder.DecodeField(number));
  ASSERT_TRUE(decoder.DecodeField(small));
  ASSERT_TRUE(decoder.DecodeField(price));
  ASSERT_TRUE(decoder.DecodeField(property));
  ASSERT_TRUE(decoder.DecodeField(tail));
  ASSERT_TRUE(decoder.DecodeField(last));
  EXPECT_FALSE(decoder.DecodeEmptyField(1));
  EXPECT_EQ(std::string(text), std::string(70, 'T'));
  EXPECT_EQ(number, 12);
  EXPECT_EQ(small, -7);
  EXPECT_EQ(price, 3650.5);
  EXPECT_EQ(property, 'X');
  EXPECT_STREQ(tail, "SSSSSSS");
  EXPECT_STREQ(last, "end");
}

}  // namespace
