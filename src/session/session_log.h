#pragma once

#include <sys/uio.h>

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <string_view>

// The session log: a file of the API object, written from every thread of it. A line
// is written only when its level is greater than the configured level (both unsigned).
// Each call reaches the file before it returns, in one write of the whole line.
class SessionLog {
 public:
  SessionLog() = default;
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;
  ~SessionLog() { close(); }

  // The daily log, named by the library in a directory others may write to: opens `path`
  // for appending, never through a link and never into anything but a plain file; false
  // when it cannot be opened or a file is open already.
  bool open(const char* path);
  // A log that the application names (OpenApiLog): links are followed, and anything that
  // takes appended lines will do (a device, a fifo that is read); false for a directory,
  // a fifo that nobody reads, or when a file is open already.
  bool openNamedByApplication(const char* path);
  void close();
  bool isOpen() const { return fd_.load(std::memory_order_acquire) != kClosed; }

  unsigned level() const { return level_.load(std::memory_order_relaxed); }
  void setLevel(unsigned level) { level_.store(level, std::memory_order_relaxed); }
  bool wouldWrite(int level) const { return static_cast<unsigned>(level) > this->level() && isOpen(); }

  // One formatted line behind the time stamp, ended with "\r\n"; control bytes of the
  // message are escaped, except a line break that opens or ends the format.
  void write(int level, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
  void vwrite(int level, const char* fmt, va_list args) __attribute__((format(printf, 3, 0)));
  // The time stamp, then `text` unchanged (multi-line blocks carry their own line ends;
  // the record log escapes the values inside them).
  void writeText(int level, std::string_view text);

 private:
  static constexpr int kClosed = -1;
  static constexpr int kLineBufferSize = 4096;
  static constexpr int kStampSize = 17;  // "HH:MM:SS.uuuuuu " and the NUL
  // Takes `fd` as the log's file unless one is open already (then closes it).
  bool install(int fd);
  static int formatStamp(char* out);
  // Writes the parts to the file; a write that the file takes only in part goes on
  // under the lock, so lines of several threads never mix.
  void writeParts(iovec* parts, int count);

  std::atomic<int> fd_{kClosed};
  std::atomic<unsigned> level_{0};
  std::mutex writeLock_;
};
