// The field list of a request line: how each member type is written, and which member
// a line-breaking character is reported in.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "requests/checked_wire_line.h"
#include "requests/wire_line.h"

namespace {

// One member of each kind a wire line writes: two text arrays, a long, a short, a char and a
// double, so each type's format is checked in one line.
struct Sample {
  char code[5];
  long number;
  short side;
  char flag;
  double price;
  char note[8];
};

// Members go out in the listed order, then EmptyFields<2> adds two fields with no text, which is
// why every encoded sample ends in "n||" before its "\r\n".
constexpr auto kSampleLine = requests::MakeWireLine<Sample>(
    KORVA_WIRE_FIELD(Sample, code), KORVA_WIRE_FIELD(Sample, number), KORVA_WIRE_FIELD(Sample, side),
    KORVA_WIRE_FIELD(Sample, flag), KORVA_WIRE_FIELD(Sample, price), KORVA_WIRE_FIELD(Sample, note),
    requests::EmptyFields<2>{});

// Writes the command id 9 as the head, then the listed fields each led by "|", then the tail; 1024
// bytes is ample for a Sample.
std::string Encode(const Sample& sample) {
  FieldEncoder<1024> out;
  out.EncodeHead(9);
  korva_test::EncodeFields(kSampleLine, sample, out);
  out.EncodeTail("\r\n");
  return out.c_str();
}

Sample MakeSample() {
  Sample s{};
  std::strcpy(s.code, "AB");
  // One above the lowest 64-bit long, so the expected text shows that a long is written at its
  // full width and with its sign.
  s.number = -9223372036854775807L;
  s.side = 1;
  s.flag = '0';
  // The expected text shows a double written with four decimals: 4012.2 goes out as "4012.2000".
  s.price = 4012.2;
  std::strcpy(s.note, "n");
  return s;
}

TEST(WireLine, WritesEachMemberByItsType) {
  EXPECT_EQ(Encode(MakeSample()), "9|AB|-9223372036854775807|1|0|4012.2000|n||\r\n");
}

// With no terminator in the five bytes of code, only four of them go out ("ABCD"): a text member
// writes at most its size minus one byte.
TEST(WireLine, MemberFilledToItsLastByteLosesThatByte) {
  Sample s = MakeSample();
  std::memcpy(s.code, "ABCDE", sizeof s.code);
  EXPECT_EQ(Encode(s), "9|ABCD|-9223372036854775807|1|0|4012.2000|n||\r\n");
}

// firstLineBreakingMember gives the name of the first member, in wire order, whose written bytes
// hold '|', '\r' or '\n', or nullptr when none does. In the last case the '|' sits in the fifth
// byte of code, which the previous test shows is never written, so nothing is reported.
TEST(WireLine, NamesTheFirstMemberThatWouldBreakTheLine) {
  struct Case {
    const char* name;
    void (*spoil)(Sample&);
    const char* member;
  };
  const Case cases[] = {
      {"clean", [](Sample&) {}, nullptr},
      {"separator in text", [](Sample& s) { std::strcpy(s.note, "a|b"); }, "note"},
      {"carriage return in text", [](Sample& s) { std::strcpy(s.code, "A\r"); }, "code"},
      {"line feed as character", [](Sample& s) { s.flag = '\n'; }, "flag"},
      {"first in wire order wins",
       [](Sample& s) {
         // note comes after flag in the wire order, so flag is the member reported even though
         // both would break the line.
         std::strcpy(s.note, "\n");
         s.flag = '|';
       },
       "flag"},
      {"last byte of a full member never goes out", [](Sample& s) { std::memcpy(s.code, "ABCD|", 5); }, nullptr},
  };
  for (const Case& c : cases) {
    Sample s = MakeSample();
    c.spoil(s);
    const char* found = kSampleLine.firstLineBreakingMember(s);
    if (c.member == nullptr) {
      EXPECT_EQ(found, nullptr) << c.name;
    } else {
      EXPECT_STREQ(found, c.member) << c.name;
    }
  }
}

// Numbers that the front expects whatever the record holds.
constexpr auto kTrailingConstantsLine =
    requests::MakeWireLine<Sample>(KORVA_WIRE_FIELD(Sample, code), requests::ConstantField<0>{},
                                   requests::ConstantField<-1>{}, requests::ConstantField<LONG_MIN>{});

// ConstantField values go out as given whatever the record holds; LONG_MIN is written as
// "-9223372036854775808". No tail is encoded here, so the text has no "\r\n". Constants are never
// named by the line-breaking check.
TEST(WireLine, ConstantRowsAreWrittenWhateverTheRecordHolds) {
  FieldEncoder<1024> out;
  out.EncodeHead(9);
  korva_test::EncodeFields(kTrailingConstantsLine, MakeSample(), out);
  EXPECT_STREQ(out.c_str(), "9|AB|0|-1|-9223372036854775808");
  EXPECT_EQ(kTrailingConstantsLine.firstLineBreakingMember(MakeSample()), nullptr);
}

// A sealed field is written like any text; a line with one is logged by its id alone.
constexpr auto kSealedNoteLine = requests::MakeWireLine<Sample>(
    KORVA_WIRE_FIELD(Sample, code), KORVA_WIRE_SEALED_FIELD(Sample, note), KORVA_WIRE_FIELD(Sample, number));
// kSecrecy is known at compile time: a line with at least one sealed field is kSealed, and one
// with none is kPlain.
static_assert(kSampleLine.kSecrecy == SessionPort::LineSecrecy::kPlain, "no sealed row");
static_assert(kSealedNoteLine.kSecrecy == SessionPort::LineSecrecy::kSealed, "a sealed row");

TEST(WireLine, SealedRowsAreWrittenAsTheirText) {
  Sample sample = MakeSample();
  std::strcpy(sample.note, "c2Vh==");
  // The line's own Encoder type; encodeLine writes head, fields and the "\r\n" tail in one call.
  decltype(kSealedNoteLine)::Encoder out;
  kSealedNoteLine.encodeLine(9, sample, out);
  EXPECT_STREQ(out.c_str(), "9|AB|c2Vh==|-9223372036854775807\r\n");
}

// A double the line can carry must be finite and lie strictly between -2^63 and 2^63; the first
// member outside that range is named.
TEST(WireLine, NamesTheFirstNumberTheLineCannotCarry) {
  // 2^63 is exactly representable as a double; std::nextafter toward zero gives the largest double
  // below it.
  const double kTwoPow63 = 9223372036854775808.0;
  struct Case {
    const char* name;
    double price;
    bool refused;
  };
  const Case cases[] = {
      {"ordinary", 4012.2, false},
      {"largest below 2^63", std::nextafter(kTwoPow63, 0.0), false},
      {"negative below 2^63", -std::nextafter(kTwoPow63, 0.0), false},
      {"2^63", kTwoPow63, true},
      {"minus 2^63", -kTwoPow63, true},
      {"not a number", std::nan(""), true},
      {"infinite", std::numeric_limits<double>::infinity(), true},
  };
  for (const Case& c : cases) {
    Sample s = MakeSample();
    s.price = c.price;
    const char* found = kSampleLine.firstUnencodableMember(s);
    if (c.refused) {
      EXPECT_STREQ(found, "price") << c.name;
    } else {
      EXPECT_EQ(found, nullptr) << c.name;
    }
  }
}

// A record whose text member is as long as any that a request carries.
struct LongNote {
  long number;
  // 1024 bytes, so at most 1023 characters of note go out.
  char note[1024];
  double price;
  char flag;
};

constexpr auto kLongNoteLine = requests::MakeWireLine<LongNote>(
    KORVA_WIRE_FIELD(LongNote, number), KORVA_WIRE_FIELD(LongNote, note), KORVA_WIRE_FIELD(LongNote, price),
    KORVA_WIRE_FIELD(LongNote, flag), requests::EmptyFields<3>{});

template <class Encoder>
std::string EncodeLongNote(const LongNote& record, Encoder& out) {
  out.EncodeHead(1099);
  korva_test::EncodeFields(kLongNoteLine, record, out);
  out.EncodeTail("\r\n");
  // The string is built from size() rather than from c_str() alone.
  return std::string(out.c_str(), static_cast<std::size_t>(out.size()));
}

// The line's own Encoder is sized for every field at its widest, so even the longest record fits
// and complete() stays true.
TEST(WireLine, EncoderOfTheLineKeepsEveryFieldAtItsWidest) {
  LongNote record{};
  record.number = LONG_MIN;
  std::memset(record.note, 'n', sizeof record.note - 1);
  // The expected text shows -1e300 written as "-9223372036854775807.0000", the widest text a price
  // takes in this line.
  record.price = -1e300;
  record.flag = 'f';
  const std::string expected =
      "1099|-9223372036854775808|" + std::string(sizeof record.note - 1, 'n') + "|-9223372036854775807.0000|f|||\r\n";

  decltype(kLongNoteLine)::Encoder sized;
  EXPECT_EQ(EncodeLongNote(record, sized), expected);
  EXPECT_TRUE(sized.complete());
  // kLongestLine bounds the line without its two-byte "\r\n" tail.
  EXPECT_LE(static_cast<int>(expected.size()) - 2, decltype(kLongNoteLine)::kLongestLine);

  // A buffer of the usual line size loses the note, and says so.
  FieldEncoder<1024> fixed;
  // The 1023-character note does not fit beside the other fields, and no 'n' appears at all: the
  // note is dropped whole rather than cut, and complete() reports the loss.
  EXPECT_EQ(EncodeLongNote(record, fixed).find('n'), std::string::npos);
  EXPECT_FALSE(fixed.complete());
}

}  // namespace
