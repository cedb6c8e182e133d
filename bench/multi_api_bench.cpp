// Several API objects in one process, each connected to a simulated front of its own.
// Flood: N objects (N = 1, 8, 32) each take the same number of report lines at once,
// beside N plain readers, each a thread that sleeps in poll() on its own socket; lines
// per second of all of them together. Round trips: 8 objects each enter orders one after
// another at the same time, beside 8 plain blocking clients; latency percentiles over all
// round trips of all clients.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "bench_clients.h"
#include "flood_clients.h"
#include "measure.h"

namespace {

using korva_bench::Countdown;
using korva_bench::LatencySamples;
using korva_bench::LibraryFloodClient;
using korva_bench::LibraryOrderClient;
using korva_bench::PlainOrderClient;
using korva_bench::PollFloodClient;
using korva_bench::ProcessCpuMeter;

constexpr std::size_t kLinesPerFront = 20000;
constexpr int kConcurrentClients = 8;
constexpr int kRoundTripsPerClient = 200;  // by each client in one iteration

template <class Client>
void floodMany(benchmark::State& state) {
  const auto objects = static_cast<int>(state.range(0));
  Countdown done;
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < objects; ++i) {
    clients.push_back(std::make_unique<Client>(done, kLinesPerFront));
    if (!clients.back()->ready()) {
      state.SkipWithError("a client did not connect");
      return;
    }
  }
  const ProcessCpuMeter cpu;
  for (auto _ : state) {
    done.reset(objects);
    for (auto& client : clients) client->front().startFlood(korva_bench::kReportLine, kLinesPerFront);
    if (!done.wait()) {
      state.SkipWithError("a flood did not arrive");
      break;
    }
  }
  const double lines = static_cast<double>(state.iterations()) * objects * kLinesPerFront;
  state.counters["lines_per_s"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
  state.counters["cpu_ns_per_line"] = cpu.usPer(lines) * 1000;
}

void BM_LibraryFloodObjects(benchmark::State& state) { floodMany<LibraryFloodClient>(state); }
void BM_PollReaderFloodObjects(benchmark::State& state) { floodMany<PollFloodClient>(state); }

// Every client makes its round trips on a thread of its own; false when one failed.
template <class Client>
bool roundTripsTogether(std::vector<std::unique_ptr<Client>>& clients, LatencySamples& samples) {
  std::vector<LatencySamples> perClient(clients.size());
  std::atomic<bool> failed{false};
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < clients.size(); ++i) {
    threads.emplace_back([&, i] {
      for (int n = 0; n < kRoundTripsPerClient && !failed; ++n) {
        const korva_bench::Clock::time_point start = korva_bench::Clock::now();
        if (!clients[i]->roundTrip()) failed = true;
        perClient[i].add(korva_bench::Clock::now() - start);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const LatencySamples& some : perClient) samples.add(some);
  return !failed;
}

template <class Client>
void roundTripsMany(benchmark::State& state) {
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < kConcurrentClients; ++i) {
    clients.push_back(std::make_unique<Client>());
    if (!korva_bench::readyAndWarm(*clients.back())) {
      state.SkipWithError("a client did not connect or its warm-up orders were not answered");
      return;
    }
  }
  LatencySamples samples;
  const ProcessCpuMeter cpu;
  for (auto _ : state) {
    const korva_bench::Clock::time_point start = korva_bench::Clock::now();
    const bool answered = roundTripsTogether(clients, samples);
    state.SetIterationTime(std::chrono::duration<double>(korva_bench::Clock::now() - start).count());
    if (!answered) {
      state.SkipWithError("an order was not answered");
      break;
    }
  }
  const double roundTrips = static_cast<double>(state.iterations()) * kConcurrentClients * kRoundTripsPerClient;
  state.counters["round_trips_per_s"] = benchmark::Counter(roundTrips, benchmark::Counter::kIsRate);
  state.counters["cpu_us"] = cpu.usPer(roundTrips);
  samples.report(state);
}

void BM_LibraryRoundTripObjects(benchmark::State& state) { roundTripsMany<LibraryOrderClient>(state); }
void BM_PlainRoundTripObjects(benchmark::State& state) { roundTripsMany<PlainOrderClient>(state); }

void floods(benchmark::internal::Benchmark* b) { b->ArgName("objects")->Unit(benchmark::kMillisecond)->UseRealTime(); }

// Each library figure is followed by its baseline.
BENCHMARK(BM_LibraryFloodObjects)->Apply(floods)->Arg(1);
BENCHMARK(BM_PollReaderFloodObjects)->Apply(floods)->Arg(1);
BENCHMARK(BM_LibraryFloodObjects)->Apply(floods)->Arg(8);
BENCHMARK(BM_PollReaderFloodObjects)->Apply(floods)->Arg(8);
BENCHMARK(BM_LibraryFloodObjects)->Apply(floods)->Arg(32);
BENCHMARK(BM_PollReaderFloodObjects)->Apply(floods)->Arg(32);
BENCHMARK(BM_LibraryRoundTripObjects)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRoundTripObjects)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
