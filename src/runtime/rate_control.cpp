/*
 * Admits or refuses order and query requests against two fixed windows on a monotonic microsecond
 * clock. Each request adds one to its window's atomic count; a still-open window compares that
 * count with the configured number, and an expired one is restarted with this request as its
 * first. The limits are relaxed atomics, so setLimits or InitConfig from another thread affects
 * the next admission without a lock.
 */
#include "runtime/rate_control.h"

#include <chrono>
#include <cstdlib>
#include <limits>

#include "runtime/log.h"

namespace KORVAAPI {

namespace {
constexpr int kRefusalLogLevel = 8;
constexpr int kConfigLogLevel = 8;

// Where the limits stand in a configuration record.
enum ConfigEntry : std::size_t { kQueryNumEntry = 3, kOrderNumEntry, kQueryTimeEntry, kOrderTimeEntry, kConfigEntries };

// The front chooses the length: one that reaches past the clock's range never ends (or,
// negative, has ended) rather than wrapping around.
std::int64_t WindowEnd(std::int64_t now, std::int64_t length) {
  // For example, now = 100 with length = INT64_MAX overflows and gives an end of INT64_MAX, so
  // that window never closes; a negative overflow gives INT64_MIN, so the next request restarts
  // the window.
  std::int64_t end = 0;
  if (!__builtin_add_overflow(now, length, &end)) return end;
  return length > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

std::int64_t CRateControl::monotonicMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

CRateControl::Limits CRateControl::limits() const {
  Limits current;
  current.queryNum = query_.configNum.load(std::memory_order_relaxed);
  current.orderNum = order_.configNum.load(std::memory_order_relaxed);
  current.queryTimeUs = static_cast<long>(query_.configTime.load(std::memory_order_relaxed));
  current.orderTimeUs = static_cast<long>(order_.configTime.load(std::memory_order_relaxed));
  return current;
}

void CRateControl::setLimits(const Limits& limits) {
  query_.configNum.store(limits.queryNum, std::memory_order_relaxed);
  order_.configNum.store(limits.orderNum, std::memory_order_relaxed);
  query_.configTime.store(limits.queryTimeUs, std::memory_order_relaxed);
  order_.configTime.store(limits.orderTimeUs, std::memory_order_relaxed);
}

void CRateControl::InitConfig(const std::vector<BString1024>& config) {
  if (config.size() >= kConfigEntries) {
    Limits configured;
    // atoi and atol yield 0 for text that is not a number, and a window length of 0 turns that
    // limit off.
    configured.queryNum = std::atoi(config[kQueryNumEntry].c_str());
    configured.orderNum = std::atoi(config[kOrderNumEntry].c_str());
    configured.queryTimeUs = std::atol(config[kQueryTimeEntry].c_str());
    configured.orderTimeUs = std::atol(config[kOrderTimeEntry].c_str());
    setLimits(configured);
  }
  // This runs even for a short record, so the limits already in force are logged.
  const Limits current = limits();
  LOG(kConfigLogLevel, "【限定报单时间=%ld】【限定报单次数=%ld】【限定查询时间=%ld】【限定查询次数=%ld】",
      current.orderTimeUs, static_cast<long>(current.orderNum), current.queryTimeUs,
      static_cast<long>(current.queryNum));
}

bool CRateControl::admit(Window& window, const char* refusalFormat) {
  const std::int64_t length = window.configTime.load(std::memory_order_relaxed);
  // An unlimited window returns before counting, so its count does not grow.
  if (length == 0) return true;
  // The count rises before the window is checked; when the window has expired, the store below
  // overwrites it with 1.
  const std::uint32_t count = window.count.fetch_add(1) + 1;
  const std::int64_t now = clock_();
  const std::int64_t end = window.end.load(std::memory_order_relaxed);
  if (end > now) {
    const auto allowed = static_cast<std::uint32_t>(window.configNum.load(std::memory_order_relaxed));
    // With configNum = 3 in an open window, the fourth request reaches count 4 and is refused.
    if (allowed >= count) return true;
    LOG(kRefusalLogLevel, refusalFormat, static_cast<long>(now), static_cast<long>(end), static_cast<long>(count),
        static_cast<long>(allowed));
    return false;
  }
  // This request becomes the first of the new window, which ends length microseconds from now.
  window.count.store(1);
  window.end.store(WindowEnd(now, length), std::memory_order_relaxed);
  return true;
}

void c_rate_control_free(CRateControl* control) { delete control; }

}  // namespace KORVAAPI
