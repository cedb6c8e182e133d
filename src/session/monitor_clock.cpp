#include "session/monitor_clock.h"

#include <cerrno>
#include <chrono>

namespace {

class SteadyMonitorClock final : public MonitorClock {
 public:
  std::int64_t nowUs() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  // The condition times out on the monotonic clock, which is the steady clock's.
  Wake waitUntil(KORVAAPI::CCondition& woken, std::int64_t deadlineUs, const Quit& quit) override {
    const long waitUs = static_cast<long>(deadlineUs - nowUs());
    return woken.await_unless(waitUs, quit) == ETIMEDOUT ? Wake::kTimedOut : Wake::kWoken;
  }
};

}  // namespace

MonitorClock& MonitorClock::steady() {
  static SteadyMonitorClock clock;
  return clock;
}
