#pragma once

// The text of one record-log block, written straight into a line buffer: numbers in the
// forms a default-formatted C++ stream gives, texts with their control bytes escaped.

#include <cstddef>
#include <memory>
#include <string_view>

namespace records {

// Widest forms of the numbers: "-9223372036854775808", "-1.79769e+308".
constexpr std::size_t kWidestInteger = 20;
constexpr std::size_t kWidestDouble = 13;

// Writers into room that LogText::reserve made; each returns the end of what it wrote.
// Signed decimal; a bool as 1 or 0. At most kWidestInteger bytes.
char* WriteNumber(char* out, long long value);
// At most six significant digits, the shorter of fixed and scientific notation, no
// trailing zeros; nan, inf and -0 as a stream writes them. At most kWidestDouble bytes.
char* WriteNumber(char* out, double value);
// len bytes of text, control bytes escaped: at most len * KORVAAPI::kEscapedByteWidth.
char* WriteEscaped(char* out, const char* text, std::size_t len);

// A line buffer that every record block fits, so formatting one allocates nothing. Room
// is made before each write: a longer text (a block built by hand) moves the buffer to
// the heap, which grows as needed. The text is always NUL-terminated.
class LogText {
 public:
  static constexpr std::size_t kInlineSize = 8192;

  LogText() { inline_[0] = '\0'; }
  LogText(const LogText&) = delete;
  LogText& operator=(const LogText&) = delete;

  const char* c_str() const { return data(); }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {data(), size_}; }
  void clear();

  // Room for `bytes` more and the NUL; returns where they go. commit() then adds the
  // bytes actually written there.
  char* reserve(std::size_t bytes) {
    if (bytes >= capacity_ - size_) grow(size_ + bytes + 1);
    return data() + size_;
  }
  void commit(std::size_t bytes) {
    size_ += bytes;
    data()[size_] = '\0';
  }

  void append(std::string_view text);

 private:
  const char* data() const { return heap_ ? heap_.get() : inline_; }
  char* data() { return heap_ ? heap_.get() : inline_; }
  void grow(std::size_t needed);

  std::unique_ptr<char[]> heap_;
  std::size_t capacity_ = kInlineSize;
  std::size_t size_ = 0;
  char inline_[kInlineSize];  // only what size() covers, and the NUL, is ever read
};

}  // namespace records
