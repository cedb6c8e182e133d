#pragma once

#include <atomic>
#include <cstdint>

namespace KORVAAPI {

// Times of the spin rules: nanoseconds of a monotonic clock that the caller reads and
// passes in, so that the rules are tested without waiting.
using SpinNanos = std::int64_t;

// Whether the machine has a processor to spare for a spinner. There a spin only takes
// the processor from others and stalls whenever it is descheduled, so spinning is
// suspended for every session of the process:
// - for a while after a spinner found it was descheduled between two looks, doubling
//   with each further descheduling and back to the shortest once a spin succeeds;
// - while the machine's runnable threads, sampled now and then, leave no processor free
//   for a session's two spinners.
class SpinSuspension {
 public:
  struct Limits {
    SpinNanos firstBackOff;
    SpinNanos maxBackOff;
    SpinNanos samplePeriod;  // how old a count of runnable threads may be
    int processors;
  };
  // The count of the machine's runnable threads, the caller included; negative when unknown.
  using RunnableCount = int (*)();

  SpinSuspension(const Limits& limits, RunnableCount runnable)
      : limits_(limits), runnable_(runnable), backOff_(limits.firstBackOff) {}
  SpinSuspension(const SpinSuspension&) = delete;
  SpinSuspension& operator=(const SpinSuspension&) = delete;

  // The one that the library's sessions share.
  static SpinSuspension& process();

  bool suspended(SpinNanos now);
  void descheduled(SpinNanos now);
  void spinSucceeded();

 private:
  static constexpr SpinNanos kNever = INT64_MIN / 2;

  bool machineFull(SpinNanos now);

  const Limits limits_;
  const RunnableCount runnable_;
  std::atomic<SpinNanos> suspendedUntil_{kNever};
  std::atomic<SpinNanos> backOff_;
  std::atomic<SpinNanos> sampledAt_{kNever};
  std::atomic<bool> full_{false};
};

// Decides when a thread that waits for a peer's reply should spin rather than sleep.
// Waking a sleeping thread costs tens of microseconds, about as much as a reply takes on
// a near network, so after a request goes out the threads that carry its reply keep
// looking for it instead of sleeping, for a bounded time; and briefly after data came in,
// since the rest of a reply, or of a stream, follows closely.
//
// A spinner keeps its processor while the thread that is to make what it waits for (the
// peer's thread, the other spinner, the application) may be queued for that very
// processor, and the scheduler need not preempt a thread that runs its slice: so a spinner
// lets any thread that waits for its processor run every so often, else the item it waits
// for would come only when its window closed.
//
// Every member is a relaxed atomic: a stale look costs at most a spin more or less, never
// an item, since a spinner that stops sleeps on a condition that is rung for every item.
class SpinWindow {
 public:
  struct Limits {
    SpinNanos replyWait;     // spin this long after a send while nothing has come in since
    SpinNanos afterReceive;  // and this long after the last receipt
    SpinNanos preemptedGap;  // a pause this long between two looks means the spinner was descheduled
    SpinNanos yieldEvery;    // a spinner lets the threads that wait for its processor run this often
  };

  static const Limits kDefaultLimits;

  explicit SpinWindow(const Limits& limits = kDefaultLimits, SpinSuspension& suspension = SpinSuspension::process())
      : limits_(limits), suspension_(suspension) {}
  SpinWindow(const SpinWindow&) = delete;
  SpinWindow& operator=(const SpinWindow&) = delete;

  // A request went out at `now`: its reply is expected soon.
  void noteSent(SpinNanos now) { lastSent_.store(now, std::memory_order_relaxed); }
  // Data came in at `now`.
  void noteReceived(SpinNanos now) { lastReceived_.store(now, std::memory_order_relaxed); }

  // Whether a waiter that starts to wait at `now` should spin rather than sleep.
  bool open(SpinNanos now);
  // Whether a spin whose last fruitless look was at `previous` goes on at `now`: false
  // when the window has closed, or when the spinner was descheduled in between.
  bool keepSpinning(SpinNanos previous, SpinNanos now);
  // Whether a spinner that last let others run at `yielded` should do so again at `now`.
  bool yieldDue(SpinNanos yielded, SpinNanos now) const { return now - yielded >= limits_.yieldEvery; }
  // A spin found what it waited for.
  void spinSucceeded() { suspension_.spinSucceeded(); }

 private:
  static constexpr SpinNanos kNever = INT64_MIN / 2;

  const Limits limits_;
  SpinSuspension& suspension_;
  std::atomic<SpinNanos> lastSent_{kNever};
  std::atomic<SpinNanos> lastReceived_{kNever};
};

// Lets the threads that wait for the caller's processor run before the caller goes on.
void yieldProcessor();

// One waiting thread's spin: tells before each look whether the look should be a quick
// one (spinning) or may sleep, and yields the processor (`yield`) now and then while it
// spins.
class Spinner {
 public:
  using Yield = void (*)();

  explicit Spinner(SpinWindow& window, Yield yield = yieldProcessor) : window_(window), yield_(yield) {}

  // Whether the look about to be made at `now` should not sleep.
  bool spin(SpinNanos now);
  // The look found something; the next one starts a new spin.
  void found();

 private:
  SpinWindow& window_;
  const Yield yield_;
  bool spinning_ = false;
  SpinNanos previous_ = 0;  // the last fruitless quick look, while spinning_
  SpinNanos yielded_ = 0;   // when this spin started or last yielded, while spinning_
};

// Looks at `ready()` until it holds or `window` says stop spinning; `now()` reads the
// clock. True when ready; false when the caller should sleep instead.
template <typename Clock, typename Ready>
bool spinFor(SpinWindow& window, Clock now, Ready ready, Spinner::Yield yield = yieldProcessor) {
  Spinner spinner(window, yield);
  while (spinner.spin(now())) {
    if (ready()) {
      spinner.found();
      return true;
    }
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();  // tells the processor that this is a spin loop
#endif
  }
  return false;
}

// The runnable threads in the text of /proc/loadavg ("0.52 0.41 0.30 3/345 12345": its
// fourth field is running/total), or -1 when the text has none.
int runnableInLoadavg(const char* text);

// Nanoseconds of the monotonic clock: the time the library's spinners pass in.
SpinNanos monotonicNanos();

}  // namespace KORVAAPI
