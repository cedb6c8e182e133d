#pragma once

// Decoder of the lines received from the front: walks the '|'-separated fields of one line
// in place and fills record members. The separators are found in one pass over the line,
// a block of bytes at a time; plain integers and fixed-decimal prices are converted inline,
// every other number form by the full parsers.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "wire/byte_array.h"
#include "wire/line_format.h"

namespace wire_detail {

// Blanks that atol and atof skip in the "C" locale; fixed so that the host's locale
// cannot change how the front's numbers are read.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The digit's value, or kDigitValues and above for any other byte.
constexpr unsigned kDigitValues = kDecimalBase;
inline unsigned DigitValue(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; }

// atol on [begin, end) in the "C" locale: leading blanks, an optional sign, then digits
// up to the first non-digit; out-of-range values clamp to LONG_MIN or LONG_MAX. Defined in
// field_codec.cpp.
long ParseLong(const char* begin, const char* end);

// Eighteen decimal digits stay below 10^18, short of LONG_MAX: they need no overflow check.
constexpr std::ptrdiff_t kUncheckedDigits = 18;

// atol on [begin, end): the usual form, digits with an optional '-' and short enough not
// to overflow, without a call; any other text is read by ParseLong.
inline long ParseLongField(const char* begin, const char* end) {
  const bool negative = begin < end && *begin == '-';
  const char* cursor = negative ? begin + 1 : begin;
  if (cursor == end || end - cursor > kUncheckedDigits) {
    return ParseLong(begin, end);
  }
  unsigned long magnitude = 0;
  for (; cursor < end; ++cursor) {
    const unsigned digit = DigitValue(*cursor);
    if (digit >= kDigitValues) {
      return ParseLong(begin, end);
    }
    magnitude = magnitude * kDecimalBase + digit;
  }
  const auto whole = static_cast<long>(magnitude);
  return negative ? -whole : whole;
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

// Integers up to 2^53 and powers of ten up to 10^22 are exact doubles, so their quotient is
// the correctly rounded value of the decimal text, which is what strtod returns.
constexpr std::uint64_t kExactIntegerLimit = std::uint64_t{1} << 53;
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Nineteen digits and the point: the digits fit in 64 bits and the decimals in the table.
constexpr std::ptrdiff_t kLongestPlainDecimal = 20;
static_assert(sizeof kExactPowersOfTen / sizeof kExactPowersOfTen[0] >= kLongestPlainDecimal,
              "every count of decimals has its power of ten");

// Nineteen digits never wrap a 64-bit sum.
constexpr int kMostExactDigits = 19;

// The fixed-decimal form the front writes for prices: an optional sign, digits with at
// most one '.', nothing else, at most 2^53 as an integer. False for any other text, which
// ParseDouble reads instead.
inline bool ParsePlainDecimal(const char* begin, const char* end, double& value) {
  const char* cursor = begin;
  const bool negative = cursor < end && *cursor == '-';
  if (cursor < end && (*cursor == '-' || *cursor == '+')) {
    ++cursor;
  }
  if (end - cursor > kLongestPlainDecimal) {
    return false;
  }
  std::uint64_t digits = 0;
  int digitCount = 0;
  const char* point = nullptr;
  for (; cursor < end; ++cursor) {
    const unsigned digit = DigitValue(*cursor);
    if (digit < kDigitValues) {
      digits = digits * kDecimalBase + digit;
      ++digitCount;
    } else if (*cursor == '.' && point == nullptr) {
      point = cursor;
    } else {
      return false;
    }
  }
  // Twenty digits may wrap the 64-bit sum back below the limit: leave them to ParseDouble.
  if (digitCount == 0 || digitCount > kMostExactDigits || digits > kExactIntegerLimit) {
    return false;
  }
  const std::ptrdiff_t decimals = point == nullptr ? 0 : end - point - 1;
  const double magnitude = static_cast<double>(digits) / kExactPowersOfTen[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

// atof on [begin, end), the fixed-decimal form without a call.
inline double ParseDoubleField(const char* begin, const char* end) {
  double value = 0.0;
  return ParsePlainDecimal(begin, end, value) ? value : ParseDouble(begin, end);
}

// Copies count bytes; short texts, the usual ones, without a call: two overlapping moves
// of a fixed size cover every length between that size and twice it exactly.
inline void CopyBytes(char* to, const char* from, std::size_t count) {
  constexpr std::size_t kWord = 8;
  constexpr std::size_t kHalfWord = 4;
  if (count > 2 * kWord) {
    std::memcpy(to, from, count);
  } else if (count >= kWord) {
    std::memcpy(to, from, kWord);
    std::memcpy(to + count - kWord, from + count - kWord, kWord);
  } else if (count >= kHalfWord) {
    std::memcpy(to, from, kHalfWord);
    std::memcpy(to + count - kHalfWord, from + count - kHalfWord, kHalfWord);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      to[i] = from[i];
    }
  }
}

// The separators of a line, found a block of bytes at a time and handed out in order:
// one pass over the line, however many fields are taken. Nothing outside the line is
// read.
class SeparatorScan {
 public:
  SeparatorScan(const char* line, const char* end)
      : line_(line), end_(end), block_{line, line < end ? BlockBits(line, line, end) : 0} {}

  // The next separator not handed out yet; null once the line has no more.
  const char* Next() {
    if (block_.pending == 0) {
      if (end_ - block_.start <= kBlockBytes) {
        return nullptr;
      }
      block_ = NextBlockWithSeparator(block_.start, line_, end_);
      if (block_.pending == 0) {
        return nullptr;
      }
    }
    const char* separator = block_.start + __builtin_ctzll(block_.pending);
    block_.pending &= block_.pending - 1;
    return separator;
  }

 private:
  static constexpr std::ptrdiff_t kLaneBytes = 16;
  static constexpr std::ptrdiff_t kBlockBytes = 4 * kLaneBytes;

  struct Block {
    const char* start;
    std::uint64_t pending;  // its separators not handed out yet, one bit per byte
  };

  // From the block after `block`, which the line runs past: the first block that holds a
  // separator, or the line's last block. Out of line, like BlockBits: the decoder is
  // inlined in every field of every handler, and these run once per block.
  [[gnu::noinline]] static Block NextBlockWithSeparator(const char* block, const char* line, const char* end) {
    std::uint64_t bits = 0;
    do {
      block += kBlockBytes;
      bits = BlockBits(block, line, end);
    } while (bits == 0 && end - block > kBlockBytes);
    return {block, bits};
  }

  // One bit per byte of the block, set where the byte is a separator.
  [[gnu::noinline]] static std::uint64_t BlockBits(const char* block, const char* line, const char* end) {
    const std::ptrdiff_t available = end - block;
    std::uint64_t bits = 0;
    for (std::ptrdiff_t lane = 0; lane * kLaneBytes < available && lane * kLaneBytes < kBlockBytes; ++lane) {
      const std::ptrdiff_t offset = lane * kLaneBytes;
      bits |= static_cast<std::uint64_t>(LaneBits(block + offset, available - offset, line, end)) << offset;
    }
    return bits;
  }

  // The bits of one lane of which `available` bytes belong to the line. The line's last
  // bytes are read as the end of the lane that ends with the line, or from a zero-padded
  // copy when the whole line is shorter than a lane.
  static unsigned LaneBits(const char* lane, std::ptrdiff_t available, const char* line, const char* end) {
    if (available >= kLaneBytes) {
      return SeparatorBits(lane);
    }
    if (end - line >= kLaneBytes) {
      return SeparatorBits(end - kLaneBytes) >> (kLaneBytes - available);
    }
    char padded[kLaneBytes] = {};
    std::memcpy(padded, lane, static_cast<std::size_t>(available));
    return SeparatorBits(padded);
  }

#if defined(__SSE2__)
  static unsigned SeparatorBits(const char* lane) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lane));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kSeparator))));
  }
