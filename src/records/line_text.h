#pragma once

// Texts that go into a line: read up to their NUL and never past their member, and
// refused as a field when they could add or shift fields of the line.

#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace records {

// Bytes that would end a field or a line inside a text field.
constexpr std::string_view kLineBreakingChars = "|\r\n";

inline bool BreaksLine(char c) { return kLineBreakingChars.find(c) != std::string_view::npos; }

inline bool HoldsLineBreakingChar(std::string_view text) {
  return text.find_first_of(kLineBreakingChars) != std::string_view::npos;
}

// The first `limit` characters of `text` as a field of a local line: empty when they
// hold a separator or a line end, so that the line keeps its fields.
inline std::string_view FieldText(std::string_view text, std::size_t limit) {
  const std::string_view cut = text.substr(0, limit);
  return HoldsLineBreakingChar(cut) ? std::string_view() : cut;
}

// A text as the application or the library hands it over: a record member (never read
// past its size, since a member filled to its last byte has no NUL) or a NUL-terminated
// text of the library's own.
class LineText {
 public:
  LineText() = default;

  template <std::size_t N>
  LineText(const char (&member)[N]) : text_(member, strnlen(member, N)) {}  // NOLINT: converts like a text

  template <class Pointer,
            class = std::enable_if_t<std::is_convertible_v<Pointer, const char*> && !std::is_array_v<Pointer>>>
  LineText(const Pointer& text) {  // NOLINT: converts like a text
    const char* chars = text;
    if (chars != nullptr) text_ = chars;
  }

  // At most `limit` bytes from `text`, fewer when a NUL comes first.
  static LineText Bounded(const char* text, std::size_t limit) {
    LineText bounded;
    if (text != nullptr) bounded.text_ = std::string_view(text, strnlen(text, limit));
    return bounded;
  }

  std::string_view view() const { return text_; }

  std::string_view field(std::size_t limit) const { return FieldText(text_, limit); }

 private:
  std::string_view text_;
};

}  // namespace records
