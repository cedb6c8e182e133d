#pragma once

// A monitor clock that stands still until the test moves it, so that a test sees the
// waits the monitor asks for rather than how long its thread took to get there.

#include <pthread.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/lock.h"
#include "session/monitor_clock.h"

namespace korva_test {

// Each wait of the monitor is recorded with its deadline. A wait ends timed out once the
// test has moved the time to its deadline, and woken when its condition is notified (a
// heartbeat from the front, a disconnect notice, teardown) or the session quits. Between
// two waits, the test can tell when the monitor's thread sleeps in a call of its own.
class ManualMonitorClock final : public MonitorClock {
 public:
  explicit ManualMonitorClock(std::int64_t startUs) : nowUs_(startUs) {}

  std::int64_t nowUs() override { return nowUs_.load(); }

  Wake waitUntil(KORVAAPI::CCondition& woken, std::int64_t deadlineUs, const Quit& quit) override {
    // Counted before anything here can block, and after the last of it: a sleep seen
    // between the two counts is the monitor's own, not the clock's.
    monitorTid_.store(static_cast<pid_t>(::syscall(SYS_gettid)));
    waitsEntered_.fetch_add(1);
    woken.wait_unless([&] {
      record(woken, deadlineUs);
      return quit() || nowUs_.load() >= deadlineUs;
    });
    const Wake wake = nowUs_.load() >= deadlineUs ? Wake::kTimedOut : Wake::kWoken;
    waitsEnded_.fetch_add(1);
    return wake;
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

  // How many waits the monitor has begun so far.
  std::size_t waitsBegun() {
    std::lock_guard<std::mutex> lock(mutex_);
    return deadlines_.size();
  }

  // True once the monitor has ended its `n`th wait and, before beginning the next one,
  // sleeps in a call that blocks (a lock it waits for); false when it has not within
  // `timeout`, or went on to its next wait instead.
  bool waitForSleepAfterWait(std::size_t n, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      // The state is read between the two counts: once the wait has ended, and before
      // the next one is entered.
      if (waitsEnded_.load() >= n) {
        const bool sleeping = threadState(monitorTid_.load()) == 'S';
        const std::size_t entered = waitsEntered_.load();
        if (entered > n) return false;
        if (sleeping) return true;
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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

  // The scheduler's state letter of a thread of this process ('S': asleep in a blocking
  // call), '?' when unknown.
  static char threadState(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // "tid (name) S ...": the name may hold anything, the last ')' ends it.
    const std::size_t nameEnd = text.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < text.size() ? text[nameEnd + 2] : '?';
  }

  std::atomic<std::int64_t> nowUs_;
  std::atomic<pid_t> monitorTid_{0};
  std::atomic<std::size_t> waitsEntered_{0};
  std::atomic<std::size_t> waitsEnded_{0};
  std::mutex mutex_;
  std::condition_variable waitBegun_;
  KORVAAPI::CCondition* woken_ = nullptr;
  std::vector<std::int64_t> deadlines_;
};

}  // namespace korva_test
