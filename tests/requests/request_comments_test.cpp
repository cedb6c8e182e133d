// The comments of the request methods in the public headers (KORVATraderApi.h and, for the
// seven conditional-order methods of CKORVATraderApiEx, KORVATraderApiEx.h) state, per
// method, the callback that answers it, its rate rule and its query gap. This test reads
// those statements from the headers as text and holds them to the library: each method is called on a fresh API object
// over the fake port, and what it asked of the rate rules, the gap it keeps on a clock the
// test moves, and the callback that the dispatch table and the handler give its answer
// must be what its comment says.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "KORVAApiStruct.h"
#include "account_records.h"
#include "gap_cases.h"
#include "port/command_ids.h"
#include "quote_records.h"
#include "responses/port_handlers.h"
#include "responses/recv_task.h"
#include "support/orders.h"
#include "support/recording_spi.h"
#include "support/request_rows.h"
#include "transfer_records.h"

using namespace KORVASTRADOAPI;
using korva_test::kSent;

namespace {

// What a request method's comment states.
struct Statement {
  std::string answer;
  std::vector<std::string> reports;
  std::string rate;                // "order rule", "query rule" or "none"
  bool rateOnlyWithoutInstrument;  // "... when instrumentID is empty"
  std::string gap;                 // "full", "half", "quarter" or "none"
};

std::string ReadHeader(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Captured(const std::string& text, const std::regex& pattern) {
  std::smatch found;
  return std::regex_search(text, found, pattern) ? found[1].str() : std::string();
}

std::vector<std::string> CallbackNames(const std::string& text) {
  static const std::regex name(R"(On\w+)");
  std::vector<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) names.push_back(it->str());
  return names;
}

Statement Parse(const std::string& comment) {
  static const std::regex answer(R"(Answer: (On\w+))");
  static const std::regex reports(R"(reports: ([^.]*)\.)");
  static const std::regex rate(R"(Rate: (order rule|query rule|none)( when instrumentID is empty)?\.)");
  static const std::regex gap(R"(Gap: (full|half|quarter)\b)");
  std::smatch rateFound;
  const bool hasRate = std::regex_search(comment, rateFound, rate);
  const std::string gapShare = Captured(comment, gap);
  return {Captured(comment, answer), CallbackNames(Captured(comment, reports)), hasRate ? rateFound[1].str() : "",
          hasRate && rateFound[2].matched, gapShare.empty() ? "none" : gapShare};
}

// The comment lines right above each "virtual int Req...(" line, joined.
std::map<std::string, Statement> RequestStatements(const std::string& header) {
  static const std::regex method(R"(^\s*virtual int (Req\w+)\()");
  static const std::regex commentLine(R"(^\s*// ?(.*)$)");
  std::map<std::string, Statement> statements;
  std::istringstream lines(header);
  std::string line;
  std::string comment;
  while (std::getline(lines, line)) {
    std::smatch found;
    if (std::regex_match(line, found, commentLine)) {
      comment += found[1].str() + " ";
      continue;
    }
    if (std::regex_search(line, found, method)) statements[found[1].str()] = Parse(comment);
    comment.clear();
  }
  return statements;
}

std::set<std::string> SpiCallbacks(const std::string& header) {
  static const std::regex callback(R"(virtual void (On\w+)\()");
  std::set<std::string> names;
  for (std::sregex_iterator it(header.begin(), header.end(), callback), end; it != end; ++it) names.insert((*it)[1]);
  return names;
}

using Call = std::function<int(CKORVATraderApiEx&)>;

template <class Record, class = void>
struct HasAccount : std::false_type {};
template <class Record>
struct HasAccount<Record, std::void_t<decltype(&Record::accountID)>> : std::true_type {};

// The method on a zeroed record of request 5 and account 1001, completed by `fill`.
template <class Record, class Fill>
Call Ask(int (CKORVATraderApiEx::*method)(Record*), Fill fill) {
  return [method, fill](CKORVATraderApiEx& api) {
    Record record{};
    record.lRequestID = 5;
    if constexpr (HasAccount<Record>::value) std::strcpy(record.accountID, "1001");
    fill(record);
    return (api.*method)(&record);
  };
}

template <class Record>
Call Ask(int (CKORVATraderApiEx::*method)(Record*)) {
  return Ask(method, [](Record&) {});
}

template <class Record>
Call Send(int (CKORVATraderApiEx::*method)(Record*), Record ready) {
  return [method, ready](CKORVATraderApiEx& api) {
    Record record = ready;
    return (api.*method)(&record);
  };
}

constexpr auto kInstrument = [](auto& record) { std::strcpy(record.instrumentID, "IF2301"); };
constexpr auto kExchange = [](auto& record) { std::strcpy(record.exchangeID, "CFFEX"); };
constexpr auto kNamesBoth = [](auto& record) {
  std::strcpy(record.exchangeID, "CFFEX");
  std::strcpy(record.instrumentID, "IO2403-C-3800");
};

constexpr int kOwnId = 0;  // answered under the request's own command id

// A method, the command id of its line, a call that passes every check, the id that the
// front answers its line with and, for a rate rule that only a query of every instrument
// asks, the same query naming one instrument.
struct MethodRow {
  const char* method;
  int command;
  Call call;
  int answerId = kOwnId;
  std::string answerLine = "";  // "" for the common error form of the answer id
  Call namingInstrument = nullptr;
};

std::string TransferError(int transferType) {
  return "1063|5|77|000000001001|" + std::to_string(transferType) + "|-31|refused|err";
}

// The seven methods that only CKORVATraderApiEx declares, all answered on one id.
std::vector<MethodRow> ExMethodRows() {
  using Api = CKORVATraderApiEx;
  namespace c = command;
  const int answer = c::kConditionalOrderAnswer;
  return {
      {"ReqPricesTriggerModify", c::kPricesTriggerModify, Ask(&Api::ReqPricesTriggerModify), answer},
      {"ReqMatchTrigger", c::kMatchTrigger, Ask(&Api::ReqMatchTrigger, kInstrument), answer},
      {"ReqMatchTriggerModify", c::kMatchTriggerModify, Ask(&Api::ReqMatchTriggerModify), answer},
      {"ReqProfitLoss", c::kProfitLoss, Ask(&Api::ReqProfitLoss, kInstrument), answer},
      {"ReqProfitLossModify", c::kProfitLossModify, Ask(&Api::ReqProfitLossModify), answer},
      {"ReqArbitrage", c::kArbitrage, Ask(&Api::ReqArbitrage, kInstrument), answer},
      {"ReqArbitrageModify", c::kArbitrageModify, Ask(&Api::ReqArbitrageModify), answer},
  };
}

std::vector<MethodRow> ApiMethodRows() {
  using Api = CKORVATraderApiEx;
  namespace c = command;
  const KORVAReqTransferField transfer = requests_test::ExampleTransfer();
  return {
      {"ReqUserLogin", c::kLogin, Ask(&Api::ReqUserLogin, [](auto& r) { std::strcpy(r.appID, "app_1"); })},
      {"ReqUserLogout", c::kLogout, Ask(&Api::ReqUserLogout)},
      {"ReqInsertOrder", c::kInsertOrder, Send(&Api::ReqInsertOrder, korva_test::ValidOrder()), c::kInsertOrderAnswer},
      {"ReqCancelOrder", c::kCancelOrder, Ask(&Api::ReqCancelOrder, [](auto& r) { r.localOrderID = 7; }),
       c::kCancelOrderAnswer},
      {"ReqQryPosition", c::kQryPosition, Ask(&Api::ReqQryPosition, kInstrument)},
      {"ReqQryCustomerCapital", c::kQryCustomerCapital, Ask(&Api::ReqQryCustomerCapital)},
      {"ReqQryExchangeInstrument", c::kQryExchangeInstrument, Ask(&Api::ReqQryExchangeInstrument, kExchange)},
      {"ReqQryArbitrageInstrument", c::kQryArbitrageInstrument, Ask(&Api::ReqQryArbitrageInstrument, kExchange)},
      {"ReqQryOrderInfo", c::kQryOrderInfo, Ask(&Api::ReqQryOrderInfo, kInstrument)},
      {"ReqQryMatchInfo", c::kQryMatchInfo, Ask(&Api::ReqQryMatchInfo, kInstrument)},
      {"ReqQrySpecifyInstrument", c::kQrySpecifyInstrument,
       Ask(&Api::ReqQrySpecifyInstrument, [](auto& r) { std::strcpy(r.InstrumentID, "IF2301"); })},
      {"ReqQryPositionDetail", c::kQryPositionDetail, Ask(&Api::ReqQryPositionDetail), kOwnId, "",
       Ask(&Api::ReqQryPositionDetail, kInstrument)},
      {"ReqConfirmProductInfo", c::kConfirmProductInfo,
       Send(&Api::ReqConfirmProductInfo, requests_test::ExampleProduct())},
      {"ReqResetPassword", c::kResetPassword, Send(&Api::ReqResetPassword, requests_test::ExampleReset())},
      {"ReqBillConfirm", c::kBillConfirm, Send(&Api::ReqBillConfirm, requests_test::ExampleBillConfirm())},
      {"ReqQryTradeCode", c::kQryTradeCode, Ask(&Api::ReqQryTradeCode)},
      {"ReqEquityComputMode", c::kEquityComputMode, [](Api& api) { return api.ReqEquityComputMode(); }},
      {"ReqQryBill", c::kQryBill, Send(&Api::ReqQryBill, requests_test::ExampleBillQuery())},
      {"ReqTradingDay", c::kTradingDay, Ask(&Api::ReqTradingDay)},
      {"ReqQryQuoteNotice", c::kQryQuoteNotice, Ask(&Api::ReqQryQuoteNotice, kInstrument)},
      {"ReqQuoteInsert", c::kQuoteInsert, Send(&Api::ReqQuoteInsert, requests_test::ExampleQuote())},
      {"ReqQuoteCancel", c::kQuoteCancel, Ask(&Api::ReqQuoteCancel, [](auto& r) { r.localOrderID = 7; })},
      {"ReqCancelAllOrder", c::kCancelAllOrder, Ask(&Api::ReqCancelAllOrder, kExchange)},
      {"ReqForQuote", c::kForQuote, Ask(&Api::ReqForQuote, kInstrument)},
      {"ReqQryForQuote", c::kQryForQuote, Ask(&Api::ReqQryForQuote)},
      {"ReqQryQuoteOrderInfo", c::kQryQuoteOrderInfo, Ask(&Api::ReqQryQuoteOrderInfo)},
      {"ReqQryTransferBank", c::kQryTransferBank, Ask(&Api::ReqQryTransferBank)},
      {"ReqQryTransferSerial", c::kQryTransferSerial, Ask(&Api::ReqQryTransferSerial)},
      {"ReqFromBankToFutureByFuture", c::kTransferMoneyByFuture, Send(&Api::ReqFromBankToFutureByFuture, transfer),
       kOwnId, TransferError(1)},
      {"ReqFromFutureToBankByFuture", c::kTransferMoneyByFuture, Send(&Api::ReqFromFutureToBankByFuture, transfer),
       kOwnId, TransferError(2)},
      {"ReqQryExchangeStatus", c::kQryExchangeStatus, Ask(&Api::ReqQryExchangeStatus, kExchange)},
      {"ReqQryDepthMarketData", c::kQryDepthMarketData, Ask(&Api::ReqQryDepthMarketData, kInstrument)},
      {"ReqQryExchangeRate", c::kQryExchangeRate,
       Ask(&Api::ReqQryExchangeRate,
           [](auto& r) {
             std::strcpy(r.fromCurrencyID, "USD");
             std::strcpy(r.toCurrencyID, "CNY");
           })},
      {"ReqPricesTrigger", c::kPricesTrigger, Ask(&Api::ReqPricesTrigger, kInstrument), c::kConditionalOrderAnswer},
      {"ReqQryExtOrder", c::kQryExtOrder, Ask(&Api::ReqQryExtOrder, [](auto& r) { r.extOrderType = 1; }),
       c::kExtOrderOtherAnswer},
      {"ReqCancelExtOrder", c::kCancelExtOrder, Ask(&Api::ReqCancelExtOrder)},
      {"ReqQryBillConfirm", c::kQryBillConfirm, Ask(&Api::ReqQryBillConfirm)},
      {"ReqQryTradingNotice", c::kQryTradingNotice, Ask(&Api::ReqQryTradingNotice)},
      {"ReqQryArbitrageCombineDetail", c::kQryArbitrageCombineDetail, Ask(&Api::ReqQryArbitrageCombineDetail), kOwnId,
       "", Ask(&Api::ReqQryArbitrageCombineDetail, kInstrument)},
      {"ReqPerformOffset", c::kPerformOffset, Ask(&Api::ReqPerformOffset, kExchange)},
      {"ReqCancelPerformOffset", c::kCancelPerformOffset, Ask(&Api::ReqCancelPerformOffset, kExchange)},
      {"ReqQryPerformOffset", c::kQryPerformOffset, Ask(&Api::ReqQryPerformOffset)},
      {"ReqOptOffset", c::kOptOffset, Ask(&Api::ReqOptOffset, kNamesBoth)},
      {"ReqCancelOptOffset", c::kCancelOptOffset, Ask(&Api::ReqCancelOptOffset, kNamesBoth)},
      {"ReqQryOptOffset", c::kQryOptOffset, Ask(&Api::ReqQryOptOffset), kOwnId, "",
       Ask(&Api::ReqQryOptOffset, kInstrument)},
      {"ReqAutoExecAband", c::kAutoExecAband, Ask(&Api::ReqAutoExecAband, kNamesBoth)},
      {"ReqCancelAutoExecAband", c::kCancelAutoExecAband, Ask(&Api::ReqCancelAutoExecAband, kNamesBoth)},
      {"ReqQryAutoExecAband", c::kQryAutoExecAband, Ask(&Api::ReqQryAutoExecAband)},
      {"ReqQryCombPosition", c::kQryCombPosition, Ask(&Api::ReqQryCombPosition)},
      {"ReqQryCombInstrument", c::kQryCombInstrument, Ask(&Api::ReqQryCombInstrument, kExchange)},
      {"ReqCombPosi", c::kCombPosi,
       Ask(&Api::ReqCombPosi, [](auto& r) { std::strcpy(r.comInstrumentID, "SP IF2301&IF2302"); })},
      {"ReqSubmitUserSystemInfo", c::kSubmitUserSystemInfo,
       Send(&Api::ReqSubmitUserSystemInfo, requests_test::ExampleSubmit())},
  };
}

std::vector<MethodRow> MethodRows() {
  std::vector<MethodRow> rows = ApiMethodRows();
  for (MethodRow& row : ExMethodRows()) rows.push_back(std::move(row));
  return rows;
}

// The rate rule that one call asks, on a fresh object whose rules admit one of each;
// `line` gets the line it sent.
std::string RateAsked(const Call& call, std::string& line) {
  korva_test::PortApi on;
  korva_test::AdmitOneOfEach(on);
  EXPECT_EQ(call(on.api), kSent);
  EXPECT_TRUE(on.takeLines().empty());
  line = on.port.sent.empty() ? std::string() : on.port.sent.front();
  const bool order = on.port.ordersLeft == 0;
  const bool query = on.port.queriesLeft == 0;
  EXPECT_FALSE(order && query);
  return order ? "order rule" : query ? "query rule" : "none";
}

// The share of the minimum gap that the query keeps when repeated at once: "none" when
// three calls in a row all pass, else the shortest share after which it passes again.
std::string GapKept(const Call& call) {
  using requests_test::kDefaultGapMs;
  requests_test::GapClockApi on;
  bool heldBack = false;
  for (int i = 0; i < 3 && !heldBack; ++i) {
    const int result = call(on.api);
    heldBack = result == requests_test::kGapRefusal;
    if (!heldBack) {
      EXPECT_EQ(result, kSent);
    }
  }
  if (!heldBack) return "none";
  const std::pair<const char*, int> shares[] = {{"quarter", 4}, {"half", 2}, {"full", 1}};
  for (const auto& [name, divisor] : shares) {
    on.at(kDefaultGapMs / divisor);
    if (call(on.api) == kSent) return name;
  }
  return "longer than the full gap";
}

CRecvTask::Handler HandlerOf(int id) {
  for (int i = 0; i < kCommandHandlerCount; ++i) {
    if (kCommandHandlers[i].id == id) return kCommandHandlers[i].handler;
  }
  return nullptr;
}

// The callbacks that one answer line makes, through the dispatch table's handler of its id.
std::vector<std::string> CallbacksOf(int answerId, const std::string& line) {
  const CRecvTask::Handler handler = HandlerOf(answerId);
  if (handler == nullptr) return {"no handler for " + std::to_string(answerId)};
  korva_test::FakePort port;
  korva_test::RecordingSpi spi;
  responses_test::PortHandlers handlers(port, spi);
  (handlers.*handler)(line.c_str(), static_cast<int>(line.size()));
  return spi.callNames();
}

int CommandOf(const std::string& line) { return std::atoi(line.c_str()); }

std::map<std::string, Statement> Merged(std::map<std::string, Statement> both,
                                        const std::map<std::string, Statement>& more) {
  both.insert(more.begin(), more.end());
  return both;
}

class RequestComments : public ::testing::Test {
 protected:
  const std::string header = ReadHeader(KORVA_TRADER_API_HEADER);
  const std::string exHeader = ReadHeader(KORVA_TRADER_API_EX_HEADER);
  const std::map<std::string, Statement> apiStatements = RequestStatements(header);
  const std::map<std::string, Statement> exStatements = RequestStatements(exHeader);
  const std::map<std::string, Statement> statements = Merged(apiStatements, exStatements);
};

TEST_F(RequestComments, EveryRequestMethodHasItsStatementsAndARowHere) {
  ASSERT_FALSE(header.empty()) << KORVA_TRADER_API_HEADER;
  ASSERT_FALSE(exHeader.empty()) << KORVA_TRADER_API_EX_HEADER;
  const std::set<std::string> callbacks = SpiCallbacks(header);
  std::set<std::string> rowMethods;
  for (const MethodRow& row : MethodRows()) rowMethods.insert(row.method);
  std::set<std::string> commented;
  for (const auto& [method, statement] : statements) {
    commented.insert(method);
    SCOPED_TRACE(method);
    EXPECT_EQ(callbacks.count(statement.answer), 1u) << "Answer: names no callback";
    for (const std::string& report : statement.reports) EXPECT_EQ(callbacks.count(report), 1u) << report;
    EXPECT_FALSE(statement.rate.empty()) << "no Rate: statement";
  }
  EXPECT_EQ(apiStatements.size(), 52u);
  EXPECT_EQ(exStatements.size(), 7u);
  EXPECT_EQ(commented, rowMethods);
}

TEST_F(RequestComments, RateGapAndAnswerAreWhatTheLibraryDoes) {
  for (const MethodRow& row : MethodRows()) {
    SCOPED_TRACE(row.method);
    const auto stated = statements.find(row.method);
    ASSERT_NE(stated, statements.end());
    const Statement& statement = stated->second;
    std::string sent;
    EXPECT_EQ(RateAsked(row.call, sent), statement.rate);
    EXPECT_EQ(CommandOf(sent), row.command) << sent;
    EXPECT_EQ(statement.rateOnlyWithoutInstrument, row.namingInstrument != nullptr);
    if (row.namingInstrument) {
      EXPECT_EQ(RateAsked(row.namingInstrument, sent), "none") << "naming an instrument";
    }
    EXPECT_EQ(GapKept(row.call), statement.gap);
    const int answerId = row.answerId == kOwnId ? row.command : row.answerId;
    const std::string line = row.answerLine.empty()
                                 ? std::to_string(answerId) + "|5|77|000000001001|-31|-1|-00000001|refused|IF2301|err"
                                 : row.answerLine;
    EXPECT_EQ(CallbacksOf(answerId, line), std::vector<std::string>{statement.answer});
  }
}

}  // namespace
