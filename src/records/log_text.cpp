/*
 * Implements the number and text writers with std::to_chars and the log escaper, and the growth of
 * LogText: text is added by reserve and then commit, and grow moves the bytes with their NUL to a
 * heap buffer that is doubled until the needed size fits.
 */
#include "records/log_text.h"

#include <charconv>
#include <cstring>

#include "runtime/log_escape.h"

namespace records {

namespace {

// A default stream writes doubles as printf's "%.6g" does.
constexpr int kDoublePrecision = 6;

}  // namespace

char* WriteNumber(char* out, long long value) { return std::to_chars(out, out + kWidestInteger, value).ptr; }

char* WriteNumber(char* out, double value) {
  return std::to_chars(out, out + kWidestDouble, value, std::chars_format::general, kDoublePrecision).ptr;
}

char* WriteEscaped(char* out, const char* text, std::size_t len) {
  return out + KORVAAPI::EscapeForLog(text, len, out, len * KORVAAPI::kEscapedByteWidth);
}

void LogText::clear() {
  size_ = 0;
  data()[0] = '\0';
}

void LogText::grow(std::size_t needed) {
  std::size_t capacity = capacity_;
  while (capacity < needed) capacity *= 2;
  std::unique_ptr<char[]> bigger(new char[capacity]);
  std::memcpy(bigger.get(), data(), size_ + 1);
  heap_ = std::move(bigger);
  capacity_ = capacity;
}

void LogText::append(std::string_view text) {
  std::memcpy(reserve(text.size()), text.data(), text.size());
  commit(text.size());
}

}  // namespace records
