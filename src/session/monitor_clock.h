#pragma once

#include <cstdint>
#include <functional>

#include "runtime/lock.h"

// The monitor's time: what it reads as now, and how it sleeps on its condition until a
// deadline of that time. The library runs on the steady clock; a test puts in a clock
// that moves only when the test moves it, and so sees the waits the monitor asks for
// whatever the machine's speed.
class MonitorClock {
 public:
  enum class Wake { kWoken, kTimedOut };
  // Ends a wait at once when it holds; looked at under the condition's mutex.
  using Quit = std::function<bool()>;

  virtual ~MonitorClock() = default;

  // Microseconds; only differences and deadlines of the same clock mean anything.
  virtual std::int64_t nowUs() = 0;
  // Sleeps on `woken` until it is notified, `quit` holds, or this clock reaches
  // `deadlineUs`.
  virtual Wake waitUntil(KORVAAPI::CCondition& woken, std::int64_t deadlineUs, const Quit& quit) = 0;

  // The steady clock, with the condition's own timed wait.
  static MonitorClock& steady();
};
