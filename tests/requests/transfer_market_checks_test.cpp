// The checks of the bank-futures transfers, the bank queries and the exchange status,
// exchange rate and market data queries on a session that never connects: every
// refusal's result and exact local line (none for the length checks), nothing sent, and
// the minimum gap of the bank and exchange-rate queries on a clock the test moves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gap_queries.h"
#include "unconnected_api.h"

using namespace KORVASTRADOAPI;
using requests_test::UnconnectedApi;

namespace {

constexpr int kNotSent = -1;  // passed every check; the session has no connection
constexpr long kWideRequestId = 9000000000005;
const std::string kLongAccountText = "The length of the account ID is longer than 12, please input again";
const std::string kOrderRateText =
    "The frequency of placing or canceling order is too fast, this order request operation is failed";
const std::string kQueryRateText = "Query frequency is too fast, this query operation is failed";

using requests_test::LogOut;
using Case = requests_test::QueryCase;
using requests_test::Query;

KORVAReqTransferField ValidTransfer() {
  KORVAReqTransferField t{};
  t.lRequestID = 9;
  std::strcpy(t.bankID, "B01");
  std::strcpy(t.bankAccount, "6222000011112222");
  std::strcpy(t.bankPassword, "bank-secret");
  std::strcpy(t.accountID, "1001");
  std::strcpy(t.password, "fund-secret");
  std::strcpy(t.currency, "CNY");
  t.tradeAmount = 100.5;
  return t;
}

KORVAQryTransferBankField ValidBankQuery() {
  KORVAQryTransferBankField q{};
  q.lRequestID = 5;
  std::strcpy(q.accountID, "1001");
  std::strcpy(q.bankID, "B01");
  return q;
}

KORVAQryTransferSerialField ValidSerialQuery() {
  KORVAQryTransferSerialField q{};
  q.lRequestID = 5;
  std::strcpy(q.accountID, "1001");
  std::strcpy(q.bankID, "B01");
  std::strcpy(q.bankAccount, "6222000011112222");
  return q;
}

KORVAQryExchangeStatusField ValidStatusQuery() {
  KORVAQryExchangeStatusField q{};
  q.lRequestID = 6;
  std::strcpy(q.exchangeID, "SHFE");
  return q;
}

KORVAQryExchangeRateField ValidRateQuery() {
  KORVAQryExchangeRateField q{};
  q.lRequestID = 6;
  std::strcpy(q.fromCurrencyID, "USD");
  std::strcpy(q.toCurrencyID, "CNY");
  return q;
}

KORVAQryDepthMarketDataField ValidMarketDataQuery() {
  KORVAQryDepthMarketDataField q{};
  q.lRequestID = 6;
  std::strcpy(q.instrumentID, "cu2405");
  std::strcpy(q.exchangeID, "SHFE");
  return q;
}

using Transfer = KORVAReqTransferField;
using Bank = KORVAQryTransferBankField;
using Serial = KORVAQryTransferSerialField;
using Status = KORVAQryExchangeStatusField;
using Rate = KORVAQryExchangeRateField;
using Depth = KORVAQryDepthMarketDataField;

const auto kIn = &CKORVATraderApiEx::ReqFromBankToFutureByFuture;
const auto kOut = &CKORVATraderApiEx::ReqFromFutureToBankByFuture;
const auto kBank = &CKORVATraderApiEx::ReqQryTransferBank;
const auto kSerial = &CKORVATraderApiEx::ReqQryTransferSerial;
const auto kStatus = &CKORVATraderApiEx::ReqQryExchangeStatus;
const auto kRate = &CKORVATraderApiEx::ReqQryExchangeRate;
const auto kDepth = &CKORVATraderApiEx::ReqQryDepthMarketData;

const Case kCases[] = {
    // Transfers: every refusal in the transfer form.
    {"in: all checks pass", Query<Transfer>(ValidTransfer(), kIn, [](auto&, auto&) {}), kNotSent, ""},
    {"in: account of 13 characters",
     Query<Transfer>(ValidTransfer(), kIn, [](auto& t, auto&) { std::memcpy(t.accountID, "1234567890123", 13); }),
     -2, "1063|9|77|1234567890123|1|-2|" + kLongAccountText + "|err"},
    {"out: account of 13 characters holding a separator",
     Query<Transfer>(ValidTransfer(), kOut, [](auto& t, auto&) { std::memcpy(t.accountID, "123456|890123", 13); }),
     -2, "1063|9|77||2|-2|" + kLongAccountText + "|err"},
    {"in: separator in account",
     Query<Transfer>(ValidTransfer(), kIn, [](auto& t, auto&) { std::strcpy(t.accountID, "10|1"); }), -3,
     "1063|9|77||1|-3|accountID contains invalid charactor|err"},
    {"in: separator in bank account",
     Query<Transfer>(ValidTransfer(), kIn, [](auto& t, auto&) { std::strcpy(t.bankAccount, "62|22"); }), -3,
     "1063|9|77|000000001001|1|-3|bankAccount contains invalid charactor|err"},
    {"out: separator in bank",
     Query<Transfer>(ValidTransfer(), kOut, [](auto& t, auto&) { std::strcpy(t.bankID, "B|1"); }), -3,
     "1063|9|77|000000001001|2|-3|bankID contains invalid charactor|err"},
    {"in: separator in bank password",
     Query<Transfer>(ValidTransfer(), kIn, [](auto& t, auto&) { std::strcpy(t.bankPassword, "a|b"); }), -3,
     "1063|9|77|000000001001|1|-3|bankPassword contains invalid charactor|err"},
    {"in: separator in currency",
     Query<Transfer>(ValidTransfer(), kIn, [](auto& t, auto&) { std::strcpy(t.currency, "C|Y"); }), -3,
     "1063|9|77|000000001001|1|-3|currency contains invalid charactor|err"},
    {"in: bank account checked before bank",
     Query<Transfer>(ValidTransfer(), kIn,
                       [](auto& t, auto&) {
                         std::strcpy(t.bankID, "B|1");
                         std::strcpy(t.bankAccount, "62|22");
                       }),
     -3, "1063|9|77|000000001001|1|-3|bankAccount contains invalid charactor|err"},
    {"in: line feed in bank account",
     Query<Transfer>(ValidTransfer(), kIn, [](auto& t, auto&) { std::strcpy(t.bankAccount, "62\n1063"); }), -3,
     "1063|9|77|000000001001|1|-3|bankAccount contains invalid charactor|err"},
    {"out: carriage return in currency",
     Query<Transfer>(ValidTransfer(), kOut, [](auto& t, auto&) { std::strcpy(t.currency, "C\rY"); }), -3,
     "1063|9|77|000000001001|2|-3|currency contains invalid charactor|err"},
    {"in: the futures password is sealed whole, never searched",
     Query<Transfer>(ValidTransfer(), kIn, [](auto& t, auto&) { std::strcpy(t.password, "a|b\r\n"); }), kNotSent,
     ""},
    {"in: 100000000 passes its bound",
     Query<Transfer>(ValidTransfer(), kIn, [](auto& t, auto&) { t.tradeAmount = 100000000; }), kNotSent, ""},
    {"in: exactly its bound passes",
     Query<Transfer>(ValidTransfer(), kIn, [](auto& t, auto&) { t.tradeAmount = 999999999900.0; }), kNotSent, ""},
    {"in: above its bound",
     Query<Transfer>(ValidTransfer(), kIn, [](auto& t, auto&) { t.tradeAmount = 999999999900.5; }), -4,
     "1063|9|77|000000001001|1|-4|tradeAmount is invalid price value|err"},
    {"out: 100000000 is above its bound",
     Query<Transfer>(ValidTransfer(), kOut, [](auto& t, auto&) { t.tradeAmount = 100000000; }), -4,
     "1063|9|77|000000001001|2|-4|tradeAmount is invalid price value|err"},
    {"out: exactly its bound passes",
     Query<Transfer>(ValidTransfer(), kOut, [](auto& t, auto&) { t.tradeAmount = 99999999.99; }), kNotSent, ""},
    {"out: no lower bound",
     Query<Transfer>(ValidTransfer(), kOut, [](auto& t, auto&) { t.tradeAmount = -5e12; }), kNotSent, ""},
    {"out: an amount the line cannot carry",
     Query<Transfer>(ValidTransfer(), kOut, [](auto& t, auto&) { t.tradeAmount = -1e19; }), -4,
     "1063|9|77|000000001001|2|-4|tradeAmount is invalid price value|err"},
    {"in: no number",
     Query<Transfer>(ValidTransfer(), kIn,
                       [](auto& t, auto&) { t.tradeAmount = std::numeric_limits<double>::quiet_NaN(); }),
     -4, "1063|9|77|000000001001|1|-4|tradeAmount is invalid price value|err"},
    {"out: infinite",
     Query<Transfer>(ValidTransfer(), kOut, [](auto& t, auto&) { t.tradeAmount = -HUGE_VAL; }), -4,
     "1063|9|77|000000001001|2|-4|tradeAmount is invalid price value|err"},
    {"in: the amount is checked before the login",
     Query<Transfer>(ValidTransfer(), kIn,
                       [](auto& t, auto& api) {
                         t.tradeAmount = 1e13;
                         LogOut(api);
                       }),
     -4, "1063|9|77|000000001001|1|-4|tradeAmount is invalid price value|err"},
    {"in: not logged in", Query<Transfer>(ValidTransfer(), kIn, [](auto&, auto& api) { LogOut(api); }), -31,
     "1063|9|77|000000001001|1|-31|Not login|err"},
    {"out: not logged in, 64-bit request id",
     Query<Transfer>(ValidTransfer(), kOut,
                       [](auto& t, auto& api) {
                         t.lRequestID = kWideRequestId;
                         LogOut(api);
                       }),
     -31, "1063|9000000000005|77|000000001001|2|-31|Not login|err"},
    // Bank queries.
    {"bank: all checks pass", Query<Bank>(ValidBankQuery(), kBank, [](auto&, auto&) {}), kNotSent, ""},
    {"bank: account of 13 characters",
     Query<Bank>(ValidBankQuery(), kBank, [](auto& q, auto&) { std::memcpy(q.accountID, "1234567890123", 13); }), -2,
     "1064|5|77|1234567890123|-2|-1|-00000001|" + kLongAccountText + "||err"},
    {"bank: bank fills its member",
     Query<Bank>(ValidBankQuery(), kBank, [](auto& q, auto&) { std::memset(q.bankID, 'B', sizeof q.bankID); }), -1,
     ""},
    {"bank: login checked before the separators",
     Query<Bank>(ValidBankQuery(), kBank,
                   [](auto& q, auto& api) {
                     std::strcpy(q.bankID, "B|1");
                     LogOut(api);
                   }),
     -31, "1064|5|77|000000001001|-31|-1|-00000001|Not login||err"},
    {"bank: separator in account",
     Query<Bank>(ValidBankQuery(), kBank, [](auto& q, auto&) { std::strcpy(q.accountID, "1|1"); }), -3,
     "1064|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    {"bank: separator in bank",
     Query<Bank>(ValidBankQuery(), kBank, [](auto& q, auto&) { std::strcpy(q.bankID, "B|1"); }), -3,
     "1064|5|77|000000001001|-3|-1|-00000001|bankID contains invalid charactor||err"},
    {"bank: line end in bank",
     Query<Bank>(ValidBankQuery(), kBank, [](auto& q, auto&) { std::strcpy(q.bankID, "B\r\n1"); }), -3,
     "1064|5|77|000000001001|-3|-1|-00000001|bankID contains invalid charactor||err"},
    {"serial: bank account fills its member",
     Query<Serial>(ValidSerialQuery(), kSerial,
                     [](auto& q, auto&) { std::memset(q.bankAccount, '6', sizeof q.bankAccount); }),
     -1, ""},
    {"serial: separator in bank account",
     Query<Serial>(ValidSerialQuery(), kSerial, [](auto& q, auto&) { std::strcpy(q.bankAccount, "6|2"); }), -3,
     "1065|5|77|000000001001|-3|-1|-00000001|bankAccount contains invalid charactor||err"},
    {"serial: not logged in", Query<Serial>(ValidSerialQuery(), kSerial, [](auto&, auto& api) { LogOut(api); }),
     -31, "1065|5|77|000000001001|-31|-1|-00000001|Not login||err"},
    // Exchange status: lines on the error report, no login needed.
    {"status: sent logged out", Query<Status>(ValidStatusQuery(), kStatus, [](auto&, auto& api) { LogOut(api); }),
     kNotSent, ""},
    {"status: exchange fills its member",
     Query<Status>(ValidStatusQuery(), kStatus,
                     [](auto& q, auto&) { std::memset(q.exchangeID, 'X', sizeof q.exchangeID); }),
     -200, ""},
    {"status: separator in exchange",
     Query<Status>(ValidStatusQuery(), kStatus, [](auto& q, auto&) { std::strcpy(q.exchangeID, "SH|FE"); }), -3,
     "1028|6|77||-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"status: line feed in exchange",
     Query<Status>(ValidStatusQuery(), kStatus, [](auto& q, auto&) { std::strcpy(q.exchangeID, "SH\nFE"); }), -3,
     "1028|6|77||-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    // Exchange rate.
    {"rate: sent logged out", Query<Rate>(ValidRateQuery(), kRate, [](auto&, auto& api) { LogOut(api); }), kNotSent,
     ""},
    {"rate: source currency of 4 characters",
     Query<Rate>(ValidRateQuery(), kRate, [](auto& q, auto&) { std::memcpy(q.fromCurrencyID, "USDX", 4); }), -1, ""},
    {"rate: target currency of 4 characters",
     Query<Rate>(ValidRateQuery(), kRate, [](auto& q, auto&) { std::memcpy(q.toCurrencyID, "CNYX", 4); }), -1, ""},
    {"rate: separator in the source currency",
     Query<Rate>(ValidRateQuery(), kRate, [](auto& q, auto&) { std::strcpy(q.fromCurrencyID, "U|D"); }), -3,
     "1038|6|77||-3|-1|-00000001|fromCurrencyID contains invalid charactor||err"},
    {"rate: carriage return in the target currency",
     Query<Rate>(ValidRateQuery(), kRate, [](auto& q, auto&) { std::strcpy(q.toCurrencyID, "C\rY"); }), -3,
     "1038|6|77||-3|-1|-00000001|toCurrencyID contains invalid charactor||err"},
    // Market data.
    {"depth: only the exchange", Query<Depth>(ValidMarketDataQuery(), kDepth, [](auto& q, auto&) {
       q.instrumentID[0] = '\0';
     }), kNotSent, ""},
    {"depth: neither instrument nor exchange",
     Query<Depth>(ValidMarketDataQuery(), kDepth,
                    [](auto& q, auto&) {
                      q.instrumentID[0] = '\0';
                      q.exchangeID[0] = '\0';
                    }),
     -38, "1019|6|77||-38|-1|-00000001|Invalid contract||err"},
    {"depth: exchange fills its member",
     Query<Depth>(ValidMarketDataQuery(), kDepth,
                    [](auto& q, auto&) { std::memset(q.exchangeID, 'X', sizeof q.exchangeID); }),
     -200, ""},
    {"depth: instrument fills its member",
     Query<Depth>(ValidMarketDataQuery(), kDepth,
                    [](auto& q, auto&) { std::memset(q.instrumentID, 'I', sizeof q.instrumentID); }),
     -38, ""},
    {"depth: separator in exchange checked first",
     Query<Depth>(ValidMarketDataQuery(), kDepth,
                    [](auto& q, auto&) {
                      std::strcpy(q.exchangeID, "S|F");
                      std::strcpy(q.instrumentID, "c|u");
                    }),
     -3, "1019|6|77||-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"depth: line feed in instrument",
     Query<Depth>(ValidMarketDataQuery(), kDepth, [](auto& q, auto&) { std::strcpy(q.instrumentID, "cu\n1"); }), -3,
     "1019|6|77||-3|-1|-00000001|instrumentID contains invalid charactor||err"},
};

TEST(TransferMarketChecks, RefusalsTheirLinesAndNothingSent) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    UnconnectedApi api;
    EXPECT_EQ(c.request(api), c.result);
    EXPECT_EQ(api.takeLine(), c.line);
  }
}

