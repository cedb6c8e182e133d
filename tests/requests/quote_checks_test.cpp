// The checks of the quote requests and quote queries on a session that never connects:
// every refusal's result and local line, the shared gap of the quote queries on a clock
// the test moves, and what the caller's record holds afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include <unistd.h>

#include "gap_queries.h"
#include "quote_records.h"
#include "unconnected_api.h"

using namespace KORVASTRADOAPI;
using requests_test::UnconnectedApi;

namespace {

constexpr int kNotSent = -1;
const std::string kTooFastOrders =
    "The frequency of placing or canceling order is too fast, this order request operation is failed";
const std::string kTooFastQueries = "Query frequency is too fast, this query operation is failed";

template <std::size_t N>
void Fill(char (&member)[N], char c) {
  std::memset(member, c, N);
}

using requests_test::LogOut;

// One refusal (or pass) of a request: the record's change, the result, the line queued.
template <class R>
struct Case {
  const char* name;
  std::function<void(R&, UnconnectedApi&)> arrange;
  int result;
  std::string line;
};

template <class R>
void ExpectCases(const std::vector<Case<R>>& cases, R (*valid)(), int (CKORVATraderApiEx::*method)(R*)) {
  for (const Case<R>& c : cases) {
    SCOPED_TRACE(c.name);
    UnconnectedApi api;
    R record = valid();
    c.arrange(record, api);
    EXPECT_EQ((api.api().*method)(&record), c.result);
    EXPECT_EQ(api.takeLine(), c.line);
  }
}

KORVAQuoteInsertField ValidQuote() { return requests_test::ExampleQuote(); }

const std::vector<Case<KORVAQuoteInsertField>> kQuoteCases = {
    {"all checks pass; not connected, so not sent", [](auto&, auto&) {}, kNotSent, ""},
    {"account of 13 characters", [](auto& q, auto&) { std::memcpy(q.accountID, "1234567890123", 13); }, -2,
     "1121|5|77|1234567890123|-2|-1|-00000001|The length of the account ID is longer than 12, please input "
     "again|SR405|err"},
    {"instrument fills its member", [](auto& q, auto&) { Fill(q.instrumentID, 'I'); }, -38, ""},
    {"quote id of 32 characters passes", [](auto& q, auto&) { std::memset(q.quoteID, 'q', 32); }, kNotSent, ""},
    {"quote id of 33 characters", [](auto& q, auto&) { Fill(q.quoteID, 'q'); }, -42, ""},
    {"custom category fills its member", [](auto& q, auto&) { Fill(q.customCategory, 'c'); }, -24, ""},
    {"separator in account", [](auto& q, auto&) { std::strcpy(q.accountID, "10|1"); }, -3,
     "1121|5|77||-3|7|-00000001|accountID contains invalid charactor||err"},
    {"separator in instrument", [](auto& q, auto&) { std::strcpy(q.instrumentID, "SR|405"); }, -3,
     "1121|5|77|000000001001|-3|7|-00000001|instrumentID contains invalid charactor||err"},
    {"separator in quote id", [](auto& q, auto&) { std::strcpy(q.quoteID, "Q|1"); }, -3,
     "1121|5|77|000000001001|-3|7|-00000001|quoteID contains invalid charactor|SR405|err"},
    {"separator in custom category", [](auto& q, auto&) { std::strcpy(q.customCategory, "a|b"); }, -3,
     "1121|5|77|000000001001|-3|7|-00000001|customCategory contains invalid charactor|SR405|err"},
    {"own checks first: separator in quote id, line end in custom category",
     [](auto& q, auto&) {
       std::strcpy(q.quoteID, "Q|1");
       std::strcpy(q.customCategory, "x\r\n1122|1");
     },
     -3, "1121|5|77|000000001001|-3|7|-00000001|quoteID contains invalid charactor|SR405|err"},
    {"line feed in quote id", [](auto& q, auto&) { std::strcpy(q.quoteID, "Q1\n"); }, -3,
     "1121|5|77|000000001001|-3|7|-00000001|quoteID contains invalid charactor|SR405|err"},
    {"buy price not a number", [](auto& q, auto&) { q.bInsertPrice = std::nan(""); }, -4,
     "1121|5|77|000000001001|-4|7|-1|bInsertPrice is invalid price value|SR405|err"},
    {"sell price infinite", [](auto& q, auto&) { q.sInsertPrice = std::numeric_limits<double>::infinity(); }, -4,
     "1121|5|77|000000001001|-4|7|-1|sInsertPrice is invalid price value|SR405|err"},
    {"buy price at 2^63", [](auto& q, auto&) { q.bInsertPrice = -9223372036854775808.0; }, -4,
     "1121|5|77|000000001001|-4|7|-1|bInsertPrice is invalid price value|SR405|err"},
    {"prices far beyond the order bound pass", [](auto& q, auto&) { q.bInsertPrice = q.sInsertPrice = 1e18; },
     kNotSent, ""},
    {"negative price passes", [](auto& q, auto&) { q.bInsertPrice = -0.5; }, kNotSent, ""},
    {"not logged in", [](auto&, auto& api) { LogOut(api); }, -31,
     "1121|5|77|000000001001|-31|7|-00000001|Not login|SR405|err"},
};

TEST(QuoteInsertChecks, RefusalsAndTheirLines) {
  ExpectCases(kQuoteCases, &ValidQuote, &CKORVATraderApiEx::ReqQuoteInsert);
}

TEST(QuoteInsertChecks, PadsTheCallersAccount) {
  UnconnectedApi api;
  KORVAQuoteInsertField quote = ValidQuote();
  std::strcpy(quote.accountID, "12345");
  EXPECT_EQ(api.api().ReqQuoteInsert(&quote), kNotSent);
  EXPECT_STREQ(quote.accountID, "000000012345");
}

KORVACancelOrderField ValidQuoteCancel() {
  KORVACancelOrderField cancel{};
  std::strcpy(cancel.accountID, "1001");
  cancel.localOrderID = 7;
  std::strcpy(cancel.instrumentID, "SR405");
  cancel.lRequestID = 5;
  return cancel;
}

const std::vector<Case<KORVACancelOrderField>> kQuoteCancelCases = {
    {"named by the local number", [](auto&, auto&) {}, kNotSent, ""},
    {"local number 0 names the quote", [](auto& c, auto&) { c.localOrderID = 0; }, kNotSent, ""},
    {"front number alone",
     [](auto& c, auto&) {
       c.localOrderID = -1;
       c.qdoOrderID = 5;
     },
     kNotSent, ""},
    {"names no quote", [](auto& c, auto&) { c.localOrderID = -1; }, -52,
     "1122|5|77|000000001001|-52|-1|0|Cannot find the order ID for the contract|SR405|err"},
    {"exchange's number alone names no quote",
     [](auto& c, auto&) {
       c.localOrderID = -1;
       std::strcpy(c.OrderSysID, "S1");
     },
     -52, "1122|5|77|000000001001|-52|-1|0|Cannot find the order ID for the contract|SR405|err"},
    {"a negative front number beyond 32 bits keeps its digits",
     [](auto& c, auto&) {
       c.localOrderID = -1;
       c.qdoOrderID = -9000000000001;
     },
     -52, "1122|5|77|000000001001|-52|-1|-9000000000001|Cannot find the order ID for the contract|SR405|err"},
    {"login is checked before the numbers",
     [](auto& c, auto& api) {
       c.localOrderID = -1;
       c.qdoOrderID = 9000000000001;
       LogOut(api);
     },
     -31, "1122|5|77|000000001001|-31|-1|9000000000001|Not login|SR405|err"},
    {"instrument fills its member", [](auto& c, auto&) { Fill(c.instrumentID, 'I'); }, -38, ""},
    {"exchange fills its member", [](auto& c, auto&) { Fill(c.exchangeID, 'X'); }, -200, ""},
    {"separator in account", [](auto& c, auto&) { std::strcpy(c.accountID, "1|"); }, -3,
     "1122|5|77||-3|7|-00000001|accountID contains invalid charactor||err"},
    {"separator in instrument", [](auto& c, auto&) { std::strcpy(c.instrumentID, "SR|405"); }, -3,
     "1122|5|77|000000001001|-3|7|-00000001|instrumentID contains invalid charactor||err"},
    {"separator in exchange", [](auto& c, auto&) { std::strcpy(c.exchangeID, "CZ|CE"); }, -3,
     "1122|5|77|000000001001|-3|7|-00000001|exchangeID contains invalid charactor|SR405|err"},
    {"line end in the exchange's number", [](auto& c, auto&) { std::strcpy(c.OrderSysID, "S1\r\n"); }, -3,
     "1122|5|77|000000001001|-3|7|-00000001|OrderSysID contains invalid charactor|SR405|err"},
};

TEST(QuoteCancelChecks, RefusalsAndTheirLines) {
  ExpectCases(kQuoteCancelCases, &ValidQuoteCancel, &CKORVATraderApiEx::ReqQuoteCancel);
}

KORVAForQuoteField ValidForQuote() {
  KORVAForQuoteField ask{};
  ask.lRequestID = 5;
  std::strcpy(ask.accountID, "1001");
  std::strcpy(ask.instrumentID, "SR405");
  return ask;
}

const std::vector<Case<KORVAForQuoteField>> kForQuoteCases = {
    {"passes", [](auto&, auto&) {}, kNotSent, ""},
    {"empty instrument", [](auto& a, auto&) { a.instrumentID[0] = '\0'; }, -38,
     "1221|5|77|000000001001|-38|-1|-00000001|Invalid contract||err"},
    {"empty instrument while logged out", [](auto& a, auto& api) {
       a.instrumentID[0] = '\0';
       LogOut(api);
     },
     -31, "1221|5|77|000000001001|-31|-1|-00000001|Not login||err"},
    {"instrument fills its member", [](auto& a, auto&) { Fill(a.instrumentID, 'I'); }, -38, ""},
    {"separator in account", [](auto& a, auto&) { std::strcpy(a.accountID, "|"); }, -3,
     "1221|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    {"separator in instrument", [](auto& a, auto&) { std::strcpy(a.instrumentID, "S|R"); }, -3,
     "1221|5|77|000000001001|-3|-1|-00000001|instrumentID contains invalid charactor||err"},
    {"carriage return in instrument", [](auto& a, auto&) { std::strcpy(a.instrumentID, "SR\r"); }, -3,
     "1221|5|77|000000001001|-3|-1|-00000001|instrumentID contains invalid charactor||err"},
};

TEST(ForQuoteChecks, RefusalsAndTheirLines) {
  ExpectCases(kForQuoteCases, &ValidForQuote, &CKORVATraderApiEx::ReqForQuote);
}

KORVAQuoteOrderField ValidQuoteOrderQuery() {
  KORVAQuoteOrderField query{};
  query.lRequestID = 5;
  std::strcpy(query.accountID, "1001");
  std::strcpy(query.instrumentID, "SR405");
  query.localOrderID = 3;
  query.qdoOrderID = 9000000000004;
  return query;
}

const std::vector<Case<KORVAQuoteOrderField>> kQuoteOrderQueryCases = {
    {"passes", [](auto&, auto&) {}, kNotSent, ""},
    {"instrument fills its member", [](auto& q, auto&) { Fill(q.instrumentID, 'I'); }, -38, ""},
    {"exchange fills its member", [](auto& q, auto&) { Fill(q.exchangeID, 'X'); }, -200, ""},
    {"separator in exchange", [](auto& q, auto&) { std::strcpy(q.exchangeID, "C|"); }, -3,
     "1136|5|77|000000001001|-3|3|-00000001|exchangeID contains invalid charactor||err"},
    {"separator in account", [](auto& q, auto&) { std::strcpy(q.accountID, "1|"); }, -3,
     "1136|5|77||-3|3|-00000001|accountID contains invalid charactor||err"},
    {"exchange is searched before the account",
     [](auto& q, auto&) {
       std::strcpy(q.accountID, "1|");
       std::strcpy(q.exchangeID, "C|");
     },
     -3, "1136|5|77||-3|3|-00000001|exchangeID contains invalid charactor||err"},
    {"separator in instrument", [](auto& q, auto&) { std::strcpy(q.instrumentID, "SR|405"); }, -3,
     "1136|5|77|000000001001|-3|3|-00000001|instrumentID contains invalid charactor||err"},
    {"not logged in, front number kept whole", [](auto&, auto& api) { LogOut(api); }, -31,
     "1136|5|77|000000001001|-31|3|9000000000004|Not login|SR405|err"},
};

TEST(QuoteOrderQueryChecks, RefusalsAndTheirLines) {
  ExpectCases(kQuoteOrderQueryCases, &ValidQuoteOrderQuery, &CKORVATraderApiEx::ReqQryQuoteOrderInfo);
}

KORVAQryQuoteNoticeField ValidNoticeQuery() {
  KORVAQryQuoteNoticeField query{};
  std::strcpy(query.accountID, "1001");
  query.lRequestID = 5;
  std::strcpy(query.exchangeID, "CZCE");
  std::strcpy(query.instrumentID, "SR405");
  return query;
}

const std::vector<Case<KORVAQryQuoteNoticeField>> kNoticeQueryCases = {
    {"passes", [](auto&, auto&) {}, kNotSent, ""},
    {"separator in account: local number 0, no account", [](auto& q, auto&) { std::strcpy(q.accountID, "1|"); },
     -3, "1137|5|77||-3|0|-00000001|accountID contains invalid charactor||err"},
    {"account is searched before the lengths",
     [](auto& q, auto&) {
       std::strcpy(q.accountID, "1|");
       Fill(q.exchangeID, 'X');
     },
     -3, "1137|5|77||-3|0|-00000001|accountID contains invalid charactor||err"},
    {"exchange fills its member", [](auto& q, auto&) { Fill(q.exchangeID, 'X'); }, -200, ""},
    {"instrument fills its member", [](auto& q, auto&) { Fill(q.instrumentID, 'I'); }, -38, ""},
    {"separator in exchange: no account", [](auto& q, auto&) { std::strcpy(q.exchangeID, "C|"); }, -3,
     "1137|5|77||-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"separator in instrument: no account", [](auto& q, auto&) { std::strcpy(q.instrumentID, "S|"); }, -3,
     "1137|5|77||-3|-1|-00000001|instrumentID contains invalid charactor||err"},
    {"login is checked before the exchange's separator",
     [](auto& q, auto& api) {
       std::strcpy(q.exchangeID, "C|");
       LogOut(api);
     },
     -31, "1137|5|77|000000001001|-31|-1|-00000001|Not login|SR405|err"},
    {"line feed in exchange", [](auto& q, auto&) { std::strcpy(q.exchangeID, "CZ\n"); }, -3,
     "1137|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor|SR405|err"},
};

TEST(QuoteNoticeQueryChecks, RefusalsAndTheirLines) {
  ExpectCases(kNoticeQueryCases, &ValidNoticeQuery, &CKORVATraderApiEx::ReqQryQuoteNotice);
}

KORVAQryForQuoteField ValidForQuoteQuery() {
  KORVAQryForQuoteField query{};
  query.lRequestID = 5;
  std::strcpy(query.accountID, "1001");
  std::strcpy(query.instrumentID, "SR405");
  std::strcpy(query.exchangeID, "CZCE");
  return query;
}

const std::vector<Case<KORVAQryForQuoteField>> kForQuoteQueryCases = {
    {"passes", [](auto&, auto&) {}, kNotSent, ""},
    {"no login check", [](auto&, auto& api) { LogOut(api); }, kNotSent, ""},
    {"exchange fills its member", [](auto& q, auto&) { Fill(q.exchangeID, 'X'); }, -200, ""},
    {"instrument fills its member", [](auto& q, auto&) { Fill(q.instrumentID, 'I'); }, -38, ""},
    {"separator in exchange", [](auto& q, auto&) { std::strcpy(q.exchangeID, "C|"); }, -3,
     "1138|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"separator in instrument", [](auto& q, auto&) { std::strcpy(q.instrumentID, "S|"); }, -3,
     "1138|5|77|000000001001|-3|-1|-00000001|instrumentID contains invalid charactor||err"},
    {"separator in account", [](auto& q, auto&) { std::strcpy(q.accountID, "1|"); }, -3,
     "1138|5|77||-3|-1|-00000001|accountID contains invalid charactor|SR405|err"},
};

TEST(ForQuoteQueryChecks, RefusalsAndTheirLines) {
  ExpectCases(kForQuoteQueryCases, &ValidForQuoteQuery, &CKORVATraderApiEx::ReqQryForQuote);
}

// The order rate rule of the quote requests and the query rate rule of the quote
// queries run first: session id -1 and the account as the caller gave it.
TEST(QuoteRateRules, RefusalComesBeforeTheAccountFill) {
  struct RateCase {
    const char* name;
    std::function<int(CKORVATraderApiEx&)> request;
    int code;
    std::string line;
  };
  const RateCase cases[] = {
      {"quote insert",
       [](CKORVATraderApiEx& api) { auto q = ValidQuote(); return api.ReqQuoteInsert(&q); }, -12,
       "1121|5|-1|1001|-12|7|-00000001|" + kTooFastOrders + "|SR405|err"},
      {"quote cancel carries its front number whole",
       [](CKORVATraderApiEx& api) {
         auto c = ValidQuoteCancel();
         c.qdoOrderID = 9000000000012;
         return api.ReqQuoteCancel(&c);
       },
       -12, "1122|5|-1|1001|-12|7|9000000000012|" + kTooFastOrders + "|SR405|err"},
      {"request for quote",
       [](CKORVATraderApiEx& api) { auto a = ValidForQuote(); return api.ReqForQuote(&a); }, -12,
       "1221|5|-1|1001|-12|-1|-00000001|" + kTooFastOrders + "|SR405|err"},
      {"quote order query",
       [](CKORVATraderApiEx& api) { auto q = ValidQuoteOrderQuery(); return api.ReqQryQuoteOrderInfo(&q); }, -11,
       "1136|5|-1|1001|-11|3|9000000000004|" + kTooFastQueries + "|SR405|err"},
      {"quote notice query",
       [](CKORVATraderApiEx& api) { auto q = ValidNoticeQuery(); return api.ReqQryQuoteNotice(&q); }, -11,
       "1137|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "|SR405|err"},
      {"request-for-quote query",
       [](CKORVATraderApiEx& api) { auto q = ValidForQuoteQuery(); return api.ReqQryForQuote(&q); }, -11,
       "1138|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "|SR405|err"},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.name);
    UnconnectedApi api;
    api.allowOneRequestAMinute();
    EXPECT_EQ(c.request(api.api()), kNotSent);  // opens the window
    EXPECT_EQ(c.request(api.api()), c.code);
    EXPECT_EQ(api.takeLine(), c.line);
  }
}

// The three quote queries share one time and keep no key.
class QuoteQueryGap : public ::testing::Test {
 protected:
  static constexpr long kStartUs = 1000000000000;
  static constexpr int kTooFast = -11;

  void SetUp() override {
    requests_test::gFakeNowUs = kStartUs;
    api.api().m_qryGap.clock = &requests_test::FakeNow;
  }
  void at(long ms) { requests_test::gFakeNowUs = kStartUs + ms * 1000; }

  UnconnectedApi api;
};

TEST_F(QuoteQueryGap, SharedTimeWithoutKey) {
  enum Kind { kOrders, kOrdersOfOneQuote, kNotices, kForQuotes };
  struct Step {
    long atMs;
    Kind kind;
    const char* account;
    int result;
  };
  // The default gap of 985 ms, counted from the last query that passed its check.
  const Step steps[] = {
      {0, kForQuotes, "1001", kNotSent},         // the first passes and stores its time
      {500, kNotices, "2002", kTooFast},         // another kind and account: same gap
      {600, kOrdersOfOneQuote, "1001", kNotSent},  // names one quote: no check, time kept
      {700, kOrders, "3003", kTooFast},          // judged against 0 ms, not 600
      {985, kOrders, "3003", kNotSent},          // the gap has passed: stores 985
      {1485, kForQuotes, "1001", kTooFast},      // 500 ms later: refused, time kept
      {1970, kNotices, "1001", kNotSent},
      {2100, kOrdersOfOneQuote, "1001", kNotSent},
      {2200, kForQuotes, "1001", kTooFast},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.atMs);
    at(step.atMs);
    int result = 0;
    switch (step.kind) {
      case kOrders:
      case kOrdersOfOneQuote: {
        KORVAQuoteOrderField query = ValidQuoteOrderQuery();
        std::strcpy(query.accountID, step.account);
        query.localOrderID = 0;
        query.qdoOrderID = step.kind == kOrders ? 0 : 5;
        result = api.api().ReqQryQuoteOrderInfo(&query);
        break;
      }
      case kNotices: {
        KORVAQryQuoteNoticeField query = ValidNoticeQuery();
        std::strcpy(query.accountID, step.account);
        result = api.api().ReqQryQuoteNotice(&query);
        break;
      }
      case kForQuotes: {
        KORVAQryForQuoteField query = ValidForQuoteQuery();
        std::strcpy(query.accountID, step.account);
        result = api.api().ReqQryForQuote(&query);
        break;
      }
    }
    EXPECT_EQ(result, step.result);
    EXPECT_EQ(api.takeLines().size(), step.result == kTooFast ? 1u : 0u);
  }
}

TEST_F(QuoteQueryGap, RefusalLinesCarryEachQuerysAnswerId) {
  KORVAQryForQuoteField first = ValidForQuoteQuery();
  ASSERT_EQ(api.api().ReqQryForQuote(&first), kNotSent);
  const double stored = api.api().m_qryGap.m_dQuoteLastQryTime;
  at(1);
  KORVAQuoteOrderField orders = ValidQuoteOrderQuery();
  orders.localOrderID = -2;
  orders.qdoOrderID = -9000000000004;
  EXPECT_EQ(api.api().ReqQryQuoteOrderInfo(&orders), kTooFast);
  EXPECT_EQ(api.takeLine(),
            "1136|5|77|000000001001|-11|-2|-9000000000004|" + kTooFastQueries + "|SR405|err");
  KORVAQryQuoteNoticeField notices = ValidNoticeQuery();
  EXPECT_EQ(api.api().ReqQryQuoteNotice(&notices), kTooFast);
  EXPECT_EQ(api.takeLine(), "1137|5|77|000000001001|-11|-1|-00000001|" + kTooFastQueries + "|SR405|err");
  EXPECT_EQ(api.api().m_qryGap.m_dQuoteLastQryTime, stored);
}

// A refused query, whatever refused it, leaves the shared time alone.
TEST_F(QuoteQueryGap, QueriesRefusedBeforeTheGapDoNotCount) {
  KORVAQryQuoteNoticeField refused = ValidNoticeQuery();
  std::strcpy(refused.instrumentID, "S|");
  EXPECT_EQ(api.api().ReqQryQuoteNotice(&refused), -3);
  EXPECT_EQ(api.api().m_qryGap.m_dQuoteLastQryTime, 0);
  api.takeLines();
  at(1);
  KORVAQryQuoteNoticeField passing = ValidNoticeQuery();
  EXPECT_EQ(api.api().ReqQryQuoteNotice(&passing), kNotSent);
}

// At log level 3 a sent quote and a sent quote cancel leave their record blocks with the
// send's result; a request for quote and the queries leave none.
TEST(QuoteRecordLog, BlocksForQuotesAndQuoteCancelsOnly) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("korva_quote_log_" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(path);
  {
    UnconnectedApi api;
    ASSERT_EQ(api.api().OpenApiLog(path.c_str()), 0);
    KORVAQuoteInsertField quote = ValidQuote();
    EXPECT_EQ(api.api().ReqQuoteInsert(&quote), kNotSent);
    KORVACancelOrderField cancel = ValidQuoteCancel();
    EXPECT_EQ(api.api().ReqQuoteCancel(&cancel), kNotSent);
    KORVAForQuoteField ask = ValidForQuote();
    EXPECT_EQ(api.api().ReqForQuote(&ask), kNotSent);
    KORVAQryForQuoteField query = ValidForQuoteQuery();
    EXPECT_EQ(api.api().ReqQryForQuote(&query), kNotSent);
    LogOut(api);
    EXPECT_EQ(api.api().ReqQuoteInsert(&quote), -31);  // refused: no block
  }
  std::ifstream in(path, std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  const std::string quoteBlock = "##### KORVAQuoteInsertField begin #####\r\naccountID=[000000001001]\r\n";
  const std::size_t first = log.find(quoteBlock);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(quoteBlock, first + 1), std::string::npos) << log;
  EXPECT_NE(log.find("##### KORVACancelOrderField begin #####"), std::string::npos) << log;
  EXPECT_EQ(log.find("KORVAForQuoteField"), std::string::npos) << log;
  EXPECT_EQ(log.find("KORVAQryForQuoteField"), std::string::npos) << log;
}

}  // namespace
