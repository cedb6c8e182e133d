#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

// A fixed text buffer of at most N characters that is always NUL-terminated: used for
// remembered keys, address entries, directories, partial-line carries and short
// formatted texts, so that nothing written into it can run past its end.
template <std::size_t N>
class BYTEARRAYEx {
 public:
  static constexpr std::size_t kCapacity = N;

  BYTEARRAYEx() { buf[0] = '\0'; }
  BYTEARRAYEx(const char* text) { assign(text); }  // NOLINT: converts like a text

  BYTEARRAYEx& operator=(const char* text) {
    assign(text);
    return *this;
  }

  // A null text is taken as the empty text; longer texts keep their first N characters.
  void assign(const char* text) { assign(text, text == nullptr ? 0 : strnlen(text, N)); }

  // Takes at most N of the `length` bytes at `text`; reads no further.
  void assign(const char* text, std::size_t length) {
    const std::size_t kept = length < N ? length : N;
    if (kept > 0) {
      std::memmove(buf, text, kept);
    }
    buf[kept] = '\0';
  }

  bool operator==(const char* text) const { return std::strcmp(buf, text == nullptr ? "" : text) == 0; }
  bool operator!=(const char* text) const { return !(*this == text); }

  // printf-style formatting, cut to N characters; returns the characters kept.
  __attribute__((format(printf, 2, 3))) int print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(buf, sizeof(buf), format, args);
    va_end(args);
    if (wanted < 0) {
      buf[0] = '\0';
      return 0;
    }
    return static_cast<std::size_t>(wanted) < N ? wanted : static_cast<int>(N);
  }

  const char* c_str() const { return buf; }
  std::size_t size() const { return std::strlen(buf); }
  bool empty() const { return buf[0] == '\0'; }

 private:
  char buf[N + 1];
};

using BString256 = BYTEARRAYEx<256>;
using BString1024 = BYTEARRAYEx<1024>;
