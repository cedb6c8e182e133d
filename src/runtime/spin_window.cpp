#include "runtime/spin_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace KORVAAPI {

namespace {

constexpr SpinNanos kMicro = 1000;
constexpr SpinNanos kMilli = 1000 * kMicro;

// A busy machine's time slices last milliseconds: a suspension outlasts a few of them.
// Sampling the machine's load costs a few system calls, so only now and then.
constexpr SpinNanos kFirstBackOff = 20 * kMilli;
constexpr SpinNanos kMaxBackOff = 1000 * kMilli;
constexpr SpinNanos kLoadSamplePeriod = 10 * kMilli;
constexpr int kOtherSpinners = 1;

// The kernel's count of runnable threads.
int runnableThreads() {
  const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[128];
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (got <= 0) return -1;
  text[got] = '\0';
  return runnableInLoadavg(text);
}

}  // namespace

// A near front answers within some tens of microseconds; the bound keeps the cost of a
// request that gets no quick answer to a fraction of a millisecond. A descheduling on a
// quiet machine (an interrupt) lasts microseconds. A yield that finds no other thread
// waiting costs well under a microsecond, so a thread queued behind a spinner waits a small
// part of a near reply's time.
const SpinWindow::Limits SpinWindow::kDefaultLimits = {
    /*replyWait=*/500 * kMicro,
    /*afterReceive=*/50 * kMicro,
    /*preemptedGap=*/100 * kMicro,
    /*yieldEvery=*/20 * kMicro,
};

SpinSuspension& SpinSuspension::process() {
  static SpinSuspension suspension(
      {kFirstBackOff, kMaxBackOff, kLoadSamplePeriod, static_cast<int>(std::thread::hardware_concurrency())},
      runnableThreads);
  return suspension;
}

bool SpinSuspension::suspended(SpinNanos now) {
  return now < suspendedUntil_.load(std::memory_order_relaxed) || machineFull(now);
}

// One spinner samples when the count is due; the others go on with the last count.
bool SpinSuspension::machineFull(SpinNanos now) {
  SpinNanos sampledAt = sampledAt_.load(std::memory_order_relaxed);
  if (now - sampledAt >= limits_.samplePeriod &&
      sampledAt_.compare_exchange_strong(sampledAt, now, std::memory_order_relaxed)) {
    // The sampling thread counts itself; a session spins on two threads (the receive and
    // the callback thread), so room is needed for one more.
    full_.store(runnable_() + kOtherSpinners >= limits_.processors, std::memory_order_relaxed);
  }
  return full_.load(std::memory_order_relaxed);
}

void SpinSuspension::descheduled(SpinNanos now) {
  const SpinNanos backOff = backOff_.load(std::memory_order_relaxed);
  suspendedUntil_.store(now + backOff, std::memory_order_relaxed);
  backOff_.store(std::min(backOff * 2, limits_.maxBackOff), std::memory_order_relaxed);
}

// Written only when it changes: every spinner of the process reads this line.
void SpinSuspension::spinSucceeded() {
  if (backOff_.load(std::memory_order_relaxed) != limits_.firstBackOff) {
    backOff_.store(limits_.firstBackOff, std::memory_order_relaxed);
  }
}

// The suspension is asked last: it may sample the machine's load, which an idle
// session never needs.
bool SpinWindow::open(SpinNanos now) {
  const SpinNanos received = lastReceived_.load(std::memory_order_relaxed);
  const SpinNanos sent = lastSent_.load(std::memory_order_relaxed);
  const bool expected = now - received < limits_.afterReceive || (sent > received && now - sent < limits_.replyWait);
  return expected && !suspension_.suspended(now);
}

bool SpinWindow::keepSpinning(SpinNanos previous, SpinNanos now) {
  if (now - previous >= limits_.preemptedGap) {
    suspension_.descheduled(now);
    return false;
  }
  return open(now);
}

// A yield that let another thread run long shows at the next look as a descheduling.
bool Spinner::spin(SpinNanos now) {
  if (!spinning_) {
    spinning_ = window_.open(now);
    yielded_ = now;
  } else if (!window_.keepSpinning(previous_, now)) {
    spinning_ = false;
  } else if (window_.yieldDue(yielded_, now)) {
    yield_();
    yielded_ = now;
  }
  previous_ = now;
  return spinning_;
}

void Spinner::found() {
  if (spinning_) window_.spinSucceeded();
  spinning_ = false;
}

void yieldProcessor() { std::this_thread::yield(); }

int runnableInLoadavg(const char* text) {
  int running = -1;
  return std::sscanf(text, "%*s %*s %*s %d/", &running) == 1 ? running : -1;
}

SpinNanos monotonicNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace KORVAAPI