// With a rate of one per minute the second request is refused before the account fill,
// with session id -1: the transfers by the order rule in the transfer form, the queries
// by the query rule in the common form.
TEST(TransferMarketChecks, RateRuleLines) {
  struct RateCase {
    const char* name;
    std::function<int(UnconnectedApi&)> request;
    bool orderRule;
    int result;
    std::string line;
  };
  const RateCase cases[] = {
      {"in", Query<Transfer>(ValidTransfer(), kIn, [](auto&, auto&) {}), true, -12,
       "1063|9|-1|1001|1|-12|" + kOrderRateText + "|err"},
      {"out", Query<Transfer>(ValidTransfer(), kOut, [](auto&, auto&) {}), true, -12,
       "1063|9|-1|1001|2|-12|" + kOrderRateText + "|err"},
      {"bank", Query<Bank>(ValidBankQuery(), kBank, [](auto&, auto&) {}), false, -11,
       "1064|5|-1|1001|-11|-1|-00000001|" + kQueryRateText + "||err"},
      {"serial", Query<Serial>(ValidSerialQuery(), kSerial, [](auto&, auto&) {}), false, -11,
       "1065|5|-1|1001|-11|-1|-00000001|" + kQueryRateText + "||err"},
      {"status", Query<Status>(ValidStatusQuery(), kStatus, [](auto&, auto&) {}), false, -11,
       "1028|6|-1||-11|-1|-00000001|" + kQueryRateText + "||err"},
      {"rate", Query<Rate>(ValidRateQuery(), kRate, [](auto&, auto&) {}), false, -11,
       "1038|6|-1||-11|-1|-00000001|" + kQueryRateText + "||err"},
      {"depth", Query<Depth>(ValidMarketDataQuery(), kDepth, [](auto&, auto&) {}), false, -11,
       "1019|6|-1||-11|-1|-00000001|" + kQueryRateText + "|cu2405|err"},
  };
  constexpr long kMinuteUs = 60L * 1000000L;
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.name);
    UnconnectedApi api;
    api.sh()->m_minQryGapTime.store(0);
    api.sh()->m_rateRule.setLimits(c.orderRule ? KORVAAPI::CRateControl::Limits{0, 0, 0, kMinuteUs}
                                               : KORVAAPI::CRateControl::Limits{0, 0, kMinuteUs, 0});
    EXPECT_EQ(c.request(api), kNotSent);
    EXPECT_EQ(c.request(api), c.result);
    EXPECT_EQ(api.takeLine(), c.line);
  }
}

