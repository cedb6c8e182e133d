#pragma once

// Codec of the wire lines shared with the front: a line is the decimal command id, then
// each field after a single '|', then "\r\n". The encoder builds request lines in place
// without printf; the decoder walks a received line in place and fills record members.

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#include "wire/byte_array.h"

namespace wire_detail {

constexpr char kSeparator = '|';
// Widest texts of the numeric forms: "-9223372036854775808" and '-', 19 integer digits,
// '.', four fraction digits.
constexpr int kMaxIntegerText = 20;
constexpr int kMaxDoubleText = 25;
constexpr int kSmallNumberLimit = 10;
constexpr int kTwoDigitLimit = 100;
constexpr int kThreeDigitLimit = 1000;
constexpr int kDecimalBase = 10;

inline int CountDigits(unsigned long magnitude) {
  int digits = 1;
  while (magnitude >= static_cast<unsigned long>(kDecimalBase)) {
    magnitude /= kDecimalBase;
    ++digits;
  }
  return digits;
}

inline char DigitChar(unsigned long digit) { return static_cast<char>('0' + digit); }

// Writes the digits of `magnitude` without terminator; returns how many.
inline int WriteMagnitude(char* out, unsigned long magnitude) {
  if (magnitude < static_cast<unsigned long>(kSmallNumberLimit)) {
    out[0] = DigitChar(magnitude);
    return 1;
  }
  if (magnitude < static_cast<unsigned long>(kTwoDigitLimit)) {
    out[0] = DigitChar(magnitude / kDecimalBase);
    out[1] = DigitChar(magnitude % kDecimalBase);
    return 2;
  }
  if (magnitude < static_cast<unsigned long>(kThreeDigitLimit)) {
    out[0] = DigitChar(magnitude / kTwoDigitLimit);
    out[1] = DigitChar(magnitude / kDecimalBase % kDecimalBase);
    out[2] = DigitChar(magnitude % kDecimalBase);
    return 3;
  }
  const int digits = CountDigits(magnitude);
  for (int position = digits - 1; position >= 0; --position) {
    out[position] = DigitChar(magnitude % kDecimalBase);
    magnitude /= kDecimalBase;
  }
  return digits;
}

}  // namespace wire_detail

// Writes the decimal text of `ival` and a NUL into chBuffer (room for 21 bytes needed);
// returns the characters written, NUL not counted. LONG_MIN is handled through its
// unsigned magnitude, so every long has a text.
inline int int2s(char* chBuffer, long ival) {
  char* out = chBuffer;
  unsigned long magnitude = static_cast<unsigned long>(ival);
  if (ival < 0) {
    *out++ = '-';
    magnitude = 0UL - magnitude;
  }
  out += wire_detail::WriteMagnitude(out, magnitude);
  *out = '\0';
  return static_cast<int>(out - chBuffer);
}

