// The checks of the bank-futures transfers, the bank queries and the exchange status,
// exchange rate and market data queries, on the fake port: every refusal's result and
// exact local line (none for the length checks) and nothing sent, and the minimum gap of
// the bank and exchange-rate queries on a clock the test moves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gap_cases.h"
#include "refusal_texts.h"
#include "support/request_rows.h"
#include "transfer_records.h"

using namespace KORVASTRADOAPI;
using namespace korva_test;
using requests_test::kLongAccount;
using requests_test::kTooFastOrders;
using requests_test::kTooFastQueries;

namespace {

// A request id above the 32-bit range; the refusal lines that use it show the whole 64-bit value,
// for example "1063|9000000000005|..." below, so the id is never cut down to an int.
constexpr long kWideRequestId = 9000000000005;

// A bank query that passes every check; each row changes one member of a copy. Its account "1001"
// shows as "000000001001" in refusal lines written after the account fill, and as "1001" in
// refusals made before it.
KORVAQryTransferBankField ValidBankQuery() {
  KORVAQryTransferBankField q{};
  q.lRequestID = 5;
  std::strcpy(q.accountID, "1001");
  std::strcpy(q.bankID, "B01");
  return q;
}

// The bank query's members plus a bank account, so the serial rows can check the bank account on
// its own.
KORVAQryTransferSerialField ValidSerialQuery() {
  KORVAQryTransferSerialField q{};
  q.lRequestID = 5;
  std::strcpy(q.accountID, "1001");
  std::strcpy(q.bankID, "B01");
  std::strcpy(q.bankAccount, "6222000011112222");
  return q;
}

// The exchange status query has no account; its refusal lines leave the account field empty.
KORVAQryExchangeStatusField ValidStatusQuery() {
  KORVAQryExchangeStatusField q{};
  q.lRequestID = 6;
  std::strcpy(q.exchangeID, "SHFE");
  return q;
}

// The exchange rate query carries two currency codes and no account; "USD" and "CNY" fit with
// room, and a 4-character code fills the member.
KORVAQryExchangeRateField ValidRateQuery() {
  KORVAQryExchangeRateField q{};
  q.lRequestID = 6;
  std::strcpy(q.fromCurrencyID, "USD");
  std::strcpy(q.toCurrencyID, "CNY");
  return q;
}

// A market data query with both instrument and exchange; the depth rows blank one or both of them.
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

// Each RequestOf is called either bare, for the unchanged record, or with a lambda that gets the
// record and the port. The lambda changes a member or logs out before the request method runs.
const RequestOf kIn(requests_test::ExampleTransfer(), &CKORVATraderApiEx::ReqFromBankToFutureByFuture);
const RequestOf kOut(requests_test::ExampleTransfer(), &CKORVATraderApiEx::ReqFromFutureToBankByFuture);
const RequestOf kBank(ValidBankQuery(), &CKORVATraderApiEx::ReqQryTransferBank);
const RequestOf kSerial(ValidSerialQuery(), &CKORVATraderApiEx::ReqQryTransferSerial);
const RequestOf kStatus(ValidStatusQuery(), &CKORVATraderApiEx::ReqQryExchangeStatus);
const RequestOf kRate(ValidRateQuery(), &CKORVATraderApiEx::ReqQryExchangeRate);
const RequestOf kDepth(ValidMarketDataQuery(), &CKORVATraderApiEx::ReqQryDepthMarketData);

// Each row holds a name, a request, the expected result and the expected local line; an empty line
// means no local line. Transfer refusals use "1063|id|session|account|type|result|text|err". Query
// refusals use "command|id|session|account|result|-1|-00000001|text||err". The account field is
// the raw 13 characters for a too-long account, unless they hold a separator, and empty for a
// separator in the account.
const std::vector<RequestRow> kCases = {
    // Transfers: every refusal in the transfer form.
    {"in: all checks pass", kIn(), kSent, ""},
    {"in: account of 13 characters", kIn([](auto& t, auto&) { std::memcpy(t.accountID, "1234567890123", 13); }), -2,
     "1063|9|77|1234567890123|1|-2|" + kLongAccount + "|err"},
    {"out: account of 13 characters holding a separator",
     kOut([](auto& t, auto&) { std::memcpy(t.accountID, "123456|890123", 13); }), -2,
     "1063|9|77||2|-2|" + kLongAccount + "|err"},
    {"in: separator in account", kIn([](auto& t, auto&) { std::strcpy(t.accountID, "10|1"); }), -3,
     "1063|9|77||1|-3|accountID contains invalid charactor|err"},
    {"in: separator in bank account", kIn([](auto& t, auto&) { std::strcpy(t.bankAccount, "62|22"); }), -3,
     "1063|9|77|000000001001|1|-3|bankAccount contains invalid charactor|err"},
    {"out: separator in bank", kOut([](auto& t, auto&) { std::strcpy(t.bankID, "B|1"); }), -3,
     "1063|9|77|000000001001|2|-3|bankID contains invalid charactor|err"},
    {"in: separator in bank password", kIn([](auto& t, auto&) { std::strcpy(t.bankPassword, "a|b"); }), -3,
     "1063|9|77|000000001001|1|-3|bankPassword contains invalid charactor|err"},
    {"in: separator in currency", kIn([](auto& t, auto&) { std::strcpy(t.currency, "C|Y"); }), -3,
     "1063|9|77|000000001001|1|-3|currency contains invalid charactor|err"},
    {"in: bank account checked before bank", kIn([](auto& t, auto&) {
       // The bank is set first, yet the expected text names bankAccount, so the order of the
       // checks, not the order of writing, decides which member is reported.
       std::strcpy(t.bankID, "B|1");
       std::strcpy(t.bankAccount, "62|22");
     }),
     -3, "1063|9|77|000000001001|1|-3|bankAccount contains invalid charactor|err"},
    {"in: line feed in bank account", kIn([](auto& t, auto&) { std::strcpy(t.bankAccount, "62\n1063"); }), -3,
     "1063|9|77|000000001001|1|-3|bankAccount contains invalid charactor|err"},
    {"out: carriage return in currency", kOut([](auto& t, auto&) { std::strcpy(t.currency, "C\rY"); }), -3,
     "1063|9|77|000000001001|2|-3|currency contains invalid charactor|err"},
    {"in: the futures password is sealed whole, never searched",
     kIn([](auto& t, auto&) { std::strcpy(t.password, "a|b\r\n"); }), kSent, ""},
    {"in: 100000000 passes its bound", kIn([](auto& t, auto&) { t.tradeAmount = 100000000; }), kSent, ""},
    {"in: exactly its bound passes", kIn([](auto& t, auto&) { t.tradeAmount = 999999999900.0; }), kSent, ""},
    {"in: above its bound", kIn([](auto& t, auto&) { t.tradeAmount = 999999999900.5; }), -4,
     "1063|9|77|000000001001|1|-4|tradeAmount is invalid price value|err"},
    {"out: 100000000 is above its bound", kOut([](auto& t, auto&) { t.tradeAmount = 100000000; }), -4,
     "1063|9|77|000000001001|2|-4|tradeAmount is invalid price value|err"},
    {"out: exactly its bound passes", kOut([](auto& t, auto&) { t.tradeAmount = 99999999.99; }), kSent, ""},
    {"out: no lower bound", kOut([](auto& t, auto&) { t.tradeAmount = -5e12; }), kSent, ""},
    {"out: an amount the line cannot carry", kOut([](auto& t, auto&) { t.tradeAmount = -1e19; }), -4,
     "1063|9|77|000000001001|2|-4|tradeAmount is invalid price value|err"},
    {"in: no number", kIn([](auto& t, auto&) { t.tradeAmount = std::numeric_limits<double>::quiet_NaN(); }), -4,
     "1063|9|77|000000001001|1|-4|tradeAmount is invalid price value|err"},
    {"out: infinite", kOut([](auto& t, auto&) { t.tradeAmount = -HUGE_VAL; }), -4,
     "1063|9|77|000000001001|2|-4|tradeAmount is invalid price value|err"},
    {"in: the amount is checked before the login", kIn([](auto& t, auto& on) {
       // An amount of 1e13 while logged out gives -4, not -31, so for transfers the amount check
       // runs before the login check.
       t.tradeAmount = 1e13;
       LogOut(on);
     }),
     -4, "1063|9|77|000000001001|1|-4|tradeAmount is invalid price value|err"},
    {"in: not logged in", kIn([](auto&, auto& on) { LogOut(on); }), -31, "1063|9|77|000000001001|1|-31|Not login|err"},
    {"out: not logged in, 64-bit request id", kOut([](auto& t, auto& on) {
       // The 64-bit id appears whole in the refusal line, while the session field stays 77.
       t.lRequestID = kWideRequestId;
       LogOut(on);
     }),
     -31, "1063|9000000000005|77|000000001001|2|-31|Not login|err"},
    // Bank queries.
    {"bank: all checks pass", kBank(), kSent, ""},
    {"bank: account of 13 characters", kBank([](auto& q, auto&) { std::memcpy(q.accountID, "1234567890123", 13); }), -2,
     "1064|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "||err"},
    {"bank: bank fills its member", kBank([](auto& q, auto&) { std::memset(q.bankID, 'B', sizeof q.bankID); }), -1, ""},
    {"bank: login checked before the separators", kBank([](auto& q, auto& on) {
       // For the bank query the refusal is -31, not -3, so here the login is checked before the
       // separators. This is the reverse of the transfer order above. The padded account shows
       // that the account fill comes before both.
       std::strcpy(q.bankID, "B|1");
       LogOut(on);
     }),
     -31, "1064|5|77|000000001001|-31|-1|-00000001|Not login||err"},
    {"bank: separator in account", kBank([](auto& q, auto&) { std::strcpy(q.accountID, "1|1"); }), -3,
     "1064|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    {"bank: separator in bank", kBank([](auto& q, auto&) { std::strcpy(q.bankID, "B|1"); }), -3,
     "1064|5|77|000000001001|-3|-1|-00000001|bankID contains invalid charactor||err"},
    {"bank: line end in bank", kBank([](auto& q, auto&) { std::strcpy(q.bankID, "B\r\n1"); }), -3,
     "1064|5|77|000000001001|-3|-1|-00000001|bankID contains invalid charactor||err"},
    {"serial: bank account fills its member",
     kSerial([](auto& q, auto&) { std::memset(q.bankAccount, '6', sizeof q.bankAccount); }), -1, ""},
    {"serial: separator in bank account", kSerial([](auto& q, auto&) { std::strcpy(q.bankAccount, "6|2"); }), -3,
     "1065|5|77|000000001001|-3|-1|-00000001|bankAccount contains invalid charactor||err"},
    {"serial: not logged in", kSerial([](auto&, auto& on) { LogOut(on); }), -31,
     "1065|5|77|000000001001|-31|-1|-00000001|Not login||err"},
    // Exchange status: lines on the error report, no login needed.
    {"status: sent logged out", kStatus([](auto&, auto& on) { LogOut(on); }), kSent, ""},
    {"status: exchange fills its member",
     kStatus([](auto& q, auto&) { std::memset(q.exchangeID, 'X', sizeof q.exchangeID); }), -200, ""},
    {"status: separator in exchange", kStatus([](auto& q, auto&) { std::strcpy(q.exchangeID, "SH|FE"); }), -3,
     "1028|6|77||-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"status: line feed in exchange", kStatus([](auto& q, auto&) { std::strcpy(q.exchangeID, "SH\nFE"); }), -3,
     "1028|6|77||-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    // Exchange rate.
    {"rate: sent logged out", kRate([](auto&, auto& on) { LogOut(on); }), kSent, ""},
    {"rate: source currency of 4 characters", kRate([](auto& q, auto&) { std::memcpy(q.fromCurrencyID, "USDX", 4); }),
     -1, ""},
    {"rate: target currency of 4 characters", kRate([](auto& q, auto&) { std::memcpy(q.toCurrencyID, "CNYX", 4); }), -1,
     ""},
    {"rate: separator in the source currency", kRate([](auto& q, auto&) { std::strcpy(q.fromCurrencyID, "U|D"); }), -3,
     "1038|6|77||-3|-1|-00000001|fromCurrencyID contains invalid charactor||err"},
    {"rate: carriage return in the target currency", kRate([](auto& q, auto&) { std::strcpy(q.toCurrencyID, "C\rY"); }),
     -3, "1038|6|77||-3|-1|-00000001|toCurrencyID contains invalid charactor||err"},
    // Market data.
    {"depth: only the exchange", kDepth([](auto& q, auto&) { q.instrumentID[0] = '\0'; }), kSent, ""},
    {"depth: neither instrument nor exchange", kDepth([](auto& q, auto&) {
       // With both members empty the query names no contract; -38 and "Invalid contract" come
       // back. With only the instrument empty the query is sent.
       q.instrumentID[0] = '\0';
       q.exchangeID[0] = '\0';
     }),
     -38, "1019|6|77||-38|-1|-00000001|Invalid contract||err"},
    {"depth: exchange fills its member",
     kDepth([](auto& q, auto&) { std::memset(q.exchangeID, 'X', sizeof q.exchangeID); }), -200, ""},
    {"depth: instrument fills its member",
     kDepth([](auto& q, auto&) { std::memset(q.instrumentID, 'I', sizeof q.instrumentID); }), -38, ""},
    {"depth: separator in exchange checked first", kDepth([](auto& q, auto&) {
       // Both members hold a separator, but the text names exchangeID, so the exchange is searched
       // before the instrument.
       std::strcpy(q.exchangeID, "S|F");
       std::strcpy(q.instrumentID, "c|u");
     }),
     -3, "1019|6|77||-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"depth: line feed in instrument", kDepth([](auto& q, auto&) { std::strcpy(q.instrumentID, "cu\n1"); }), -3,
     "1019|6|77||-3|-1|-00000001|instrumentID contains invalid charactor||err"},
};

// ExpectRows runs every row in kCases on a fresh fake port and compares its result and local line.
TEST(TransferMarketChecks, RefusalsTheirLinesAndNothingSent) { ExpectRows(kCases); }

// With a rate of one per minute the second request is refused before the account fill,
// with session id -1: the transfers by the order rule in the transfer form, the queries
// by the query rule in the common form.
TEST(TransferMarketChecks, RateRuleLines) {
  // AfterOneAdmitted lets one request through and then issues the row's request again. The
  // unpadded "1001" and session -1 show the refusal comes before the account fill. Transfers get
  // -12 under the order rule and queries -11 under the query rule. Only the depth line fills the
  // field before "err", with "cu2405".
  ExpectRows({
      {"in", AfterOneAdmitted(kIn()), -12, "1063|9|-1|1001|1|-12|" + kTooFastOrders + "|err"},
      {"out", AfterOneAdmitted(kOut()), -12, "1063|9|-1|1001|2|-12|" + kTooFastOrders + "|err"},
      {"bank", AfterOneAdmitted(kBank()), -11, "1064|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "||err"},
      {"serial", AfterOneAdmitted(kSerial()), -11, "1065|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "||err"},
      {"status", AfterOneAdmitted(kStatus()), -11, "1028|6|-1||-11|-1|-00000001|" + kTooFastQueries + "||err"},
      {"rate", AfterOneAdmitted(kRate()), -11, "1038|6|-1||-11|-1|-00000001|" + kTooFastQueries + "||err"},
      {"depth", AfterOneAdmitted(kDepth()), -11, "1019|6|-1||-11|-1|-00000001|" + kTooFastQueries + "|cu2405|err"},
  });
}

// The transfer is sent (kSent), yet the caller's passwords stay in clear text afterwards. The
// account, though, is rewritten in place from "1001" to the 12-digit "000000001001".
TEST(TransferMarketChecks, TransferKeepsTheCallersPasswordsAndPadsItsAccount) {
  PortApi on;
  KORVAReqTransferField transfer = requests_test::ExampleTransfer();
  EXPECT_EQ(on.api.ReqFromBankToFutureByFuture(&transfer), kSent);
  EXPECT_STREQ(transfer.password, "fund-secret");
  EXPECT_STREQ(transfer.bankPassword, "bank-secret");
  EXPECT_STREQ(transfer.accountID, "000000001001");
}

// memcmp compares every byte of the record, so any write into it, even one undone before return,
// would show here.
TEST(TransferMarketChecks, MarketQueriesChangeNothingInTheirRecords) {
  PortApi on;
  KORVAQryExchangeRateField rate = ValidRateQuery();
  const KORVAQryExchangeRateField before = rate;
  on.api.ReqQryExchangeRate(&rate);
  EXPECT_EQ(std::memcmp(&rate, &before, sizeof rate), 0);
}

// The minimum gap on a clock the test moves.
constexpr int kTooFast = requests_test::kGapRefusal;
// One full gap, 985000 microseconds; the bank and serial queries must be at least this far apart.
constexpr long kFullUs = 985000;
// The hold for a repeated exchange rate pair. At 492000 it is just under half of kFullUs.
constexpr long kHalfUs = 492000;

using requests_test::GapClockApi;
using requests_test::GapQuery;

// Each call of the returned GapQuery builds a fresh valid bank query, so repeated steps never see
// a record changed by an earlier call.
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

// The currency pointers are kept in the closure, not copied; they point at string literals that
// outlive it. Each query uses kWideRequestId, so its refusal line can show the whole id.
GapQuery RateQuery(const char* from, const char* to) {
  return [from, to](CKORVATraderApiEx& api) {
    KORVAQryExchangeRateField q{};
    q.lRequestID = kWideRequestId;
    std::strcpy(q.fromCurrencyID, from);
    std::strcpy(q.toCurrencyID, to);
    return api.ReqQryExchangeRate(&q);
  };
}

// Each case is a list of steps of clock time in microseconds, name, query and expected result.
// Bank case: sent at 0; serial at 100000 refused, as both share one time; 984999 refused; 985000
// sent, since a gap of exactly kFullUs passes; 985001 refused, timed from 985000. Rate case: the
// repeat at 100000 is sent and starts the time; 200000 and 591999 are refused; 592000 is sent.
const std::vector<requests_test::GapCase> kGapCases = {
    {"bank queries: always checked, a full gap, shared by both",
     {{0, "bank", BankQuery(), kSent},
      {100000, "serial within the gap", SerialQuery(), kTooFast},
      {kFullUs - 1, "bank one microsecond short", BankQuery(), kTooFast},
      {kFullUs, "serial after the gap", SerialQuery(), kSent},
      {kFullUs + 1, "bank right after", BankQuery(), kTooFast}}},
    {"exchange rate: a repeated pair is checked from time 0, then held half a gap",
     {{0, "USD/CNY on a new object: another pair than the empty one", RateQuery("USD", "CNY"), kSent},
      {100000, "repeat: checked, no time yet", RateQuery("USD", "CNY"), kSent},
      {200000, "repeat within half the gap", RateQuery("USD", "CNY"), kTooFast},
      {100000 + kHalfUs - 1, "one microsecond short", RateQuery("USD", "CNY"), kTooFast},
      {100000 + kHalfUs, "exactly half the gap", RateQuery("USD", "CNY"), kSent}}},
    {"exchange rate: the time is shared by every pair",
     {{0, "USD/CNY", RateQuery("USD", "CNY"), kSent},
      {0, "USD/CNY repeat", RateQuery("USD", "CNY"), kSent},
      {100000, "EUR/CNY, unchecked", RateQuery("EUR", "CNY"), kSent},
      {200000, "EUR/CNY repeat within half the gap of the USD repeat", RateQuery("EUR", "CNY"), kTooFast}}},
    {"exchange rate: alternating pairs are never held",
     {{0, "USD/CNY", RateQuery("USD", "CNY"), kSent},
      {1, "EUR/CNY", RateQuery("EUR", "CNY"), kSent},
      {2, "USD/CNY", RateQuery("USD", "CNY"), kSent},
      {3, "EUR/CNY", RateQuery("EUR", "CNY"), kSent}}},
    {"exchange rate: a swapped pair is another pair",
     {{0, "USD/CNY", RateQuery("USD", "CNY"), kSent},
      {0, "USD/CNY repeat", RateQuery("USD", "CNY"), kSent},
      {1, "CNY/USD", RateQuery("CNY", "USD"), kSent}}},
};

// ExpectGapCases plays each case's steps in order on a clock the test sets, checking each result.
TEST(TransferMarketGap, StepsOnAnInjectedClock) { requests_test::ExpectGapCases(kGapCases); }

// The first USD/CNY is sent as a new pair. The repeat is sent too and starts the time at 0.
// takeLines clears what those calls wrote, so the next line read is the refusal.
TEST(TransferMarketGap, RefusedRateQueryKeepsItsWideRequestIdInTheLine) {
  GapClockApi on;
  RateQuery("USD", "CNY")(on.api);
  RateQuery("USD", "CNY")(on.api);
  on.takeLines();
  // At 1 microsecond the third repeat is well within the half gap and is refused.
  on.atUs(1);
  EXPECT_EQ(RateQuery("USD", "CNY")(on.api), kTooFast);
  EXPECT_EQ(on.takeLine(), "1038|9000000000005|77||-11|-1|-00000001|" + kTooFastQueries + "||err");
}

}  // namespace
