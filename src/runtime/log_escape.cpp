#include "runtime/log_escape.h"

#include <cstring>

namespace KORVAAPI {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr unsigned kNibbleBits = 4;
constexpr unsigned kNibbleMask = 0x0F;

// The length of the run of bytes at the start of text that are written as they are.
std::size_t PlainRun(const char* text, std::size_t len) {
  std::size_t run = 0;
  while (run < len && !IsLogControl(static_cast<unsigned char>(text[run]))) ++run;
  return run;
}

}  // namespace

std::size_t EscapeForLog(const char* text, std::size_t len, char* out, std::size_t room) {
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < len) {
    std::size_t run = PlainRun(text + i, len - i);
    if (run > room - written) run = room - written;
    std::memcpy(out + written, text + i, run);
    written += run;
    i += run;
    if (i == len || written + kEscapedByteWidth > room) break;
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    out[written++] = '\\';
    out[written++] = 'x';
    out[written++] = kHexDigits[c >> kNibbleBits];
    out[written++] = kHexDigits[c & kNibbleMask];
  }
  return written;
}

}  // namespace KORVAAPI
