// The comments of the request methods in the public headers (KORVATraderApi.h and, for the
// seven conditional-order methods of CKORVATraderApiEx, KORVATraderApiEx.h) state, per
// method, the callback that answers it, its rate rule, its login need and its query gap.
// This test reads those statements from the headers as text and holds them to the
// library: each method is called on a fresh API object over the fake port, and what it
// asked of the rate rules, what it does without a login, the gap it keeps on a clock the
// test moves (which of identical queries in a row it refuses first, and after how long it
// lets one pass again), and the callback that the dispatch table and the handler give its
// answer must be what its comment says. The reports that a comment names must be those
// that the handlers of the request's report ids call; a failure report must be named for a
// failure after the answer, since a refusal is the answer's, and the answer must say that
// it carries refusals. The user's guide states the login need and the gap of every method
// once more; those statements must be the headers'. It names the callbacks of a cancel that
// fails after its answer too.
#include <gtest/gtest.h>

#include <algorithm>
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
  bool answerCarriesRefusals = false;  // "Answer: On..., which also carries a refusal ..."
  std::vector<std::string> reports;
  std::map<std::string, std::string> reportConditions;  // what the comment says after each report
  std::string rate;                                     // "order rule", "query rule" or "none"
  bool rateOnlyWithoutInstrument = false;               // "... when instrumentID is empty"
  std::string gap;                                      // "full", "half", "quarter" or "none"
  std::string login;                                    // "needed" or "not needed"
  int loginRefusal = 0;                                 // the code of a request that needs a login, made without one
  bool loginRefusalAnswered = false;                    // "... with an error answer"
  // Which of identical queries in a row on a new object the gap refuses first (2 for the
  // second); 0 without a gap.
  int firstRefused = 0;
  // The same when the query asks the values that a new object remembers, where the
  // comment names that case apart; 0 when it does not.
  int firstRefusedAskingNothing = 0;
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

// Each callback named in `text` with the words that follow it up to the next name.
std::map<std::string, std::string> CallbackConditions(const std::string& text) {
  static const std::regex name(R"(On\w+)");
  std::map<std::string, std::string> conditions;
  std::string* last = nullptr;
  std::size_t lastEnd = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) {
    if (last != nullptr) *last = text.substr(lastEnd, it->position() - lastEnd);
    last = &conditions[it->str()];
    lastEnd = it->position() + it->length();
  }
  if (last != nullptr) *last = text.substr(lastEnd);
  return conditions;
}

// "second" 2, "third" 3; 0 for anything else.
int Ordinal(const std::string& word) {
  static const std::map<std::string, int> ordinals = {{"second", 2}, {"third", 3}};
  const auto found = ordinals.find(word);
  return found == ordinals.end() ? 0 : found->second;
}

// "the third identical query in a row is refused (the second when ...)", as the comments
// and the guide state it: which call is refused first, and which when the query asks what
// a new object remembers.
const std::regex kRepeatRule(
    R"(the (second|third) identical (?:query|request) in a row is refused(?: \(the (second|third) when [^)]*\))?)");

