// The inline number forms of the decoder against the C library: fixed-decimal prices must
// give the very double strtod gives, bit for bit, and integers what the full atol-like
// parser gives; every other form goes to the full parsers unchanged.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "wire/field_codec.h"

namespace {

constexpr int kRandomPrices = 1000000;
constexpr int kRandomIntegers = 200000;
constexpr int kMaxIntegerDigits = 17;  // up to 10^17, past 2^53, so both paths are taken
constexpr int kMaxDecimals = 8;

// strtod in the "C" locale, which the tests run in.
double Strtod(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

double DecodedPrice(const std::string& text) {
  return wire_detail::ParseDoubleField(text.data(), text.data() + text.size());
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class RandomDecimals {
 public:
  explicit RandomDecimals(unsigned seed) : rng_(seed) {}

  // An optional sign, an integer part of 1 to 17 digits (leading zeros allowed), and 0 to 8
  // decimals after a point, as the front writes prices.
  std::string next() {
    std::string text;
    const int sign = below(4);
    if (sign == 0) text += '-';
    if (sign == 1) text += '+';
    const int integerDigits = 1 + below(kMaxIntegerDigits);
    for (int i = 0; i < integerDigits; ++i) text += digit();
    const int decimals = below(kMaxDecimals + 1);
    if (decimals > 0 || below(8) == 0) text += '.';
    for (int i = 0; i < decimals; ++i) text += digit();
    return text;
  }

  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(rng_); }

 private:
  char digit() { return static_cast<char>('0' + below(10)); }

  std::mt19937_64 rng_;
};

TEST(PlainDecimal, MillionRandomPricesAreBitIdenticalToStrtod) {
  RandomDecimals random(20240601);
  int fastPath = 0;
  for (int i = 0; i < kRandomPrices; ++i) {
    const std::string text = random.next();
    const double expected = Strtod(text);
    const double decoded = DecodedPrice(text);
    ASSERT_TRUE(SameBits(decoded, expected)) << text << ": " << decoded << " != " << expected;
    double plain = 0.0;
    if (wire_detail::ParsePlainDecimal(text.data(), text.data() + text.size(), plain)) {
      ++fastPath;
      ASSERT_TRUE(SameBits(plain, expected)) << text;
    }
  }
  // Most of the values are short enough for the inline form; the rest check the fallback.
  EXPECT_GT(fastPath, kRandomPrices / 2);
  EXPECT_LT(fastPath, kRandomPrices);
}

TEST(PlainDecimal, EdgeFormsMatchStrtod) {
  const char* const forms[] = {
      "0",
      "-0",
      "+0",
      "0.",
      "-0.",
      ".5",
      "-.5",
      "+.5",
      "5.",
      "-0.000",
      "00012.5000",
      "0.1",
      "0.3",
      "4.35",
      "2.675",
      "99999999.99",
      "3650.5",
      "1e5",
      "1E5",
      "-1e-5",
      "1e400",
      "-1e400",
      "1e-400",
      "0x1A",
      "-0x1p-2",
      "inf",
      "-inf",
      "Infinity",
      "  12.5",
      "\t-3",
      "12.5abc",
      "12.5.3",
      "1.2.3",
      "-",
      "+",
      ".",
      "",
      "--1",
      "+-1",
      "-+1",
      "1_000",
      "1,5",
      "e5",
      "9007199254740992",
      "9007199254740993",
      "-9007199254740993",
      "9007199254740992.5",
      "900719925474099.3",
      "1234567890123456789",
      "12345678901234567890",
      "99999999999999999999",
      "18446744073709551617",
      "18446744073709551616",
      "-18446744073709551625",
      "0.0000000000000000001",
      "0.00000000000000000001",
      "1.0000000000000001",
      "123456789012345678901234567890",
      "0000000000000000000001",
      "1.5e",
      "1.5e+",
      "12345.678901234",
  };
  for (const char* form : forms) {
    EXPECT_TRUE(SameBits(DecodedPrice(form), Strtod(form))) << '"' << form << '"';
  }
  EXPECT_TRUE(std::isnan(DecodedPrice("nan")));
  EXPECT_TRUE(std::isnan(DecodedPrice("-nan")));
}

TEST(PlainDecimal, TakesOnlyTheFixedDecimalForm) {
  const char* const plain[] = {"0",
                               "-0",
                               "7",
                               "-7.25",
                               "+7.25",
                               "1.",
                               ".5",
                               "9007199254740992",
                               "0.000000000000000001",
                               "-.0000000000000000001"};
  const char* const other[] = {
      "",    "-", ".", " 1", "1 ", "1e5", "0x1", "inf", "nan", "1.2.3", "9007199254740993", "0.0000000000000000001",
      "--1", "1a"};
  double value = 0.0;
  for (const char* form : plain) {
    EXPECT_TRUE(wire_detail::ParsePlainDecimal(form, form + std::strlen(form), value)) << form;
  }
  for (const char* form : other) {
    EXPECT_FALSE(wire_detail::ParsePlainDecimal(form, form + std::strlen(form), value)) << form;
  }
}

TEST(PlainDecimal, NegativeZeroKeepsItsSign) {
  EXPECT_TRUE(std::signbit(DecodedPrice("-0")));
  EXPECT_TRUE(std::signbit(DecodedPrice("-0.0000")));
  EXPECT_FALSE(std::signbit(DecodedPrice("0.0000")));
}

// strtol in the "C" locale, clamped to its range: what atol gives where it is defined.
long Strtol(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// The decoder's integer rule, for fields of three characters and more.
long DecodedLong(const std::string& text) {
  const std::string line = "0|" + text;
  FieldDecoder decoder(line.data(), static_cast<int>(line.size()));
  decoder.DecodeEmptyField(1);
  long value = -1;
  decoder.DecodeField(value);
  return value;
}

TEST(IntegerField, RandomIntegersMatchStrtol) {
  std::mt19937_64 rng(7);
  const char kOdd[] = {' ', '+', '-', 'x', '.', '\0'};
  for (int i = 0; i < kRandomIntegers; ++i) {
    std::string text;
    const int sign = static_cast<int>(rng() % 4);
    if (sign == 0) text += '-';
    if (sign == 1) text += '+';
    const int digits = 3 + static_cast<int>(rng() % 23);
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + rng() % 10);
    if (rng() % 8 == 0) text[rng() % text.size()] = kOdd[rng() % sizeof kOdd];
    // strtol stops at a NUL as at any other byte that is not a digit.
    ASSERT_EQ(DecodedLong(text), Strtol(text)) << text;
    ASSERT_EQ(DecodedLong(text), wire_detail::ParseLong(text.data(), text.data() + text.size())) << text;
  }
}

TEST(IntegerField, ShortFormsAndClampsStayAsTheyWere) {
  EXPECT_EQ(DecodedLong("999999999999999999"), 999999999999999999L);
  EXPECT_EQ(DecodedLong("-999999999999999999"), -999999999999999999L);
  EXPECT_EQ(DecodedLong("9223372036854775807"), LONG_MAX);
  EXPECT_EQ(DecodedLong("9223372036854775808"), LONG_MAX);
  EXPECT_EQ(DecodedLong("-9223372036854775808"), LONG_MIN);
  EXPECT_EQ(DecodedLong("0000000000000000000000042"), 42);
  EXPECT_EQ(DecodedLong("-00"), 0);
  EXPECT_EQ(DecodedLong("-x1"), 0);
  EXPECT_EQ(DecodedLong("1x"), 1 * 10 + ('x' - '0'));
  EXPECT_EQ(DecodedLong("-x"), -('x' - '0'));
}

}  // namespace
