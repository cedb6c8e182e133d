#pragma once

// Encoder of the request lines: the decimal command id, then each field after a single
// '|', then "\r\n", written in place without printf. A FieldCursor appends fields with no
// check at all, into a buffer known to hold them at their widest; a FieldEncoder owns the
// buffer and checks the room once for a line whose widest form it can hold, field by field
// otherwise.

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "wire/line_format.h"

namespace wire_detail {

// Widest texts of the numeric forms: "-9223372036854775808" and '-', 19 integer digits,
// '.', four fraction digits.
constexpr int kMaxIntegerText = 20;
constexpr int kMaxDoubleText = 25;

constexpr unsigned long kPairBase = 100;
constexpr int kPairWidth = 2;
constexpr int kMagnitudeDigits = std::numeric_limits<unsigned long>::digits10 + 1;

// "00" to "99" back to back: one lookup gives two digits.
struct DigitPairTable {
  char text[kPairBase * kPairWidth];
};

constexpr DigitPairTable MakeDigitPairs() {
  DigitPairTable table{};
  for (unsigned long pair = 0; pair < kPairBase; ++pair) {
    table.text[pair * kPairWidth] = static_cast<char>('0' + pair / kDecimalBase);
    table.text[pair * kPairWidth + 1] = static_cast<char>('0' + pair % kDecimalBase);
  }
  return table;
}

inline constexpr DigitPairTable kDigitPairs = MakeDigitPairs();

// 10^k at index k, except 0 at index 0, so that zero counts one digit like 1 to 9.
struct PowerTable {
  unsigned long at[kMagnitudeDigits];
};

constexpr PowerTable MakePowersOfTen() {
  PowerTable table{};
  unsigned long power = 1;
  for (int k = 1; k < kMagnitudeDigits; ++k) {
    power *= kDecimalBase;
    table.at[k] = power;
  }
  return table;
}

inline constexpr PowerTable kPowersOfTen = MakePowersOfTen();

// 1233 / 4096 is just below log10(2): it turns a bit length into the digit count of the
// number or one less.
constexpr int kLog10Of2Numerator = 1233;
constexpr int kLog10Of2Shift = 12;

inline int CountDigits(unsigned long magnitude) {
  const int bits = std::numeric_limits<unsigned long>::digits - __builtin_clzl(magnitude | 1UL);
  const int atLeast = (bits * kLog10Of2Numerator) >> kLog10Of2Shift;
  return atLeast + (magnitude >= kPowersOfTen.at[atLeast] ? 1 : 0);
}

inline void PutPair(char* out, unsigned long pair) {
  std::memcpy(out, &kDigitPairs.text[pair * kPairWidth], kPairWidth);
}

// Writes the `digits` digits of `magnitude` at `out`, two at a time from the right;
// returns the end of the digits.
inline char* PutDigits(char* out, unsigned long magnitude, int digits) {
  char* const end = out + digits;
  char* cursor = end;
  while (magnitude >= kPairBase) {
    cursor -= kPairWidth;
    PutPair(cursor, magnitude % kPairBase);
    magnitude /= kPairBase;
  }
  if (magnitude >= static_cast<unsigned long>(kDecimalBase)) {
    PutPair(cursor - kPairWidth, magnitude);
  } else {
    cursor[-1] = static_cast<char>('0' + magnitude);
  }
  return end;
}

// Flags and types are mostly one digit: they skip the count.
inline char* PutMagnitude(char* out, unsigned long magnitude) {
  if (magnitude < static_cast<unsigned long>(kDecimalBase)) {
    *out = static_cast<char>('0' + magnitude);
    return out + 1;
  }
  return PutDigits(out, magnitude, CountDigits(magnitude));
}

// The decimal text of `value`, '-' first when negative; LONG_MIN is written through its
// unsigned magnitude, so every long has a text.
inline char* PutLong(char* out, long value) {
  unsigned long magnitude = static_cast<unsigned long>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0UL - magnitude;
  }
  return PutMagnitude(out, magnitude);
}

