#pragma once

#include <apr_time.h>

#include <atomic>
#include <cstdarg>
#include <cstddef>

#include "common/korva_export.h"

namespace KORVAAPI {

constexpr int kLogItemBufSize = 4080;
// "YYYY/MM/DD hh:mm:ss:uuuuuu " written by the writer thread ahead of the text.
constexpr int kLogStampLen = 27;
// The text ends with a NUL inside the item, so that the output can take it as a string.
constexpr int kMaxLogTextLen = kLogItemBufSize - kLogStampLen - 1;
constexpr int kDefaultAsyncLogLevel = 5;

struct LogItem {
  char buf[kLogItemBufSize];
  int len;  // stamp and text
  short level;
  short isFromPool;
  apr_time_t logTime;
};

// Writes "YYYY/MM/DD hh:mm:ss:uuuuuu " (local time) into exactly kLogStampLen bytes,
// without a NUL, so that the text behind it stays whole.
void FormatLogStamp(apr_time_t when, char* stamp);

class AsyncLogImpl;

// Log lines handed to a writer thread of their own, which passes them to the global
// logger's output. Append may be called from any thread between Configure and Stop.
class KORVA_EXPORT AsyncLogging {
 public:
  explicit AsyncLogging(int initFreeQueSize);
  ~AsyncLogging();
  AsyncLogging(const AsyncLogging&) = delete;
  AsyncLogging& operator=(const AsyncLogging&) = delete;

  // Prepares the items and starts the writer; false when already running or the
  // writer cannot start.
  bool Configure();
  // Writes every line still queued, ends the writer and frees the items.
  void Stop();

  void SetLogLevel(int level) { logLevel_ = level; }

  // Lines whose level is not above the logger's level are dropped at once.
  void Append2(int level, const char* format, va_list args);
  void AppendFormat(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // `text` need not end with a NUL; it is cut to kMaxLogTextLen characters.
  void Append(int level, const char* text, std::size_t len);

 private:
  std::atomic<int> logLevel_;
  AsyncLogImpl* logImpl_;
  int initFreeQueSize_;
};

}  // namespace KORVAAPI

#define LOG_ASYNC(logger, level, ...) (logger)->AppendFormat((level), __VA_ARGS__)
#define LOG_ASYNC2(logger, level, text, len) (logger)->Append((level), (text), (len))
