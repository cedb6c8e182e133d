#pragma once

#include <cstddef>

// Text from the front or the application goes into the session log and the record log
// with every control byte (below 0x20, and 0x7F) written as "\xNN": a line feed inside
// a field cannot start a forged log line, nor an escape sequence drive a terminal.
namespace KORVAAPI {

constexpr std::size_t kEscapedByteWidth = 4;  // "\x0a"

inline bool IsLogControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Writes the escaped form of len bytes of text into out, stopping before a byte whose
// form would not fit `room`, so an escape is never cut. Returns the bytes written; with
// a room of len * kEscapedByteWidth the whole text always fits.
std::size_t EscapeForLog(const char* text, std::size_t len, char* out, std::size_t room);

}  // namespace KORVAAPI
