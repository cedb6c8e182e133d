// Lines per second from the simulated front to the application's callbacks, beside a
// plain single-threaded reader that only splits the same stream into lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "KORVATraderApi.h"
#include "bench_clients.h"
#include "sim/sim_front.h"

namespace {

constexpr std::size_t kLinesPerRun = 200000;
const std::string kReportLine =
    "1028|123456789|7|000000000001|-11|5|-00000001|Query frequency is too fast, this query operation is "
    "failed|cu2401|err";

class CountingSpi : public KORVASTRADOAPI::KORVATraderSpi {
 public:
  void OnFrontConnected() override { connected = true; }
  void OnRtnErrorMsg(KORVASTRADOAPI::KORVAErrorRtnField*) override { delivered.fetch_add(1); }
  std::atomic<bool> connected{false};
  std::atomic<std::size_t> delivered{0};
};

void waitUntil(const std::atomic<std::size_t>& counter, std::size_t target) {
  while (counter.load() < target) std::this_thread::yield();
}

void BM_LibraryDelivery(benchmark::State& state) {
  korva_sim::SimFront front;
  front.start();
  CountingSpi spi;
  ConnectedApi api(front, spi);
  std::size_t target = 0;
  for (auto _ : state) {
    target += kLinesPerRun;
    front.startFlood(kReportLine, kLinesPerRun);
    waitUntil(spi.delivered, target);
  }
  state.SetItemsProcessed(static_cast<int64_t>(target));
}
BENCHMARK(BM_LibraryDelivery)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads the socket and counts "\r\n"-terminated lines: the floor for any client.
void BM_PlainReader(benchmark::State& state) {
  korva_sim::SimFront front;
  front.setSilent(true);
  front.start();
  const int fd = ConnectPlain(front);
  char buffer[2029];
  bool lastWasCr = false;
  std::size_t total = 0;
  for (auto _ : state) {
    front.startFlood(kReportLine, kLinesPerRun);
    std::size_t lines = 0;
    while (lines < kLinesPerRun) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) break;
      for (ssize_t i = 0; i < got; ++i) {
        if (buffer[i] == '\n' && lastWasCr) ++lines;
        lastWasCr = buffer[i] == '\r';
      }
    }
    total += lines;
  }
  state.SetItemsProcessed(static_cast<int64_t>(total));
  close(fd);
}
BENCHMARK(BM_PlainReader)->Unit(benchmark::kMillisecond)->UseRealTime();

// One line at a time: from the front's write to the application's callback.
void BM_LibraryLineLatency(benchmark::State& state) {
  korva_sim::SimFront front;
  front.start();
  CountingSpi spi;
  ConnectedApi api(front, spi);
  std::size_t target = 0;
  for (auto _ : state) {
    front.send(kReportLine);
    waitUntil(spi.delivered, ++target);
  }
}
BENCHMARK(BM_LibraryLineLatency)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same, read by a plain blocking reader of the socket.
void BM_PlainReaderLineLatency(benchmark::State& state) {
  korva_sim::SimFront front;
  front.setSilent(true);
  front.start();
  const int fd = ConnectPlain(front);
  char buffer[2029];
  for (auto _ : state) {
    front.send(kReportLine);
    std::size_t got = 0;
    while (got < kReportLine.size() + 2) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
  }
  close(fd);
}
BENCHMARK(BM_PlainReaderLineLatency)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