inline char* PutChars(char* out, const char* chars, std::size_t count) {
  std::memcpy(out, chars, count);
  return out + count;
}

template <std::size_t Size>
char* PutLiteral(char* out, const char (&literal)[Size]) {
  return PutChars(out, literal, Size - 1);
}

// Magnitudes this small are written as zero: below them the nudge would dominate.
constexpr double kTinyMagnitude = 1e-307;
// Absorbs the binary error of decimal prices, so that 2.675 gives 2.6750, not 2.6749.
constexpr double kRoundingNudge = 0.000001;
constexpr double kTwoPow63 = 9223372036854775808.0;

// Whether the four-decimal form has a text for the price: a number with an integer part
// below 2^63.
inline bool HasFourDecimalForm(double value) { return std::isfinite(value) && std::fabs(value) < kTwoPow63; }
constexpr double kFractionScale = 10000.0;
constexpr int kFractionDigits = 4;

// The four-decimal form of a price: sign, integer part, '.', four truncated decimals.
// Values without an integer form get a defined text instead: NaN gives "nan", infinities
// "inf" or "-inf", and finite magnitudes of 2^63 and above saturate at
// 9223372036854775807.0000. Request checks refuse such prices before they get here.
inline char* PutFourDecimals(char* out, double value) {
  if (std::isnan(value)) {
    return PutLiteral(out, "nan");
  }
  if (value < 0) {
    *out++ = '-';
    value = -value;
  }
  if (std::isinf(value)) {
    return PutLiteral(out, "inf");
  }
  long whole = 0;
  long fraction = 0;
  if (value > kTinyMagnitude) {
    const double nudged = value + kRoundingNudge;
    if (nudged < kTwoPow63) {
      whole = static_cast<long>(nudged);
      // The remainder is exact and at most 1 - 2^-53; scaled, it rounds below 10000, as
      // half the spacing of doubles there is 2^-40, less than 10000 * 2^-53.
      fraction = static_cast<long>((nudged - static_cast<double>(whole)) * kFractionScale);
    } else {
      whole = LONG_MAX;
    }
  }
  out = PutMagnitude(out, static_cast<unsigned long>(whole));
  *out++ = '.';
  PutPair(out, static_cast<unsigned long>(fraction) / kPairBase);
  PutPair(out + kPairWidth, static_cast<unsigned long>(fraction) % kPairBase);
  return out + kFractionDigits;
}

// The encoder always keeps room for "\r\n" and the NUL, and stops text fields this much
// earlier, so that the numeric fields that follow a long text still have room.
constexpr int kEncoderTailRoom = 3;
constexpr int kEncoderNumberRoom = 256;

}  // namespace wire_detail

// Writes the decimal text of `ival` and a NUL into chBuffer (room for 21 bytes needed);
// returns the characters written, NUL not counted.
inline int int2s(char* chBuffer, long ival) {
  char* const end = wire_detail::PutLong(chBuffer, ival);
  *end = '\0';
  return static_cast<int>(end - chBuffer);
}

// The buffer size of an encoder in which a line of up to `longestLine` characters before
// its "\r\n" never loses a field.
constexpr int EncoderSizeFor(int longestLine) {
  return longestLine + wire_detail::kEncoderTailRoom + wire_detail::kEncoderNumberRoom;
}

// Appends fields at a write position, each after its '|', with no room check and no NUL:
// whoever makes the cursor has made sure that the buffer holds every field it is given at
// its widest.
class FieldCursor {
 public:
  explicit FieldCursor(char* at) : at_(at) {}

  void EncodeHead(int cmd) { at_ = wire_detail::PutLong(at_, cmd); }

  void EncodeField(long value) {
    PutSeparator();
    at_ = wire_detail::PutLong(at_, value);
  }
  void EncodeField(int value) { EncodeField(static_cast<long>(value)); }
  void EncodeField(short value) { EncodeField(static_cast<long>(value)); }

