// Report lines from a simulated front to the application's callback: lines per second of
// a flood, and the latency of one line. Beside the library, two plain readers that only
// split the same stream into lines: one that reads on the benchmark's thread, waiting in
// read(), and one on a thread of its own that sleeps in poll() before each read, as the
// library's receive thread does. While the library or the poll reader works, the
// benchmark's thread sleeps on a condition variable, as an application waits.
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
using korva_bench::PollFloodClient;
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

// A client whose lines are taken on threads of their own (the library's, or a plain
// reader's) while the benchmark's thread sleeps until a round of lines is in: one line per
// round (latency) or a whole flood.
template <class Client>
class ThreadedLines {
 public:
  explicit ThreadedLines(std::size_t linesPerRound) : client_(done_, linesPerRound) {}
  bool ready() const { return client_.ready(); }
  korva_sim::SimFront& front() { return client_.front(); }
  void expectRound() { done_.reset(1); }
  bool waitRound() { return done_.wait(); }

 private:
  Countdown done_;
  Client client_;
};

// A plain socket on a front of its own, read on the benchmark's thread in blocking reads.
class PlainLines {
 public:
  PlainLines() : started_(front_.start()), socket_(front_), reader_(socket_.fd(), SocketLineReader::Wait::kInRead) {}
  bool ready() const { return started_ && socket_.connected(); }
  korva_sim::SimFront& front() { return front_; }
  bool readLines(std::size_t lines) { return reader_.readLines(lines); }

 private:
  korva_sim::SimFront front_;
  bool started_;  // the front runs before the client connects
  PlainSocket socket_;
  SocketLineReader reader_;
};

template <class Client>
void threadedDelivery(benchmark::State& state) {
  ThreadedLines<Client> lines(kLinesPerRun);
  if (!lines.ready()) {
    state.SkipWithError("the client did not connect");
    return;
  }
  const ProcessCpuMeter cpu;
  for (auto _ : state) {
    lines.expectRound();
    lines.front().startFlood(kReportLine, kLinesPerRun);
    if (!lines.waitRound()) {
      state.SkipWithError("the flood was not all taken");
      break;
    }
  }
  reportFlood(state, cpu);
}

// Reads on the benchmark's own thread, waiting in read(): the floor for any client.
void BM_PlainReader(benchmark::State& state) {
  PlainLines lines;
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

void BM_LibraryDelivery(benchmark::State& state) { threadedDelivery<LibraryFloodClient>(state); }
void BM_PollReader(benchmark::State& state) { threadedDelivery<PollFloodClient>(state); }

// One line at a time: from the front's write until the benchmark's thread knows that it
// was taken.
template <class Client>
void threadedLineLatency(benchmark::State& state) {
  ThreadedLines<Client> lines(1);
  if (!lines.ready()) {
    state.SkipWithError("the client did not connect");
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
      state.SkipWithError("a line was not taken");
      break;
    }
  }
  reportLatency(state, cpu, samples);
}

// The line read on the benchmark's own thread right after its write: no thread wakes up.
void BM_PlainReaderLineLatency(benchmark::State& state) {
  PlainLines lines;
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

void BM_LibraryLineLatency(benchmark::State& state) { threadedLineLatency<LibraryFloodClient>(state); }
void BM_PollReaderLineLatency(benchmark::State& state) { threadedLineLatency<PollFloodClient>(state); }

BENCHMARK(BM_LibraryDelivery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PollReader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibraryLineLatency)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_PlainReaderLineLatency)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_PollReaderLineLatency)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
