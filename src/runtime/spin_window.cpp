#include "runtime/spin_window.h"

#include <algorithm>
#include <chrono>

namespace KORVAAPI {

namespace {

constexpr SpinNanos kMicro = 1000;
constexpr SpinNanos kMilli = 1000 * kMicro;

// A busy machine's time slices last milliseconds: a suspension outlasts a few of them.
constexpr SpinNanos kFirstBackOff = 20 * kMilli;
constexpr SpinNanos kMaxBackOff = 1000 * kMilli;

}  // namespace

// A near front answers within some tens of microseconds; the bound keeps the cost of a
// request that gets no quick answer to a fraction of a millisecond. A descheduling on a
// quiet machine (an interrupt) lasts microseconds.
const SpinWindow::Limits SpinWindow::kDefaultLimits = {
    /*replyWait=*/500 * kMicro,
    /*afterReceive=*/50 * kMicro,
    /*preemptedGap=*/100 * kMicro,
};

SpinSuspension& SpinSuspension::process() {
  static SpinSuspension suspension(kFirstBackOff, kMaxBackOff);
  return suspension;
}

void SpinSuspension::descheduled(SpinNanos now) {
  const SpinNanos backOff = backOff_.load(std::memory_order_relaxed);
  suspendedUntil_.store(now + backOff, std::memory_order_relaxed);
  backOff_.store(std::min(backOff * 2, maxBackOff_), std::memory_order_relaxed);
}

// Written only when it changes: every spinner of the process reads this line.
void SpinSuspension::spinSucceeded() {
  if (backOff_.load(std::memory_order_relaxed) != firstBackOff_) {
    backOff_.store(firstBackOff_, std::memory_order_relaxed);
  }
}

bool SpinWindow::open(SpinNanos now) const {
  if (suspension_.suspended(now)) return false;
  const SpinNanos received = lastReceived_.load(std::memory_order_relaxed);
  if (now - received < limits_.afterReceive) return true;
  const SpinNanos sent = lastSent_.load(std::memory_order_relaxed);
  return sent > received && now - sent < limits_.replyWait;
}

bool SpinWindow::keepSpinning(SpinNanos previous, SpinNanos now) {
  if (now - previous >= limits_.preemptedGap) {
    suspension_.descheduled(now);
    return false;
  }
  return open(now);
}

bool Spinner::spin(SpinNanos now) {
  spinning_ = spinning_ ? window_.keepSpinning(previous_, now) : window_.open(now);
  previous_ = now;
  return spinning_;
}

void Spinner::found() {
  if (spinning_) window_.spinSucceeded();
  spinning_ = false;
}

SpinNanos monotonicNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace KORVAAPI
