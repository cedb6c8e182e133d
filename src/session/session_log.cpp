#include "session/session_log.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "runtime/log_escape.h"
#include "session/own_file.h"

bool SessionLog::open(const char* path) {
  if (path == nullptr) return false;
  const own_file::Result file = own_file::Open(AT_FDCWD, path, O_APPEND);
  if (file.how == own_file::Opened::kFailed) return false;
  FILE* fp = fdopen(file.fd, "a+");
  if (fp == nullptr) {
    ::close(file.fd);
    return false;
  }
  // Another thread may be writing to an open file, so a file is never replaced.
  FILE* expected = nullptr;
  if (fp_.compare_exchange_strong(expected, fp, std::memory_order_acq_rel)) return true;
  std::fclose(fp);
  return false;
}

void SessionLog::close() {
  FILE* fp = fp_.exchange(nullptr, std::memory_order_acq_rel);
  if (fp != nullptr) std::fclose(fp);
}

int SessionLog::formatStamp(char* out, int size) {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return std::snprintf(out, static_cast<size_t>(size), "%02d:%02d:%02d.%06d ", local.tm_hour, local.tm_min,
                       local.tm_sec, static_cast<int>(now.tv_usec));
}

void SessionLog::write(int level, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vwrite(level, fmt, args);
  va_end(args);
}

// The arguments carry text of the front and the application, so the message is written
// with its control bytes escaped. A line break that ends the format itself is the line's
// own layout and stays.
void SessionLog::vwrite(int level, const char* fmt, va_list args) {
  if (!wouldWrite(level)) return;
  static constexpr int kLineEndRoom = 3;  // "\r\n" and the NUL
  char message[kLineBufferSize];
  const int wanted = std::vsnprintf(message, sizeof message, fmt, args);
  const std::size_t length = wanted < 0 ? 0 : std::min<std::size_t>(wanted, sizeof message - 1);
  const std::size_t fmtLength = std::strlen(fmt);
  const bool ownBreak = length == static_cast<std::size_t>(wanted) && fmtLength > 0 && fmt[fmtLength - 1] == '\n';
  char line[kLineBufferSize];
  int len = formatStamp(line, kLineBufferSize);
  const std::size_t room = static_cast<std::size_t>(kLineBufferSize - len - kLineEndRoom) - (ownBreak ? 1 : 0);
  len += static_cast<int>(KORVAAPI::EscapeForLog(message, ownBreak ? length - 1 : length, line + len, room));
  if (ownBreak) line[len++] = '\n';
  line[len++] = '\r';
  line[len++] = '\n';
  FILE* fp = fp_.load(std::memory_order_acquire);
  if (fp == nullptr) return;
  // One call per line: stdio locks the stream, so lines of several threads never mix.
  std::fwrite(line, 1, static_cast<size_t>(len), fp);
  std::fflush(fp);
}

void SessionLog::writeText(int level, const char* text) {
  if (!wouldWrite(level)) return;
  char stamp[64];
  const int len = formatStamp(stamp, sizeof stamp);
  FILE* fp = fp_.load(std::memory_order_acquire);
  if (fp == nullptr) return;
  flockfile(fp);
  fwrite_unlocked(stamp, 1, static_cast<size_t>(len), fp);
  fputs_unlocked(text, fp);
  fflush_unlocked(fp);
  funlockfile(fp);
}
