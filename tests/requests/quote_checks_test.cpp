// The checks of the quote requests and quote queries, on the fake port: every refusal's
// result and local line and nothing sent, the shared gap of the quote queries on a clock
// the test moves, and what the caller's record holds afterwards; the record log, on an
// API object that never connects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include <unistd.h>

#include "gap_cases.h"
#include "quote_records.h"
#include "refusal_texts.h"
#include "support/request_rows.h"
#include "unconnected_api.h"

using namespace KORVASTRADOAPI;
using namespace korva_test;
using requests_test::UnconnectedApi;

namespace {

// The result a request gets when it passes every check on an API object that never connects; the
// record log test expects it.
constexpr int kNotSent = requests_test::kPassedButNotSent;
using requests_test::kTooFastOrders;
using requests_test::kTooFastQueries;

KORVAQuoteInsertField ValidQuote() { return requests_test::ExampleQuote(); }
// kQuote() gives the valid quote unchanged. kQuote(f) first lets f edit the record and the port
// object, as LogOut(on) does in the rows below.
const RequestOf kQuote(ValidQuote(), &CKORVATraderApiEx::ReqQuoteInsert);

// Each row has a label, a request, the expected result and the expected local line, empty where no
// line comes. Length refusals (-38, -42, -24) leave no line. A 13-character account is refused
// with -2 and appears unpadded. A separator in the account empties the account field. Price
// refusals carry -1 where the others carry -00000001. A quote id of 32 characters passes and one
// of 33 is refused.
const std::vector<RequestRow> kQuoteCases = {
    {"all checks pass", kQuote(), kSent, ""},
    {"account of 13 characters", kQuote([](auto& q, auto&) { std::memcpy(q.accountID, "1234567890123", 13); }), -2,
     "1121|5|77|1234567890123|-2|-1|-00000001|The length of the account ID is longer than 12, please input "
     "again|SR405|err"},
    {"instrument fills its member", kQuote([](auto& q, auto&) { Fill(q.instrumentID, 'I'); }), -38, ""},
    {"quote id of 32 characters passes", kQuote([](auto& q, auto&) { std::memset(q.quoteID, 'q', 32); }), kSent, ""},
    {"quote id of 33 characters", kQuote([](auto& q, auto&) { Fill(q.quoteID, 'q'); }), -42, ""},
    {"custom category fills its member", kQuote([](auto& q, auto&) { Fill(q.customCategory, 'c'); }), -24, ""},
    {"separator in account", kQuote([](auto& q, auto&) { std::strcpy(q.accountID, "10|1"); }), -3,
     "1121|5|77||-3|7|-00000001|accountID contains invalid charactor||err"},
    {"separator in instrument", kQuote([](auto& q, auto&) { std::strcpy(q.instrumentID, "SR|405"); }), -3,
     "1121|5|77|000000001001|-3|7|-00000001|instrumentID contains invalid charactor||err"},
    {"separator in quote id", kQuote([](auto& q, auto&) { std::strcpy(q.quoteID, "Q|1"); }), -3,
     "1121|5|77|000000001001|-3|7|-00000001|quoteID contains invalid charactor|SR405|err"},
    {"separator in custom category", kQuote([](auto& q, auto&) { std::strcpy(q.customCategory, "a|b"); }), -3,
     "1121|5|77|000000001001|-3|7|-00000001|customCategory contains invalid charactor|SR405|err"},
    {"own checks first: separator in quote id, line end in custom category", kQuote([](auto& q, auto&) {
       // The line names quoteID, so the quote id is searched before the custom category, even
       // though the category holds a line end.
       std::strcpy(q.quoteID, "Q|1");
       std::strcpy(q.customCategory, "x\r\n1122|1");
     }),
     -3, "1121|5|77|000000001001|-3|7|-00000001|quoteID contains invalid charactor|SR405|err"},
    {"line feed in quote id", kQuote([](auto& q, auto&) { std::strcpy(q.quoteID, "Q1\n"); }), -3,
     "1121|5|77|000000001001|-3|7|-00000001|quoteID contains invalid charactor|SR405|err"},
    {"buy price not a number", kQuote([](auto& q, auto&) { q.bInsertPrice = std::nan(""); }), -4,
     "1121|5|77|000000001001|-4|7|-1|bInsertPrice is invalid price value|SR405|err"},
    {"sell price infinite", kQuote([](auto& q, auto&) { q.sInsertPrice = std::numeric_limits<double>::infinity(); }),
     -4, "1121|5|77|000000001001|-4|7|-1|sInsertPrice is invalid price value|SR405|err"},
    {"buy price at 2^63", kQuote([](auto& q, auto&) { q.bInsertPrice = -9223372036854775808.0; }), -4,
     "1121|5|77|000000001001|-4|7|-1|bInsertPrice is invalid price value|SR405|err"},
    {"prices far beyond the order bound pass", kQuote([](auto& q, auto&) { q.bInsertPrice = q.sInsertPrice = 1e18; }),
     kSent, ""},
    {"negative price passes", kQuote([](auto& q, auto&) { q.bInsertPrice = -0.5; }), kSent, ""},
    {"not logged in", kQuote([](auto&, auto& on) { LogOut(on); }), -31,
     "1121|5|77|000000001001|-31|7|-00000001|Not login|SR405|err"},
};

TEST(QuoteInsertChecks, RefusalsAndTheirLines) { ExpectRows(kQuoteCases); }

TEST(QuoteInsertChecks, PadsTheCallersAccount) {
  PortApi on;
  KORVAQuoteInsertField quote = ValidQuote();
  std::strcpy(quote.accountID, "12345");
  // The call pads the caller's own record in place, as the next check reads back.
  EXPECT_EQ(on.api.ReqQuoteInsert(&quote), kSent);
  EXPECT_STREQ(quote.accountID, "000000012345");
}

// A local order id of 7 names the quote. In the rows below, -1 with a front number also passes,
// while -1 alone, or with only the exchange's number, is refused with -52.
KORVACancelOrderField ValidQuoteCancel() {
  KORVACancelOrderField cancel{};
  std::strcpy(cancel.accountID, "1001");
  cancel.localOrderID = 7;
  std::strcpy(cancel.instrumentID, "SR405");
  cancel.lRequestID = 5;
  return cancel;
}
const RequestOf kQuoteCancel(ValidQuoteCancel(), &CKORVATraderApiEx::ReqQuoteCancel);

// The -52 lines carry 0 in the front-number field when none was given, not -00000001.
const std::vector<RequestRow> kQuoteCancelCases = {
    {"named by the local number", kQuoteCancel(), kSent, ""},
    {"local number 0 names the quote", kQuoteCancel([](auto& c, auto&) { c.localOrderID = 0; }), kSent, ""},
    {"front number alone", kQuoteCancel([](auto& c, auto&) {
       c.localOrderID = -1;
       // A front number alone is enough to name the quote.
       c.qdoOrderID = 5;
     }),
     kSent, ""},
    {"names no quote", kQuoteCancel([](auto& c, auto&) { c.localOrderID = -1; }), -52,
     "1122|5|77|000000001001|-52|-1|0|Cannot find the order ID for the contract|SR405|err"},
    {"exchange's number alone names no quote", kQuoteCancel([](auto& c, auto&) {
       c.localOrderID = -1;
       // OrderSysID does not count as naming the quote, so this is refused just like no number at
       // all.
       std::strcpy(c.OrderSysID, "S1");
     }),
     -52, "1122|5|77|000000001001|-52|-1|0|Cannot find the order ID for the contract|SR405|err"},
    {"a negative front number beyond 32 bits keeps its digits", kQuoteCancel([](auto& c, auto&) {
       c.localOrderID = -1;
       // The front number is below -2^32 and still goes onto the line with all its digits.
       c.qdoOrderID = -9000000000001;
     }),
     -52, "1122|5|77|000000001001|-52|-1|-9000000000001|Cannot find the order ID for the contract|SR405|err"},
    {"login is checked before the numbers", kQuoteCancel([](auto& c, auto& on) {
       c.localOrderID = -1;
       c.qdoOrderID = 9000000000001;
       // Logged out with numbers that name a quote: -31 comes back, so login is checked before the
       // order numbers.
       LogOut(on);
     }),
     -31, "1122|5|77|000000001001|-31|-1|9000000000001|Not login|SR405|err"},
    {"instrument fills its member", kQuoteCancel([](auto& c, auto&) { Fill(c.instrumentID, 'I'); }), -38, ""},
    {"exchange fills its member", kQuoteCancel([](auto& c, auto&) { Fill(c.exchangeID, 'X'); }), -200, ""},
    {"separator in account", kQuoteCancel([](auto& c, auto&) { std::strcpy(c.accountID, "1|"); }), -3,
     "1122|5|77||-3|7|-00000001|accountID contains invalid charactor||err"},
    {"separator in instrument", kQuoteCancel([](auto& c, auto&) { std::strcpy(c.instrumentID, "SR|405"); }), -3,
     "1122|5|77|000000001001|-3|7|-00000001|instrumentID contains invalid charactor||err"},
    {"separator in exchange", kQuoteCancel([](auto& c, auto&) { std::strcpy(c.exchangeID, "CZ|CE"); }), -3,
     "1122|5|77|000000001001|-3|7|-00000001|exchangeID contains invalid charactor|SR405|err"},
    {"line end in the exchange's number", kQuoteCancel([](auto& c, auto&) { std::strcpy(c.OrderSysID, "S1\r\n"); }), -3,
     "1122|5|77|000000001001|-3|7|-00000001|OrderSysID contains invalid charactor|SR405|err"},
};

TEST(QuoteCancelChecks, RefusalsAndTheirLines) { ExpectRows(kQuoteCancelCases); }

KORVAForQuoteField ValidForQuote() {
  KORVAForQuoteField ask{};
  ask.lRequestID = 5;
  std::strcpy(ask.accountID, "1001");
  std::strcpy(ask.instrumentID, "SR405");
  return ask;
}
const RequestOf kForQuote(ValidForQuote(), &CKORVATraderApiEx::ReqForQuote);

// An empty instrument is refused with -38 and a line, while a filled instrument gets -38 with no
// line; the two checks differ.
const std::vector<RequestRow> kForQuoteCases = {
    {"passes", kForQuote(), kSent, ""},
    {"empty instrument", kForQuote([](auto& a, auto&) { a.instrumentID[0] = '\0'; }), -38,
     "1221|5|77|000000001001|-38|-1|-00000001|Invalid contract||err"},
    {"empty instrument while logged out", kForQuote([](auto& a, auto& on) {
       a.instrumentID[0] = '\0';
       // Logged out with an empty instrument gives -31, so login comes before the instrument
       // check.
       LogOut(on);
     }),
     -31, "1221|5|77|000000001001|-31|-1|-00000001|Not login||err"},
    {"instrument fills its member", kForQuote([](auto& a, auto&) { Fill(a.instrumentID, 'I'); }), -38, ""},
    {"separator in account", kForQuote([](auto& a, auto&) { std::strcpy(a.accountID, "|"); }), -3,
     "1221|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    {"separator in instrument", kForQuote([](auto& a, auto&) { std::strcpy(a.instrumentID, "S|R"); }), -3,
     "1221|5|77|000000001001|-3|-1|-00000001|instrumentID contains invalid charactor||err"},
    {"carriage return in instrument", kForQuote([](auto& a, auto&) { std::strcpy(a.instrumentID, "SR\r"); }), -3,
     "1221|5|77|000000001001|-3|-1|-00000001|instrumentID contains invalid charactor||err"},
};

TEST(ForQuoteChecks, RefusalsAndTheirLines) { ExpectRows(kForQuoteCases); }

// The local order id 3 appears in the sixth field of every refusal line. The front number appears
// only in the not-logged-in line and the rate-rule line.
KORVAQuoteOrderField ValidQuoteOrderQuery() {
  KORVAQuoteOrderField query{};
  query.lRequestID = 5;
  std::strcpy(query.accountID, "1001");
  std::strcpy(query.instrumentID, "SR405");
  query.localOrderID = 3;
  query.qdoOrderID = 9000000000004;
  return query;
}
const RequestOf kQuoteOrderQuery(ValidQuoteOrderQuery(), &CKORVATraderApiEx::ReqQryQuoteOrderInfo);

const std::vector<RequestRow> kQuoteOrderQueryCases = {
    {"passes", kQuoteOrderQuery(), kSent, ""},
    {"instrument fills its member", kQuoteOrderQuery([](auto& q, auto&) { Fill(q.instrumentID, 'I'); }), -38, ""},
    {"exchange fills its member", kQuoteOrderQuery([](auto& q, auto&) { Fill(q.exchangeID, 'X'); }), -200, ""},
    {"separator in exchange", kQuoteOrderQuery([](auto& q, auto&) { std::strcpy(q.exchangeID, "C|"); }), -3,
     "1136|5|77|000000001001|-3|3|-00000001|exchangeID contains invalid charactor||err"},
    {"separator in account", kQuoteOrderQuery([](auto& q, auto&) { std::strcpy(q.accountID, "1|"); }), -3,
     "1136|5|77||-3|3|-00000001|accountID contains invalid charactor||err"},
    {"exchange is searched before the account", kQuoteOrderQuery([](auto& q, auto&) {
       std::strcpy(q.accountID, "1|");
       // Both fields hold a separator and the line names exchangeID, so the exchange is searched
       // first.
       std::strcpy(q.exchangeID, "C|");
     }),
     -3, "1136|5|77||-3|3|-00000001|exchangeID contains invalid charactor||err"},
    {"separator in instrument", kQuoteOrderQuery([](auto& q, auto&) { std::strcpy(q.instrumentID, "SR|405"); }), -3,
     "1136|5|77|000000001001|-3|3|-00000001|instrumentID contains invalid charactor||err"},
    {"not logged in, front number kept whole", kQuoteOrderQuery([](auto&, auto& on) { LogOut(on); }), -31,
     "1136|5|77|000000001001|-31|3|9000000000004|Not login|SR405|err"},
};

TEST(QuoteOrderQueryChecks, RefusalsAndTheirLines) { ExpectRows(kQuoteOrderQueryCases); }

KORVAQryQuoteNoticeField ValidNoticeQuery() {
  KORVAQryQuoteNoticeField query{};
  std::strcpy(query.accountID, "1001");
  query.lRequestID = 5;
  std::strcpy(query.exchangeID, "CZCE");
  std::strcpy(query.instrumentID, "SR405");
  return query;
}
const RequestOf kNoticeQuery(ValidNoticeQuery(), &CKORVATraderApiEx::ReqQryQuoteNotice);

// A separator in the account gives 0 in the sixth field, while the other refusals give -1.
// Separators in the exchange or instrument leave the account field empty.
const std::vector<RequestRow> kNoticeQueryCases = {
    {"passes", kNoticeQuery(), kSent, ""},
    {"separator in account: local number 0, no account",
     kNoticeQuery([](auto& q, auto&) { std::strcpy(q.accountID, "1|"); }), -3,
     "1137|5|77||-3|0|-00000001|accountID contains invalid charactor||err"},
    {"account is searched before the lengths", kNoticeQuery([](auto& q, auto&) {
       std::strcpy(q.accountID, "1|");
       // The account separator wins over the overfull exchange: the separator search comes before
       // the length checks.
       Fill(q.exchangeID, 'X');
     }),
     -3, "1137|5|77||-3|0|-00000001|accountID contains invalid charactor||err"},
    {"exchange fills its member", kNoticeQuery([](auto& q, auto&) { Fill(q.exchangeID, 'X'); }), -200, ""},
    {"instrument fills its member", kNoticeQuery([](auto& q, auto&) { Fill(q.instrumentID, 'I'); }), -38, ""},
    {"separator in exchange: no account", kNoticeQuery([](auto& q, auto&) { std::strcpy(q.exchangeID, "C|"); }), -3,
     "1137|5|77||-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"separator in instrument: no account", kNoticeQuery([](auto& q, auto&) { std::strcpy(q.instrumentID, "S|"); }), -3,
     "1137|5|77||-3|-1|-00000001|instrumentID contains invalid charactor||err"},
    {"login is checked before the exchange's separator", kNoticeQuery([](auto& q, auto& on) {
       std::strcpy(q.exchangeID, "C|");
       // -31 with the full account shows login is checked before the exchange's separator.
       LogOut(on);
     }),
     -31, "1137|5|77|000000001001|-31|-1|-00000001|Not login|SR405|err"},
    {"line feed in exchange", kNoticeQuery([](auto& q, auto&) { std::strcpy(q.exchangeID, "CZ\n"); }), -3,
     "1137|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor|SR405|err"},
};

TEST(QuoteNoticeQueryChecks, RefusalsAndTheirLines) { ExpectRows(kNoticeQueryCases); }

KORVAQryForQuoteField ValidForQuoteQuery() {
  KORVAQryForQuoteField query{};
  query.lRequestID = 5;
  std::strcpy(query.accountID, "1001");
  std::strcpy(query.instrumentID, "SR405");
  std::strcpy(query.exchangeID, "CZCE");
  return query;
}
const RequestOf kForQuoteQuery(ValidForQuoteQuery(), &CKORVATraderApiEx::ReqQryForQuote);

// This query is sent even when logged out. Only the account-separator line keeps the instrument
// SR405.
const std::vector<RequestRow> kForQuoteQueryCases = {
    {"passes", kForQuoteQuery(), kSent, ""},
    {"no login check", kForQuoteQuery([](auto&, auto& on) { LogOut(on); }), kSent, ""},
    {"exchange fills its member", kForQuoteQuery([](auto& q, auto&) { Fill(q.exchangeID, 'X'); }), -200, ""},
    {"instrument fills its member", kForQuoteQuery([](auto& q, auto&) { Fill(q.instrumentID, 'I'); }), -38, ""},
    {"separator in exchange", kForQuoteQuery([](auto& q, auto&) { std::strcpy(q.exchangeID, "C|"); }), -3,
     "1138|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"separator in instrument", kForQuoteQuery([](auto& q, auto&) { std::strcpy(q.instrumentID, "S|"); }), -3,
     "1138|5|77|000000001001|-3|-1|-00000001|instrumentID contains invalid charactor||err"},
    {"separator in account", kForQuoteQuery([](auto& q, auto&) { std::strcpy(q.accountID, "1|"); }), -3,
     "1138|5|77||-3|-1|-00000001|accountID contains invalid charactor|SR405|err"},
};

TEST(ForQuoteQueryChecks, RefusalsAndTheirLines) { ExpectRows(kForQuoteQueryCases); }

// The order rate rule of the quote requests and the query rate rule of the quote
// queries run first: session id -1 and the account as the caller gave it.
TEST(QuoteRateRules, RefusalComesBeforeTheAccountFill) {
  // AfterOneAdmitted sends the request once first, so the row's request meets the rate rule.
  // Order-type requests are refused with -12 and the order text; queries with -11 and the query
  // text.
  ExpectRows({
      {"quote insert", AfterOneAdmitted(kQuote()), -12,
       "1121|5|-1|1001|-12|7|-00000001|" + kTooFastOrders + "|SR405|err"},
      {"quote cancel carries its front number whole",
       AfterOneAdmitted(kQuoteCancel([](auto& c, auto&) { c.qdoOrderID = 9000000000012; })), -12,
       "1122|5|-1|1001|-12|7|9000000000012|" + kTooFastOrders + "|SR405|err"},
      {"request for quote", AfterOneAdmitted(kForQuote()), -12,
       "1221|5|-1|1001|-12|-1|-00000001|" + kTooFastOrders + "|SR405|err"},
      {"quote order query", AfterOneAdmitted(kQuoteOrderQuery()), -11,
       "1136|5|-1|1001|-11|3|9000000000004|" + kTooFastQueries + "|SR405|err"},
      {"quote notice query", AfterOneAdmitted(kNoticeQuery()), -11,
       "1137|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "|SR405|err"},
      {"request-for-quote query", AfterOneAdmitted(kForQuoteQuery()), -11,
       "1138|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "|SR405|err"},
  });
}

// The three quote queries share one time and keep no key.
class QuoteQueryGap : public requests_test::GapTest {
 protected:
  // Same result as kTooFast in the position table.
  static constexpr int kTooFast = requests_test::kGapRefusal;
};

TEST_F(QuoteQueryGap, SharedTimeWithoutKey) {
  // kOrdersOfOneQuote sets a front number of 5, which names one quote and skips the gap check;
  // kOrders leaves it 0.
  enum Kind { kOrders, kOrdersOfOneQuote, kNotices, kForQuotes };
  struct Step {
    long atMs;
    Kind kind;
    const char* account;
    int result;
  };
  // The default gap of 985 ms, counted from the last query that passed its check.
  const Step steps[] = {
      {0, kForQuotes, "1001", kSent},           // the first passes and stores its time
      {500, kNotices, "2002", kTooFast},        // another kind and account: same gap
      {600, kOrdersOfOneQuote, "1001", kSent},  // names one quote: no check, time kept
      {700, kOrders, "3003", kTooFast},         // judged against 0 ms, not 600
      {985, kOrders, "3003", kSent},            // the gap has passed: stores 985
      {1485, kForQuotes, "1001", kTooFast},     // 500 ms later: refused, time kept
      {1970, kNotices, "1001", kSent},         {2100, kOrdersOfOneQuote, "1001", kSent},
      {2200, kForQuotes, "1001", kTooFast},
  };
  // Trace: 0 stores 0. 500 and 700 are under 985 after 0 and refused. 985 passes and stores 985.
  // 1485 is 500 later and refused. 1970 passes and stores 1970. 2200 is 230 later and refused. The
  // one-quote steps pass and change nothing.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.atMs);
    // The clock is set in milliseconds for this test.
    at(step.atMs);
    int result = 0;
    switch (step.kind) {
      case kOrders:
      case kOrdersOfOneQuote: {
        KORVAQuoteOrderField query = ValidQuoteOrderQuery();
        std::strcpy(query.accountID, step.account);
        // The local order id is cleared, so only qdoOrderID decides whether one quote is named.
        query.localOrderID = 0;
        query.qdoOrderID = step.kind == kOrders ? 0 : 5;
        result = on.api.ReqQryQuoteOrderInfo(&query);
        break;
      }
      case kNotices: {
        KORVAQryQuoteNoticeField query = ValidNoticeQuery();
        std::strcpy(query.accountID, step.account);
        result = on.api.ReqQryQuoteNotice(&query);
        break;
      }
      case kForQuotes: {
        KORVAQryForQuoteField query = ValidForQuoteQuery();
        std::strcpy(query.accountID, step.account);
        result = on.api.ReqQryForQuote(&query);
        break;
      }
    }
    EXPECT_EQ(result, step.result);
    // A refused step queues exactly one local line; a passing step queues none.
    EXPECT_EQ(on.takeLines().size(), step.result == kTooFast ? 1u : 0u);
  }
}

TEST_F(QuoteQueryGap, RefusalLinesCarryEachQuerysAnswerId) {
  KORVAQryForQuoteField first = ValidForQuoteQuery();
  // The first quote query passes and stores the shared time.
  ASSERT_EQ(on.api.ReqQryForQuote(&first), kSent);
  const double stored = on.api.qryGap_.m_dQuoteLastQryTime;
  at(1);
  KORVAQuoteOrderField orders = ValidQuoteOrderQuery();
  orders.localOrderID = -2;
  // Both negative numbers, one beyond 32 bits, go onto the refusal line whole.
  orders.qdoOrderID = -9000000000004;
  EXPECT_EQ(on.api.ReqQryQuoteOrderInfo(&orders), kTooFast);
  EXPECT_EQ(on.takeLine(), "1136|5|77|000000001001|-11|-2|-9000000000004|" + kTooFastQueries + "|SR405|err");
  KORVAQryQuoteNoticeField notices = ValidNoticeQuery();
  EXPECT_EQ(on.api.ReqQryQuoteNotice(&notices), kTooFast);
  EXPECT_EQ(on.takeLine(), "1137|5|77|000000001001|-11|-1|-00000001|" + kTooFastQueries + "|SR405|err");
  // Two refusals later, the shared time is still the one stored by the first query.
  EXPECT_EQ(on.api.qryGap_.m_dQuoteLastQryTime, stored);
}

// A refused query, whatever refused it, leaves the shared time alone.
TEST_F(QuoteQueryGap, QueriesRefusedBeforeTheGapDoNotCount) {
  KORVAQryQuoteNoticeField refused = ValidNoticeQuery();
  std::strcpy(refused.instrumentID, "S|");
  // The separator refusal comes before the gap check and stores no time.
  EXPECT_EQ(on.api.ReqQryQuoteNotice(&refused), -3);
  EXPECT_EQ(on.api.qryGap_.m_dQuoteLastQryTime, 0);
  // Drops the separator refusal's line.
  on.takeLines();
  at(1);
  KORVAQryQuoteNoticeField passing = ValidNoticeQuery();
  // Only 1 ms later this passes; a stored time would have held it for 985 ms.
  EXPECT_EQ(on.api.ReqQryQuoteNotice(&passing), kSent);
}

// At log level 3 a sent quote and a sent quote cancel leave their record blocks with the
// send's result; a request for quote and the queries leave none.
TEST(QuoteRecordLog, BlocksForQuotesAndQuoteCancelsOnly) {
  // The process id in the name keeps parallel runs from sharing a log file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("korva_quote_log_" + std::to_string(::getpid()) + ".log");
  // Clears a file left behind by an earlier run.
  std::filesystem::remove(path);
  {
    // The braces end the API object's life before the file is read back.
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
    // Clearing the login flag makes the next insert fail its login check.
    api.sh()->m_nLogined.store(0);
    EXPECT_EQ(api.api().ReqQuoteInsert(&quote), -31);  // refused: no block
  }
  std::ifstream in(path, std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  // The block shows the account already padded, so the record is written after the padding.
  const std::string quoteBlock = "##### KORVAQuoteInsertField begin #####\r\naccountID=[000000001001]\r\n";
  const std::size_t first = log.find(quoteBlock);
  EXPECT_NE(first, std::string::npos) << log;
  // Only one quote block exists: the refused second insert wrote none.
  EXPECT_EQ(log.find(quoteBlock, first + 1), std::string::npos) << log;
  EXPECT_NE(log.find("##### KORVACancelOrderField begin #####"), std::string::npos) << log;
  // Neither the request for quote nor its query writes a block.
  EXPECT_EQ(log.find("KORVAForQuoteField"), std::string::npos) << log;
  EXPECT_EQ(log.find("KORVAQryForQuoteField"), std::string::npos) << log;
}

}  // namespace