TEST(TransferMarketChecks, TransferKeepsTheCallersPasswordsAndPadsItsAccount) {
  UnconnectedApi api;
  KORVAReqTransferField transfer = ValidTransfer();
  EXPECT_EQ(api.api().ReqFromBankToFutureByFuture(&transfer), kNotSent);
  EXPECT_STREQ(transfer.password, "fund-secret");
  EXPECT_STREQ(transfer.bankPassword, "bank-secret");
  EXPECT_STREQ(transfer.accountID, "000000001001");
}

TEST(TransferMarketChecks, MarketQueriesChangeNothingInTheirRecords) {
  UnconnectedApi api;
  KORVAQryExchangeRateField rate = ValidRateQuery();
  const KORVAQryExchangeRateField before = rate;
  api.api().ReqQryExchangeRate(&rate);
  EXPECT_EQ(std::memcmp(&rate, &before, sizeof rate), 0);
}

// The minimum gap on a clock the test moves.
constexpr long kStartUs = 1000000000000;
constexpr int kPassed = requests_test::kPassedButNotSent;
constexpr int kTooFast = -11;
constexpr long kFullUs = 985000;
constexpr long kHalfUs = 492000;

using GapQuery = std::function<int(CKORVATraderApiEx&)>;

GapQuery BankQuery() {
  return [](CKORVATraderApiEx& api) {
    KORVAQryTransferBankField q = ValidBankQuery();
    return api.ReqQryTransferBank(&q);
  };
}

