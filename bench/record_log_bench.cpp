// The record log's cost: one order report block formatted by the library beside a plain
// snprintf of the same fields; and a flood of order reports to the callback with the
// record log written (log level 3) beside the same flood without it (level 0) and beside
// a callback that only writes a ready block per report. The flood counters are those of
// session_flood_bench: lines_per_s, and cpu_ns_per_line of the whole process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "KORVATraderApi.h"
#include "bench_clients.h"
#include "measure.h"
#include "records/struct_formater.h"
#include "sim/sim_front.h"

namespace {

using korva_bench::ConnectedApi;
using korva_bench::Countdown;
using korva_bench::ProcessCpuMeter;
using KORVASTRADOAPI::KORVAOrderRtnField;

constexpr int kTopicId = 1234;
// Fewer lines than other floods: each writes a block of about 1.2 kB to the log.
constexpr std::size_t kLinesPerRun = 20000;
constexpr mode_t kLogFileMode = 0600;
const std::string kSampleStamp = "09:30:00.000123 ";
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

// Counts order reports and counts `done` down after every `linesPerRound` of them.
class ReportCounter : public KORVASTRADOAPI::KORVATraderSpi {
 public:
  ReportCounter(Countdown& done, std::size_t linesPerRound) : done_(done), linesPerRound_(linesPerRound) {}
  void OnRtnOrder(KORVAOrderRtnField*) override {
    if (++delivered_ % linesPerRound_ == 0) done_.countDown();
  }

 private:
  Countdown& done_;
  const std::size_t linesPerRound_;
  std::size_t delivered_ = 0;  // only the callback thread touches it
};

// Writes a ready block to a file of its own with one write per report before counting
// it: what a log that reaches the file with each record costs at the least, formatting
// aside.
class WritingCounter : public ReportCounter {
 public:
  WritingCounter(Countdown& done, std::size_t linesPerRound, int fd, std::string block)
      : ReportCounter(done, linesPerRound), fd_(fd), block_(std::move(block)) {}
  void OnRtnOrder(KORVAOrderRtnField* order) override {
    benchmark::DoNotOptimize(write(fd_, block_.data(), block_.size()));
    ReportCounter::OnRtnOrder(order);
  }

 private:
  int fd_;
  std::string block_;
};

// A temporary directory for the log, removed with its file.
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

  bool made() const { return !dir_.empty(); }
  std::string file() const { return dir_ + "/record.log"; }
  // Empties the log between rounds so the flood never fills the disk.
  void empty() const { truncate(file().c_str(), 0); }

 private:
  std::string dir_;
};

// How the API object of a flood logs: not at all (level 0), or at the record log's level
// (3, as OpenApiLog sets it) into the file of the flood's directory.
enum class ApiLog { kOff, kRecordLog };

void reportFlood(benchmark::State& state, const ProcessCpuMeter& cpu) {
  const double lines = static_cast<double>(state.iterations()) * kLinesPerRun;
  state.counters["lines_per_s"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
  state.counters["cpu_ns_per_line"] = cpu.usPer(lines) * 1000;
}

// Rounds of order reports to `spi`; the benchmark's thread sleeps until a round is in.
// The directory's file is emptied between rounds, outside the timing.
void runFlood(benchmark::State& state, Countdown& done, ReportCounter& spi, const LogDir& dir, ApiLog apiLog) {
  korva_sim::SimFront front;
  const bool started = front.start();
  ConnectedApi api(front, spi);
  if (!started || !dir.made() || !api.connected()) {
    state.SkipWithError("the client did not connect");
    return;
  }
  if (apiLog == ApiLog::kRecordLog && api->OpenApiLog(dir.file().c_str()) != 0) {
    state.SkipWithError("the log did not open");
    return;
  }
  const ProcessCpuMeter cpu;
  for (auto _ : state) {
    done.reset(1);
    front.startFlood(kOrderReportLine, kLinesPerRun);
    if (!done.wait()) {
      state.SkipWithError("the flood was not all taken");
      break;
    }
    state.PauseTiming();
    dir.empty();
    state.ResumeTiming();
  }
  reportFlood(state, cpu);
}

// Order reports to the callback, each followed by its record block in the log file.
void BM_ReportFloodRecordLog(benchmark::State& state) {
  const LogDir dir;
  Countdown done;
  ReportCounter spi(done, kLinesPerRun);
  runFlood(state, done, spi, dir, ApiLog::kRecordLog);
}
BENCHMARK(BM_ReportFloodRecordLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same flood with no log: the baseline of the ratio.
void BM_ReportFloodNoLog(benchmark::State& state) {
  const LogDir dir;
  Countdown done;
  ReportCounter spi(done, kLinesPerRun);
  runFlood(state, done, spi, dir, ApiLog::kOff);
}
BENCHMARK(BM_ReportFloodNoLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// No log, but the callback writes the block that the record log writes, stamp included,
// one write per report: the floor of a log that reaches the file with each record.
void BM_ReportFloodPlainWrite(benchmark::State& state) {
  const LogDir dir;
  const int fd = open(dir.file().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kLogFileMode);
  const KORVAOrderRtnField order = OrderReport();
  StructFormater block;
  block.Format(&order, kTopicId);
  Countdown done;
  WritingCounter spi(done, kLinesPerRun, fd, kSampleStamp + block.ToString());
  runFlood(state, done, spi, dir, ApiLog::kOff);
  if (fd >= 0) close(fd);
}
BENCHMARK(BM_ReportFloodPlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
