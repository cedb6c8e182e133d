#pragma once

// What the benchmarks measure with besides Google Benchmark's own timer: latency samples
// reported as percentiles, the process's CPU time, a load that keeps every core busy,
// and a count-down that a benchmark's thread sleeps on.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace korva_bench {

using Clock = std::chrono::steady_clock;

// A benchmark gives up on an answer that takes this long: it reports an error rather
// than hang.
constexpr std::chrono::seconds kGiveUpAfter{10};

// Latencies of single operations; reported as counters "mean_us", "p50_us", "p99_us",
// "p999_us" (the 99.9th percentile).
class LatencySamples {
 public:
  void add(Clock::duration took) { samples_.push_back(took); }
  void add(const LatencySamples& other);
  void report(benchmark::State& state);

 private:
  double percentileUs(double fraction) const;  // of sorted samples
  double meanUs() const;

  std::vector<Clock::duration> samples_;
};

// Keeps every core busy: one spinning thread per core, from construction to destruction.
class CoreLoad {
 public:
  CoreLoad();
  ~CoreLoad();
  CoreLoad(const CoreLoad&) = delete;
  CoreLoad& operator=(const CoreLoad&) = delete;

  // CPU time that the spinning threads used so far.
  std::chrono::nanoseconds cpuTime() const;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> spinners_;
  std::vector<clockid_t> clocks_;  // the spinners' CPU clocks
};

// The process's CPU time since construction, the load's own share left out. Every thread
// of the process counts: the simulated front's as well as the client's.
class ProcessCpuMeter {
 public:
  explicit ProcessCpuMeter(const CoreLoad* load = nullptr);
  // Microseconds of CPU time per operation.
  double usPer(double operations) const;

 private:
  std::chrono::nanoseconds sinceStart() const;

  const CoreLoad* load_;
  std::chrono::nanoseconds startedAt_;
};

// Runs one timed iteration: `operation` returns false when it failed. The time goes to the
// benchmark (manual time) and to `samples`.
template <class Operation>
bool timeOne(benchmark::State& state, LatencySamples& samples, Operation&& operation) {
  const Clock::time_point start = Clock::now();
  const bool done = operation();
  const Clock::duration took = Clock::now() - start;
  state.SetIterationTime(std::chrono::duration<double>(took).count());
  samples.add(took);
  return done;
}

// Threads that are done count down; a waiting thread sleeps until the count is zero.
class Countdown {
 public:
  void reset(int count);
  void countDown();
  // False when the count did not reach zero within kGiveUpAfter.
  bool wait();

 private:
  std::mutex mutex_;
  std::condition_variable reachedZero_;
  int count_ = 0;
};

}  // namespace korva_bench
