// The record log's cost: one order report block formatted by the library beside a plain
// snprintf of the same fields, and a flood of order reports to the callbacks with the
// record log written (log level 3) beside the same flood without it (level 0) and beside
// a callback that only writes a ready block per report.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "KORVATraderApi.h"
#include "records/struct_formater.h"
#include "sim/sim_front.h"

namespace {

using KORVASTRADOAPI::KORVAOrderRtnField;
using KORVASTRADOAPI::KORVATraderApi;

constexpr int kTopicId = 1234;
constexpr std::size_t kLinesPerRun = 20000;
const std::string kOrderReportLine =
    "25|4000000000101|4000000000102|3|4000000000104|093005|SYS-106|cu2407|SHFE|9|10|11|12|13|71230.5|000000001001|"
    "dropped|17|18|partly filled|4000000000120|21|desk-22|-23.25|F|25|client-26|27|28|1234";

// The record that kOrderReportLine decodes into.
KORVAOrderRtnField OrderReport() {
  KORVAOrderRtnField order;
  std::memset(&order, 0, sizeof order);
  order.localOrderID = 4000000000101;
  order.qdoOrderID = 4000000000102;
  order.orderStatus = 3;
  order.sessionID = 4000000000104;
  std::strcpy(order.SuspendTime, "093005");
  std::strcpy(order.OrderSysID, "SYS-106");
  std::strcpy(order.instrumentID, "cu2407");
  std::strcpy(order.exchangeID, "SHFE");
  order.buySellType = 9;
  order.openCloseType = 10;
  order.instrumentType = 11;
  order.speculator = 12;
  order.insertType = 13;
  order.insertPrice = 71230.5;
  std::strcpy(order.accountID, "000000001001");
  order.cancelAmount = 17;
  order.orderAmount = 18;
  std::strcpy(order.statusMsg, "partly filled");
  order.extQdoOrderID = 4000000000120;
  order.orderType = 21;
  std::strcpy(order.customCategory, "desk-22");
  order.profitLossPrice = -23.25;
  order.orderProperty = 'F';
  order.minMatchAmount = 25;
  std::strcpy(order.clientID, "client-26");
  order.extOrderType = 27;
  order.reservedType2 = 28;
  return order;
}

void BM_LibraryOrderBlock(benchmark::State& state) {
  const KORVAOrderRtnField order = OrderReport();
  for (auto _ : state) {
    StructFormater block;
    block.Format(&order, kTopicId);
    benchmark::DoNotOptimize(block.Text());
  }
}
BENCHMARK(BM_LibraryOrderBlock);

// The same text from one snprintf into a fixed buffer, without escaping: the floor.
void BM_PlainSnprintfOrderBlock(benchmark::State& state) {
  const KORVAOrderRtnField order = OrderReport();
  char text[4096];
  for (auto _ : state) {
    const KORVAOrderRtnField& o = order;
    const int length = std::snprintf(
        text, sizeof text,
        "\r\n##### KORVAOrderRtnField begin #####\r\nlocalOrderID=[%ld]\r\nqdoOrderID=[%ld]\r\nOrderSysID=[%s]\r\n"
        "orderStatus=[%d]\r\nsessionID=[%ld]\r\nSuspendTime=[%s]\r\ninstrumentID=[%s]\r\nexchangeID=[%s]\r\n"
        "buySellType=[%d]\r\nopenCloseType=[%d]\r\ninstrumentType=[%d]\r\nspeculator=[%d]\r\ninsertPrice=[%g]\r\n"
        "profitLossPrice=[%g]\r\naccountID=[%s]\r\ncancelAmount=[%ld]\r\norderAmount=[%ld]\r\ninsertType=[%d]\r\n"
        "orderType=[%d]\r\nextQdoOrderID=[%ld]\r\nreservedType2=[%d]\r\ncustomCategory=[%s]\r\n"
        "orderProperty=[%c]\r\nminMatchAmount=[%ld]\r\nclientID=[%s]\r\nstatusMsg=[%s]\r\nextOrderType=[%d]\r\n"
        "iTopicID=[%d]\r\n##### KORVAOrderRtnField end   #####\r\n",
        o.localOrderID, o.qdoOrderID, o.OrderSysID, o.orderStatus, o.sessionID, o.SuspendTime, o.instrumentID,
        o.exchangeID, o.buySellType, o.openCloseType, o.instrumentType, o.speculator, o.insertPrice, o.profitLossPrice,
        o.accountID, o.cancelAmount, o.orderAmount, o.insertType, o.orderType, o.extQdoOrderID, o.reservedType2,
        o.customCategory, o.orderProperty, o.minMatchAmount, o.clientID, o.statusMsg, o.extOrderType, kTopicId);
    benchmark::DoNotOptimize(length);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_PlainSnprintfOrderBlock);

class ReportCounter : public KORVASTRADOAPI::KORVATraderSpi {
 public:
  void OnRtnOrder(KORVAOrderRtnField*) override { delivered.fetch_add(1); }
  std::atomic<std::size_t> delivered{0};
};

// Writes a ready block to a file of its own with one write per report: what a log written
// and flushed per record costs at the least, formatting aside.
class WritingCounter : public ReportCounter {
 public:
  WritingCounter(int fd, std::string block) : fd_(fd), block_(std::move(block)) {}
  void OnRtnOrder(KORVAOrderRtnField* order) override {
    benchmark::DoNotOptimize(write(fd_, block_.data(), block_.size()));
    ReportCounter::OnRtnOrder(order);
  }

 private:
  int fd_;
  std::string block_;
};

// A temporary directory for the record log, removed with its file.
class LogDir {
 public:
  LogDir() {
    char pattern[] = "/tmp/korva_record_log_XXXXXX";
    if (mkdtemp(pattern) != nullptr) dir_ = pattern;
  }
  ~LogDir() {
    std::remove(file().c_str());
    rmdir(dir_.c_str());
  }
  LogDir(const LogDir&) = delete;
  LogDir& operator=(const LogDir&) = delete;

  std::string file() const { return dir_ + "/record.log"; }
  // Empties the log between runs so the flood never fills the disk.
  void empty() const { truncate(file().c_str(), 0); }

 private:
  std::string dir_;
};

// An API object connected to `front`, writing its session log to `logFile` at the record
// log's level when one is given, and writing no log at all otherwise.
class LoggingApi {
 public:
  LoggingApi(korva_sim::SimFront& front, KORVASTRADOAPI::KORVATraderSpi& spi, const std::string* logFile)
      : api_(KORVATraderApi::CreateKORVATraderApi(nullptr)) {
    if (logFile != nullptr) api_->OpenApiLog(logFile->c_str());
    std::string address = front.frontAddress();
    api_->Init(&address[0], &spi);
    front.waitForConnection(std::chrono::seconds(5));
  }
  ~LoggingApi() { api_->Release(); }
  LoggingApi(const LoggingApi&) = delete;
  LoggingApi& operator=(const LoggingApi&) = delete;

 private:
  KORVATraderApi* api_;
};

void waitUntil(const std::atomic<std::size_t>& counter, std::size_t target) {
  while (counter.load() < target) std::this_thread::yield();
}

// How the API object of a flood logs: not at all, or at the record log's level into the
// file of `dir`. The file of `dir` is emptied between runs either way.
enum class ApiLog { kOff, kRecordLog };

void runFlood(benchmark::State& state, ReportCounter& spi, const LogDir& dir, ApiLog apiLog) {
  korva_sim::SimFront front;
  front.start();
  const std::string logFile = dir.file();
  LoggingApi api(front, spi, apiLog == ApiLog::kRecordLog ? &logFile : nullptr);
  std::size_t target = 0;
  for (auto _ : state) {
    target += kLinesPerRun;
    front.startFlood(kOrderReportLine, kLinesPerRun);
    waitUntil(spi.delivered, target);
    state.PauseTiming();
    dir.empty();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(target));
}

// Order reports to the callbacks, each followed by its record block in the log file.
void BM_ReportFloodRecordLog(benchmark::State& state) {
  const LogDir dir;
  ReportCounter spi;
  runFlood(state, spi, dir, ApiLog::kRecordLog);
}
BENCHMARK(BM_ReportFloodRecordLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same flood with no log: the baseline of the ratio.
void BM_ReportFloodNoLog(benchmark::State& state) {
  const LogDir dir;
  ReportCounter spi;
  runFlood(state, spi, dir, ApiLog::kOff);
}
BENCHMARK(BM_ReportFloodNoLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// No log, but the callback writes the block the record log would write, one write per
// report: the floor of any record log that reaches the file with each record.
void BM_ReportFloodPlainWrite(benchmark::State& state) {
  const LogDir dir;
  const int fd = open(dir.file().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const KORVAOrderRtnField order = OrderReport();
  StructFormater block;
  block.Format(&order, kTopicId);
  WritingCounter spi(fd, "13:47:32.123456 " + block.ToString());
  runFlood(state, spi, dir, ApiLog::kOff);
  close(fd);
}
BENCHMARK(BM_ReportFloodPlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
