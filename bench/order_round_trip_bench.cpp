// ReqInsertOrder to OnRspInsertOrder and its OnRtnOrder through the simulated front on
// loopback, beside a plain socket ping-pong of the same order line and its two answers.
// Encoding and decoding one order line alone: codec_bench.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "KORVATraderApi.h"
#include "session/api_ex.h"
#include "session/session_handle.h"
#include "bench_clients.h"
#include "sim/order_desk.h"
#include "sim/sim_front.h"

namespace {

class AnswerCounter : public KORVASTRADOAPI::KORVATraderSpi {
 public:
  void OnRspInsertOrder(KORVASTRADOAPI::KORVAOrderRspDataRtnField*, KORVASTRADOAPI::KORVAErrorRtnField*) override {
    answers.fetch_add(1);
  }
  void OnRtnOrder(KORVASTRADOAPI::KORVAOrderRtnField*) override { reports.fetch_add(1); }
  std::atomic<long> answers{0};
  std::atomic<long> reports{0};
};

korva_sim::OrderDesk::Settings restingOrders() {
  korva_sim::OrderDesk::Settings settings;
  settings.fillOnArrival = false;  // one answer and one order report per order
  return settings;
}

KORVASTRADOAPI::KORVAInsertOrderField orderRecord(long localOrderId) {
  KORVASTRADOAPI::KORVAInsertOrderField order{};
  std::strcpy(order.accountID, "000000012345");
  order.localOrderID = localOrderId;
  std::strcpy(order.instrumentID, "IF2412");
  order.insertPrice = 3925.4;
  order.orderAmount = 1;
  order.buySellType = 1;
  order.openCloseType = 1;
  order.lRequestID = localOrderId;
  return order;
}

void BM_LibraryOrderRoundTrip(benchmark::State& state) {
  korva_sim::SimFront front;
  korva_sim::OrderDesk desk(restingOrders());
  desk.attach(front);
  front.start();
  AnswerCounter spi;
  ConnectedApi api(front, spi);
  static_cast<CKORVATraderApiEx*>(api.get())->m_sh->m_nLogined.store(1);  // the desk needs no login
  long sent = 0;
  for (auto _ : state) {
    KORVASTRADOAPI::KORVAInsertOrderField order = orderRecord(++sent);
    api->ReqInsertOrder(&order);
    while (spi.answers.load() < sent || spi.reports.load() < sent) std::this_thread::yield();
  }
}
BENCHMARK(BM_LibraryOrderRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same order line written and its answer line read back on a plain blocking socket.
void BM_PlainOrderPingPong(benchmark::State& state) {
  korva_sim::SimFront front;
  korva_sim::OrderDesk desk(restingOrders());
  desk.attach(front);
  front.disableCheckConnectAnswer();
  front.start();
  const int fd = ConnectPlain(front);
  long sent = 0;
  char buffer[4096];
  for (auto _ : state) {
    ++sent;
    const std::string line = "1021|000000012345|" + std::to_string(sent) +
                             "|IF2412|3925.4000|1|1|1|0|1|0|0|0|" + std::to_string(sent) + "||0|0|0.0000\r\n";
    write(fd, line.data(), line.size());
    // Read until both lines of the answer (answer and order report) are in.
    int lineEnds = 0;
    while (lineEnds < 2) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) break;
      for (ssize_t i = 0; i < got; ++i) lineEnds += buffer[i] == '\n' ? 1 : 0;
    }
  }
  close(fd);
}
BENCHMARK(BM_PlainOrderPingPong)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
