#include "session/api_log.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "runtime/thread.h"
#include "session/api_version.h"
#include "session/session_handle.h"

namespace api_log {

namespace {

constexpr char kConfigFile[] = "korva_api.conf";
constexpr char kLogLevelKey[] = "loglevel=";
constexpr int kConfigLineSize = 256;
constexpr int kBannerLevel = 9;
constexpr char kBannerRule[] = "\n====================================";
constexpr int kYearBase = 1900;

tm localNow() {
  const std::time_t now = std::time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return local;
}

// The "loglevel=" value of one configuration line, matched without regard to case.
bool parseLogLevel(const char* line, unsigned& level) {
  static constexpr std::size_t kKeyLen = sizeof kLogLevelKey - 1;
  for (const char* p = line; *p != '\0'; ++p) {
    if (strncasecmp(p, kLogLevelKey, kKeyLen) != 0) continue;
    const char* value = p + kKeyLen;
    while (*value == ' ') ++value;
    level = static_cast<unsigned>(std::atoi(value));
    return true;
  }
  return false;
}

// The rule, then "trade api <what> log created at [thread] date time".
void writeBanner(CSessionHandle& session, const char* what) {
  const tm now = localNow();
  session.TD_LOG(kBannerLevel, kBannerRule);
  session.TD_LOG(kBannerLevel, "trade api %slog created at [%u] %04d-%02d-%02d %02d:%02d:%02d", what,
                 KORVAAPI::LogThreadId(), now.tm_year + kYearBase, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min,
                 now.tm_sec);
}

// The configuration file, when it is a plain file. The open does not wait and anything
// else is not read: a fifo would hold the factory for ever, for a writer or for its end.
// (On a plain file the non-blocking flag changes nothing.)
FILE* openConfig() {
  const int fd = open(kConfigFile, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd == -1) return nullptr;
  struct stat info {};
  FILE* file = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? fdopen(fd, "r") : nullptr;
  if (file == nullptr) close(fd);
  return file;
}

}  // namespace

void ReadConfig(CSessionHandle& session) {
  FILE* file = openConfig();
  if (file == nullptr) return;
  char line[kConfigLineSize];
  for (;;) {
    std::memset(line, 0, sizeof line);
    if (std::fgets(line, kConfigLineSize - 1, file) == nullptr) break;
    unsigned level = 0;
    if (line[0] != '#' && parseLogLevel(line, level)) session.log_.setLevel(level);
  }
  std::fclose(file);
}

void OpenDailyLog(CSessionHandle& session) {
  const tm now = localNow();
  char name[64];
  std::snprintf(name, sizeof name, kDailyLogNameFormat, kDailyLogNumber, now.tm_year + kYearBase, now.tm_mon + 1,
                now.tm_mday);
  if (session.log_.open(name)) writeBanner(session, "");
}

void WriteNamedLogBanner(CSessionHandle& session) {
  char what[sizeof api_version::kText + 1];
  std::snprintf(what, sizeof what, "%s ", api_version::kText);
  writeBanner(session, what);
}

}  // namespace api_log
