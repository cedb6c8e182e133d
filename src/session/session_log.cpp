#include "session/session_log.h"

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "runtime/log_escape.h"
#include "session/own_file.h"

namespace {

constexpr int kClockDigits = 8;  // "HH:MM:SS"
constexpr int kMicrosecondDigits = 6;
constexpr int kDecimalBase = 10;

// The local time of the last second a thread stamped: a flood of lines within one
// second converts the time once.
struct SecondCache {
  time_t second = -1;
  char clock[kClockDigits + 1] = {};
};

const char* LocalClock(time_t second) {
  thread_local SecondCache cache;
  if (cache.second != second) {
    tm local{};
    localtime_r(&second, &local);
    std::snprintf(cache.clock, sizeof cache.clock, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    cache.second = second;
  }
  return cache.clock;
}

}  // namespace

bool SessionLog::open(const char* path) {
  if (path == nullptr) return false;
  const own_file::Result file = own_file::Open(AT_FDCWD, path, O_APPEND);
  return file.how != own_file::Opened::kFailed && install(file.fd);
}

bool SessionLog::openNamedByApplication(const char* path) {
  if (path == nullptr) return false;
  const int fd = own_file::OpenNamedForAppending(path);
  return fd != kClosed && install(fd);
}

bool SessionLog::install(int fd) {
  // Another thread may be writing to an open file, so a file is never replaced.
  int expected = kClosed;
  if (fd_.compare_exchange_strong(expected, fd, std::memory_order_acq_rel)) return true;
  ::close(fd);
  return false;
}

void SessionLog::close() {
  const std::lock_guard<std::mutex> lock(writeLock_);  // a line being written ends first
  const int fd = fd_.exchange(kClosed, std::memory_order_acq_rel);
  if (fd != kClosed) ::close(fd);
}

// "HH:MM:SS.uuuuuu ": the local time of the call.
int SessionLog::formatStamp(char* out) {
  static_assert(kClockDigits + 1 + kMicrosecondDigits + 1 + 1 == kStampSize, "the stamp and its NUL fill kStampSize");
  timeval now{};
  gettimeofday(&now, nullptr);
  std::memcpy(out, LocalClock(now.tv_sec), kClockDigits);
  char* p = out + kClockDigits;
  *p++ = '.';
  long micro = now.tv_usec;
  for (int i = kMicrosecondDigits - 1; i >= 0; --i, micro /= kDecimalBase) {
    p[i] = static_cast<char>('0' + micro % kDecimalBase);
  }
  p += kMicrosecondDigits;
  *p++ = ' ';
  *p = '\0';
  return static_cast<int>(p - out);
}

void SessionLog::write(int level, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vwrite(level, fmt, args);
  va_end(args);
}

// The arguments carry text of the front and the application, so the message is written
// with its control bytes escaped. A line break that opens or ends the format itself is
// the line's own layout and stays.
void SessionLog::vwrite(int level, const char* fmt, va_list args) {
  if (!wouldWrite(level)) return;
  static constexpr int kLineEndRoom = 3;  // "\r\n" and the NUL
  char message[kLineBufferSize];
  const int wanted = std::vsnprintf(message, sizeof message, fmt, args);
  const std::size_t length = wanted < 0 ? 0 : std::min<std::size_t>(wanted, sizeof message - 1);
  const std::size_t fmtLength = std::strlen(fmt);
  const bool whole = wanted >= 0 && length == static_cast<std::size_t>(wanted);
  const std::size_t leadingBreak = fmt[0] == '\n' && length > 0;
  const std::size_t endingBreak = whole && fmtLength > leadingBreak && fmt[fmtLength - 1] == '\n';
  char line[kLineBufferSize];
  int len = formatStamp(line);
  if (leadingBreak != 0) line[len++] = '\n';
  const std::size_t room = static_cast<std::size_t>(kLineBufferSize - len - kLineEndRoom) - endingBreak;
  len += static_cast<int>(
      KORVAAPI::EscapeForLog(message + leadingBreak, length - leadingBreak - endingBreak, line + len, room));
  if (endingBreak != 0) line[len++] = '\n';
  line[len++] = '\r';
  line[len++] = '\n';
  iovec parts[] = {{line, static_cast<std::size_t>(len)}};
  writeParts(parts, 1);
}

void SessionLog::writeText(int level, std::string_view text) {
  if (!wouldWrite(level)) return;
  char stamp[kStampSize];
  const int len = formatStamp(stamp);
  iovec parts[] = {{stamp, static_cast<std::size_t>(len)}, {const_cast<char*>(text.data()), text.size()}};
  writeParts(parts, 2);
}

void SessionLog::writeParts(iovec* parts, int count) {
  const std::lock_guard<std::mutex> lock(writeLock_);
  const int fd = fd_.load(std::memory_order_acquire);
  if (fd == kClosed) return;
  while (count > 0) {
    ssize_t written = ::writev(fd, parts, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    for (; count > 0 && static_cast<std::size_t>(written) >= parts->iov_len; ++parts, --count) {
      written -= static_cast<ssize_t>(parts->iov_len);
    }
    if (count == 0) return;
    parts->iov_base = static_cast<char*>(parts->iov_base) + written;
    parts->iov_len -= static_cast<std::size_t>(written);
  }
}
