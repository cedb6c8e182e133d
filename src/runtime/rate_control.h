#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "wire/byte_array.h"

namespace KORVASTRADOAPI {
class KORVATraderSpi;
}

namespace KORVAAPI {

// Two fixed-window request counters, one for orders and one for queries. Every request
// that asks is counted, refused ones too; the first request at or after the end of a
// window opens a new one and always passes. A window length of 0 means no limit.
// Windows run on a monotonic clock, so a stepped wall clock changes nothing.
class CRateControl {
 public:
  using Clock = std::int64_t (*)();  // microseconds, monotonic

  explicit CRateControl(Clock clock = &monotonicMicros) : clock_(clock) {}
  virtual ~CRateControl() = default;

  bool RateCtrlOrd() {
    return admit(order_, "【实际报单时间=%ld】【限定报单时间=%ld】【实际报单次数=%ld】【限定报单次数=%ld】");
  }
  bool RateCtrlQry() {
    return admit(query_, "【实际查询时间=%ld】【限定查询时间=%ld】【实际查询次数=%ld】【规定查询次数=%ld】");
  }

  // The limits that the front's check-connect answer sets.
  struct Limits {
    int queryNum = 0;
    int orderNum = 0;
    long queryTimeUs = 0;
    long orderTimeUs = 0;
  };
  Limits limits() const;
  // New limits apply at once to the count test; the current windows keep their ends.
  void setLimits(const Limits& limits);
  // Limits from the texts of a configuration record: entries 3 to 6 hold the query
  // count, the order count, the query window and the order window (microseconds, in
  // decimal). A shorter record changes nothing. Logs the limits in force afterwards.
  void InitConfig(const std::vector<BString1024>& config);

  virtual void RateError(const char* account, KORVASTRADOAPI::KORVATraderSpi* spi, int type) = 0;

  static std::int64_t monotonicMicros();

 private:
  struct Window {
    std::atomic<std::uint32_t> count{0};
    std::atomic<std::int64_t> end{0};
    std::atomic<int> configNum{0};
    std::atomic<std::int64_t> configTime{0};
  };

  bool admit(Window& window, const char* refusalFormat);

  Clock clock_;
  Window order_;
  Window query_;
};

// Deletes `control` (nothing for null).
void c_rate_control_free(CRateControl* control);

}  // namespace KORVAAPI
