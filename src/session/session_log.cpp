#include "session/session_log.h"

#include <sys/time.h>

#include <cstdarg>
#include <ctime>

bool SessionLog::open(const char* path) {
  // "e": close-on-exec, so commands the application runs do not inherit the log.
  FILE* fp = std::fopen(path, "a+e");
  if (fp == nullptr) return false;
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

void SessionLog::vwrite(int level, const char* fmt, va_list args) {
  if (!wouldWrite(level)) return;
  static constexpr int kLineEndRoom = 3;  // "\r\n" and the NUL
  char line[kLineBufferSize];
  int len = formatStamp(line, kLineBufferSize);
  const int room = kLineBufferSize - len - kLineEndRoom;
  const int wanted = std::vsnprintf(line + len, static_cast<size_t>(room + 1), fmt, args);
  len += wanted < 0 ? 0 : (wanted > room ? room : wanted);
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
