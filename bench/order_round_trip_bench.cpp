// ReqInsertOrder to OnRspInsertOrder and its OnRtnOrder through a simulated front on
// loopback, with two applications: one asleep on a condition variable until both callbacks
// came, one that looks for them for 200 microseconds and then yields between looks. Beside
// them a plain blocking client that writes the same order line and reads until both answer
// lines are in; and a plain client of the library's shape, whose reader thread hands each
// line to a delivering thread that wakes the application. Each reports the mean, median,
// 99th and 99.9th percentile of the round trip and the process's CPU time per round trip,
// on the machine as it is (cores_busy:0) and with one spinning thread per core
// (cores_busy:1).
// Encoding and decoding one order line alone: codec_bench.
#include <benchmark/benchmark.h>

#include <optional>
#include <utility>

#include "bench_clients.h"
#include "measure.h"

namespace {

using korva_bench::AppWait;
using korva_bench::CoreLoad;
using korva_bench::LatencySamples;
using korva_bench::LibraryOrderClient;
using korva_bench::PlainOrderClient;
using korva_bench::ProcessCpuMeter;

template <class Client, class... ClientArgs>
void roundTrips(benchmark::State& state, ClientArgs&&... clientArgs) {
  Client client(std::forward<ClientArgs>(clientArgs)...);
  if (!korva_bench::readyAndWarm(client)) {
    state.SkipWithError("the client did not connect or its warm-up orders were not answered");
    return;
  }
  std::optional<CoreLoad> load;
  if (state.range(0) != 0) load.emplace();
  LatencySamples samples;
  const ProcessCpuMeter cpu(load ? &*load : nullptr);
  for (auto _ : state) {
    if (!korva_bench::timeOne(state, samples, [&client] { return client.roundTrip(); })) {
      state.SkipWithError("an order was not answered");
      break;
    }
  }
  state.counters["cpu_us"] = cpu.usPer(static_cast<double>(state.iterations()));
  samples.report(state);
}

void BM_LibraryOrderRoundTrip(benchmark::State& state) { roundTrips<LibraryOrderClient>(state, AppWait::kSleep); }
void BM_LibraryOrderRoundTripSpinningApp(benchmark::State& state) {
  roundTrips<LibraryOrderClient>(state, AppWait::kSpinThenYield);
}
void BM_PlainOrderRoundTrip(benchmark::State& state) { roundTrips<PlainOrderClient>(state); }
void BM_HandOffOrderRoundTrip(benchmark::State& state) { roundTrips<korva_bench::HandOffOrderClient>(state); }

void timedRoundTrips(benchmark::internal::Benchmark* b) {
  b->ArgName("cores_busy")->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// The library's figures are followed by their baselines.
BENCHMARK(BM_LibraryOrderRoundTrip)->Apply(timedRoundTrips)->Arg(0);
BENCHMARK(BM_LibraryOrderRoundTripSpinningApp)->Apply(timedRoundTrips)->Arg(0);
BENCHMARK(BM_PlainOrderRoundTrip)->Apply(timedRoundTrips)->Arg(0);
BENCHMARK(BM_HandOffOrderRoundTrip)->Apply(timedRoundTrips)->Arg(0);
BENCHMARK(BM_LibraryOrderRoundTrip)->Apply(timedRoundTrips)->Arg(1);
BENCHMARK(BM_LibraryOrderRoundTripSpinningApp)->Apply(timedRoundTrips)->Arg(1);
BENCHMARK(BM_PlainOrderRoundTrip)->Apply(timedRoundTrips)->Arg(1);
BENCHMARK(BM_HandOffOrderRoundTrip)->Apply(timedRoundTrips)->Arg(1);

}  // namespace