#else
  static unsigned SeparatorBits(const char* lane) {
    unsigned bits = 0;
    for (std::ptrdiff_t i = 0; i < kLaneBytes; ++i) {
      bits |= static_cast<unsigned>(lane[i] == kSeparator) << i;
    }
    return bits;
  }
#endif

  const char* line_;
  const char* end_;
  Block block_;
};

}  // namespace wire_detail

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
        len(line == nullptr || length < 0 ? 0 : length),
        separators(pstr, pstr + len) {}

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
                                   : (fieldBeg[0] - '0') * wire_detail::kDecimalBase + (fieldBeg[1] - '0');
        break;
      default:
        value = wire_detail::ParseLongField(fieldBeg, fieldEnd);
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
    value = FieldLength() == 1 ? static_cast<short>(fieldBeg[0] - '0')
                               : wire_detail::ClampTo<short>(wire_detail::ParseLongField(fieldBeg, fieldEnd));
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
    value = wire_detail::ParseDoubleField(fieldBeg, fieldEnd);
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
    wire_detail::CopyBytes(member, fieldBeg, kept);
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
  // cursor.
  template <std::size_t M>
  void DecodeLastField(BYTEARRAYEx<M>& text) const {
    const char* lineEnd = pstr + len;
    const void* lastSeparator = memrchr(pstr, wire_detail::kSeparator, static_cast<std::size_t>(len));
    const char* start = lastSeparator == nullptr ? pstr : static_cast<const char*>(lastSeparator) + 1;
    text.assign(start, static_cast<std::size_t>(lineEnd - start));
  }

 private:
  bool NextField() {
    if (fieldPtr == nullptr) {
      return false;
    }
    fieldBeg = fieldPtr;
    const char* separator = separators.Next();
    if (separator == nullptr) {
      fieldEnd = pstr + len;
      fieldPtr = nullptr;
    } else {
      fieldEnd = separator;
      fieldPtr = separator + 1;
    }
    return true;
  }

  std::size_t FieldLength() const { return static_cast<std::size_t>(fieldEnd - fieldBeg); }

  const char* pstr;
  const char* fieldPtr;
  const char* fieldBeg;
  const char* fieldEnd;
  const int len;
  wire_detail::SeparatorScan separators;  // hands out the separators after fieldPtr in order
};
