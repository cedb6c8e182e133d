#include "runtime/log_escape.h"

namespace KORVAAPI {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr unsigned kNibbleBits = 4;
constexpr unsigned kNibbleMask = 0x0F;
constexpr std::size_t kStreamChunk = 256;

}  // namespace

std::size_t EscapeForLog(const char* text, std::size_t len, char* out, std::size_t room) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!IsLogControl(c)) {
      if (written + 1 > room) break;
      out[written++] = static_cast<char>(c);
      continue;
    }
    if (written + kEscapedByteWidth > room) break;
    out[written++] = '\\';
    out[written++] = 'x';
    out[written++] = kHexDigits[c >> kNibbleBits];
    out[written++] = kHexDigits[c & kNibbleMask];
  }
  return written;
}

void WriteEscapedForLog(std::ostream& out, const char* text, std::size_t len) {
  // Each chunk of input escapes into at most four times its size.
  char escaped[kStreamChunk * kEscapedByteWidth];
  for (std::size_t done = 0; done < len; done += kStreamChunk) {
    const std::size_t part = len - done < kStreamChunk ? len - done : kStreamChunk;
    out.write(escaped, static_cast<std::streamsize>(EscapeForLog(text + done, part, escaped, sizeof escaped)));
  }
}

}  // namespace KORVAAPI