  // The raw byte, whatever it is.
  void EncodeField(char value) {
    PutSeparator();
    *at_++ = value;
  }

  void EncodeField(double value) {
    PutSeparator();
    at_ = wire_detail::PutFourDecimals(at_, value);
  }

  void EncodeText(const char* text, std::size_t length) {
    PutSeparator();
    Put(text, length);
  }

  void EncodeEmptyField(int n) {
    for (int i = 0; i < n; ++i) {
      PutSeparator();
    }
  }

  // The line end and the NUL after it, which is not counted in the line.
  template <std::size_t Size>
  void EncodeTail(const char (&tail)[Size]) {
    Put(tail, Size);
    --at_;
  }

  // Bytes as they are, without a separator.
  void Put(const char* bytes, std::size_t count) { at_ = wire_detail::PutChars(at_, bytes, count); }

  char* position() const { return at_; }

 private:
  void PutSeparator() { *at_++ = wire_detail::kSeparator; }

  char* at_;
};

// Builds one request line of at most N-1 characters into its own buffer or an outside
// one. Appended field by field, every field goes in only when it fits whole; a field that
// does not fit is left out and the line is marked incomplete, so that its sender can
// refuse it. A line that the buffer holds at its widest is written with no check at all
// (EncodeLine).
template <int N>
class FieldEncoder {
  static constexpr int kTailRoom = wire_detail::kEncoderTailRoom;
  static constexpr int kNumberRoom = wire_detail::kEncoderNumberRoom;
  static_assert(N > kTailRoom + kNumberRoom, "line buffer too small");

 public:
  static constexpr int kLineLimit = N - kTailRoom;
  static constexpr int kTextLimit = kLineLimit - kNumberRoom;

  FieldEncoder() : buflen_(0), pbuf_(buf_), line_(buf_) { buf_[0] = '\0'; }
  explicit FieldEncoder(char (&outside)[N]) : buflen_(0), pbuf_(outside), line_(outside) { outside[0] = '\0'; }
  FieldEncoder(const FieldEncoder&) = delete;
  FieldEncoder& operator=(const FieldEncoder&) = delete;

  // Starts the line anew with the command id.
  int EncodeHead(int cmd) {
    Restart();
    return Append([cmd](FieldCursor& out) { out.EncodeHead(cmd); });
  }

  // Text from a pointer; a null pointer is the empty text. Returns the new length, or the
  // length the line would have had when the field is dropped.
  template <typename Text,
            typename = std::enable_if_t<std::is_convertible_v<Text, const char*> && !std::is_array_v<Text>>>
  int EncodeField(const Text& text) {
    const char* chars = text;
    if (chars == nullptr) {
      return EncodeText("", 0);
    }
    return EncodeText(chars, strnlen(chars, kTextLimit + 1));
  }

  // Text member: read up to its NUL and never past the array.
  template <std::size_t M>
  int EncodeField(const char (&member)[M]) {
    return EncodeText(member, strnlen(member, M));
  }

  // The `length` characters at `text` (a length bounded by the member that holds them),
  // when the line stays within the text bound; returns like EncodeField.
  int EncodeText(const char* text, std::size_t length) {
    const int wanted = buflen_ + 1 + static_cast<int>(length);
    if (wanted > kTextLimit) {
      complete_ = false;
      return wanted;
    }
    return Append([text, length](FieldCursor& out) { out.EncodeText(text, length); });
  }

  int EncodeField(long value) {
    return AppendNumber(wire_detail::kMaxIntegerText, [value](FieldCursor& out) { out.EncodeField(value); });
  }
  int EncodeField(int value) { return EncodeField(static_cast<long>(value)); }
  int EncodeField(short value) { return EncodeField(static_cast<long>(value)); }

  // The raw byte, whatever it is.
  int EncodeField(char value) {
    return AppendNumber(1, [value](FieldCursor& out) { out.EncodeField(value); });
  }

