/*
 * Tests the integer-to-text helper and the line encoder `FieldEncoder<1024>`, which builds
 * '|'-separated request lines. Every line starts with `EncodeHead`, which writes the command id
 * and makes the line complete again. Text, number, char and empty fields follow, and `EncodeTail`
 * ends the line. Text fields stop at `kTextLimit`, leaving room below `kLineLimit` for the numbers
 * that follow. A field that does not fit is dropped whole and clears `complete()`.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "wire/field_codec.h"

namespace {

using LineEncoder = FieldEncoder<1024>;

struct Int2sCase {
  long value;
  const char* text;
};

TEST(Int2s, WritesDecimalTextAndReturnsItsLength) {
  const Int2sCase cases[] = {
      {0, "0"},
      {-7, "-7"},
      {42, "42"},
      {999, "999"},
      {1000, "1000"},
      {-123456, "-123456"},
      {LONG_MAX, "9223372036854775807"},
      {LONG_MIN, "-9223372036854775808"},
  };
  for (const Int2sCase& c : cases) {
    char out[32];
    // Filling with 'X' makes a missing terminator visible as a stray 'X' instead of a lucky zero
    // byte.
    std::memset(out, 'X', sizeof(out));
    const int written = int2s(out, c.value);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(written)), c.text) << c.value;
    // The NUL sits at out[written], so the returned length never counts the terminator.
    EXPECT_EQ(out[written], '\0') << c.value;
  }
}

struct DoubleCase {
  double value;
  const char* text;
};

// The fraction is truncated, as 12.34567 gives 12.3456. A small nudge still lifts 2.675, stored
// just below itself, to 2.6750 and 0.99999999 to 1.0000. -1e-308 keeps its '-' although its digits
// are zero, while -0.0, not below zero, writes none. Values without an integer form give nan, inf,
// or saturate at LONG_MAX digits.
TEST(FieldEncoderDouble, WritesFourTruncatedDecimals) {
  const double kInf = std::numeric_limits<double>::infinity();
  const DoubleCase cases[] = {
      {1.5, "1.5000"},
      {0.1, "0.1000"},
      {0.05, "0.0500"},
      {2.675, "2.6750"},
      {12.34567, "12.3456"},
      {0.99999999, "1.0000"},
      {-3.2, "-3.2000"},
      {0.0, "0.0000"},
      {-0.0, "0.0000"},
      {0.0001, "0.0001"},
      {0.00009, "0.0000"},
      {3650.0, "3650.0000"},
      {99999999.99, "99999999.9900"},
      {1e-308, "0.0000"},
      {-1e-308, "-0.0000"},
      {1e15, "1000000000000000.0000"},
      {std::nan(""), "nan"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {1e19, "9223372036854775807.0000"},
      {-1e300, "-9223372036854775807.0000"},
  };
  for (const DoubleCase& c : cases) {
    // A fresh encoder with head 1 per case makes every expected line "1|" plus the value's text.
    LineEncoder encoder;
    encoder.EncodeHead(1);
    encoder.EncodeField(c.value);
    EXPECT_STREQ(encoder.c_str(), (std::string("1|") + c.text).c_str()) << c.value;
  }
}

struct OrderRecord {
  long requestID;
  char accountID[13];
  char instrumentID[64];
  short buySell;
  int openClose;
  double price;
  char orderProperty;
};

// Covers every overload in one line. The empty text writes one '|' and EncodeEmptyField(2) two
// more, giving "0|||" before the tail.
TEST(FieldEncoder, BuildsLineFromEveryFieldKind) {
  OrderRecord order{};
  order.requestID = 17;
  std::strcpy(order.accountID, "000000001234");
  std::strcpy(order.instrumentID, "rb2410");
  order.buySell = 1;
  order.openClose = -2;
  order.price = 3650.5;
  order.orderProperty = '0';
  const char* exchange = "SHFE";

  LineEncoder encoder;
  encoder.EncodeHead(1021);
  encoder.EncodeField(order.requestID);
  encoder.EncodeField(order.accountID);
  encoder.EncodeField(exchange);
  encoder.EncodeField(order.instrumentID);
  encoder.EncodeField(order.buySell);
  encoder.EncodeField(order.openClose);
  encoder.EncodeField(order.price);
  encoder.EncodeField(order.orderProperty);
  encoder.EncodeField("");
  encoder.EncodeEmptyField(2);
  encoder.EncodeTail("\r\n");

  const std::string expected = "1021|17|000000001234|SHFE|rb2410|1|-2|3650.5000|0|||\r\n";
  EXPECT_EQ(std::string(encoder.c_str(), static_cast<std::size_t>(encoder.size())), expected);
  // The encoder keeps a NUL right after the last byte, so strlen agrees with size().
  EXPECT_EQ(std::strlen(encoder.c_str()), expected.size());
}

TEST(FieldEncoder, NullTextIsAnEmptyFieldAndNegativeEmptyCountAddsNothing) {
  LineEncoder encoder;
  encoder.EncodeHead(5);
  // The cast picks the pointer overload. A null pointer becomes an empty field, and the negative
  // count then adds no separator.
  encoder.EncodeField(static_cast<const char*>(nullptr));
  encoder.EncodeEmptyField(-3);
  encoder.EncodeField(7);
  EXPECT_STREQ(encoder.c_str(), "5||7");
}

// The member is eight 'A's with no NUL and is followed by "ZZZZ". The array overload must stop at
// the array's end for both the mutable and the const member.
TEST(FieldEncoder, TextMemberWithoutNulIsReadOnlyToItsEnd) {
  struct {
    char member[8];
    char after[8];
  } record;
  std::memset(record.member, 'A', sizeof(record.member));
  std::strcpy(record.after, "ZZZZ");

  LineEncoder encoder;
  encoder.EncodeHead(1);
  encoder.EncodeField(record.member);
  EXPECT_STREQ(encoder.c_str(), "1|AAAAAAAA");

  const auto& constRecord = record;
  LineEncoder fromConst;
  fromConst.EncodeHead(1);
  fromConst.EncodeField(constRecord.member);
  EXPECT_STREQ(fromConst.c_str(), "1|AAAAAAAA");
}

TEST(FieldEncoder, WritesIntoOutsideBuffer) {
  char line[1024];
  LineEncoder encoder(line);
  encoder.EncodeHead(1000);
  encoder.EncodeTail("\r\n");
  EXPECT_STREQ(line, "1000\r\n");
  // c_str() hands back the caller's buffer itself, and size() is 6 for "1000\r\n".
  EXPECT_EQ(encoder.c_str(), line);
  EXPECT_EQ(encoder.size(), 6);
}

// Fills the line with text fields right up to the text bound.
void FillTextToBound(LineEncoder& encoder) {
  encoder.EncodeHead(1021);
  const std::string chunk(99, 'T');
  // The bound check counts the separator that precedes each 99-byte chunk.
  while (encoder.size() + 1 + static_cast<int>(chunk.size()) <= LineEncoder::kTextLimit) {
    encoder.EncodeField(chunk.c_str());
  }
  // The last field takes exactly the room left after its separator, so size() lands on kTextLimit.
  const std::string rest(static_cast<std::size_t>(LineEncoder::kTextLimit - encoder.size() - 1), 'R');
  encoder.EncodeField(rest.c_str());
  ASSERT_EQ(encoder.size(), LineEncoder::kTextLimit);
}

TEST(FieldEncoder, TextPastTheBoundIsDroppedWholeWhileNumbersFollow) {
  LineEncoder encoder;
  FillTextToBound(encoder);
  const int before = encoder.size();

  // The dropped text returns the length the line would have had, before + 2 for '|' and 'X', and
  // size() stays unchanged.
  EXPECT_EQ(encoder.EncodeField("X"), before + 2);
  EXPECT_EQ(encoder.size(), before);
  encoder.EncodeField(LONG_MIN);
  encoder.EncodeField(-12.5);
  encoder.EncodeField('c');
  encoder.EncodeTail("\r\n");

  const std::string line(encoder.c_str(), static_cast<std::size_t>(encoder.size()));
  // The numbers still fit past the text bound because the line limit lies further out.
  EXPECT_EQ(line.substr(static_cast<std::size_t>(before)), "|-9223372036854775808|-12.5000|c\r\n");
  EXPECT_EQ(std::strlen(encoder.c_str()), line.size());
}

TEST(FieldEncoder, NumbersPastTheLineLimitAreDroppedWholeAndTheTailStillFits) {
  LineEncoder encoder;
  FillTextToBound(encoder);
  const int textEnd = encoder.size();
  for (int i = 0; i < 100; ++i) {
    encoder.EncodeField(LONG_MIN);
    encoder.EncodeField(-1e300);
    encoder.EncodeField('z');
  }
  encoder.EncodeEmptyField(100);
  EXPECT_LE(encoder.size(), LineEncoder::kLineLimit);
  encoder.EncodeTail("\r\n");

  const std::string line(encoder.c_str(), static_cast<std::size_t>(encoder.size()));
  ASSERT_LT(line.size(), 1024u);
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  // Every field that made it is complete: no number was cut at the bound.
  const std::string numbers = line.substr(static_cast<std::size_t>(textEnd) + 1, line.size() - 3 - textEnd);
  // "" is allowed because the separators from EncodeEmptyField leave empty fields.
  const std::set<std::string> wholeFields = {"-9223372036854775808", "-9223372036854775807.0000", "z", ""};
  std::size_t start = 0;
  // Looping while start <= size also checks the last field after the final bar, even an empty one,
  // and ends at size + 1.
  for (std::size_t bar = numbers.find('|'); start <= numbers.size(); bar = numbers.find('|', start)) {
    const std::size_t stop = bar == std::string::npos ? numbers.size() : bar;
    EXPECT_EQ(wholeFields.count(numbers.substr(start, stop - start)), 1u) << numbers.substr(start, stop - start);
    start = stop + 1;
  }
}

}  // namespace

namespace {

// Each case overflows in a different way. The tail does not restore the flag; only the next head
// does.
TEST(FieldEncoder, LineThatLostAFieldIsMarkedIncompleteUntilTheNextHead) {
  struct Case {
    const char* name;
    void (*overflow)(LineEncoder&);
  };
  const Case cases[] = {
      {"text past the text bound", [](LineEncoder& e) { e.EncodeField("X"); }},
      {"numbers past the line limit",
       [](LineEncoder& e) {
         for (int i = 0; i < 100; ++i) e.EncodeField(LONG_MIN);
       }},
      {"separators past the line limit", [](LineEncoder& e) { e.EncodeEmptyField(1000); }},
  };
  for (const Case& c : cases) {
    LineEncoder encoder;
    FillTextToBound(encoder);
    // A number that fits past the text bound must leave the line complete.
    encoder.EncodeField(1);
    EXPECT_TRUE(encoder.complete()) << c.name;
    c.overflow(encoder);
    encoder.EncodeTail("\r\n");
    EXPECT_FALSE(encoder.complete()) << c.name;
    encoder.EncodeHead(1);
    EXPECT_TRUE(encoder.complete()) << c.name;
  }
}

}  // namespace