namespace wire_detail {

// Magnitudes this small are written as zero: below them the nudge would dominate.
constexpr double kTinyMagnitude = 1e-307;
// Absorbs the binary error of decimal prices, so that 2.675 gives 2.6750, not 2.6749.
constexpr double kRoundingNudge = 0.000001;
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kFractionScale = 10000.0;
constexpr int kFractionDigits = 4;

inline int WriteText(char* out, const char* text) {
  const std::size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  return static_cast<int>(length);
}

// The four-decimal form of a price: sign, integer part, '.', four truncated decimals.
// Values without an integer form get a defined text instead: NaN gives "nan", infinities
// "inf" or "-inf", and finite magnitudes of 2^63 and above saturate at
// 9223372036854775807.0000. Request checks refuse such prices before they get here.
inline int WriteFourDecimals(char* out, double value) {
  char* cursor = out;
  if (std::isnan(value)) {
    return WriteText(out, "nan");
  }
  if (value < 0) {
    *cursor++ = '-';
    value = -value;
  }
  if (std::isinf(value)) {
    return static_cast<int>(cursor - out) + WriteText(cursor, "inf");
  }
  long whole = 0;
  long fraction = 0;
  if (value > kTinyMagnitude) {
    const double nudged = value + kRoundingNudge;
    if (nudged < kTwoPow63) {
      whole = static_cast<long>(nudged);
      // The remainder is exact and at least one ulp below 1, so it scales below 10000.
      fraction = static_cast<long>((nudged - static_cast<double>(whole)) * kFractionScale);
    } else {
      whole = LONG_MAX;
    }
  }
  cursor += WriteMagnitude(cursor, static_cast<unsigned long>(whole));
  *cursor++ = '.';
  for (int position = kFractionDigits - 1; position >= 0; --position) {
    cursor[position] = DigitChar(static_cast<unsigned long>(fraction % kDecimalBase));
    fraction /= kDecimalBase;
  }
  return static_cast<int>(cursor - out) + kFractionDigits;
}

// Blanks that atol and atof skip in the "C" locale; fixed so that the host's locale
// cannot change how the front's numbers are read.
inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atol on [begin, end) in the "C" locale: leading blanks, an optional sign, then digits
// up to the first non-digit; out-of-range values clamp to LONG_MIN or LONG_MAX.
inline long ParseLong(const char* begin, const char* end) {
  const char* cursor = begin;
  while (cursor < end && IsBlank(*cursor)) {
    ++cursor;
  }
  bool negative = false;
  if (cursor < end && (*cursor == '+' || *cursor == '-')) {
    negative = *cursor == '-';
    ++cursor;
  }
  const unsigned long limit =
      negative ? 0UL - static_cast<unsigned long>(LONG_MIN) : static_cast<unsigned long>(LONG_MAX);
  unsigned long magnitude = 0;
  for (; cursor < end && *cursor >= '0' && *cursor <= '9'; ++cursor) {
    const unsigned long digit = static_cast<unsigned long>(*cursor - '0');
    if (magnitude > (limit - digit) / kDecimalBase) {
      return negative ? LONG_MIN : LONG_MAX;
    }
    magnitude = magnitude * kDecimalBase + digit;
  }
  return negative ? static_cast<long>(0UL - magnitude) : static_cast<long>(magnitude);
}

template <typename Narrow>
Narrow ClampTo(long value) {
  constexpr long kLow = std::numeric_limits<Narrow>::min();
  constexpr long kHigh = std::numeric_limits<Narrow>::max();
  return static_cast<Narrow>(value < kLow ? kLow : (value > kHigh ? kHigh : value));
}

// atof on [begin, end) in the "C" locale (leading blanks, partial parse, decimal and
// hexadecimal forms, inf and nan, HUGE_VAL on overflow). Defined in field_codec.cpp.
double ParseDouble(const char* begin, const char* end);

}  // namespace wire_detail

namespace wire_detail {

// The encoder always keeps room for "\r\n" and the NUL, and stops text fields this much
// earlier, so that the numeric fields that follow a long text still have room.
constexpr int kEncoderTailRoom = 3;
constexpr int kEncoderNumberRoom = 256;

}  // namespace wire_detail

// The buffer size of an encoder in which a line of up to `longestLine` characters before
// its "\r\n" never loses a field.
constexpr int EncoderSizeFor(int longestLine) {
  return longestLine + wire_detail::kEncoderTailRoom + wire_detail::kEncoderNumberRoom;
}

// Builds one request line of at most N-1 characters into its own buffer or an outside
// one. Every field is appended only when it fits whole; a field that does not fit is
// left out and the line is marked incomplete, so that its sender can refuse it.
template <int N>
class FieldEncoder {
  static constexpr int kTailRoom = wire_detail::kEncoderTailRoom;
  static constexpr int kNumberRoom = wire_detail::kEncoderNumberRoom;
  static_assert(N > kTailRoom + kNumberRoom, "line buffer too small");

 public:
  static constexpr int kLineLimit = N - kTailRoom;
  static constexpr int kTextLimit = kLineLimit - kNumberRoom;

  FieldEncoder() : buflen_(0), pbuf_(buf_), line_(buf_) { buf_[0] = '\0'; }
  explicit FieldEncoder(char (&outside)[N]) : buflen_(0), pbuf_(outside), line_(outside) {
    outside[0] = '\0';
  }
  FieldEncoder(const FieldEncoder&) = delete;
  FieldEncoder& operator=(const FieldEncoder&) = delete;

  // Starts the line anew with the command id.
  int EncodeHead(int cmd) {
    buflen_ = int2s(line_, cmd);
    pbuf_ = line_ + buflen_;
    complete_ = true;
    return buflen_;
  }

