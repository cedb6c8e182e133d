// Report lines from a simulated front to the application's callback: lines per second of
// a flood, and the latency of one line. Beside the library, two plain single-threaded
// readers that only split the same stream into lines: one that waits in read(), and one
// that sleeps in poll() before each read as the library's receive thread does. The
// application waiting for the library sleeps on a condition variable.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench_clients.h"
#include "flood_clients.h"
#include "measure.h"
#include "sim/sim_front.h"

namespace {

using korva_bench::Countdown;
using korva_bench::kReportLine;
using korva_bench::LatencySamples;
using korva_bench::LibraryFloodClient;
using korva_bench::PlainSocket;
using korva_bench::ProcessCpuMeter;
using korva_bench::SocketLineReader;

constexpr std::size_t kLinesPerRun = 200000;

void reportFlood(benchmark::State& state, const ProcessCpuMeter& cpu) {
  const double lines = static_cast<double>(state.iterations()) * kLinesPerRun;
  state.counters["lines_per_s"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
  state.counters["cpu_ns_per_line"] = cpu.usPer(lines) * 1000;
}

void reportLatency(benchmark::State& state, const ProcessCpuMeter& cpu, LatencySamples& samples) {
  state.counters["cpu_us"] = cpu.usPer(static_cast<double>(state.iterations()));
  samples.report(state);
}

// Lines to the library's callbacks, from one line per round (latency) to a whole flood.
class LibraryLines {
 public:
  explicit LibraryLines(std::size_t linesPerRound) : client_(done_, linesPerRound) {}
  bool ready() const { return client_.ready(); }
  korva_sim::SimFront& front() { return client_.front(); }
  void expectRound() { done_.reset(1); }
  bool waitRound() { return done_.wait(); }

 private:
  Countdown done_;
  LibraryFloodClient client_;
};

// A plain socket on a front of its own, read on the benchmark's thread.
class PlainLines {
 public:
  explicit PlainLines(SocketLineReader::Wait wait) : started_(front_.start()), socket_(front_), reader_(socket_.fd(), wait) {}
  bool ready() const { return started_ && socket_.connected(); }
  korva_sim::SimFront& front() { return front_; }
  bool readLines(std::size_t lines) { return reader_.readLines(lines); }

 private:
  korva_sim::SimFront front_;
  bool started_;  // the front runs before the client connects
  PlainSocket socket_;
  SocketLineReader reader_;
};

void BM_LibraryDelivery(benchmark::State& state) {
  LibraryLines lines(kLinesPerRun);
  if (!lines.ready()) {
    state.SkipWithError("the library did not connect");
    return;
  }
  const ProcessCpuMeter cpu;
  for (auto _ : state) {
    lines.expectRound();
    lines.front().startFlood(kReportLine, kLinesPerRun);
    if (!lines.waitRound()) {
      state.SkipWithError("the flood did not reach the callback");
      break;
    }
  }
  reportFlood(state, cpu);
}

void plainDelivery(benchmark::State& state, SocketLineReader::Wait wait) {
  PlainLines lines(wait);
  if (!lines.ready()) {
    state.SkipWithError("the reader did not connect");
    return;
  }
  const ProcessCpuMeter cpu;
  for (auto _ : state) {
    lines.front().startFlood(kReportLine, kLinesPerRun);
    if (!lines.readLines(kLinesPerRun)) {
      state.SkipWithError("the flood did not arrive");
      break;
    }
  }
  reportFlood(state, cpu);
}

// Waits in read(): the floor for any client.
void BM_PlainReader(benchmark::State& state) { plainDelivery(state, SocketLineReader::Wait::kInRead); }
// Sleeps in poll() before each read.
void BM_PollReader(benchmark::State& state) { plainDelivery(state, SocketLineReader::Wait::kInPoll); }

// One line at a time: from the front's write to the application's callback.
void BM_LibraryLineLatency(benchmark::State& state) {
  LibraryLines lines(1);
  if (!lines.ready()) {
    state.SkipWithError("the library did not connect");
    return;
  }
  LatencySamples samples;
  const ProcessCpuMeter cpu;
  for (auto _ : state) {
    const bool delivered = korva_bench::timeOne(state, samples, [&lines] {
      lines.expectRound();
      return lines.front().send(kReportLine) && lines.waitRound();
    });
    if (!delivered) {
      state.SkipWithError("a line did not reach the callback");
      break;
    }
  }
  reportLatency(state, cpu, samples);
}

void plainLineLatency(benchmark::State& state, SocketLineReader::Wait wait) {
  PlainLines lines(wait);
  if (!lines.ready()) {
    state.SkipWithError("the reader did not connect");
    return;
  }
  LatencySamples samples;
  const ProcessCpuMeter cpu;
  for (auto _ : state) {
    const bool delivered = korva_bench::timeOne(
        state, samples, [&lines] { return lines.front().send(kReportLine) && lines.readLines(1); });
    if (!delivered) {
      state.SkipWithError("a line did not arrive");
      break;
    }
  }
  reportLatency(state, cpu, samples);
}

void BM_PlainReaderLineLatency(benchmark::State& state) { plainLineLatency(state, SocketLineReader::Wait::kInRead); }
void BM_PollReaderLineLatency(benchmark::State& state) { plainLineLatency(state, SocketLineReader::Wait::kInPoll); }

BENCHMARK(BM_LibraryDelivery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PollReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibraryLineLatency)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_PlainReaderLineLatency)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_PollReaderLineLatency)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
