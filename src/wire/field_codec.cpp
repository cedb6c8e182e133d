#include "wire/field_codec.h"

#include <locale.h>

#include <charconv>
#include <climits>
#include <cstdlib>
#include <system_error>

namespace wire_detail {
namespace {

// The rare forms (hexadecimal, out of range) go to strtod, which needs a terminated copy;
// a number text is never near this long, so a longer field is read from its start.
constexpr std::size_t kSlowPathText = 512;

locale_t ClassicLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return classic;
}

double ParseWithStrtod(const char* begin, const char* end) {
  const locale_t classic = ClassicLocale();
  if (classic == static_cast<locale_t>(0)) {
    return 0.0;
  }
  char text[kSlowPathText];
  const std::size_t available = static_cast<std::size_t>(end - begin);
  const std::size_t length = available < kSlowPathText ? available : kSlowPathText - 1;
  std::memcpy(text, begin, length);
  text[length] = '\0';
  return strtod_l(text, nullptr, classic);
}

bool StartsHexadecimal(const char* cursor, const char* end) {
  return end - cursor >= 2 && cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X');
}

}  // namespace

long ParseLong(const char* begin, const char* end) {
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

// from_chars reads the common decimal forms without a copy and without the locale; it
// takes neither blanks nor '+', so those are handled here first.
double ParseDouble(const char* begin, const char* end) {
  const char* cursor = begin;
  while (cursor < end && IsBlank(*cursor)) {
    ++cursor;
  }
  const char* number = cursor;
  bool negative = false;
  if (cursor < end && (*cursor == '+' || *cursor == '-')) {
    negative = *cursor == '-';
    ++cursor;
  }
  if (StartsHexadecimal(cursor, end)) {
    return ParseWithStrtod(number, end);
  }
  if (cursor < end && *cursor == '-') {
    return 0.0;  // a second sign: atof reads nothing
  }
  double magnitude = 0.0;
  const std::from_chars_result result = std::from_chars(cursor, end, magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    return ParseWithStrtod(number, end);
  }
  if (result.ec != std::errc()) {
    return 0.0;
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace wire_detail