  // Text from a pointer; a null pointer is the empty text. Returns the new length, or the
  // length the line would have had when the field is dropped.
  template <typename Text,
            typename = std::enable_if_t<std::is_convertible_v<Text, const char*> &&
                                        !std::is_array_v<Text>>>
  int EncodeField(const Text& text) {
    const char* chars = text;
    if (chars == nullptr) {
      return AppendText("", 0);
    }
    return AppendText(chars, strnlen(chars, kTextLimit + 1));
  }

  // Text member: read up to its NUL and never past the array.
  template <std::size_t M>
  int EncodeField(const char (&member)[M]) {
    return AppendText(member, strnlen(member, M));
  }

  int EncodeField(long value) {
    return AppendNumber(wire_detail::kMaxIntegerText,
                        [value](char* out) { return int2s(out, value); });
  }
  int EncodeField(int value) { return EncodeField(static_cast<long>(value)); }
  int EncodeField(short value) { return EncodeField(static_cast<long>(value)); }

  // The raw byte, whatever it is.
  int EncodeField(char value) {
    return AppendNumber(1, [value](char* out) {
      *out = value;
      return 1;
    });
  }

  int EncodeField(double value) {
    return AppendNumber(wire_detail::kMaxDoubleText,
                        [value](char* out) { return wire_detail::WriteFourDecimals(out, value); });
  }

  // Appends n separators, as many as fit.
  int EncodeEmptyField(int n) {
    for (int i = 0; i < n; ++i) {
      if (buflen_ + 1 > kLineLimit) {
        complete_ = false;
        break;
      }
      Put(&wire_detail::kSeparator, 1);
    }
    return buflen_;
  }

  // Appends the line end (always "\r\n" in the library); the reserved tail room makes it fit.
  int EncodeTail(const char* tail) {
    const std::size_t length = tail == nullptr ? 0 : strnlen(tail, N);
    if (length > 0 && buflen_ + static_cast<int>(length) < N) {
      Put(tail, length);
    } else if (length > 0) {
      complete_ = false;
    }
    return buflen_;
  }

  const char* c_str() const { return line_; }
  int size() const { return buflen_; }
  // False once a field was left out of the line since its head.
  bool complete() const { return complete_; }

 private:
  void Put(const char* bytes, std::size_t count) {
    std::memcpy(pbuf_, bytes, count);
    pbuf_ += count;
    buflen_ += static_cast<int>(count);
    *pbuf_ = '\0';
  }

  int AppendText(const char* text, std::size_t length) {
    const int wanted = buflen_ + 1 + static_cast<int>(length);
    if (wanted > kTextLimit) {
      complete_ = false;
      return wanted;
    }
    Put(&wire_detail::kSeparator, 1);
    Put(text, length);
    return buflen_;
  }

  // Writes straight into the line when the widest form fits, else measures first.
  template <typename Writer>
  int AppendNumber(int widest, Writer write) {
    if (buflen_ + 1 + widest <= kLineLimit) {
      Put(&wire_detail::kSeparator, 1);
      const int written = write(pbuf_);
      pbuf_ += written;
      buflen_ += written;
      *pbuf_ = '\0';
      return buflen_;
    }
    char scratch[wire_detail::kMaxDoubleText + 1];
    const int written = write(scratch);
    const int wanted = buflen_ + 1 + written;
    if (wanted > kLineLimit) {
      complete_ = false;
      return wanted;
    }
    Put(&wire_detail::kSeparator, 1);
    Put(scratch, static_cast<std::size_t>(written));
    return buflen_;
  }

  char buf_[N];
  int buflen_;
  char* pbuf_;
  char* line_;
  bool complete_ = true;
};

// Walks the '|'-separated fields of one received line in place. Each DecodeField takes
// the next field into a member of the matching type and returns false, leaving the member
// as it was, once the line has no more fields. Nothing is read past the line's length and
// nothing is written past a member.
class FieldDecoder {
 public:
  FieldDecoder(const char* line, int length)
      : pstr(line == nullptr ? "" : line),
        fieldPtr(pstr),
        fieldBeg(pstr),
        fieldEnd(pstr),
        len(line == nullptr || length < 0 ? 0 : length) {}

