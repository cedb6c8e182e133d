/*
 * Sorts latency samples only when reporting and reads percentiles by nearest rank. CPU time comes
 * from POSIX CPU clocks, with a CoreLoad's spinner threads subtracted from the process total. A
 * waiter is woken through a mutex-guarded count and a condition variable.
 */
#include "measure.h"

#include <pthread.h>

#include <algorithm>
#include <cmath>

namespace korva_bench {

namespace {

constexpr double kMedian = 0.5;
constexpr double kP99 = 0.99;
constexpr double kP999 = 0.999;

double toUs(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

// CPU time of one thread or of the whole process.
std::chrono::nanoseconds cpuTimeOf(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The load's CPU time, or nothing without a load.
std::chrono::nanoseconds loadCpuTime(const CoreLoad* load) {
  return load == nullptr ? std::chrono::nanoseconds::zero() : load->cpuTime();
}

}  // namespace

void LatencySamples::add(const LatencySamples& other) {
  samples_.insert(samples_.end(), other.samples_.begin(), other.samples_.end());
}

void LatencySamples::report(benchmark::State& state) {
  if (samples_.empty()) return;
  // percentileUs relies on this in-place sort, and the empty check above keeps meanUs from
  // dividing by zero.
  std::sort(samples_.begin(), samples_.end());
  state.counters["mean_us"] = meanUs();
  state.counters["p50_us"] = percentileUs(kMedian);
  state.counters["p99_us"] = percentileUs(kP99);
  state.counters["p999_us"] = percentileUs(kP999);
}

// Nearest rank: the smallest sample that at least `fraction` of all samples do not exceed.
double LatencySamples::percentileUs(double fraction) const {
  // Example: 7 samples at fraction 0.5 give ceil(3.5) = 4, so the fourth smallest at index 3; the
  // max keeps a rank of 0 from indexing before the start.
  const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples_.size())));
  return toUs(samples_[std::max<std::size_t>(rank, 1) - 1]);
}

double LatencySamples::meanUs() const {
  Clock::duration total = Clock::duration::zero();
  for (Clock::duration sample : samples_) total += sample;
  return toUs(total) / static_cast<double>(samples_.size());
}

CoreLoad::CoreLoad() {
  // hardware_concurrency may report 0, so at least one spinner runs.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < cores; ++i) {
    spinners_.emplace_back([this] {
      while (!stop_.load(std::memory_order_relaxed)) {
      }
    });
    clockid_t clock{};
    // A spinner whose CPU clock cannot be read adds no clock, so its time stays in the process
    // total.
    if (pthread_getcpuclockid(spinners_.back().native_handle(), &clock) == 0) clocks_.push_back(clock);
  }
}

CoreLoad::~CoreLoad() {
  stop_ = true;
  for (std::thread& spinner : spinners_) spinner.join();
}

std::chrono::nanoseconds CoreLoad::cpuTime() const {
  std::chrono::nanoseconds total = std::chrono::nanoseconds::zero();
  for (clockid_t clock : clocks_) total += cpuTimeOf(clock);
  return total;
}

// Example: process 10 ms and load 4 ms at construction store 6 ms; later 30 ms and 16 ms give 30 -
// 16 - 6 = 8 ms, or 2 microseconds each over 4000 operations.
ProcessCpuMeter::ProcessCpuMeter(const CoreLoad* load)
    : load_(load), startedAt_(cpuTimeOf(CLOCK_PROCESS_CPUTIME_ID) - loadCpuTime(load)) {}

double ProcessCpuMeter::usPer(double operations) const {
  if (operations <= 0) return 0;
  return std::chrono::duration<double, std::micro>(sinceStart()).count() / operations;
}

std::chrono::nanoseconds ProcessCpuMeter::sinceStart() const {
  return cpuTimeOf(CLOCK_PROCESS_CPUTIME_ID) - loadCpuTime(load_) - startedAt_;
}

void Countdown::reset(int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  count_ = count;
}

void Countdown::countDown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --count_;
    // Only a call that brings the count to zero or below notifies, after releasing the lock.
    if (count_ > 0) return;
  }
  reachedZero_.notify_all();
}

bool Countdown::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  return reachedZero_.wait_for(lock, kGiveUpAfter, [this] { return count_ <= 0; });
}

}  // namespace korva_bench
