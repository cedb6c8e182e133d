/*
 * Formats stamped log lines and hands them to whichever output function the host installed. The
 * level filter and the output pointer are atomics, so any thread may log while another
 * reconfigures. The file output is the one stateful output: out2_create renames an existing file
 * to a time-stamped backup and opens a fresh one, and out2, out2_create and out2_destroy all
 * serialize on one mutex, so a write never meets a stream that is being closed or replaced.
 */
#include "runtime/log.h"

#include <apr_signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

LOG_CONF_ITEM g_log_conf;

namespace {

// A line, stamp included, holds at most kLineBufferSize - 1 characters.
constexpr std::size_t kLineBufferSize = 4096;
constexpr int kSigpipeLogLevel = 5;

// The file output. Library threads may log while the host replaces or closes it, so
// the stream is only touched under the lock.
constexpr std::size_t kOut2PathSize = 512;
// create_flag equals __create_ok only between a successful out2_create and the next close; the
// zeroed reset state means no file is open.
enum { __create_ok = 240 };
// Characters of the path (its ".log") that the backup name drops.
constexpr std::size_t kBackupKeptSuffix = 4;

typedef struct __tagOUT2_HANDLE {
  char log_path[kOut2PathSize];
  FILE* pf;
  int create_flag;
} OUT2_HANDLE;

OUT2_HANDLE g_out2_mode;
std::mutex g_out2_lock;

// The out_func selector of set_log_out_conf indexes this table: 0 is out0, 1 out1, 2 out2, 3 outx,
// and any other value is refused.
const __PRINT kOutputs[] = {out0, out1, out2, outx};  // by selector
constexpr int kOutputCount = sizeof(kOutputs) / sizeof(kOutputs[0]);

tm localNow(long* micros) {
  timeval now;
  gettimeofday(&now, nullptr);
  tm local;
  localtime_r(&now.tv_sec, &local);
  if (micros != nullptr) {
    *micros = now.tv_usec;
  }
  return local;
}

std::size_t writeStamp(char* line, std::size_t size) {
  long micros = 0;
  const tm t = localNow(&micros);
  const int n = snprintf(line, size, "%04d/%02d/%02d %02d:%02d:%02d:%06d ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                         t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(micros));
  // The stamp is 27 characters, so it always fits the 4096-byte line; a negative snprintf result
  // counts as 0, and the message then starts at the buffer's beginning.
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void closeOut2Locked() {
  if (g_out2_mode.create_flag == __create_ok && g_out2_mode.pf != nullptr) {
    fclose(g_out2_mode.pf);
  }
  // Clearing the flag makes every later out2 return at once until a new out2_create succeeds.
  g_out2_mode = OUT2_HANDLE{};
}

std::string backupName(const std::string& path) {
  const tm t = localNow(nullptr);
  char suffix[sizeof("-YYYYMMDD_hhmmss.log") + 16];
  snprintf(suffix, sizeof suffix, "-%.4d%.2d%.2d_%.2d%.2d%.2d.log", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
           t.tm_hour, t.tm_min, t.tm_sec);
  // Only the last four characters are replaced: "/logs/app.log" becomes
  // "/logs/app-YYYYMMDD_hhmmss.log". A path of four characters or fewer, such as "a.lg", is kept
  // whole before the suffix.
  const std::size_t kept = path.size() > kBackupKeptSuffix ? path.size() - kBackupKeptSuffix : path.size();
  return path.substr(0, kept) + suffix;
}

const char* sigpipeOutcome(apr_sigfunc_t* previous) {
  if (previous == SIG_ERR) {
    return "failed";
  }
  if (previous == SIG_DFL) {
    return "done,org action is defaut";
  }
  if (previous == SIG_IGN) {
    return "done,org action is ignore";
  }
  return "error";
}

}  // namespace

void LOG(int level, const char* f, ...) {
  // The level must exceed the minimum: with a minimum of 0, level 0 is dropped and level 1 passes.
  if (level <= g_log_conf.min_level.load(std::memory_order_relaxed)) {
    return;
  }
  const __PRINT out = g_log_conf.out_func.load(std::memory_order_acquire);
  if (out == nullptr) {
    return;
  }
  char line[kLineBufferSize];
  const std::size_t used = writeStamp(line, sizeof line);
  va_list args;
  va_start(args, f);
  // vsnprintf cuts an over-long message and still ends it with a NUL.
  vsnprintf(line + used, sizeof line - used, f, args);
  va_end(args);
  out(line);
}

bool set_log_out_conf(int min_level, int out_func) {
  // The level changes even when the selector is then refused.
  set_log_level(min_level);
  if (out_func < 0 || out_func >= kOutputCount) {
    return false;
  }
  g_log_conf.out_func.store(kOutputs[out_func], std::memory_order_release);
  return true;
}

void set_log_out_func(int min_level, __PRINT func) {
  set_log_level(min_level);
  g_log_conf.out_func.store(func, std::memory_order_release);
}

void set_log_level(int minLevel) { g_log_conf.min_level.store(minLevel, std::memory_order_relaxed); }

void out0(char* s) { printf("%s\r\n", s); }

void out1(char* /*s*/) {}

void out2(char* s) {
  std::lock_guard<std::mutex> guard(g_out2_lock);
  if (g_out2_mode.create_flag != __create_ok) {
    return;
  }
  fprintf(g_out2_mode.pf, "%s\r\n", s);
  fflush(g_out2_mode.pf);
}

void out3(char* /*s*/) {}

void outx(char* s) {
  out2(s);
  out3(s);
}

bool out2_create(const char* path) {
  std::lock_guard<std::mutex> guard(g_out2_lock);
  // Closing first means a create that fails leaves no file output active.
  closeOut2Locked();
  if (path == nullptr || strlen(path) >= kOut2PathSize) {
    return false;
  }
  if (access(path, F_OK) == 0) {
    // The old file is moved aside so that fopen's "w" does not truncate its lines away.
    rename(path, backupName(path).c_str());
  }
  FILE* pf = fopen(path, "we");  // close-on-exec: no command of the application inherits it
  if (pf == nullptr) {
    return false;
  }
  snprintf(g_out2_mode.log_path, sizeof g_out2_mode.log_path, "%s", path);
  g_out2_mode.pf = pf;
  g_out2_mode.create_flag = __create_ok;
  return true;
}

void out2_destroy() {
  std::lock_guard<std::mutex> guard(g_out2_lock);
  closeOut2Locked();
}

void ignore_sigpipe_and_log(int place) {
  apr_sigfunc_t* previous = apr_signal(SIGPIPE, SIG_IGN);
  LOG(kSigpipeLogLevel, "L%d apr_signal SIGPIPE %s\n", place, sigpipeOutcome(previous));
}
