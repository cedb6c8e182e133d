#include "collect/probe_errors.h"

#include <cstdio>
#include <cstring>

#include "collect/korva_collect.h"

char g_errMsg[ERROR_MSG_SIZE];

namespace {

constexpr int kSystemMessageSize = 256;

// Probed bytes may be anything; the report and the login line that carry this text are
// structured by '@', '|' and line breaks, so those and other control bytes become '?'.
void escapeStructureBytes(char* text) {
  static constexpr unsigned char kFirstPrintable = 0x20;
  static constexpr unsigned char kDelete = 0x7F;
  for (; *text != '\0'; ++text) {
    const auto c = static_cast<unsigned char>(*text);
    if (c < kFirstPrintable || c == kDelete || c == '@' || c == '|') *text = '?';
  }
}

void writeError(const char* format, const char* function, int number, const char* text, bool cut) {
  const std::size_t limit = cut ? MAX_ERROR_LEN : sizeof(g_errMsg);
  std::snprintf(g_errMsg, limit, format, function, number, text);
  escapeStructureBytes(g_errMsg);
}

}  // namespace

void SET_ERR_C(const char* function, int error) {
  const int saved = errno;
  char message[kSystemMessageSize];
  // The GNU form is thread-safe and returns the text, which may be a static one.
  const char* text = strerror_r(error, message, sizeof(message));
  writeError("%s:[%d][%s]", function, error, text, true);
  errno = saved;
}

void SET_ERR_USR(const char* function, const char* text, bool cut) {
  const int saved = errno;
  writeError("%s:[%d][%s]", function, -1, text, cut);
  errno = saved;
}

int probe_failure(int reason) {
  errno = reason;
  return -1;
}