Statement Parse(const std::string& comment) {
  static const std::regex answer(R"(Answer: (On\w+))");
  static const std::regex refusalsAnswered(R"(Answer: On\w+, which also carries a refusal\b)");
  static const std::regex reports(R"(reports: ([^.]*)\.)");
  static const std::regex rate(R"(Rate: (order rule|query rule|none)( when instrumentID is empty)?\.)");
  static const std::regex gap(R"(Gap: (full|half|quarter)\b)");
  static const std::regex login(R"(Login: (needed|not needed)(?:, else (-\d+) (with an error answer|alone))?\.)");
  std::smatch rateFound;
  const bool hasRate = std::regex_search(comment, rateFound, rate);
  const std::string gapShare = Captured(comment, gap);
  Statement statement;
  statement.answer = Captured(comment, answer);
  statement.answerCarriesRefusals = std::regex_search(comment, refusalsAnswered);
  const std::string reported = Captured(comment, reports);
  statement.reports = CallbackNames(reported);
  statement.reportConditions = CallbackConditions(reported);
  statement.rate = hasRate ? rateFound[1].str() : "";
  statement.rateOnlyWithoutInstrument = hasRate && rateFound[2].matched;
  statement.gap = gapShare.empty() ? "none" : gapShare;
  std::smatch loginFound;
  if (std::regex_search(comment, loginFound, login)) {
    statement.login = loginFound[1];
    statement.loginRefusal = loginFound[2].matched ? std::stoi(loginFound[2]) : 0;
    statement.loginRefusalAnswered = loginFound[3] == "with an error answer";
  }
  const std::size_t gapAt = comment.find("Gap: ");
  std::smatch repeat;
  if (gapAt != std::string::npos && std::regex_search(comment.begin() + gapAt, comment.end(), repeat, kRepeatRule)) {
    statement.firstRefused = Ordinal(repeat[1]);
    statement.firstRefusedAskingNothing = Ordinal(repeat[2]);
  }
  return statement;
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

// The report lines that may follow each request, one per report id (a report handler
// takes any line; a transfer result names its direction in its fourth field: 1 from the
// bank, 2 to it). A method without a row is followed by no report.
std::map<std::string, std::vector<std::string>> ReportLines() {
  namespace c = command;
  const auto line = [](int id) { return std::to_string(id) + "|"; };
  const std::string transferResult = line(c::kTransferReport) + "000000001001|0|0|";
  return {
      {"ReqInsertOrder", {line(c::kOrderReport), line(c::kTradeReport)}},
      {"ReqCancelOrder", {line(c::kCancelReport), line(c::kCancelErrorReport)}},
      {"ReqQuoteInsert", {line(c::kQuoteInsertReport), line(c::kQuoteTradeReport)}},
      {"ReqQuoteCancel", {line(c::kQuoteCancelReport), line(c::kQuoteCancelErrorReport)}},
      {"ReqCancelAllOrder", {line(c::kCancelReport)}},
      {"ReqForQuote", {line(c::kForQuoteReport)}},
      {"ReqFromBankToFutureByFuture", {transferResult + "1"}},
      {"ReqFromFutureToBankByFuture", {transferResult + "2", line(c::kRepealTransferReport)}},
      {"ReqPricesTrigger", {line(c::kPricesTriggerReport)}},
      {"ReqPricesTriggerModify", {line(c::kPricesTriggerReport)}},
      {"ReqPerformOffset", {line(c::kPerformOffsetReport)}},
      {"ReqCancelPerformOffset", {line(c::kCancelPerformOffsetReport)}},
      {"ReqOptOffset", {line(c::kOptOffsetReport)}},
      {"ReqCancelOptOffset", {line(c::kCancelOptOffsetReport)}},
      {"ReqAutoExecAband", {line(c::kAutoExecAbandReport)}},
      {"ReqCancelAutoExecAband", {line(c::kCancelAutoExecAbandReport)}},
      {"ReqCombPosi", {line(c::kCombPosiReport)}},
  };
}

// The reports of a cancel that failed after its answer; a refused cancel is the answer's.
const std::set<int> kFailureReports = {command::kCancelErrorReport, command::kQuoteCancelErrorReport};

// A query whose gap compares what it asks with what was asked last, twice: asking
// something (an instrument, an exchange, an account, currencies), and asking the empty
// texts and instrument type 0 that a new object remembers (an account is filled to twelve
// zeros first, so it never asks that).
struct KeyedQuery {
  Call askingSomething;
  Call askingNothing;
};

std::map<std::string, KeyedQuery> KeyedGapQueries() {
  using Api = CKORVATraderApiEx;
  constexpr auto kNoAccount = [](auto& record) { record.accountID[0] = '\0'; };
  const auto billConfirm = [](bool account) {
    return [account](Api& api) {
      KORVABillConfirmField record = requests_test::ExampleBillConfirm();
      if (!account) record.accountID[0] = '\0';
      return api.ReqBillConfirm(&record);
    };
  };
  return {
      {"ReqQryPosition", {Ask(&Api::ReqQryPosition, kInstrument), Ask(&Api::ReqQryPosition)}},
      {"ReqQryPositionDetail", {Ask(&Api::ReqQryPositionDetail, kInstrument), Ask(&Api::ReqQryPositionDetail)}},
      {"ReqQryArbitrageCombineDetail",
       {Ask(&Api::ReqQryArbitrageCombineDetail, kInstrument), Ask(&Api::ReqQryArbitrageCombineDetail)}},
      {"ReqQryCustomerCapital", {Ask(&Api::ReqQryCustomerCapital), Ask(&Api::ReqQryCustomerCapital, kNoAccount)}},
      {"ReqQryExchangeInstrument",
       {Ask(&Api::ReqQryExchangeInstrument, kExchange), Ask(&Api::ReqQryExchangeInstrument)}},
      {"ReqQryArbitrageInstrument",
       {Ask(&Api::ReqQryArbitrageInstrument, kExchange), Ask(&Api::ReqQryArbitrageInstrument)}},
      {"ReqQryOrderInfo", {Ask(&Api::ReqQryOrderInfo, kInstrument), Ask(&Api::ReqQryOrderInfo)}},
      {"ReqQryMatchInfo", {Ask(&Api::ReqQryMatchInfo, kInstrument), Ask(&Api::ReqQryMatchInfo)}},
      {"ReqQrySpecifyInstrument",
       {Ask(&Api::ReqQrySpecifyInstrument, [](auto& r) { std::strcpy(r.InstrumentID, "IF2301"); }),
        Ask(&Api::ReqQrySpecifyInstrument)}},
      {"ReqQryTradeCode", {Ask(&Api::ReqQryTradeCode), Ask(&Api::ReqQryTradeCode, kNoAccount)}},
      {"ReqBillConfirm", {billConfirm(true), billConfirm(false)}},
      {"ReqQryExchangeRate",
       {Ask(&Api::ReqQryExchangeRate,
            [](auto& r) {
              std::strcpy(r.fromCurrencyID, "USD");
              std::strcpy(r.toCurrencyID, "CNY");
            }),
        Ask(&Api::ReqQryExchangeRate)}},
      {"ReqQryPerformOffset", {Ask(&Api::ReqQryPerformOffset), Ask(&Api::ReqQryPerformOffset, kNoAccount)}},
      {"ReqQryOptOffset", {Ask(&Api::ReqQryOptOffset, kInstrument), Ask(&Api::ReqQryOptOffset)}},
      {"ReqQryAutoExecAband", {Ask(&Api::ReqQryAutoExecAband, kInstrument), Ask(&Api::ReqQryAutoExecAband)}},
      {"ReqQryCombPosition",
       {Ask(&Api::ReqQryCombPosition, [](auto& r) { std::strcpy(r.comInstrumentID, "SP IF2301&IF2302"); }),
        Ask(&Api::ReqQryCombPosition)}},
      {"ReqQryCombInstrument", {Ask(&Api::ReqQryCombInstrument, kExchange), Ask(&Api::ReqQryCombInstrument)}},
  };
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

// Identical calls at one moment on `on`: which one the gap refuses first (2 for the
// second), or 0 when none of the first four is.
int FirstRefusedOn(requests_test::GapClockApi& on, const Call& call) {
  constexpr int kCalls = 4;
  for (int i = 1; i <= kCalls; ++i) {
    const int result = call(on.api);
    if (result == requests_test::kGapRefusal) return i;
    EXPECT_EQ(result, kSent) << "call " << i;
  }
  return 0;
}

// The same on a new object with the default gap.
int FirstRefused(const Call& call) {
  requests_test::GapClockApi on;
  return FirstRefusedOn(on, call);
}

// The share of the minimum gap that the query keeps when repeated at once: "none" when
// no call of a row is refused, else the shortest share after which it passes again.
std::string GapKept(const Call& call) {
  using requests_test::kDefaultGapMs;
  requests_test::GapClockApi on;
  if (FirstRefusedOn(on, call) == 0) return "none";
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

// What a call does on a fresh object whose session counts `logins` logins: its result,
// the local lines it queued and whether it sent its line.
struct LoginSeen {
  int result;
  std::vector<std::string> lines;
  bool sent;
};

LoginSeen WithLogins(const Call& call, unsigned logins,
                     std::function<void(korva_test::FakePort&)> beforeSend = nullptr) {
  korva_test::PortApi on;
  on.port.logins = logins;
  on.port.beforeSend = std::move(beforeSend);
  const int result = call(on.api);
  return {result, on.takeLines(), !on.port.sent.empty()};
}

// How the login that a request's check found may end before its line is sent, as Init or
// a loss ends it on another thread meanwhile.
const std::map<std::string, std::function<void(korva_test::FakePort&)>>& LoginEnds() {
  static const std::map<std::string, std::function<void(korva_test::FakePort&)>> ends = {
      {"connection lost", [](korva_test::FakePort& port) { port.logins = 0; }},
      {"connection replaced, not logged in yet",
       [](korva_test::FakePort& port) {
         port.logins = 0;
         ++port.connection;
       }},
      {"connection replaced and logged in", [](korva_test::FakePort& port) { ++port.connection; }},
  };
  return ends;
}

// A row of the guide's table of the query gap: the methods of its first cell, then the
// share, the condition and the repeat rule, without their code marks.
struct GuideGapRow {
  std::vector<std::string> methods;
  std::string share;
  int firstRefused;
  int firstRefusedAskingNothing;
};

std::string WithoutCodeMarks(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
  return text;
}

std::vector<std::string> MethodNames(const std::string& text) {
  static const std::regex name(R"(\bReq\w+)");
  std::vector<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) names.push_back(it->str());
  return names;
}

std::vector<GuideGapRow> GuideGapRows(const std::string& guide) {
  static const std::regex row(R"(^\| (`Req[^|]*) \| (full|half|quarter) \| [^|]* \| ([^|]*) \|$)");
  static const std::regex repeat(R"(^the (second|third)(?: \(the (second|third) when [^)]*\))?$)");
  std::vector<GuideGapRow> rows;
  std::istringstream lines(guide);
  std::string line;
  while (std::getline(lines, line)) {
    std::smatch cells;
    if (!std::regex_match(line, cells, row)) continue;
    const std::string rule = WithoutCodeMarks(cells[3]);
    std::smatch found;
    const bool parsed = std::regex_match(rule, found, repeat);
    EXPECT_TRUE(parsed) << line;
    rows.push_back({MethodNames(cells[1]), cells[2], parsed ? Ordinal(found[1]) : 0, parsed ? Ordinal(found[2]) : 0});
  }
  return rows;
}

// The methods that the guide's sentence "Every request needs a login except ..." names.
std::set<std::string> GuideMethodsWithoutLogin(const std::string& guide) {
  static const std::regex sentence(R"(Every request needs a login except[^:]*:([^.]*)\.)");
  std::smatch found;
  if (!std::regex_search(guide, found, sentence)) return {};
  const std::vector<std::string> names = MethodNames(found[1]);
  return {names.begin(), names.end()};
}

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

  const Statement& statementOf(const std::string& method) const {
    static const Statement none{};
    const auto found = statements.find(method);
    if (found == statements.end()) {
      ADD_FAILURE() << method << " has no comment in the headers";
      return none;
    }
    return found->second;
  }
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
    EXPECT_FALSE(statement.login.empty()) << "no Login: statement";
    EXPECT_EQ(statement.login == "needed", statement.loginRefusal != 0) << "a needed login names its refusal";
    EXPECT_EQ(statement.gap == "none", statement.firstRefused == 0) << "a gap says which repeat it refuses";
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

TEST_F(RequestComments, ReportsAreThoseOfTheRequestsReportIds) {
  const std::map<std::string, std::vector<std::string>> reportLines = ReportLines();
  for (const auto& [method, statement] : statements) {
    SCOPED_TRACE(method);
    std::set<std::string> called;
    const auto lines = reportLines.find(method);
    if (lines != reportLines.end()) {
      for (const std::string& line : lines->second) {
        for (const std::string& name : CallbacksOf(CommandOf(line), line)) called.insert(name);
      }
    }
    EXPECT_EQ(std::set<std::string>(statement.reports.begin(), statement.reports.end()), called);
  }
}

// A cancel that the library or the front refuses comes to the answer callback; a failure
// report carries only a cancel that failed after its answer. A comment that names a failure
// report says both.
TEST_F(RequestComments, FailureReportsAreNamedForFailuresAfterTheAnswer) {
  static const std::regex afterTheAnswer(R"(\bfails later, after its answer\b)");
  int failureReportsNamed = 0;
  for (const auto& [method, lines] : ReportLines()) {
    SCOPED_TRACE(method);
    const Statement& statement = statementOf(method);
    for (const std::string& line : lines) {
      if (kFailureReports.count(CommandOf(line)) == 0) continue;
      for (const std::string& name : CallbacksOf(CommandOf(line), line)) {
        ++failureReportsNamed;
        const auto condition = statement.reportConditions.find(name);
        ASSERT_NE(condition, statement.reportConditions.end()) << name << " is not named";
        EXPECT_TRUE(std::regex_search(condition->second, afterTheAnswer)) << name << condition->second;
      }
      EXPECT_TRUE(statement.answerCarriesRefusals) << "the answer does not say that it carries a refusal";
    }
  }
  EXPECT_EQ(failureReportsNamed, static_cast<int>(kFailureReports.size()));
}

TEST_F(RequestComments, LoginNeedIsWhatTheLibraryDoes) {
  for (const MethodRow& row : MethodRows()) {
    SCOPED_TRACE(row.method);
    const Statement& statement = statementOf(row.method);
    const LoginSeen loggedIn = WithLogins(row.call, 1);
    EXPECT_EQ(loggedIn.result, kSent);
    EXPECT_TRUE(loggedIn.lines.empty());
    const LoginSeen notLoggedIn = WithLogins(row.call, 0);
    if (statement.login != "needed") {
      EXPECT_EQ(statement.login, "not needed");
      EXPECT_EQ(notLoggedIn.result, kSent);
      EXPECT_TRUE(notLoggedIn.lines.empty());
      for (const auto& [how, end] : LoginEnds()) EXPECT_TRUE(WithLogins(row.call, 1, end).sent) << how;
      continue;
    }
    EXPECT_EQ(notLoggedIn.result, statement.loginRefusal);
    EXPECT_FALSE(notLoggedIn.sent);
    ASSERT_EQ(notLoggedIn.lines.size(), statement.loginRefusalAnswered ? 1u : 0u);
    if (statement.loginRefusalAnswered) {
      const std::string code = "|" + std::to_string(statement.loginRefusal) + "|";
      EXPECT_NE(notLoggedIn.lines.front().find(code), std::string::npos) << notLoggedIn.lines.front();
    }
    // A login that ends between the check and the send refuses the request at the send
    // as the check would have: the same result and line, and nothing on the wire.
    for (const auto& [how, end] : LoginEnds()) {
      SCOPED_TRACE(how);
      const LoginSeen ended = WithLogins(row.call, 1, end);
      EXPECT_EQ(ended.result, notLoggedIn.result);
      EXPECT_EQ(ended.lines, notLoggedIn.lines);
      EXPECT_FALSE(ended.sent);
    }
  }
}

// The login, the password change and the two transfers seal passwords with the session
// key. With no key nothing is sealed or sent, and a key that was replaced between the seal
// and the send keeps the line off the wire: -1 with no error answer, as with no
// connection, except that a transfer's login check finds its login's connection without
// its key (the connection ended) and refuses it as with no login. Every other request goes
// out without a key.
TEST_F(RequestComments, SealedLinesGoOutOnlyUnderTheKeyThatSealedThem) {
  const std::set<std::string> sealing = {"ReqUserLogin", "ReqResetPassword", "ReqFromBankToFutureByFuture",
                                         "ReqFromFutureToBankByFuture"};
  const auto withKey = [](const Call& call, SessionPort::Connection keyOf,
                          std::function<void(korva_test::FakePort&)> beforeSend) {
    korva_test::PortApi on;
    on.port.keyConnection = keyOf;
    on.port.beforeSend = std::move(beforeSend);
    const int result = call(on.api);
    return LoginSeen{result, on.takeLines(), !on.port.sent.empty()};
  };
  const auto replaceKey = [](korva_test::FakePort& port) { ++port.keyConnection; };
  int sealingSeen = 0;
  for (const MethodRow& row : MethodRows()) {
    SCOPED_TRACE(row.method);
    const LoginSeen noKey = withKey(row.call, SessionPort::kNoConnection, nullptr);
    const LoginSeen replaced = withKey(row.call, 1, replaceKey);
    if (sealing.count(row.method) == 0) {
      EXPECT_TRUE(noKey.sent);
      EXPECT_TRUE(replaced.sent);
      continue;
    }
    ++sealingSeen;
    EXPECT_FALSE(noKey.sent);
    EXPECT_FALSE(replaced.sent);
    EXPECT_EQ(replaced.result, SessionPort::kNotSent);
    EXPECT_TRUE(replaced.lines.empty());
    if (statementOf(row.method).login == "needed") {
      const LoginSeen notLoggedIn = WithLogins(row.call, 0);
      EXPECT_EQ(noKey.result, notLoggedIn.result);
      EXPECT_EQ(noKey.lines, notLoggedIn.lines);
    } else {
      EXPECT_EQ(noKey.result, SessionPort::kNotSent);
      EXPECT_TRUE(noKey.lines.empty());
    }
  }
  EXPECT_EQ(sealingSeen, static_cast<int>(sealing.size()));
}

TEST_F(RequestComments, RepeatedQueriesAreRefusedWhereTheCommentSays) {
  const std::map<std::string, KeyedQuery> keyed = KeyedGapQueries();
  for (const MethodRow& row : MethodRows()) {
    SCOPED_TRACE(row.method);
    const Statement& statement = statementOf(row.method);
    const auto asking = keyed.find(row.method);
    if (asking == keyed.end()) {
      EXPECT_EQ(FirstRefused(row.call), statement.firstRefused);
      EXPECT_EQ(statement.firstRefusedAskingNothing, 0) << "the test asks nothing apart of this method";
      continue;
    }
    EXPECT_NE(statement.gap, "none") << "a keyed query without a gap";
    EXPECT_EQ(FirstRefused(asking->second.askingSomething), statement.firstRefused) << "asking something";
    const int askingNothing =
        statement.firstRefusedAskingNothing != 0 ? statement.firstRefusedAskingNothing : statement.firstRefused;
    EXPECT_EQ(FirstRefused(asking->second.askingNothing), askingNothing) << "asking what a new object remembers";
  }
}

class GuideStatements : public RequestComments {
 protected:
  const std::string guide = ReadHeader(KORVA_USER_GUIDE);
};

TEST_F(GuideStatements, RequestsWithoutLoginAreTheHeadersOnes) {
  ASSERT_FALSE(guide.empty()) << KORVA_USER_GUIDE;
  std::set<std::string> notNeeded;
  for (const auto& [method, statement] : statements) {
    if (statement.login == "not needed") notNeeded.insert(method);
  }
  const std::set<std::string> listed = GuideMethodsWithoutLogin(guide);
  EXPECT_FALSE(listed.empty()) << "the guide names no request that needs no login";
  EXPECT_EQ(listed, notNeeded);
}

// The guide names the callbacks of a cancel that fails after its answer: those that the
// handlers of the failure reports call.
TEST_F(GuideStatements, FailureReportsAreTheLibrarysOnes) {
  static const std::regex sentence(R"(A cancel that fails later, after its answer, comes to ([^;]*);)");
  std::string text = WithoutCodeMarks(guide);
  std::replace(text.begin(), text.end(), '\n', ' ');
  const std::vector<std::string> named = CallbackNames(Captured(text, sentence));
  std::set<std::string> called;
  for (int id : kFailureReports) {
    const std::string line = std::to_string(id) + "|";
    for (const std::string& name : CallbacksOf(id, line)) called.insert(name);
  }
  EXPECT_EQ(std::set<std::string>(named.begin(), named.end()), called);
}

TEST_F(GuideStatements, GapTableIsTheHeadersGaps) {
  ASSERT_FALSE(guide.empty()) << KORVA_USER_GUIDE;
  std::set<std::string> tabled;
  for (const GuideGapRow& row : GuideGapRows(guide)) {
    for (const std::string& method : row.methods) {
      SCOPED_TRACE(method);
      EXPECT_TRUE(tabled.insert(method).second) << "in two rows";
      const Statement& statement = statementOf(method);
      EXPECT_EQ(row.share, statement.gap);
      EXPECT_EQ(row.firstRefused, statement.firstRefused);
      EXPECT_EQ(row.firstRefusedAskingNothing, statement.firstRefusedAskingNothing);
    }
  }
  std::set<std::string> withGap;
  for (const auto& [method, statement] : statements) {
    if (statement.gap != "none") withGap.insert(method);
  }
  EXPECT_EQ(tabled, withGap);
}

}  // namespace
