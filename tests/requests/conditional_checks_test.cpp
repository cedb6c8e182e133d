// The checks of the conditional-order requests, on the fake port: every refusal's result
// and exact local line (or none) and nothing sent, the rate rule, and the gap of the
// queries on a clock the test moves.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "gap_cases.h"
#include "refusal_texts.h"
#include "support/request_rows.h"

using namespace KORVASTRADOAPI;
using namespace korva_test;
using requests_test::kLongAccount;
using requests_test::kTooFastOrders;
using requests_test::kTooFastQueries;

namespace {

// Exactly 2^63. Prices of -2^63 and +2^63 refuse with -4 in the rows, while a finite 1e15 passes.
constexpr double kTwoPow63 = 9223372036854775808.0;
// NaN and both infinities serve as price values, and every row using them expects -4.
const double kNaN = std::nan("");
const double kInf = std::numeric_limits<double>::infinity();

// A price-trigger entry passing every check. Its instrument rb2405 is what the account-length and
// rate lines end with.
KORVAPricesTriggerField ValidPricesTrigger() {
  KORVAPricesTriggerField o{};
  std::strcpy(o.accountID, "1001");
  o.localOrderID = 7;
  std::strcpy(o.instrumentID, "rb2405");
  o.insertPrice = 3500.5;
  o.comparePrice = 3490;
  o.orderAmount = 2;
  o.lRequestID = 5;
  std::strcpy(o.validate, "20240613");
  return o;
}

// Match-trigger entry passing every check, with two instruments.
KORVAMatchTriggerField ValidMatchTrigger() {
  KORVAMatchTriggerField o{};
  std::strcpy(o.accountID, "1001");
  o.lRequestID = 5;
  o.localOrderID = 7;
  std::strcpy(o.instrumentID, "IF2406");
  std::strcpy(o.trigInstrumentID, "IF2409");
  o.insertPrice = 3600;
  o.trigInsertPrice = 3610;
  return o;
}

// Profit-loss entry passing every check. Its rise and fall prices stay zero.
KORVAProfitLossField ValidProfitLoss() {
  KORVAProfitLossField o{};
  std::strcpy(o.accountID, "1001");
  o.lRequestID = 5;
  o.localOrderID = 7;
  std::strcpy(o.instrumentID, "au2408");
  std::strcpy(o.validate, "20240617");
  return o;
}

// Arbitrage entry passing every check. Its validate member stays empty.
KORVAArbitrageField ValidArbitrage() {
  KORVAArbitrageField o{};
  std::strcpy(o.accountID, "1001");
  o.lRequestID = 5;
  o.localOrderID = 7;
  std::strcpy(o.instrumentID, "m2409");
  std::strcpy(o.instrumentID2, "m2501");
  return o;
}

// Members shared by the modify and cancel records. R must have all four. The nonzero extQdoOrderID
// names the order being changed.
template <class R>
R ValidModify() {
  R o{};
  std::strcpy(o.accountID, "1001");
  o.lRequestID = 5;
  o.localOrderID = 7;
  o.extQdoOrderID = 90001;
  return o;
}

KORVAPricesTriggerModifyField ValidPricesTriggerModify() {
  auto o = ValidModify<KORVAPricesTriggerModifyField>();
  std::strcpy(o.validate, "20240701");
  return o;
}

KORVAMatchTriggerModifyField ValidMatchTriggerModify() {
  auto o = ValidModify<KORVAMatchTriggerModifyField>();
  std::strcpy(o.trigInstrumentID, "IF2412");
  return o;
}

// The kind chooses the answer id in refusal lines, as the rows trace: 1 gives 1350, 2 gives 1351,
// 3 gives 1352 and 4 gives 1353. 9, INT_MIN and INT_MAX give 1350.
KORVAQryExtOrderField ValidQuery(int extOrderType) {
  KORVAQryExtOrderField o{};
  std::strcpy(o.accountID, "1001");
  o.lRequestID = 5;
  o.extOrderType = extOrderType;
  return o;
}

// The expected -3 line. The account field is empty when the account itself is refused and padded
// otherwise. Local order is -1, and the instrument field is empty.
std::string SeparatorLine(int answer, const char* account, const char* member) {
  return std::to_string(answer) + "|5|77|" + account + "|-3|-1|-00000001|" + member +
         " contains invalid charactor||err";
}

// Every price refusal uses answer 1329 and the padded account. Its field after local order is -1,
// not -00000001 as in the other lines.
std::string PriceLine(const char* member) {
  return std::string("1329|5|77|000000001001|-4|-1|-1|") + member + " is invalid price value||err";
}

std::string NotLoginLine(int answer) {
  return std::to_string(answer) + "|5|77|000000001001|-31|-1|-00000001|Not login||err";
}

// The account appears as given, 13 characters and unpadded. The instrument is filled only for the
// price-trigger entry.
std::string LongAccountLine(int answer, const char* instrument = "") {
  return std::to_string(answer) + "|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "|" + instrument + "|err";
}

KORVACancelExtOrderField ValidCancel() { return ValidModify<KORVACancelExtOrderField>(); }

const RequestOf kPricesTrigger(ValidPricesTrigger(), &CKORVATraderApiEx::ReqPricesTrigger);
const RequestOf kMatchTrigger(ValidMatchTrigger(), &CKORVATraderApiEx::ReqMatchTrigger);
const RequestOf kProfitLoss(ValidProfitLoss(), &CKORVATraderApiEx::ReqProfitLoss);
const RequestOf kArbitrage(ValidArbitrage(), &CKORVATraderApiEx::ReqArbitrage);
const RequestOf kPricesTriggerModify(ValidPricesTriggerModify(), &CKORVATraderApiEx::ReqPricesTriggerModify);
const RequestOf kMatchTriggerModify(ValidMatchTriggerModify(), &CKORVATraderApiEx::ReqMatchTriggerModify);
const RequestOf kProfitLossModify(ValidModify<KORVAProfitLossModifyField>(), &CKORVATraderApiEx::ReqProfitLossModify);
const RequestOf kArbitrageModify(ValidModify<KORVAArbitrageModifyField>(), &CKORVATraderApiEx::ReqArbitrageModify);
const RequestOf kCancel(ValidCancel(), &CKORVATraderApiEx::ReqCancelExtOrder);
// All five query kinds go through the same ReqQryExtOrder and differ only in extOrderType.
const RequestOf kPriceTriggerQuery(ValidQuery(1), &CKORVATraderApiEx::ReqQryExtOrder);
const RequestOf kMatchTriggerQuery(ValidQuery(2), &CKORVATraderApiEx::ReqQryExtOrder);
const RequestOf kUnknownKindQuery(ValidQuery(9), &CKORVATraderApiEx::ReqQryExtOrder);
const RequestOf kLowestKindQuery(ValidQuery(INT_MIN), &CKORVATraderApiEx::ReqQryExtOrder);
const RequestOf kHighestKindQuery(ValidQuery(INT_MAX), &CKORVATraderApiEx::ReqQryExtOrder);

// The rows of each family run in the order of that family's checks where one row's result depends
// on an earlier check.
const std::vector<RequestRow> kRefusals = {
    // Price-trigger entry: the account line carries the instrument, later lines do not.
    {"price trigger passes", kPricesTrigger(), kSent, ""},
    {"price trigger, account of 13",
     kPricesTrigger([](auto& o, auto&) { std::memcpy(o.accountID, "1234567890123", 13); }), -2,
     LongAccountLine(1329, "rb2405")},
    {"price trigger, instrument fills its member", kPricesTrigger([](auto& o, auto&) { Fill(o.instrumentID, 'I'); }),
     -38, ""},
    {"price trigger, effective date fills its member", kPricesTrigger([](auto& o, auto&) { Fill(o.validate, '2'); }),
     -125, ""},
    {"price trigger, separator in account", kPricesTrigger([](auto& o, auto&) { std::strcpy(o.accountID, "10|1"); }),
     -3, SeparatorLine(1329, "", "accountID")},
    {"price trigger, separator in instrument",
     kPricesTrigger([](auto& o, auto&) { std::strcpy(o.instrumentID, "rb|2405"); }), -3,
     SeparatorLine(1329, "000000001001", "instrumentID")},
    {"price trigger, separator in the effective date",
     kPricesTrigger([](auto& o, auto&) { std::strcpy(o.validate, "2024|0613"); }), -3,
     SeparatorLine(1329, "000000001001", "validate")},
    {"price trigger, line feed in instrument",
     kPricesTrigger([](auto& o, auto&) { std::strcpy(o.instrumentID, "rb2405\n"); }), -3,
     SeparatorLine(1329, "000000001001", "instrumentID")},
    {"price trigger, order price not a number", kPricesTrigger([](auto& o, auto&) { o.insertPrice = kNaN; }), -4,
     PriceLine("insertPrice")},
    {"price trigger, trigger price of 2^63", kPricesTrigger([](auto& o, auto&) { o.comparePrice = -kTwoPow63; }), -4,
     PriceLine("comparePrice")},
    {"price trigger, a large finite price passes", kPricesTrigger([](auto& o, auto&) { o.insertPrice = 1e15; }), kSent,
     ""},
    {"price trigger, no login check", kPricesTrigger([](auto&, auto& on) { LogOut(on); }), kSent, ""},
    // Match-trigger entry: its account is searched only for line-breaking characters.
    {"match trigger, instrument fills its member", kMatchTrigger([](auto& o, auto&) { Fill(o.instrumentID, 'I'); }),
     -38, ""},
    {"match trigger, trigger instrument fills its member",
     kMatchTrigger([](auto& o, auto&) { Fill(o.trigInstrumentID, 'I'); }), -38, ""},
    {"match trigger, separator in trigger instrument",
     kMatchTrigger([](auto& o, auto&) { std::strcpy(o.trigInstrumentID, "IF|1"); }), -3,
     SeparatorLine(1329, "000000001001", "trigInstrumentID")},
    {"match trigger, own checks first: line end in account, separator in instrument", kMatchTrigger([](auto& o, auto&) {
       // Both faults at once. The expected line reports instrumentID with an empty account field,
       // so the instrument's separator check runs before the account's line break is refused, and
       // before any padding.
       std::strcpy(o.accountID, "1\r\n1");
       std::strcpy(o.instrumentID, "IF|2406");
     }),
     -3, SeparatorLine(1329, "", "instrumentID")},
    {"match trigger, separator in account", kMatchTrigger([](auto& o, auto&) { std::strcpy(o.accountID, "10|1"); }), -3,
     SeparatorLine(1329, "", "accountID")},
    {"match trigger, trigger price infinite", kMatchTrigger([](auto& o, auto&) { o.trigInsertPrice = kInf; }), -4,
     PriceLine("trigInsertPrice")},
    // Profit-loss entry.
    {"profit-loss, effective date fills its member", kProfitLoss([](auto& o, auto&) { Fill(o.validate, '2'); }), -125,
     ""},
    {"profit-loss, separator in the effective date", kProfitLoss([](auto& o, auto&) { std::strcpy(o.validate, "|"); }),
     -3, SeparatorLine(1329, "000000001001", "validate")},
    {"profit-loss, rise price minus infinity", kProfitLoss([](auto& o, auto&) { o.insertPriceRise = -kInf; }), -4,
     PriceLine("insertPriceRise")},
    // Arbitrage entry: no checks of its own beyond the account.
    {"arbitrage, account of 13", kArbitrage([](auto& o, auto&) { std::memcpy(o.accountID, "1234567890123", 13); }), -2,
     LongAccountLine(1329)},
    {"arbitrage, separator in the second instrument",
     kArbitrage([](auto& o, auto&) { std::strcpy(o.instrumentID2, "m|2501"); }), -3,
     SeparatorLine(1329, "000000001001", "instrumentID2")},
    {"arbitrage, line feed in the effective date", kArbitrage([](auto& o, auto&) { std::strcpy(o.validate, "\n"); }),
     -3, SeparatorLine(1329, "000000001001", "validate")},
    {"arbitrage, a full effective date is cut, not refused", kArbitrage([](auto& o, auto&) { Fill(o.validate, '2'); }),
     kSent, ""},
    {"arbitrage, price deviation not a number", kArbitrage([](auto& o, auto&) { o.deviatePrice = kNaN; }), -4,
     PriceLine("deviatePrice")},
    // Modifications.
    {"price-trigger modify, effective date fills its member",
     kPricesTriggerModify([](auto& o, auto&) { Fill(o.validate, '2'); }), -125, ""},
    {"price-trigger modify, separator in the unsent effective date",
     kPricesTriggerModify([](auto& o, auto&) { std::strcpy(o.validate, "1|2"); }), -3,
     SeparatorLine(1329, "000000001001", "validate")},
    {"price-trigger modify, line feed in the unsent effective date passes",
     kPricesTriggerModify([](auto& o, auto&) { std::strcpy(o.validate, "1\n"); }), kSent, ""},
    {"price-trigger modify, separator in account",
     kPricesTriggerModify([](auto& o, auto&) { std::strcpy(o.accountID, "1|"); }), -3,
     SeparatorLine(1329, "", "accountID")},
    {"price-trigger modify, trigger price not a number",
     kPricesTriggerModify([](auto& o, auto&) { o.comparePrice = kNaN; }), -4, PriceLine("comparePrice")},
    {"match-trigger modify, trigger instrument fills its member",
     kMatchTriggerModify([](auto& o, auto&) { Fill(o.trigInstrumentID, 'I'); }), -38, ""},
    {"match-trigger modify, separator in trigger instrument",
     kMatchTriggerModify([](auto& o, auto&) { std::strcpy(o.trigInstrumentID, "IF|2412"); }), -3,
     SeparatorLine(1329, "000000001001", "trigInstrumentID")},
    {"profit-loss modify, carriage return in account",
     kProfitLossModify([](auto& o, auto&) { std::strcpy(o.accountID, "1\r"); }), -3,
     SeparatorLine(1329, "", "accountID")},
    {"profit-loss modify, fall trigger price of 2^63",
     kProfitLossModify([](auto& o, auto&) { o.comparePriceFall = kTwoPow63; }), -4, PriceLine("comparePriceFall")},
    {"arbitrage modify, price margin infinite", kArbitrageModify([](auto& o, auto&) { o.priceMargin = kInf; }), -4,
     PriceLine("priceMargin")},
    {"arbitrage modify, no login check", kArbitrageModify([](auto&, auto& on) { LogOut(on); }), kSent, ""},
    // Cancel.
    {"cancel, account of 13", kCancel([](auto& o, auto&) { std::memcpy(o.accountID, "1234567890123", 13); }), -2,
     LongAccountLine(1342)},
    {"cancel, separator in account", kCancel([](auto& o, auto&) { std::strcpy(o.accountID, "|"); }), -3,
     SeparatorLine(1342, "", "accountID")},
    {"cancel, line feed in account", kCancel([](auto& o, auto&) { std::strcpy(o.accountID, "1\n"); }), -3,
     SeparatorLine(1342, "", "accountID")},
    {"cancel, not logged in", kCancel([](auto&, auto& on) { LogOut(on); }), -31, NotLoginLine(1342)},
    // Query: its lines carry the answer id of the kind queried.
    {"query of price triggers, not logged in", kPriceTriggerQuery([](auto&, auto& on) { LogOut(on); }), -31,
     NotLoginLine(1350)},
    {"query of match triggers, not logged in", kMatchTriggerQuery([](auto&, auto& on) { LogOut(on); }), -31,
     NotLoginLine(1351)},
    {"query of an unknown kind, not logged in", kUnknownKindQuery([](auto&, auto& on) { LogOut(on); }), -31,
     NotLoginLine(1350)},
    {"query of kind INT_MIN, not logged in", kLowestKindQuery([](auto&, auto& on) { LogOut(on); }), -31,
     NotLoginLine(1350)},
    {"query of kind INT_MAX, not logged in", kHighestKindQuery([](auto&, auto& on) { LogOut(on); }), -31,
     NotLoginLine(1350)},
    {"query, separator in account", kPriceTriggerQuery([](auto& o, auto&) { std::strcpy(o.accountID, "1|1"); }), -3,
     SeparatorLine(1350, "", "accountID")},
    {"query, account of 13", kMatchTriggerQuery([](auto& o, auto&) { std::memcpy(o.accountID, "1234567890123", 13); }),
     -2, LongAccountLine(1351)},
};

// Runs every row above; each expects its result, its local line or none, and nothing sent.
TEST(ConditionalChecks, RefusalsAndTheirLines) { ExpectRows(kRefusals); }

// A separator in validate refuses with -3. The caller's account is already padded by then and
// stays so after the refusal.
TEST(ConditionalChecks, SeparatorRefusalStillPadsTheAccount) {
  PortApi on;
  KORVAPricesTriggerField o = ValidPricesTrigger();
  std::strcpy(o.validate, "|");
  EXPECT_EQ(on.api.ReqPricesTrigger(&o), -3);
  EXPECT_STREQ(o.accountID, "000000001001");
}

// The order rate rule runs first: its line carries session id -1, the account as the
// caller gave it and the application's order number; only the price-trigger entry names
// its instrument.
TEST(ConditionalRateRule, RefusalLinesOfTheOrderKind) {
  // The shared tail: -12, the record's localOrderID 7, and the order-rule text.
  const std::string tail = "|-12|7|-00000001|" + kTooFastOrders;
  ExpectRows({
      {"price trigger", AfterOneAdmitted(kPricesTrigger()), -12, "1329|5|-1|1001" + tail + "|rb2405|err"},
      {"match trigger", AfterOneAdmitted(kMatchTrigger()), -12, "1329|5|-1|1001" + tail + "||err"},
      {"profit-loss", AfterOneAdmitted(kProfitLoss()), -12, "1329|5|-1|1001" + tail + "||err"},
      {"price-trigger modify", AfterOneAdmitted(kPricesTriggerModify()), -12, "1329|5|-1|1001" + tail + "||err"},
      {"match-trigger modify", AfterOneAdmitted(kMatchTriggerModify()), -12, "1329|5|-1|1001" + tail + "||err"},
      {"profit-loss modify", AfterOneAdmitted(kProfitLossModify()), -12, "1329|5|-1|1001" + tail + "||err"},
      {"arbitrage modify", AfterOneAdmitted(kArbitrageModify()), -12, "1329|5|-1|1001" + tail + "||err"},
      {"cancel", AfterOneAdmitted(kCancel()), -12, "1342|5|-1|1001" + tail + "||err"},
  });
}

// After AdmitOneOfEach, five arbitrage entries in a row all send and write no line, so the entry
// has no order rate rule.
TEST(ConditionalRateRule, ArbitrageEntriesAreNeverRefusedForTheirRate) {
  PortApi on;
  AdmitOneOfEach(on);
  for (int i = 0; i < 5; ++i) {
    KORVAArbitrageField o = ValidArbitrage();
    EXPECT_EQ(on.api.ReqArbitrage(&o), kSent);
  }
  EXPECT_TRUE(on.takeLines().empty());
}

// A kind-1 query naming order 5 is admitted. The kind-4 query after it meets the query rate rule:
// -11, answer 1353, session -1. Its accountID remains "1001", so this rule refuses before padding.
TEST(ConditionalRateRule, QueryRefusalCarriesNoOrderNumber) {
  PortApi on;
  AdmitOneOfEach(on);
  KORVAQryExtOrderField first = ValidQuery(1);
  first.extQdoOrderID = 5;
  EXPECT_EQ(on.api.ReqQryExtOrder(&first), kSent);
  KORVAQryExtOrderField second = ValidQuery(4);
  EXPECT_EQ(on.api.ReqQryExtOrder(&second), -11);
  EXPECT_EQ(on.takeLine(), "1353|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "||err");
  EXPECT_STREQ(second.accountID, "1001");
}

// Sends a query of the given kind, order and account, copied into a passing record.
class ConditionalQueryGap : public requests_test::GapTest {
 protected:
  int query(long extQdoOrderID, int extOrderType, const char* account) {
    KORVAQryExtOrderField o = ValidQuery(extOrderType);
    o.extQdoOrderID = extQdoOrderID;
    std::strcpy(o.accountID, account);
    return on.api.ReqQryExtOrder(&o);
  }
};

// Queries that name no order share one time, whatever their account and kind.
TEST_F(ConditionalQueryGap, QueriesNamingNoOrderShareOneGap) {
  // At 0 ms a query naming no order sends and stores its time. At 100 ms a query with order id -3,
  // kind 3 and another account collides with it; -3 counts as naming no order. It refuses with
  // answer 1352 and the padded account.
  EXPECT_EQ(query(0, 1, "1001"), kSent);
  at(100);
  EXPECT_EQ(query(-3, 3, "2002"), -11);
  EXPECT_EQ(on.takeLine(), "1352|5|77|000000002002|-11|-1|-00000001|" + kTooFastQueries + "||err");
  // 984 ms is still inside the gap measured from 0, since the refusals at 100 and 984 store no
  // time. At 985 the gap has passed.
  at(984);
  EXPECT_EQ(query(0, 1, "1001"), -11);
  on.takeLines();
  at(985);
  EXPECT_EQ(query(0, 1, "1001"), kSent);
  EXPECT_TRUE(on.takeLines().empty());
}

// Queries naming order 5 send without a gap check and store no time. The one naming no order at 0
// ms sends and stores its time. At 10 ms the order-naming query passes without restarting the gap.
// The next query naming no order is then refused against the time stored at 0.
TEST_F(ConditionalQueryGap, QueriesNamingAnOrderNeitherCheckNorRestartTheGap) {
  EXPECT_EQ(query(5, 1, "1001"), kSent);
  EXPECT_EQ(query(5, 1, "1001"), kSent);
  EXPECT_EQ(on.api.qryGap_.m_dExtLastQryTime, 0);
  EXPECT_EQ(query(0, 1, "1001"), kSent);
  at(10);
  EXPECT_EQ(query(5, 1, "1001"), kSent);
  EXPECT_EQ(query(0, 1, "1001"), -11);
}

}  // namespace
