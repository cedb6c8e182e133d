#pragma once

// Codec of the wire lines shared with the front: a line is the decimal command id, then
// each field after a single '|', then "\r\n". The encoder (field_encoder.h) builds request
// lines in place without printf; the decoder walks a received line in place and fills
// record members.

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#include "wire/byte_array.h"
#include "wire/field_encoder.h"
#include "wire/line_format.h"

namespace wire_detail {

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
