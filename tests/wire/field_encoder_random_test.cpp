// The encoder against the one it replaced (reference_field_encoder.h), byte for byte, over
// many random values, records and sequences of calls, and against snprintf where the two
// forms agree. The seed is fixed, so that a failure repeats.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "requests/checked_wire_line.h"
#include "requests/wire_line.h"
#include "wire/field_codec.h"
#include "wire/reference_field_encoder.h"

namespace {

constexpr int kRounds = 20000;
constexpr std::uint64_t kSeed = 0x4b4f525641ULL;
constexpr int kLineSize = 1024;
constexpr int kCommand = 1021;

using Encoder = FieldEncoder<kLineSize>;
using Reference = reference_encoder::FieldEncoder<kLineSize>;

class Random {
 public:
  Random() : engine_(kSeed) {}

  std::uint64_t Bits() { return engine_(); }
  int Below(int bound) { return static_cast<int>(Bits() % static_cast<std::uint64_t>(bound)); }
  bool Coin() { return (Bits() & 1U) != 0; }

  // Uniform bits, a uniform digit count, or a value next to a digit-count or bit-length edge.
  long Long() {
    switch (Below(3)) {
      case 0:
        return static_cast<long>(Bits());
      case 1: {
        const unsigned long top = DigitTop(1 + Below(19));
        const long value = static_cast<long>(Bits() % top);
        return Coin() ? value : -value;
      }
      default:
        return EdgeLong();
    }
  }

  long EdgeLong() {
    const int kind = Below(4);
    if (kind == 0) {
      const long edges[] = {0, LONG_MIN, LONG_MAX, INT_MIN, INT_MAX, SHRT_MIN, SHRT_MAX};
      return edges[Below(static_cast<int>(std::size(edges)))];
    }
    const unsigned long base = kind == 1 ? DigitTop(1 + Below(18)) : 1UL << Below(63);
    const long value = static_cast<long>(base) + Below(3) - 1;
    return Coin() ? value : -value;
  }

  double Double() {
    switch (Below(6)) {
      case 0: {
        const std::uint64_t bits = Bits();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
      }
      case 1: {  // a price with up to eight decimals
        const double scale = std::pow(10.0, Below(9));
        const double value = static_cast<double>(Bits() % 100000000000ULL) / scale;
        return Coin() ? value : -value;
      }
      case 2: {  // just below or above a whole number, where the nudge and the truncation matter
        const double whole = static_cast<double>(Bits() % 1000000ULL);
        const double offset = std::ldexp(static_cast<double>(Below(2000)), -Below(60));
        return Coin() ? whole + 1 - offset : whole + offset;
      }
      case 3: {  // around 2^63, the edge of the integer part
        double value = reference_encoder::kTwoPow63;
        for (int steps = Below(5); steps > 0; --steps) value = std::nextafter(value, Coin() ? 0.0 : HUGE_VAL);
        return Coin() ? value : -value;
      }
      case 4: {  // around the magnitude that is written as zero
        double value = reference_encoder::kTinyMagnitude;
        for (int steps = Below(5); steps > 0; --steps) value = std::nextafter(value, Coin() ? 0.0 : 1.0);
        return Coin() ? value : -value;
      }
      default: {
        const double edges[] = {0.0,     -0.0,         std::nan(""), HUGE_VAL, -HUGE_VAL,  DBL_MAX, -DBL_MAX,
                                DBL_MIN, DBL_TRUE_MIN, 1e-308,       -1e-308,  0.99999999, 2.675,   99999999.99,
                                0.0001,  0.00009,      1e15,         1e19,     -1e300};
        return edges[Below(static_cast<int>(std::size(edges)))];
      }
    }
  }

  // A text of `length` bytes, none of them NUL.
  std::string Text(std::size_t length) {
    std::string text(length, ' ');
    for (char& c : text) c = static_cast<char>(1 + Below(255));
    return text;
  }

  // A member holding a text of random length up to its size, without a NUL when full; the
  // bytes after the NUL are left random, as an application may leave them.
  template <std::size_t M>
  void Fill(char (&member)[M]) {
    const std::string junk = Text(M);
    std::memcpy(member, junk.data(), M);
    const std::size_t length = static_cast<std::size_t>(Below(static_cast<int>(M) + 1));
    if (length < M) member[length] = '\0';
  }

