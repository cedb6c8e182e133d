#pragma once

// A monitor clock that stands still until the test moves it, so that a test sees the
// waits the monitor asks for rather than how long its thread took to get there.

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "runtime/lock.h"
#include "session/monitor_clock.h"

namespace korva_test {

// Each wait of the monitor is recorded with its deadline. A wait ends timed out once the
// test has moved the time to its deadline, and woken when its condition is notified (a
// heartbeat from the front, a disconnect notice, teardown) or the session quits.
class ManualMonitorClock final : public MonitorClock {
 public:
  explicit ManualMonitorClock(std::int64_t startUs) : nowUs_(startUs) {}

  std::int64_t nowUs() override { return nowUs_.load(); }

  Wake waitUntil(KORVAAPI::CCondition& woken, std::int64_t deadlineUs, const Quit& quit) override {
    woken.wait_unless([&] {
      record(woken, deadlineUs);
      return quit() || nowUs_.load() >= deadlineUs;
    });
    return nowUs_.load() >= deadlineUs ? Wake::kTimedOut : Wake::kWoken;
  }

  // The deadline of the monitor's `n`th wait (counted from 1), once the monitor has begun
  // it; nothing when it has not within `timeout`. Unless the monitor has gone on since, it
  // then sleeps in that wait, so that a notify given from here on reaches it.
  std::optional<std::int64_t> waitForWait(std::size_t n, std::chrono::milliseconds timeout) {
    KORVAAPI::CCondition* woken = nullptr;
    std::int64_t deadlineUs = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!waitBegun_.wait_for(lock, timeout, [&] { return deadlines_.size() >= n; })) return std::nullopt;
      woken = woken_;
      deadlineUs = deadlines_[n - 1];
    }
    // The monitor recorded the wait holding the condition's mutex, which it gives up only
    // by falling asleep.
    pthread_mutex_lock(woken->get_mutex());
    pthread_mutex_unlock(woken->get_mutex());
    return deadlineUs;
  }

  // Moves the time to `us` and has the monitor's wait look at it.
  void advanceTo(std::int64_t us) {
    nowUs_.store(us);
    KORVAAPI::CCondition* woken = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      woken = woken_;
    }
    if (woken != nullptr) woken->notify_locked();
  }

 private:
  void record(KORVAAPI::CCondition& woken, std::int64_t deadlineUs) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      woken_ = &woken;
      deadlines_.push_back(deadlineUs);
    }
    waitBegun_.notify_all();
  }

  std::atomic<std::int64_t> nowUs_;
  std::mutex mutex_;
  std::condition_variable waitBegun_;
  KORVAAPI::CCondition* woken_ = nullptr;
  std::vector<std::int64_t> deadlines_;
};

}  // namespace korva_test
