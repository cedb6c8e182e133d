// Wire line codec against the obvious libc alternatives: an order request line built with
// FieldEncoder or with one snprintf, a report line decoded with FieldDecoder or with
// strtok plus atol/strtod, an order report (25) taken from the dispatcher to its callback
// through the handler's table, against a plain memchr split filling the same record with
// strtol/strtod, and the error-line test of an answer against copying its last field and
// comparing it with strcmp, and the call gate that every request method passes against a
// direct call. A benchmark whose label names a baseline is also reported as a
// ratio to that baseline's time in the same run (medians when repeated). Each encode loop
// hides its record from the optimizer first, which would otherwise write the line's
// constant parts at compile time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "KORVAApiStruct.h"
#include "KORVATraderApi.h"
#include "records/error_line.h"
#include "requests/api_ex.h"
#include "requests/wire_line.h"
#include "responses/recv_task.h"
#include "session/session_handle.h"
#include "wire/field_codec.h"

namespace {

// Remember looks for this prefix in a run's label; the text after it is the name of the baseline
// run.
constexpr char kBaselinePrefix[] = "baseline ";

// Labels a benchmark with the one it is compared with.
void CompareWith(benchmark::State& state, const char* baseline) {
  // For example "baseline BM_EncodeOrderSnprintf", which RatioReporter later pairs with that run's
  // time.
  state.SetLabel(std::string(kBaselinePrefix) + baseline);
}

// The command id written at the head of every order line in both encoders.
constexpr int kInsertOrderCommand = 1021;
// Room for one encoded line, shared by FieldEncoder and the snprintf buffers.
constexpr int kLineSize = 1024;

// A record with its members in the order the two order encoders write them, so both produce the
// same sequence of fields.
struct OrderRequest {
  long lRequestID;
  char accountID[13];
  char exchangeID[8];
  char instrumentID[64];
  short buySellType;
  int openCloseType;
  int speculator;
  double insertPrice;
  long orderAmount;
  int orderType;
  char orderProperty;
  int insertType;
  long localOrderID;
  double stopPrice;
  char customCategory[32];
};

// Fixed contents, so that both encoders format identical values and differ only in how they build
// the line.
OrderRequest MakeOrder() {
  OrderRequest order{};
  order.lRequestID = 120045;
  std::strcpy(order.accountID, "000000012345");
  std::strcpy(order.exchangeID, "SHFE");
  std::strcpy(order.instrumentID, "rb2410");
  order.buySellType = 1;
  order.openCloseType = 1;
  order.speculator = 0;
  order.insertPrice = 3650.5;
  order.orderAmount = 12;
  order.orderType = 1;
  order.orderProperty = '0';
  order.insertType = 1;
  order.localOrderID = 90000123;
  order.stopPrice = 0.0;
  std::strcpy(order.customCategory, "strategy-a");
  return order;
}

void BM_EncodeOrderFieldEncoder(benchmark::State& state) {
  CompareWith(state, "BM_EncodeOrderSnprintf");
  OrderRequest order = MakeOrder();
  for (auto _ : state) {
    benchmark::DoNotOptimize(order);
    // Built inside the loop so that each iteration starts from an empty line and pays for the
    // encoder's set-up too.
    FieldEncoder<kLineSize> encoder;
    encoder.EncodeHead(kInsertOrderCommand);
    encoder.EncodeField(order.lRequestID);
    encoder.EncodeField(order.accountID);
    encoder.EncodeField(order.exchangeID);
    encoder.EncodeField(order.instrumentID);
    encoder.EncodeField(order.buySellType);
    encoder.EncodeField(order.openCloseType);
    encoder.EncodeField(order.speculator);
    encoder.EncodeField(order.insertPrice);
    encoder.EncodeField(order.orderAmount);
    encoder.EncodeField(order.orderType);
    encoder.EncodeField(order.orderProperty);
    encoder.EncodeField(order.insertType);
    encoder.EncodeField(order.localOrderID);
    encoder.EncodeField(order.stopPrice);
    encoder.EncodeField(order.customCategory);
    encoder.EncodeTail("\r\n");
    // Taking the finished text and clobbering memory makes the compiler treat the whole line as
    // read, so no field write can be dropped.
    benchmark::DoNotOptimize(encoder.c_str());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EncodeOrderFieldEncoder);

void BM_EncodeOrderSnprintf(benchmark::State& state) {
  OrderRequest order = MakeOrder();
  char line[kLineSize];
  for (auto _ : state) {
    benchmark::DoNotOptimize(order);
    // The format follows the EncodeField calls one for one; %.4f writes 3650.5 as 3650.5000, and
    // %c writes orderProperty as a character.
    std::snprintf(line, sizeof(line), "%d|%ld|%s|%s|%s|%d|%d|%d|%.4f|%ld|%d|%c|%d|%ld|%.4f|%s\r\n", kInsertOrderCommand,
                  order.lRequestID, order.accountID, order.exchangeID, order.instrumentID, order.buySellType,
                  order.openCloseType, order.speculator, order.insertPrice, order.orderAmount, order.orderType,
                  order.orderProperty, order.insertType, order.localOrderID, order.stopPrice, order.customCategory);
    benchmark::DoNotOptimize(line);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EncodeOrderSnprintf);

using KORVASTRADOAPI::KORVAInsertOrderField;

// The order entry line, row for row as the order request writes it, into the buffer
// sized for the line at its widest.
constexpr auto kInsertOrderLine = requests::MakeWireLine<KORVAInsertOrderField>(
    KORVA_WIRE_FIELD(KORVAInsertOrderField, accountID), KORVA_WIRE_FIELD(KORVAInsertOrderField, localOrderID),
    KORVA_WIRE_FIELD(KORVAInsertOrderField, instrumentID), KORVA_WIRE_FIELD(KORVAInsertOrderField, insertPrice),
    KORVA_WIRE_FIELD(KORVAInsertOrderField, orderAmount), KORVA_WIRE_FIELD(KORVAInsertOrderField, buySellType),
    KORVA_WIRE_FIELD(KORVAInsertOrderField, openCloseType), KORVA_WIRE_FIELD(KORVAInsertOrderField, speculator),
    KORVA_WIRE_FIELD(KORVAInsertOrderField, insertType), KORVA_WIRE_FIELD(KORVAInsertOrderField, orderType),
    KORVA_WIRE_FIELD(KORVAInsertOrderField, orderProperty), KORVA_WIRE_FIELD(KORVAInsertOrderField, instrumentType),
    KORVA_WIRE_FIELD(KORVAInsertOrderField, lRequestID), KORVA_WIRE_FIELD(KORVAInsertOrderField, customCategory),
    KORVA_WIRE_FIELD(KORVAInsertOrderField, minMatchAmount), KORVA_WIRE_FIELD(KORVAInsertOrderField, reservedType2),
    KORVA_WIRE_FIELD(KORVAInsertOrderField, profitLossPrice));

// Sets every member that kInsertOrderLine lists, so no field is encoded from a zeroed default
// except where 0 is chosen.
KORVAInsertOrderField MakeInsertOrder() {
  KORVAInsertOrderField order{};
  std::strcpy(order.accountID, "000000012345");
  order.localOrderID = 90000123;
  std::strcpy(order.instrumentID, "rb2410");
  order.insertPrice = 3650.5;
  order.orderAmount = 12;
  order.buySellType = 1;
  order.openCloseType = 1;
  order.speculator = 0;
  order.insertType = 1;
  order.orderType = 1;
  order.orderProperty = '0';
  order.instrumentType = 0;
  order.lRequestID = 120045;
  std::strcpy(order.customCategory, "strategy-a");
  order.minMatchAmount = 0;
  order.reservedType2 = 0;
  order.profitLossPrice = 3600.25;
  return order;
}

void BM_EncodeInsertOrderLine(benchmark::State& state) {
  CompareWith(state, "BM_EncodeInsertOrderLineSnprintf");
  KORVAInsertOrderField order = MakeInsertOrder();
  for (auto _ : state) {
    benchmark::DoNotOptimize(order);
    // The encoder type belongs to the line itself, with its buffer sized for the line at its
    // widest.
    decltype(kInsertOrderLine)::Encoder encoder;
    kInsertOrderLine.encodeLine(kInsertOrderCommand, order, encoder);
    benchmark::DoNotOptimize(encoder.c_str());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EncodeInsertOrderLine);

void BM_EncodeInsertOrderLineSnprintf(benchmark::State& state) {
  KORVAInsertOrderField order = MakeInsertOrder();
  char line[kLineSize];
  for (auto _ : state) {
    benchmark::DoNotOptimize(order);
    // The conversions follow the rows of kInsertOrderLine in order, so that this baseline builds
    // the same fields.
    std::snprintf(line, sizeof(line), "%d|%s|%ld|%s|%.4f|%ld|%d|%d|%d|%d|%d|%c|%d|%ld|%s|%ld|%d|%.4f\r\n",
                  kInsertOrderCommand, order.accountID, order.localOrderID, order.instrumentID, order.insertPrice,
                  order.orderAmount, order.buySellType, order.openCloseType, order.speculator, order.insertType,
                  order.orderType, order.orderProperty, order.instrumentType, order.lRequestID, order.customCategory,
                  order.minMatchAmount, order.reservedType2, order.profitLossPrice);
    benchmark::DoNotOptimize(line);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EncodeInsertOrderLineSnprintf);

// The layout that both report decoders fill, member for member in the order that kReportLine
// carries them.
struct OrderReport {
  long lRequestID;
  char accountID[13];
  long localOrderID;
  long qdoOrderID;
  char OrderSysID[64];
  char exchangeID[8];
  char instrumentID[64];
  short buySellType;
  int openCloseType;
  int speculator;
  double insertPrice;
  long orderAmount;
  long matchedAmount;
  long cancelAmount;
  short orderStatus;
  int orderType;
  char insertTime[13];
  char cancelTime[13];
  double frozenMargin;
  double frozenFee;
  long sessionID;
  short companyID;
  char orderProperty;
  int insertType;
  double matchedPrice;
  char statusMsg[64];
};

// The first field, 1320, is the command id; the 26 fields after it fill OrderReport's 26 members.
const char kReportLine[] =
    "1320|120045|000000012345|90000123|7700123|SYS0000456789|SHFE|rb2410|1|1|0|3650.5000|12|"
    "4|0|2|1|09:30:01|00:00:00|43806.0000|3.6500|77|3|0|1|3650.0000|partly matched";

void BM_DecodeReportFieldDecoder(benchmark::State& state) {
  const int length = static_cast<int>(std::strlen(kReportLine));
  for (auto _ : state) {
    // Reset on each iteration, so that both decoders start from a zeroed record and pay the same
    // cost for it.
    OrderReport report{};
    FieldDecoder decoder(kReportLine, length);
    // Steps over the leading command id without storing it.
    decoder.DecodeEmptyField(1);
    decoder.DecodeField(report.lRequestID);
    decoder.DecodeField(report.accountID);
    decoder.DecodeField(report.localOrderID);
    decoder.DecodeField(report.qdoOrderID);
    decoder.DecodeField(report.OrderSysID);
    decoder.DecodeField(report.exchangeID);
    decoder.DecodeField(report.instrumentID);
    decoder.DecodeField(report.buySellType);
    decoder.DecodeField(report.openCloseType);
    decoder.DecodeField(report.speculator);
    decoder.DecodeField(report.insertPrice);
    decoder.DecodeField(report.orderAmount);
    decoder.DecodeField(report.matchedAmount);
    decoder.DecodeField(report.cancelAmount);
    decoder.DecodeField(report.orderStatus);
    decoder.DecodeField(report.orderType);
    decoder.DecodeField(report.insertTime);
    decoder.DecodeField(report.cancelTime);
    decoder.DecodeField(report.frozenMargin);
    decoder.DecodeField(report.frozenFee);
    decoder.DecodeField(report.sessionID);
    decoder.DecodeField(report.companyID);
    decoder.DecodeField(report.orderProperty);
    decoder.DecodeField(report.insertType);
    decoder.DecodeField(report.matchedPrice);
    decoder.DecodeField(report.statusMsg);
    benchmark::DoNotOptimize(report);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DecodeReportFieldDecoder);

// strtok needs a writable copy and bounded copies into the text members.
template <std::size_t N>
void CopyToken(char (&member)[N], const char* token) {
  // strncpy leaves no terminator when the token is N-1 characters or longer, so the last byte is
  // set by hand; 13-byte accountID keeps at most 12 characters.
  std::strncpy(member, token, N - 1);
  member[N - 1] = '\0';
}

// strtok keeps its position in hidden state, so each call continues the line given to the last
// strtok(line, "|").
const char* Next() { return std::strtok(nullptr, "|"); }

void BM_DecodeReportStrtok(benchmark::State& state) {
  char line[sizeof(kReportLine)];
  for (auto _ : state) {
    OrderReport report{};
    // strtok writes '\0' over each bar, so the constant line is copied back on every iteration and
    // the copy is timed as part of this way.
    std::memcpy(line, kReportLine, sizeof(kReportLine));
    // The first token is the command id, read and dropped.
    std::strtok(line, "|");
    report.lRequestID = std::atol(Next());
    CopyToken(report.accountID, Next());
    report.localOrderID = std::atol(Next());
    report.qdoOrderID = std::atol(Next());
    CopyToken(report.OrderSysID, Next());
    CopyToken(report.exchangeID, Next());
    CopyToken(report.instrumentID, Next());
    report.buySellType = static_cast<short>(std::atoi(Next()));
    report.openCloseType = std::atoi(Next());
    report.speculator = std::atoi(Next());
    report.insertPrice = std::strtod(Next(), nullptr);
    report.orderAmount = std::atol(Next());
    report.matchedAmount = std::atol(Next());
    report.cancelAmount = std::atol(Next());
    report.orderStatus = static_cast<short>(std::atoi(Next()));
    report.orderType = std::atoi(Next());
    CopyToken(report.insertTime, Next());
    CopyToken(report.cancelTime, Next());
    report.frozenMargin = std::strtod(Next(), nullptr);
    report.frozenFee = std::strtod(Next(), nullptr);
    report.sessionID = std::atol(Next());
    report.companyID = static_cast<short>(std::atoi(Next()));
    // Only the first character of the token is kept.
    report.orderProperty = *Next();
    report.insertType = std::atoi(Next());
    report.matchedPrice = std::strtod(Next(), nullptr);
    CopyToken(report.statusMsg, Next());
    benchmark::DoNotOptimize(report);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DecodeReportStrtok);

// An order report as the front sends it: 29 fields after the command id, two prices.
const char kOrderReportLine[] =
    "25|90000123|7700123|3|77|09:30:01|SYS0000456789|rb2410|SHFE|1|1|0|0|1|3650.5|000000012345|0|0|12|"
    "partly matched|0|1|strategy-a|0.25|0|0|client-01|0|0|1234";

// Reads one member of the decoded record, so that the callback and the decoding it depends on
// cannot be optimized away.
class SinkSpi : public KORVASTRADOAPI::KORVATraderSpi {
 public:
  void OnRtnOrder(KORVASTRADOAPI::KORVAOrderRtnField* order) override { benchmark::DoNotOptimize(order->insertPrice); }
};

void BM_DecodeOrderReportHandler(benchmark::State& state) {
  CSessionHandle session;
  SinkSpi spi;
  // runIn delivers to whatever spi the session holds at that moment.
  session.m_pSpi.store(&spi);
  CRecvTask task(&session);
  const int length = static_cast<int>(std::strlen(kOrderReportLine));
  for (auto _ : state) {
    task.runIn(kOrderReportLine, length);
    benchmark::ClobberMemory();
  }
  // spi is destroyed before session, so the pointer is cleared while spi still exists.
  session.m_pSpi.store(nullptr);
}
BENCHMARK(BM_DecodeOrderReportHandler);

// With 29 bars the split finds exactly 30 fields.
constexpr int kOrderReportFields = 30;  // the command id and 29 fields

template <std::size_t N>
void CopyField(char (&member)[N], const char* begin, const char* end) {
  const std::size_t length = static_cast<std::size_t>(end - begin);
  // Truncates to N-1 characters: a 20-character field copied into a 13-byte member keeps 12
  // characters and its terminator.
  const std::size_t kept = length < N - 1 ? length : N - 1;
  std::memcpy(member, begin, kept);
  member[kept] = '\0';
}

// Parsing stops at the first non-digit, so the '|' after a field ends the number without any copy.
long LongAt(const char* begin) { return std::strtol(begin, nullptr, 10); }
double DoubleAt(const char* begin) { return std::strtod(begin, nullptr); }

// The plain way: one memchr per field into a table of bounds, then the record member by
// member in the report's wire order.
void DecodeOrderReportPlain(const char* line, int length, KORVASTRADOAPI::KORVAOrderRtnField& order, int& topic) {
  const char* begin[kOrderReportFields];
  const char* end[kOrderReportFields];
  const char* lineEnd = line + length;
  const char* cursor = line;
  int count = 0;
  // Each field begins after the previous bar; the last field runs to lineEnd, and splitting stops
  // after 30 fields even if more bars follow.
  while (count < kOrderReportFields) {
    const char* bar = static_cast<const char*>(std::memchr(cursor, '|', static_cast<std::size_t>(lineEnd - cursor)));
    begin[count] = cursor;
    end[count] = bar == nullptr ? lineEnd : bar;
    ++count;
    if (bar == nullptr) break;
    cursor = bar + 1;
  }
  // A line with fewer than 30 fields leaves the record as the caller set it.
  if (count < kOrderReportFields) return;
  // Index 0 is the command id and is not stored.
  order.localOrderID = LongAt(begin[1]);
  order.qdoOrderID = LongAt(begin[2]);
  order.orderStatus = static_cast<short>(LongAt(begin[3]));
  order.sessionID = LongAt(begin[4]);
  CopyField(order.SuspendTime, begin[5], end[5]);
  CopyField(order.OrderSysID, begin[6], end[6]);
  CopyField(order.instrumentID, begin[7], end[7]);
  CopyField(order.exchangeID, begin[8], end[8]);
  order.buySellType = static_cast<short>(LongAt(begin[9]));
  order.openCloseType = static_cast<int>(LongAt(begin[10]));
  order.instrumentType = static_cast<int>(LongAt(begin[11]));
  order.speculator = static_cast<int>(LongAt(begin[12]));
  order.insertType = static_cast<int>(LongAt(begin[13]));
  order.insertPrice = DoubleAt(begin[14]);
  CopyField(order.accountID, begin[15], end[15]);
  order.cancelAmount = LongAt(begin[17]);
  order.orderAmount = LongAt(begin[18]);
  CopyField(order.statusMsg, begin[19], end[19]);
  order.extQdoOrderID = LongAt(begin[20]);
  order.orderType = static_cast<int>(LongAt(begin[21]));
  CopyField(order.customCategory, begin[22], end[22]);
  order.profitLossPrice = DoubleAt(begin[23]);
  // Only the first character of the field is taken.
  order.orderProperty = *begin[24];
  order.minMatchAmount = LongAt(begin[25]);
  CopyField(order.clientID, begin[26], end[26]);
  order.extOrderType = static_cast<int>(LongAt(begin[27]));
  order.reservedType2 = static_cast<int>(LongAt(begin[28]));
  // The last field is returned through `topic` rather than the record.
  topic = static_cast<int>(LongAt(begin[29]));
}

void BM_DecodeOrderReportPlainSplit(benchmark::State& state) {
  const int length = static_cast<int>(std::strlen(kOrderReportLine));
  for (auto _ : state) {
    // Each iteration starts from a zeroed record with orderProperty '0', so any member the split
    // does not set has the same value every time.
    KORVASTRADOAPI::KORVAOrderRtnField order;
    std::memset(&order, 0, sizeof order);
    order.orderProperty = '0';
    int topic = 0;
    DecodeOrderReportPlain(kOrderReportLine, length, order, topic);
    benchmark::DoNotOptimize(order);
    benchmark::DoNotOptimize(topic);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DecodeOrderReportPlainSplit);

// An order answer (1023) as the front sends it when the order was taken.
const char kInsertAnswerLine[] =
    "1023|90000123|7700123|3|120045|1.25|36500.5|strategy-a|000000012345|rb2410|77|SHFE|1|1|0|0|3650.5|0|1|12|"
    "1|1|0|client-01";

// The line given is an accepted answer, so this times the test on a line that does not end in the
// error mark.
void BM_ErrorMarkLastBytes(benchmark::State& state) {
  const int length = static_cast<int>(std::strlen(kInsertAnswerLine));
  for (auto _ : state) {
    benchmark::DoNotOptimize(records::EndsInErrorMark(kInsertAnswerLine, length));
  }
}
BENCHMARK(BM_ErrorMarkLastBytes);

// The plain way: find the last '|', copy the field after it and compare it as a text.
void BM_ErrorMarkLastFieldStrcmp(benchmark::State& state) {
  // The last field is copied into a bounded buffer; anything past 256 characters is dropped before
  // the comparison.
  constexpr std::size_t kLastFieldLimit = 256;
  const std::size_t length = std::strlen(kInsertAnswerLine);
  for (auto _ : state) {
    // memrchr, a GNU extension, searches backwards from the end, so the bar it returns is the last
    // one.
    const void* bar = memrchr(kInsertAnswerLine, '|', length);
    // A line without any bar is taken whole as its last field.
    const char* start = bar == nullptr ? kInsertAnswerLine : static_cast<const char*>(bar) + 1;
    const std::size_t fieldLength = static_cast<std::size_t>(kInsertAnswerLine + length - start);
    char last[kLastFieldLimit + 1];
    const std::size_t kept = fieldLength < kLastFieldLimit ? fieldLength : kLastFieldLimit;
    std::memcpy(last, start, kept);
    last[kept] = '\0';
    // The answer's last field holds no error mark, so the comparison comes out false on every
    // iteration.
    benchmark::DoNotOptimize(std::strcmp(last, "err") == 0);
  }
}
BENCHMARK(BM_ErrorMarkLastFieldStrcmp);

class AnswerSinkSpi : public KORVASTRADOAPI::KORVATraderSpi {
 public:
  // Reads the answer record and keeps the error pointer, so that the answer's decode and error
  // test stay in the timed path.
  void OnRspInsertOrder(KORVASTRADOAPI::KORVAOrderRspDataRtnField* answer,
                        KORVASTRADOAPI::KORVAErrorRtnField* error) override {
    benchmark::DoNotOptimize(answer->insertPrice);
    benchmark::DoNotOptimize(error);
  }
};

// The answer path: error test, then the decode of the answer's 23 fields.
void BM_DecodeInsertAnswerHandler(benchmark::State& state) {
  CSessionHandle session;
  AnswerSinkSpi spi;
  session.m_pSpi.store(&spi);
  // The same dispatcher as the order report benchmark; only the line and the callback it reaches
  // differ.
  CRecvTask task(&session);
  const int length = static_cast<int>(std::strlen(kInsertAnswerLine));
  for (auto _ : state) {
    task.runIn(kInsertAnswerLine, length);
    benchmark::ClobberMemory();
  }
  // Cleared before spi is destroyed, as in the order report benchmark.
  session.m_pSpi.store(nullptr);
}
BENCHMARK(BM_DecodeInsertAnswerHandler);

// The entry of every request method: one atomic add that counts the call and reads
// whether Release has begun, and one atomic subtract on return, against the same call
// made directly. With several threads the calls share one API object, as an
// application's threads do.
CKORVATraderApiEx& SharedApi() {
  // A function-local static is built once, with thread-safe initialization, and every thread of
  // the multi-threaded runs then gains entry through this same object.
  static CKORVATraderApiEx api;
  return api;
}

void BM_GatedCall(benchmark::State& state) {
  // The baseline name carries the same thread count as this run, for example
  // "BM_UngatedCall/threads:8", so each thread count is compared with its own.
  const std::string baseline = "BM_UngatedCall/threads:" + std::to_string(state.threads());
  CompareWith(state, baseline.c_str());
  CKORVATraderApiEx& api = SharedApi();
  // Each thread has its own counter, so the only shared state the threads touch is inside the
  // gate.
  int calls = 0;
  // The lambda's result passes through admitted, so the increment inside cannot be discarded.
  for (auto _ : state) benchmark::DoNotOptimize(api.admitted([&] { return ++calls; }));
}
BENCHMARK(BM_GatedCall)->Threads(1)->Threads(8);

void BM_UngatedCall(benchmark::State& state) {
  int calls = 0;
  const auto call = [&] { return ++calls; };
  for (auto _ : state) benchmark::DoNotOptimize(call());
}
// Registered with the same thread counts as BM_GatedCall, so a baseline exists for each label.
BENCHMARK(BM_UngatedCall)->Threads(1)->Threads(8);

}  // namespace

namespace {

// The console table, then one line per labelled benchmark: its time over its baseline's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only when stdout is a terminal, so output redirected to a file carries no escape codes.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Times are stored after the table row is printed; the ratios wait for Finalize.
    for (const Run& run : runs) Remember(run);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    // A baseline may run after the benchmark that names it, as BM_EncodeOrderSnprintf runs after
    // BM_EncodeOrderFieldEncoder, so ratios are printed only once every run is in.
    for (const auto& [name, baseline] : baselines_) PrintRatio(name, baseline);
  }

 private:
  void Remember(const Run& run) {
    const std::string name = run.run_name.str();
    // rfind at position 0 is a starts-with test; sizeof - 1 drops the prefix without its
    // terminating null.
    if (run.report_label.rfind(kBaselinePrefix, 0) == 0) {
      baselines_[name] = run.report_label.substr(sizeof(kBaselinePrefix) - 1);
    }
    // Single iterations are collected for each repetition; the library's own median aggregate,
    // when present, is stored separately and wins in TimeOf.
    if (run.run_type == Run::RT_Iteration) {
      // The run's real time per iteration, in the run's time unit.
      times_[name].push_back(run.GetAdjustedRealTime());
    } else if (run.aggregate_name == "median") {
      medians_[name] = run.GetAdjustedRealTime();
    }
  }

  // The median of the repetitions, or the one time of a single run; 0 when not run.
  double TimeOf(const std::string& name) {
    if (const auto median = medians_.find(name); median != medians_.end()) return median->second;
    auto times = times_.find(name);
    if (times == times_.end() || times->second.empty()) return 0;
    std::vector<double>& all = times->second;
    // For an even number of times this picks the upper middle one; with 4 times it is the element
    // at index 2.
    std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
    return all[all.size() / 2];
  }

  void PrintRatio(const std::string& name, const std::string& baseline) {
    const double time = TimeOf(name);
    const double baselineTime = TimeOf(baseline);
    // A time of 0 means that run did not take place, for example when a filter left the baseline
    // out.
    if (time <= 0 || baselineTime <= 0) {
      std::printf("%s: baseline %s not run\n", name.c_str(), baseline.c_str());
      return;
    }
    // With 20 ns against a 50 ns baseline this prints "0.400 of ... (2.5x faster)".
    std::printf("%s: %.3f of %s (%.1fx faster)\n", name.c_str(), time / baselineTime, baseline.c_str(),
                baselineTime / time);
  }

  // The time of every single run, keyed by run name, used when no median was reported.
  std::map<std::string, std::vector<double>> times_;
  // Median aggregates by run name, present only when the benchmarks ran with repetitions.
  std::map<std::string, double> medians_;
  // Maps each labelled benchmark to the run name of its baseline; std::map prints the ratios in
  // name order.
  std::map<std::string, std::string> baselines_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Any argument the library did not recognise ends the program with status 1 before anything
  // runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
