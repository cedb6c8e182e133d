#pragma once

// The request line encoder as it was before integers were written two digits at a time and
// the room checked once per line: kept unchanged as the reference that the randomized
// tests hold the current encoder against, byte for byte.

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace reference_encoder {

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
  out += WriteMagnitude(out, magnitude);
  *out = '\0';
  return static_cast<int>(out - chBuffer);
}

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

// The encoder always keeps room for "\r\n" and the NUL, and stops text fields this much
// earlier, so that the numeric fields that follow a long text still have room.
constexpr int kEncoderTailRoom = 3;
constexpr int kEncoderNumberRoom = 256;

// The buffer size of an encoder in which a line of up to `longestLine` characters before
// its "\r\n" never loses a field.
constexpr int EncoderSizeFor(int longestLine) { return longestLine + kEncoderTailRoom + kEncoderNumberRoom; }

// Builds one request line of at most N-1 characters into its own buffer or an outside
// one. Every field is appended only when it fits whole; a field that does not fit is
// left out and the line is marked incomplete, so that its sender can refuse it.
template <int N>
class FieldEncoder {
  static constexpr int kTailRoom = kEncoderTailRoom;
  static constexpr int kNumberRoom = kEncoderNumberRoom;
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
    buflen_ = int2s(line_, cmd);
    pbuf_ = line_ + buflen_;
    complete_ = true;
    return buflen_;
  }

  // Text from a pointer; a null pointer is the empty text. Returns the new length, or the
  // length the line would have had when the field is dropped.
  template <typename Text,
            typename = std::enable_if_t<std::is_convertible_v<Text, const char*> && !std::is_array_v<Text>>>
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
    return AppendNumber(kMaxIntegerText, [value](char* out) { return int2s(out, value); });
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
    return AppendNumber(kMaxDoubleText, [value](char* out) { return WriteFourDecimals(out, value); });
  }

  // Appends n separators, as many as fit.
  int EncodeEmptyField(int n) {
    for (int i = 0; i < n; ++i) {
      if (buflen_ + 1 > kLineLimit) {
        complete_ = false;
        break;
      }
      Put(&kSeparator, 1);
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
    Put(&kSeparator, 1);
    Put(text, length);
    return buflen_;
  }

  // Writes straight into the line when the widest form fits, else measures first.
  template <typename Writer>
  int AppendNumber(int widest, Writer write) {
    if (buflen_ + 1 + widest <= kLineLimit) {
      Put(&kSeparator, 1);
      const int written = write(pbuf_);
      pbuf_ += written;
      buflen_ += written;
      *pbuf_ = '\0';
      return buflen_;
    }
    char scratch[kMaxDoubleText + 1];
    const int written = write(scratch);
    const int wanted = buflen_ + 1 + written;
    if (wanted > kLineLimit) {
      complete_ = false;
      return wanted;
    }
    Put(&kSeparator, 1);
    Put(scratch, static_cast<std::size_t>(written));
    return buflen_;
  }

  char buf_[N];
  int buflen_;
  char* pbuf_;
  char* line_;
  bool complete_ = true;
};

}  // namespace reference_encoder