GapQuery SerialQuery() {
  return [](CKORVATraderApiEx& api) {
    KORVAQryTransferSerialField q = ValidSerialQuery();
    return api.ReqQryTransferSerial(&q);
  };
}

GapQuery RateQuery(const char* from, const char* to) {
  return [from, to](CKORVATraderApiEx& api) {
    KORVAQryExchangeRateField q{};
    q.lRequestID = kWideRequestId;
    std::strcpy(q.fromCurrencyID, from);
    std::strcpy(q.toCurrencyID, to);
    return api.ReqQryExchangeRate(&q);
  };
}

struct Step {
  long atUs;
  const char* what;
  GapQuery query;
  int result;
};

struct GapCase {
  const char* name;
  std::vector<Step> steps;
};

const GapCase kGapCases[] = {
    {"bank queries: always checked, a full gap, shared by both",
     {{0, "bank", BankQuery(), kPassed},
      {100000, "serial within the gap", SerialQuery(), kTooFast},
      {kFullUs - 1, "bank one microsecond short", BankQuery(), kTooFast},
      {kFullUs, "serial after the gap", SerialQuery(), kPassed},
      {kFullUs + 1, "bank right after", BankQuery(), kTooFast}}},
    {"exchange rate: a repeated pair is checked from time 0, then held half a gap",
     {{0, "USD/CNY on a new object: another pair than the empty one", RateQuery("USD", "CNY"), kPassed},
      {100000, "repeat: checked, no time yet", RateQuery("USD", "CNY"), kPassed},
      {200000, "repeat within half the gap", RateQuery("USD", "CNY"), kTooFast},
      {100000 + kHalfUs - 1, "one microsecond short", RateQuery("USD", "CNY"), kTooFast},
      {100000 + kHalfUs, "exactly half the gap", RateQuery("USD", "CNY"), kPassed}}},
    {"exchange rate: the time is shared by every pair",
     {{0, "USD/CNY", RateQuery("USD", "CNY"), kPassed},
      {0, "USD/CNY repeat", RateQuery("USD", "CNY"), kPassed},
      {100000, "EUR/CNY, unchecked", RateQuery("EUR", "CNY"), kPassed},
      {200000, "EUR/CNY repeat within half the gap of the USD repeat", RateQuery("EUR", "CNY"), kTooFast}}},
    {"exchange rate: alternating pairs are never held",
     {{0, "USD/CNY", RateQuery("USD", "CNY"), kPassed},
      {1, "EUR/CNY", RateQuery("EUR", "CNY"), kPassed},
      {2, "USD/CNY", RateQuery("USD", "CNY"), kPassed},
      {3, "EUR/CNY", RateQuery("EUR", "CNY"), kPassed}}},
    {"exchange rate: a swapped pair is another pair",
     {{0, "USD/CNY", RateQuery("USD", "CNY"), kPassed},
      {0, "USD/CNY repeat", RateQuery("USD", "CNY"), kPassed},
      {1, "CNY/USD", RateQuery("CNY", "USD"), kPassed}}},
};

TEST(TransferMarketGap, StepsOnAnInjectedClock) {
  for (const GapCase& c : kGapCases) {
    SCOPED_TRACE(c.name);
    UnconnectedApi api;
    api.api().m_qryGap.clock = &requests_test::FakeNow;
    for (const Step& step : c.steps) {
      requests_test::gFakeNowUs = kStartUs + step.atUs;
      EXPECT_EQ(step.query(api.api()), step.result) << step.what;
    }
  }
}

TEST(TransferMarketGap, RefusedRateQueryKeepsItsWideRequestIdInTheLine) {
  UnconnectedApi api;
  api.api().m_qryGap.clock = &requests_test::FakeNow;
  requests_test::gFakeNowUs = kStartUs;
  RateQuery("USD", "CNY")(api.api());
  RateQuery("USD", "CNY")(api.api());
  api.takeLines();
  requests_test::gFakeNowUs = kStartUs + 1;
  EXPECT_EQ(RateQuery("USD", "CNY")(api.api()), kTooFast);
  EXPECT_EQ(api.takeLine(), "1038|9000000000005|77||-11|-1|-00000001|" + kQueryRateText + "||err");
}

}  // namespace