 private:
  static unsigned long DigitTop(int digits) {
    unsigned long top = 1;
    for (int i = 0; i < digits; ++i) top *= 10;
    return top;
  }

  std::mt19937_64 engine_;
};

template <class Line>
std::string Text(Line& line) {
  return std::string(line.c_str(), static_cast<std::size_t>(line.size()));
}

TEST(FieldEncoderRandom, IntegersMatchTheReferenceAndSnprintf) {
  Random random;
  for (int round = 0; round < kRounds * 5; ++round) {
    const long value = random.Long();
    char written[32];
    char reference[32];
    char printed[32];
    std::memset(written, 'X', sizeof written);
    const int length = int2s(written, value);
    const int referenceLength = reference_encoder::int2s(reference, value);
    std::snprintf(printed, sizeof printed, "%ld", value);
    ASSERT_EQ(length, referenceLength) << value;
    ASSERT_STREQ(written, reference) << value;
    ASSERT_STREQ(written, printed) << value;
  }
}

TEST(FieldEncoderRandom, NumbersOfEveryTypeMatchTheReference) {
  Random random;
  for (int round = 0; round < kRounds * 5; ++round) {
    const long value = random.Long();
    const double price = random.Double();
    const char byte = static_cast<char>(random.Bits());
    Encoder encoder;
    Reference reference;
    encoder.EncodeHead(static_cast<int>(value));
    reference.EncodeHead(static_cast<int>(value));
    ASSERT_EQ(encoder.EncodeField(value), reference.EncodeField(value)) << value;
    ASSERT_EQ(encoder.EncodeField(static_cast<int>(value)), reference.EncodeField(static_cast<int>(value))) << value;
    ASSERT_EQ(encoder.EncodeField(static_cast<short>(value)), reference.EncodeField(static_cast<short>(value)))
        << value;
    ASSERT_EQ(encoder.EncodeField(byte), reference.EncodeField(byte)) << static_cast<int>(byte);
    ASSERT_EQ(encoder.EncodeField(price), reference.EncodeField(price)) << price;
    ASSERT_EQ(std::string(encoder.c_str()), std::string(reference.c_str())) << value << " " << price;
  }
}

// Every kind of field that a request carries, text members of every size in use.
struct Record {
  long number;
  int count;
  short side;
  char flag;
  double price;
  char account[13];
  char exchange[8];
  char instrument[64];
  char category[32];
  char note[1024];
};

Record MakeRecord(Random& random) {
  Record record;
  record.number = random.Long();
  record.count = static_cast<int>(random.Long());
  record.side = static_cast<short>(random.Long());
  record.flag = static_cast<char>(random.Bits());
  record.price = random.Double();
  random.Fill(record.account);
  random.Fill(record.exchange);
  random.Fill(record.instrument);
  random.Fill(record.category);
  random.Fill(record.note);
  return record;
}

template <class Line>
void EncodeFieldByField(Line& line, const Record& record, int empties) {
  line.EncodeHead(kCommand);
  line.EncodeField(record.account);
  line.EncodeField(record.number);
  line.EncodeField(record.exchange);
  line.EncodeField(record.count);
  line.EncodeField(record.instrument);
  line.EncodeField(record.side);
  line.EncodeField(record.price);
  line.EncodeField(record.flag);
  line.EncodeField(record.category);
  line.EncodeField(record.note);
  line.EncodeField(record.price);
  line.EncodeEmptyField(empties);
  line.EncodeTail("\r\n");
}

TEST(FieldEncoderRandom, RecordsEncodedFieldByFieldMatchTheReference) {
  Random random;
  for (int round = 0; round < kRounds; ++round) {
    const Record record = MakeRecord(random);
    const int empties = random.Below(4);
    Encoder encoder;
    Reference reference;
    EncodeFieldByField(encoder, record, empties);
    EncodeFieldByField(reference, record, empties);
    ASSERT_EQ(Text(encoder), Text(reference)) << round;
    ASSERT_EQ(encoder.c_str()[encoder.size()], '\0') << round;
    ASSERT_EQ(encoder.complete(), reference.complete()) << round;
  }
}

// Any call in any order, lines of any length: the results, the lengths, the texts and the
// completeness agree after every call, at the bounds too.
TEST(FieldEncoderRandom, AnySequenceOfCallsMatchesTheReference) {
  Random random;
  for (int round = 0; round < kRounds / 10; ++round) {
    Encoder encoder;
    Reference reference;
    const int command = static_cast<int>(random.Long());
    ASSERT_EQ(encoder.EncodeHead(command), reference.EncodeHead(command));
    for (int call = 0; call < 120; ++call) {
      const long value = random.Long();
      const double price = random.Double();
      const std::string text = random.Text(static_cast<std::size_t>(random.Below(random.Coin() ? 20 : 400)));
      const int count = random.Below(40) - 2;
      int result = 0;
      int expected = 0;
      switch (random.Below(9)) {
        case 0:
          result = encoder.EncodeField(value);
          expected = reference.EncodeField(value);
          break;
        case 1:
          result = encoder.EncodeField(static_cast<int>(value));
          expected = reference.EncodeField(static_cast<int>(value));
          break;
        case 2:
          result = encoder.EncodeField(static_cast<short>(value));
          expected = reference.EncodeField(static_cast<short>(value));
          break;
        case 3:
          result = encoder.EncodeField(static_cast<char>(value));
          expected = reference.EncodeField(static_cast<char>(value));
          break;
        case 4:
          result = encoder.EncodeField(price);
          expected = reference.EncodeField(price);
          break;
        case 5:
          result = encoder.EncodeField(text.c_str());
          expected = reference.EncodeField(text.c_str());
          break;
        case 6:
          result = encoder.EncodeEmptyField(count);
          expected = reference.EncodeEmptyField(count);
          break;
        case 7:
          result = encoder.EncodeTail("\r\n");
          expected = reference.EncodeTail("\r\n");
          break;
        default:
          result = encoder.EncodeHead(command);
          expected = reference.EncodeHead(command);
      }
      ASSERT_EQ(result, expected) << round << " " << call;
      ASSERT_EQ(encoder.size(), reference.size()) << round << " " << call;
      ASSERT_EQ(encoder.complete(), reference.complete()) << round << " " << call;
      ASSERT_EQ(std::string(encoder.c_str()), std::string(reference.c_str())) << round << " " << call;
    }
  }
}

// A line of every field kind, with and without a note too long for a line of 1024 bytes.
constexpr auto kRecordLine = requests::MakeWireLine<Record>(
    KORVA_WIRE_FIELD(Record, account), KORVA_WIRE_FIELD(Record, number), KORVA_WIRE_FIELD(Record, exchange),
    KORVA_WIRE_FIELD(Record, count), KORVA_WIRE_FIELD(Record, instrument), KORVA_WIRE_FIELD(Record, side),
    KORVA_WIRE_FIELD(Record, price), KORVA_WIRE_FIELD(Record, flag), KORVA_WIRE_FIELD(Record, category),
    KORVA_WIRE_FIELD(Record, note), requests::ConstantField<-1>{}, KORVA_WIRE_FIELD(Record, price),
    requests::EmptyFields<2>{});
constexpr auto kShortRecordLine = requests::MakeWireLine<Record>(
    KORVA_WIRE_FIELD(Record, account), KORVA_WIRE_FIELD(Record, number), KORVA_WIRE_FIELD(Record, exchange),
    KORVA_WIRE_FIELD(Record, count), KORVA_WIRE_FIELD(Record, instrument), KORVA_WIRE_FIELD(Record, side),
    KORVA_WIRE_FIELD(Record, price), KORVA_WIRE_FIELD(Record, flag), KORVA_WIRE_FIELD(Record, category),
    requests::ConstantField<-1>{}, KORVA_WIRE_FIELD(Record, price), requests::EmptyFields<2>{});

// How a field list wrote a text member: the text up to its NUL and at most its size
// minus 1 characters, copied into a terminated buffer and appended as a pointer.
template <class Line, std::size_t M>
void EncodeMemberAsBefore(Line& line, const char (&member)[M]) {
  const std::string text(member, strnlen(member, M - 1));
  line.EncodeField(text.c_str());
}

template <class Line>
void EncodeRecordLineAsBefore(Line& line, const Record& record, bool withNote) {
  line.EncodeHead(kCommand);
  EncodeMemberAsBefore(line, record.account);
  line.EncodeField(record.number);
  EncodeMemberAsBefore(line, record.exchange);
  line.EncodeField(record.count);
  EncodeMemberAsBefore(line, record.instrument);
  line.EncodeField(record.side);
  line.EncodeField(record.price);
  line.EncodeField(record.flag);
  EncodeMemberAsBefore(line, record.category);
  if (withNote) EncodeMemberAsBefore(line, record.note);
  line.EncodeField(-1L);
  line.EncodeField(record.price);
  line.EncodeEmptyField(2);
  line.EncodeTail("\r\n");
}

// The whole line in the encoder sized for it, and the fields alone in a line of 1024
// bytes, against the reference encoder of the same size fed the same fields.
template <class WireLine>
void ExpectLinesAsBefore(const WireLine& table, const Record& record, bool withNote, int round) {
  using SizedReference = reference_encoder::FieldEncoder<reference_encoder::EncoderSizeFor(WireLine::kLongestLine)>;
  auto sized = std::make_unique<typename WireLine::Encoder>();
  auto sizedReference = std::make_unique<SizedReference>();
  table.encodeLine(kCommand, record, *sized);
  EncodeRecordLineAsBefore(*sizedReference, record, withNote);
  ASSERT_EQ(Text(*sized), Text(*sizedReference)) << round;
  ASSERT_TRUE(sizedReference->complete()) << round;

  Encoder fixed;
  Reference fixedReference;
  fixed.EncodeHead(kCommand);
  korva_test::EncodeFields(table, record, fixed);
  fixed.EncodeTail("\r\n");
  EncodeRecordLineAsBefore(fixedReference, record, withNote);
  ASSERT_EQ(Text(fixed), Text(fixedReference)) << round;
  ASSERT_EQ(fixed.complete(), fixedReference.complete()) << round;
}

// Every text length that each member size allows, the full member without a NUL too, with
// junk after the NUL: as a member of its own and through a field list.
template <std::size_t M>
void ExpectEveryLengthAsBefore(Random& random) {
  struct Holder {
    char text[M];
  };
  constexpr auto kTextLine = requests::MakeWireLine<Holder>(KORVA_WIRE_FIELD(Holder, text));
  for (std::size_t length = 0; length <= M; ++length) {
    Holder holder;
    const std::string junk = random.Text(M);
    std::memcpy(holder.text, junk.data(), M);
    if (length < M) holder.text[length] = '\0';

    Encoder encoder;
    Reference reference;
    encoder.EncodeHead(kCommand);
    reference.EncodeHead(kCommand);
    ASSERT_EQ(encoder.EncodeField(holder.text), reference.EncodeField(holder.text)) << M << " " << length;
    ASSERT_EQ(std::string(encoder.c_str()), std::string(reference.c_str())) << M << " " << length;

    auto line = std::make_unique<typename decltype(kTextLine)::Encoder>();
    kTextLine.encodeLine(kCommand, holder, *line);
    const std::string kept(holder.text, length < M ? length : M - 1);
    ASSERT_EQ(Text(*line), std::to_string(kCommand) + "|" + kept + "\r\n") << M << " " << length;
  }
}

TEST(FieldEncoderRandom, TextsOfEveryLengthMatchTheReference) {
  Random random;
  ExpectEveryLengthAsBefore<1>(random);
  ExpectEveryLengthAsBefore<2>(random);
  ExpectEveryLengthAsBefore<7>(random);
  ExpectEveryLengthAsBefore<8>(random);
  ExpectEveryLengthAsBefore<9>(random);
  ExpectEveryLengthAsBefore<13>(random);
  ExpectEveryLengthAsBefore<16>(random);
  ExpectEveryLengthAsBefore<17>(random);
  ExpectEveryLengthAsBefore<32>(random);
  ExpectEveryLengthAsBefore<64>(random);
  ExpectEveryLengthAsBefore<1024>(random);
}

TEST(FieldEncoderRandom, FieldListLinesMatchTheReference) {
  Random random;
  for (int round = 0; round < kRounds; ++round) {
    const Record record = MakeRecord(random);
    ExpectLinesAsBefore(kRecordLine, record, true, round);
    ExpectLinesAsBefore(kShortRecordLine, record, false, round);
  }
}

}  // namespace
