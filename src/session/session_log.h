#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdio>

// The session log: a file of the API object, written from every thread of it. A line
// is written only when its level is greater than the configured level (both unsigned).
class SessionLog {
 public:
  SessionLog() = default;
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;
  ~SessionLog() { close(); }

  // Opens `path` for appending, never through a link nor into a file of another user;
  // false when it cannot be opened or a file is open already.
  bool open(const char* path);
  void close();
  bool isOpen() const { return fp_.load(std::memory_order_acquire) != nullptr; }

  unsigned level() const { return level_.load(std::memory_order_relaxed); }
  void setLevel(unsigned level) { level_.store(level, std::memory_order_relaxed); }
  bool wouldWrite(int level) const { return static_cast<unsigned>(level) > this->level() && isOpen(); }

  // One formatted line behind the time stamp, ended with "\r\n"; control bytes of the
  // message are escaped, except a line break that ends the format.
  void write(int level, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
  void vwrite(int level, const char* fmt, va_list args) __attribute__((format(printf, 3, 0)));
  // The time stamp, then `text` unchanged (multi-line blocks carry their own line ends;
  // the record log escapes the values inside them).
  void writeText(int level, const char* text);

 private:
  static constexpr int kLineBufferSize = 4096;
  static int formatStamp(char* out, int size);

  std::atomic<FILE*> fp_{nullptr};
  std::atomic<unsigned> level_{0};
};