  int EncodeField(double value) {
    return AppendNumber(wire_detail::kMaxDoubleText, [value](FieldCursor& out) { out.EncodeField(value); });
  }

  // Appends n separators, as many as fit.
  int EncodeEmptyField(int n) {
    if (n <= 0) {
      return buflen_;
    }
    const int room = kLineLimit - buflen_;
    if (n > room) {
      complete_ = false;
      n = room;
    }
    return Append([n](FieldCursor& out) { out.EncodeEmptyField(n); });
  }

  // Appends the line end (always "\r\n" in the library) and the NUL; the reserved tail
  // room makes it fit. A null pointer is no tail.
  template <typename Tail,
            typename = std::enable_if_t<std::is_convertible_v<Tail, const char*> && !std::is_array_v<Tail>>>
  int EncodeTail(const Tail& tail) {
    const char* chars = tail;
    return AppendTail(chars, chars == nullptr ? 0 : strnlen(chars, N));
  }

  // A tail in an array, measured within it.
  template <std::size_t Size>
  int EncodeTail(const char (&tail)[Size]) {
    return AppendTail(tail, strnlen(tail, Size));
  }

  // Writes a whole line, the command id, the fields that fill(FieldCursor&) writes and
  // `tail` with its NUL, with no check at run time: `Widest`, the most the line can take
  // before its tail (the command id counted as any integer), fits the buffer, as the
  // compiler checks, so no field is ever left out. Returns the line's length.
  template <int Widest, std::size_t TailSize, class Fill>
  int EncodeLine(int cmd, Fill fill, const char (&tail)[TailSize]) {
    static_assert(Widest <= kTextLimit && TailSize <= kTailRoom, "the buffer holds the line at its widest");
    Restart();
    return Append([cmd, &fill, &tail](FieldCursor& out) {
      out.EncodeHead(cmd);
      fill(out);
      out.EncodeTail(tail);
    });
  }

  // The line so far, ended by a NUL.
  const char* c_str() {
    *pbuf_ = '\0';
    return line_;
  }
  int size() const { return buflen_; }
  // False once a field was left out of the line since its head.
  bool complete() const { return complete_; }

 private:
  void Restart() {
    pbuf_ = line_;
    buflen_ = 0;
    complete_ = true;
  }

  // Appends what write(FieldCursor&) writes; the caller has made sure of the room. The
  // length is counted from values read before the line's bytes are written, so that
  // they need not be read back after stores that might have changed them.
  template <typename Write>
  int Append(Write write) {
    char* const start = pbuf_;
    const int before = buflen_;
    FieldCursor cursor(start);
    write(cursor);
    pbuf_ = cursor.position();
    buflen_ = before + static_cast<int>(cursor.position() - start);
    return buflen_;
  }

  int AppendTail(const char* tail, std::size_t length) {
    if (length > 0 && buflen_ + static_cast<int>(length) < N) {
      Append([tail, length](FieldCursor& out) { out.Put(tail, length); });
    } else if (length > 0) {
      complete_ = false;
    }
    *pbuf_ = '\0';
    return buflen_;
  }

  // Writes straight into the line when the widest form fits, else aside first.
  template <typename Writer>
  int AppendNumber(int widest, Writer write) {
    if (buflen_ + 1 + widest <= kLineLimit) {
      return Append(write);
    }
    return AppendNumberAside(write);
  }

  // Near the line limit: a number that does not fit is left out whole.
  template <typename Writer>
  int AppendNumberAside(Writer write) {
    char scratch[1 + wire_detail::kMaxDoubleText];
    FieldCursor aside(scratch);
    write(aside);
    const auto written = static_cast<std::size_t>(aside.position() - scratch);
    const int wanted = buflen_ + static_cast<int>(written);
    if (wanted > kLineLimit) {
      complete_ = false;
      return wanted;
    }
    return Append([&scratch, written](FieldCursor& out) { out.Put(scratch, written); });
  }

  char buf_[N];
  int buflen_;
  char* pbuf_;
  char* line_;
  bool complete_ = true;
};
