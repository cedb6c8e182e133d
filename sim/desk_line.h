#pragma once

// Reading and writing the fields of the lines that the simulated desks receive and send.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace korva_sim {
namespace desk_line {

constexpr char kFieldSeparator = '|';

// The fields of a line, the command id first.
inline std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type begin = 0;
  for (;;) {
    const std::string::size_type end = text.find(kFieldSeparator, begin);
    parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return parts;
    begin = end + 1;
  }
}

inline long toLong(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// An amount of money with four decimals, as the front writes them.
inline std::string money(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// One outgoing line, field by field.
class Line {
 public:
  explicit Line(int command) : text_(std::to_string(command)) {}
  Line& operator<<(const std::string& field) {
    text_.append(1, kFieldSeparator).append(field);
    return *this;
  }
  Line& operator<<(long field) { return *this << std::to_string(field); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace desk_line
}  // namespace korva_sim
