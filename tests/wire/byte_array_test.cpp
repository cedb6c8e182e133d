/*
 * Checks the fixed-capacity text type: assignment and print cut to the capacity, the buffer always
 * ends in NUL, and print returns the length kept rather than the length wanted.
 */
#include <gtest/gtest.h>

#include <string>

#include "wire/byte_array.h"

namespace {

TEST(ByteArray, KeepsAtMostItsCapacityAndAlwaysEndsInNul) {
  BYTEARRAYEx<5> key;
  EXPECT_TRUE(key.empty());
  EXPECT_TRUE(key == "");

  key = "rb2410";
  // A capacity of 5 keeps five characters of the six-character "rb2410", with the NUL in a sixth
  // byte.
  EXPECT_STREQ(key.c_str(), "rb241");
  EXPECT_EQ(key.size(), 5u);
  EXPECT_TRUE(key == "rb241");
  EXPECT_TRUE(key != "rb2410");

  key = nullptr;
  EXPECT_TRUE(key.empty());
  EXPECT_TRUE(key == nullptr);
}

TEST(ByteArray, AssignsFromUnterminatedBytesByCount) {
  const char bytes[] = {'S', 'H', 'F', 'E'};
  BYTEARRAYEx<15> exchange;
  exchange.assign(bytes, sizeof(bytes));
  EXPECT_STREQ(exchange.c_str(), "SHFE");
}

TEST(ByteArray, PrintFormatsAndCutsToCapacity) {
  BString256 requestId;
  EXPECT_EQ(requestId.print("%ld", 9223372036854775807L), 19);
  EXPECT_STREQ(requestId.c_str(), "9223372036854775807");

  BYTEARRAYEx<4> shortText;
  // "abc-12345" wants 9 characters, but print returns 4, the count actually stored.
  EXPECT_EQ(shortText.print("%s-%d", "abc", 12345), 4);
  EXPECT_STREQ(shortText.c_str(), "abc-");

  const std::string wide(2000, 'w');
  BString1024 text;
  EXPECT_EQ(text.print("%s", wide.c_str()), 1024);
  EXPECT_EQ(text.size(), 1024u);
}

}  // namespace