  // Skips n fields; false when the line ran out first.
  bool DecodeEmptyField(int n) {
    for (int i = 0; i < n; ++i) {
      if (!NextField()) {
        return false;
      }
    }
    return true;
  }

  // One and two characters are converted without a call and without a digit check, as
  // the front expects; longer fields are read like atol.
  bool DecodeField(long& value) {
    if (!NextField()) {
      return false;
    }
    switch (FieldLength()) {
      case 0:
        value = 0;
        break;
      case 1:
        value = fieldBeg[0] - '0';
        break;
      case 2:
        value = fieldBeg[0] == '-' ? -(fieldBeg[1] - '0')
                                   : (fieldBeg[0] - '0') * wire_detail::kDecimalBase +
                                         (fieldBeg[1] - '0');
        break;
      default:
        value = wire_detail::ParseLong(fieldBeg, fieldEnd);
    }
    return true;
  }

  bool DecodeField(int& value) {
    long wide = 0;
    if (!DecodeField(wide)) {
      return false;
    }
    value = wire_detail::ClampTo<int>(wide);
    return true;
  }

  bool DecodeField(short& value) {
    if (!NextField()) {
      return false;
    }
    value = FieldLength() == 1
                ? static_cast<short>(fieldBeg[0] - '0')
                : wire_detail::ClampTo<short>(wire_detail::ParseLong(fieldBeg, fieldEnd));
    return true;
  }

  // The field's first byte; an empty field leaves the member at its preset.
  bool DecodeField(char& value) {
    if (!NextField()) {
      return false;
    }
    if (FieldLength() > 0) {
      value = fieldBeg[0];
    }
    return true;
  }

  bool DecodeField(double& value) {
    if (!NextField()) {
      return false;
    }
    value = wire_detail::ParseDouble(fieldBeg, fieldEnd);
    return true;
  }

  // Text member: at most its size minus 1 characters, then a NUL inside the member.
  template <std::size_t M>
  bool DecodeField(char (&member)[M]) {
    static_assert(M > 0, "a text member needs room for its NUL");
    return DecodeText(member, M);
  }

  // The same for a member known by address and size (sizeof the member), as a table of
  // members stores it.
  bool DecodeText(char* member, std::size_t memberSize) {
    if (!NextField()) {
      return false;
    }
    if (memberSize == 0) {
      return true;
    }
    const std::size_t limit = memberSize - 1;
    const std::size_t kept = FieldLength() < limit ? FieldLength() : limit;
    std::memcpy(member, fieldBeg, kept);
    member[kept] = '\0';
    return true;
  }

  template <std::size_t M>
  bool DecodeField(BYTEARRAYEx<M>& text) {
    if (!NextField()) {
      return false;
    }
    text.assign(fieldBeg, FieldLength());
    return true;
  }

  // The text after the line's last '|' (the whole line when it has none), whatever the
  // cursor; used to spot error answers ending in "err".
  template <std::size_t M>
  void DecodeLastField(BYTEARRAYEx<M>& text) const {
    const char* lineEnd = pstr + len;
    const void* lastSeparator = memrchr(pstr, wire_detail::kSeparator, static_cast<std::size_t>(len));
    const char* start =
        lastSeparator == nullptr ? pstr : static_cast<const char*>(lastSeparator) + 1;
    text.assign(start, static_cast<std::size_t>(lineEnd - start));
  }

 private:
  bool NextField() {
    if (fieldPtr == nullptr) {
      return false;
    }
    const char* lineEnd = pstr + len;
    fieldBeg = fieldPtr;
    const void* separator =
        std::memchr(fieldBeg, wire_detail::kSeparator, static_cast<std::size_t>(lineEnd - fieldBeg));
    if (separator == nullptr) {
      fieldEnd = lineEnd;
      fieldPtr = nullptr;
    } else {
      fieldEnd = static_cast<const char*>(separator);
      fieldPtr = fieldEnd + 1;
    }
    return true;
  }

  std::size_t FieldLength() const { return static_cast<std::size_t>(fieldEnd - fieldBeg); }

  const char* pstr;
  const char* fieldPtr;
  const char* fieldBeg;
  const char* fieldEnd;
  const int len;
};
