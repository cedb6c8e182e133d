/*
 * Tests the field decoder on '|'-separated lines. A decoder is built over a pointer and a length.
 * DecodeEmptyField skips fields and DecodeField reads the next field into a member of a given
 * type, returning false once the line is used up. DecodeLastField reads the text after the final
 * separator, wherever the cursor is. The cases pin down number parsing, text truncation, short
 * lines, bounds and locale independence.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "wire/field_codec.h"

namespace {

// Decodes the second field of "0|<field>" into a fresh T preset to `preset`.
template <typename T>
T DecodeSecond(const std::string& field, T preset = T()) {
  // The leading "0|" stands in for the command head that DecodeEmptyField(1) skips, so the field
  // under test is decoded the way a real line's second field is.
  const std::string line = "0|" + field;
  FieldDecoder decoder(line.c_str(), static_cast<int>(line.size()));
  decoder.DecodeEmptyField(1);
  // Starting from a preset lets a case tell "left unchanged" apart from "set to zero".
  T value = preset;
  EXPECT_TRUE(decoder.DecodeField(value)) << field;
  return value;
}

template <typename T>
struct NumberCase {
  const char* field;
  T expected;
};

// One-character fields follow their own short form, so "x" gives 72 and "-x" gives -72. Longer
// fields read like atoi: a leading space and a plus sign are accepted, parsing stops at the first
// non-digit, and no digits gives 0. Out-of-range values clamp to INT_MAX or INT_MIN instead of
// wrapping. An empty field writes 0 over the preset -1.
TEST(FieldDecoderInteger, ShortFormsAndAtolRules) {
  const NumberCase<int> cases[] = {
      {"7", 7},
      {"-7", -7},
      {"42", 42},
      {"", 0},
      {"x", 72},
      {"-x", -72},
      {"123", 123},
      {" 12", 12},
      {"+15", 15},
      {"12ab", 12},
      {"abc", 0},
      {"-123456", -123456},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeSecond<int>(c.field, -1), c.expected) << '"' << c.field << '"';
  }
}

// Values one past LONG_MAX or LONG_MIN clamp to the limit, as strtol does, rather than wrapping.
TEST(FieldDecoderInteger, LongClampsAtItsRange) {
  const NumberCase<long> cases[] = {
      {"9", 9},
      {"123456789012", 123456789012L},
      {"9223372036854775807", LONG_MAX},
      {"9223372036854775808", LONG_MAX},
      {"99999999999999999999999", LONG_MAX},
      {"-9223372036854775808", LONG_MIN},
      {"-9223372036854775809", LONG_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeSecond<long>(c.field, -1), c.expected) << c.field;
  }
}

// 40000 does not fit in a short, so it clamps to SHRT_MAX, and -40000 to SHRT_MIN.
TEST(FieldDecoderInteger, ShortTakesOneCharacterDirectlyAndTheRestLikeAtoi) {
  const NumberCase<short> cases[] = {
      {"7", 7}, {"x", 72}, {"42", 42}, {"-7", -7}, {"", 0}, {"40000", SHRT_MAX}, {"-40000", SHRT_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeSecond<short>(c.field, -1), c.expected) << c.field;
  }
}

// Hex floats, exponents, underflow to 0, overflow to ±infinity and "inf" all read as strtod reads
// them. "--5" has no number, so it gives 0.
TEST(FieldDecoderDouble, ReadsLikeAtof) {
  const NumberCase<double> cases[] = {
      {"1234.5", 1234.5},
      {"", 0.0},
      {"abc", 0.0},
      {" 2.5", 2.5},
      {"+3", 3.0},
      {"-0.25", -0.25},
      {"1e3", 1000.0},
      {"12.5abc", 12.5},
      {"--5", 0.0},
      {"0x10", 16.0},
      {"-0x1p-2", -0.25},
      {".5", 0.5},
      {"3650.0000", 3650.0},
      {"1e-400", 0.0},
      {"1e999", std::numeric_limits<double>::infinity()},
      {"-1e999", -std::numeric_limits<double>::infinity()},
      {"inf", std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeSecond<double>(c.field, -1.0), c.expected) << c.field;
  }
  // NaN never compares equal to itself, so it is checked with isnan and not through the table.
  EXPECT_TRUE(std::isnan(DecodeSecond<double>("nan")));
}

// Unlike the number types, an empty field leaves a char at its preset.
TEST(FieldDecoderChar, TakesFirstByteAndKeepsPresetWhenEmpty) {
  EXPECT_EQ(DecodeSecond<char>("B", '0'), 'B');
  EXPECT_EQ(DecodeSecond<char>("Bcd", '0'), 'B');
  EXPECT_EQ(DecodeSecond<char>("", '0'), '0');
}

struct TextCase {
  const char* field;
  const char* expected;
};

TEST(FieldDecoderText, KeepsAtMostMemberSizeMinusOneAndEndsInNul) {
  const TextCase cases[] = {
      {"SHFE", "SHFE"},
      {"ABCDEFGHIJ", "ABCDEFG"},
      {"ABCDEFG", "ABCDEFG"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    // guard lies directly after the 8-byte member and is filled with 'Q'. Any write past the
    // member would change it. A 10-character field keeps 7 characters plus the NUL.
    struct {
      char member[8];
      char guard[8];
    } record;
    std::memset(&record, 'Q', sizeof(record));
    // The field is followed by "|next", so it ends at a separator and not at the end of the line.
    const std::string line = std::string("0|") + c.field + "|next";
    FieldDecoder decoder(line.c_str(), static_cast<int>(line.size()));
    decoder.DecodeEmptyField(1);
    ASSERT_TRUE(decoder.DecodeField(record.member));
    EXPECT_STREQ(record.member, c.expected) << c.field;
    EXPECT_EQ(std::string(record.guard, sizeof(record.guard)), std::string(8, 'Q'));
  }
}

TEST(FieldDecoderText, BStringKeeps256Characters) {
  const std::string longField(300, 'L');
  // BString256 holds 256 characters, its full capacity, unlike a char array, which loses one byte
  // to the NUL.
  const BString256 text = DecodeSecond<BString256>(longField);
  EXPECT_EQ(std::string(text.c_str()), longField.substr(0, 256));
}

struct ReportRecord {
  long requestID;
  char accountID[13];
  int status;
  double price;
  short source;
  char property;
};

// The line ends after status. Each later DecodeField returns false and leaves its member at the
// preset, and DecodeEmptyField also fails at the end.
TEST(FieldDecoder, ShortLineLeavesLaterMembersAtTheirPresets) {
  const std::string line = "1320|88|000000001234|3";
  FieldDecoder decoder(line.c_str(), static_cast<int>(line.size()));
  ReportRecord report{};
  report.price = -1.5;
  report.source = 9;
  report.property = '0';

  EXPECT_TRUE(decoder.DecodeEmptyField(1));
  EXPECT_TRUE(decoder.DecodeField(report.requestID));
  EXPECT_TRUE(decoder.DecodeField(report.accountID));
  EXPECT_TRUE(decoder.DecodeField(report.status));
  EXPECT_FALSE(decoder.DecodeField(report.price));
  EXPECT_FALSE(decoder.DecodeField(report.source));
  EXPECT_FALSE(decoder.DecodeField(report.property));
  EXPECT_FALSE(decoder.DecodeEmptyField(1));

  EXPECT_EQ(report.requestID, 88);
  EXPECT_STREQ(report.accountID, "000000001234");
  EXPECT_EQ(report.status, 3);
  EXPECT_EQ(report.price, -1.5);
  EXPECT_EQ(report.source, 9);
  EXPECT_EQ(report.property, '0');
}

// The trailing '|' yields one more, empty field, which decodes as 0. Only the call after that
// returns false.
TEST(FieldDecoder, SeparatorAtLineEndIsOneMoreEmptyField) {
  const std::string line = "1|5|";
  FieldDecoder decoder(line.c_str(), static_cast<int>(line.size()));
  long first = -1;
  long second = -1;
  long third = -1;
  EXPECT_TRUE(decoder.DecodeEmptyField(1));
  EXPECT_TRUE(decoder.DecodeField(first));
  EXPECT_TRUE(decoder.DecodeField(second));
  EXPECT_FALSE(decoder.DecodeField(third));
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, -1);
}

TEST(FieldDecoder, ReadsNothingPastTheGivenLength) {
  const char text[] = {'1', '|', '2', '5', '0', '0', '0', '0', '0'};
  // The heap block holds exactly the 4 bytes "1|25" with no NUL, so any read past the given length
  // would run beyond the allocation. The value is 25, not a longer number.
  const auto exact = std::make_unique<char[]>(4);
  std::memcpy(exact.get(), text, 4);  // "1|25" with no NUL after it
  FieldDecoder decoder(exact.get(), 4);
  double value = 0;
  decoder.DecodeEmptyField(1);
  EXPECT_TRUE(decoder.DecodeField(value));
  EXPECT_EQ(value, 25.0);

  std::memcpy(exact.get(), "1|ab", 4);
  FieldDecoder lastField(exact.get(), 4);
  BString256 last;
  lastField.DecodeLastField(last);
  EXPECT_STREQ(last.c_str(), "ab");
}

TEST(FieldDecoder, NullOrNegativeLineHasOneEmptyField) {
  // A null pointer, even with length 10, or a negative length both act as a line of one empty
  // field. The first DecodeField gives 0, and nothing follows.
  FieldDecoder fromNull(nullptr, 10);
  long value = -1;
  EXPECT_TRUE(fromNull.DecodeField(value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(fromNull.DecodeEmptyField(1));

  FieldDecoder negative("1|2", -5);
  BString256 last;
  negative.DecodeLastField(last);
  EXPECT_STREQ(last.c_str(), "");
}

// After skipping two fields the cursor sits mid-line, yet DecodeLastField still returns the text
// after the final '|'. A line with no separator gives the whole line, and a trailing separator
// gives an empty text.
TEST(FieldDecoderLastField, TextAfterTheLastSeparatorWhateverTheCursor) {
  const TextCase cases[] = {
      {"1023|1|x|err", "err"},
      {"1000", "1000"},
      {"1021|5|", ""},
  };
  for (const TextCase& c : cases) {
    FieldDecoder decoder(c.field, static_cast<int>(std::strlen(c.field)));
    decoder.DecodeEmptyField(2);
    BString256 last;
    decoder.DecodeLastField(last);
    EXPECT_STREQ(last.c_str(), c.expected) << c.field;
  }
  const std::string longLast = "1|" + std::string(300, 'e');
  FieldDecoder decoder(longLast.c_str(), static_cast<int>(longLast.size()));
  BString256 last;
  decoder.DecodeLastField(last);
  // The 300-character last field is cut to BString256's 256.
  EXPECT_EQ(last.size(), 256u);
}

// Switches LC_NUMERIC to a locale that writes decimals with a comma, as a host may do.
class CommaDecimalLocale {
 public:
  // The current locale name is copied into a string, because the pointer setlocale returns may be
  // overwritten by later setlocale calls.
  CommaDecimalLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8",  "de_DE",       "fr_FR.UTF-8",
                                "nl_NL.UTF-8", "ru_RU.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"};
    for (const char* name : candidates) {
      // A name counts only if it is installed and really makes the decimal point a comma.
      if (std::setlocale(LC_NUMERIC, name) != nullptr && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
        active_ = name;
        return;
      }
    }
    // With no candidate found, the saved locale is restored and active_ stays null, which makes
    // the test skip.
    std::setlocale(LC_NUMERIC, saved_.c_str());
  }
  ~CommaDecimalLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  const char* active() const { return active_; }

 private:
  std::string saved_;
  const char* active_ = nullptr;
};

TEST(FieldDecoderLocale, CommaDecimalLocaleDoesNotChangeNumbers) {
  CommaDecimalLocale locale;
  if (locale.active() == nullptr) {
    GTEST_SKIP() << "no comma-decimal locale is installed (generate de_DE.UTF-8 to run this)";
  }
  // This checks that the locale really cuts atof at the '.', so the numbers decoding right below
  // shows the decoder does not follow LC_NUMERIC.
  ASSERT_EQ(std::atof("1234.5"), 1234.0) << "the locale should make atof stop at the point";

  const std::string line = "1|1234.5|-0.75| 12345|1e2|0x1.8p1";
  FieldDecoder decoder(line.c_str(), static_cast<int>(line.size()));
  double price = 0;
  double change = 0;
  long amount = 0;
  double scaled = 0;
  double hexadecimal = 0;
  decoder.DecodeEmptyField(1);
  decoder.DecodeField(price);
  decoder.DecodeField(change);
  decoder.DecodeField(amount);
  decoder.DecodeField(scaled);
  decoder.DecodeField(hexadecimal);
  EXPECT_EQ(price, 1234.5);
  EXPECT_EQ(change, -0.75);
  EXPECT_EQ(amount, 12345);
  EXPECT_EQ(scaled, 100.0);
  EXPECT_EQ(hexadecimal, 3.0);

  FieldEncoder<1024> encoder;
  encoder.EncodeHead(1);
  encoder.EncodeField(1234.5);
  // The encoder writes four decimals with a '.', whatever the locale.
  EXPECT_STREQ(encoder.c_str(), "1|1234.5000");
}

}  // namespace
