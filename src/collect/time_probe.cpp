#include <cerrno>
#include <ctime>
#include <limits>

#include "collect/probe_errors.h"
#include "collect/terminal_info.h"

namespace {

// The collection time is given in UTC+8 without daylight saving. Shifting the time and
// breaking it down as UTC gives that text without touching TZ, which other threads read.
constexpr std::time_t kCollectionZoneOffset = 8 * 60 * 60;
constexpr char kTimeFormat[] = "%Y-%m-%d %H:%M:%S";

bool breakDownInCollectionZone(std::time_t now, std::tm* fields) {
  if (now > std::numeric_limits<std::time_t>::max() - kCollectionZoneOffset) {
    errno = EOVERFLOW;
    return false;
  }
  const std::time_t shifted = now + kCollectionZoneOffset;
  return gmtime_r(&shifted, fields) != nullptr;
}

// A year of more than four digits does not fit the field: refused rather than cut.
bool formatTime(const std::tm& fields, char* t) {
  if (std::strftime(t, TIME_LEN + 1, kTimeFormat, &fields) != 0) return true;
  t[0] = '\0';
  errno = EOVERFLOW;
  return false;
}

}  // namespace

int get_time(char* t) { return get_time(t, CProbeSystem::real()); }

int get_time(char* t, CProbeSystem& system) {
  if (t == nullptr) return probe_failure(EINVAL);
  const std::time_t now = system.currentTime();
  std::tm fields{};
  if (now == static_cast<std::time_t>(-1) || !breakDownInCollectionZone(now, &fields) || !formatTime(fields, t)) {
    SET_ERR_C(__func__, errno);
    return -1;
  }
  return 0;
}
