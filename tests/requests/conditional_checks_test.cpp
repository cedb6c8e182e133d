// The checks of the conditional-order requests on a session that never connects: every
// refusal's result and exact local line (or none), and nothing sent.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "gap_queries.h"
#include "unconnected_api.h"

using namespace KORVASTRADOAPI;
using requests_test::UnconnectedApi;

namespace {

// Every check passed; the session is not connected, so nothing was sent.
constexpr int kNotSent = -1;
constexpr double kTwoPow63 = 9223372036854775808.0;
const double kNaN = std::nan("");
const double kInf = std::numeric_limits<double>::infinity();

const std::string kOrderRateText =
    "The frequency of placing or canceling order is too fast, this order request operation is failed";
const std::string kQueryRateText = "Query frequency is too fast, this query operation is failed";
const std::string kLongAccountText = "The length of the account ID is longer than 12, please input again";

template <std::size_t N>
void Fill(char (&member)[N], char c) {
  std::memset(member, c, N);
}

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

KORVAProfitLossField ValidProfitLoss() {
  KORVAProfitLossField o{};
  std::strcpy(o.accountID, "1001");
  o.lRequestID = 5;
  o.localOrderID = 7;
  std::strcpy(o.instrumentID, "au2408");
  std::strcpy(o.validate, "20240617");
  return o;
}

KORVAArbitrageField ValidArbitrage() {
  KORVAArbitrageField o{};
  std::strcpy(o.accountID, "1001");
  o.lRequestID = 5;
  o.localOrderID = 7;
  std::strcpy(o.instrumentID, "m2409");
  std::strcpy(o.instrumentID2, "m2501");
  return o;
}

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

KORVAQryExtOrderField ValidQuery(int extOrderType) {
  KORVAQryExtOrderField o{};
  std::strcpy(o.accountID, "1001");
  o.lRequestID = 5;
  o.extOrderType = extOrderType;
  return o;
}

using Request = std::function<int(UnconnectedApi&)>;

// Deduction of the record type from the method and the valid record only.
template <class T>
struct NotDeduced {
  using type = T;
};

// Calls `method` with the valid record after `spoil` changed it.
template <class R>
Request Call(int (CKORVATraderApiEx::*method)(R*), R (*valid)(),
             typename NotDeduced<std::function<void(R&, UnconnectedApi&)>>::type spoil) {
  return [=](UnconnectedApi& api) {
    R record = valid();
    spoil(record, api);
    return (api.api().*method)(&record);
  };
}

struct Refusal {
  const char* name;
  Request request;
  int result;
  std::string line;  // the queued local line without "\r\n", or "" for none
};

std::string SeparatorLine(int answer, const char* account, const char* member) {
  return std::to_string(answer) + "|5|77|" + account + "|-3|-1|-00000001|" + member +
         " contains invalid charactor||err";
}

std::string PriceLine(const char* member) {
  return std::string("1329|5|77|000000001001|-4|-1|-1|") + member + " is invalid price value||err";
}

std::string NotLoginLine(int answer) {
  return std::to_string(answer) + "|5|77|000000001001|-31|-1|-00000001|Not login||err";
}

std::string LongAccountLine(int answer, const char* instrument = "") {
  return std::to_string(answer) + "|5|77|1234567890123|-2|-1|-00000001|" + kLongAccountText + "|" + instrument +
         "|err";
}

const auto kPricesTrigger = &CKORVATraderApiEx::ReqPricesTrigger;
const auto kMatchTrigger = &CKORVATraderApiEx::ReqMatchTrigger;
const auto kProfitLoss = &CKORVATraderApiEx::ReqProfitLoss;
const auto kArbitrage = &CKORVATraderApiEx::ReqArbitrage;
const auto kPricesTriggerModify = &CKORVATraderApiEx::ReqPricesTriggerModify;
const auto kMatchTriggerModify = &CKORVATraderApiEx::ReqMatchTriggerModify;
const auto kProfitLossModify = &CKORVATraderApiEx::ReqProfitLossModify;
const auto kArbitrageModify = &CKORVATraderApiEx::ReqArbitrageModify;
const auto kCancel = &CKORVATraderApiEx::ReqCancelExtOrder;
const auto kQuery = &CKORVATraderApiEx::ReqQryExtOrder;

KORVACancelExtOrderField ValidCancel() { return ValidModify<KORVACancelExtOrderField>(); }
KORVAQryExtOrderField PriceTriggerQuery() { return ValidQuery(1); }
KORVAQryExtOrderField MatchTriggerQuery() { return ValidQuery(2); }
KORVAQryExtOrderField UnknownKindQuery() { return ValidQuery(9); }
KORVAQryExtOrderField LowestKindQuery() { return ValidQuery(INT_MIN); }
KORVAQryExtOrderField HighestKindQuery() { return ValidQuery(INT_MAX); }

const Refusal kRefusals[] = {
    // Price-trigger entry: the account line carries the instrument, later lines do not.
    {"price trigger passes", Call(kPricesTrigger, ValidPricesTrigger, [](auto&, auto&) {}), kNotSent, ""},
    {"price trigger, account of 13", Call(kPricesTrigger, ValidPricesTrigger,
                                          [](auto& o, auto&) { std::memcpy(o.accountID, "1234567890123", 13); }),
     -2, LongAccountLine(1329, "rb2405")},
    {"price trigger, instrument fills its member",
     Call(kPricesTrigger, ValidPricesTrigger, [](auto& o, auto&) { Fill(o.instrumentID, 'I'); }), -38, ""},
    {"price trigger, effective date fills its member",
     Call(kPricesTrigger, ValidPricesTrigger, [](auto& o, auto&) { Fill(o.validate, '2'); }), -125, ""},
    {"price trigger, separator in account",
     Call(kPricesTrigger, ValidPricesTrigger, [](auto& o, auto&) { std::strcpy(o.accountID, "10|1"); }), -3,
     SeparatorLine(1329, "", "accountID")},
    {"price trigger, separator in instrument",
     Call(kPricesTrigger, ValidPricesTrigger, [](auto& o, auto&) { std::strcpy(o.instrumentID, "rb|2405"); }), -3,
     SeparatorLine(1329, "000000001001", "instrumentID")},
    {"price trigger, separator in the effective date",
     Call(kPricesTrigger, ValidPricesTrigger, [](auto& o, auto&) { std::strcpy(o.validate, "2024|0613"); }), -3,
     SeparatorLine(1329, "000000001001", "validate")},
    {"price trigger, line feed in instrument",
     Call(kPricesTrigger, ValidPricesTrigger, [](auto& o, auto&) { std::strcpy(o.instrumentID, "rb2405\n"); }), -3,
     SeparatorLine(1329, "000000001001", "instrumentID")},
    {"price trigger, order price not a number",
     Call(kPricesTrigger, ValidPricesTrigger, [](auto& o, auto&) { o.insertPrice = kNaN; }), -4,
     PriceLine("insertPrice")},
    {"price trigger, trigger price of 2^63",
     Call(kPricesTrigger, ValidPricesTrigger, [](auto& o, auto&) { o.comparePrice = -kTwoPow63; }), -4,
     PriceLine("comparePrice")},
    {"price trigger, a large finite price passes",
     Call(kPricesTrigger, ValidPricesTrigger, [](auto& o, auto&) { o.insertPrice = 1e15; }), kNotSent, ""},
    {"price trigger, no login check",
     Call(kPricesTrigger, ValidPricesTrigger, [](auto&, auto& api) { api.sh()->m_nLogined.store(0); }), kNotSent,
     ""},
    // Match-trigger entry: its account is searched only for line-breaking characters.
    {"match trigger, instrument fills its member",
     Call(kMatchTrigger, ValidMatchTrigger, [](auto& o, auto&) { Fill(o.instrumentID, 'I'); }), -38, ""},
    {"match trigger, trigger instrument fills its member",
     Call(kMatchTrigger, ValidMatchTrigger, [](auto& o, auto&) { Fill(o.trigInstrumentID, 'I'); }), -38, ""},
    {"match trigger, separator in trigger instrument",
     Call(kMatchTrigger, ValidMatchTrigger, [](auto& o, auto&) { std::strcpy(o.trigInstrumentID, "IF|1"); }), -3,
     SeparatorLine(1329, "000000001001", "trigInstrumentID")},
    {"match trigger, own checks first: line end in account, separator in instrument",
     Call(kMatchTrigger, ValidMatchTrigger,
          [](auto& o, auto&) {
            std::strcpy(o.accountID, "1\r\n1");
            std::strcpy(o.instrumentID, "IF|2406");
          }),
     -3, SeparatorLine(1329, "", "instrumentID")},
    {"match trigger, separator in account",
     Call(kMatchTrigger, ValidMatchTrigger, [](auto& o, auto&) { std::strcpy(o.accountID, "10|1"); }), -3,
     SeparatorLine(1329, "", "accountID")},
    {"match trigger, trigger price infinite",
     Call(kMatchTrigger, ValidMatchTrigger, [](auto& o, auto&) { o.trigInsertPrice = kInf; }), -4,
     PriceLine("trigInsertPrice")},
    // Profit-loss entry.
    {"profit-loss, effective date fills its member",
     Call(kProfitLoss, ValidProfitLoss, [](auto& o, auto&) { Fill(o.validate, '2'); }), -125, ""},
    {"profit-loss, separator in the effective date",
     Call(kProfitLoss, ValidProfitLoss, [](auto& o, auto&) { std::strcpy(o.validate, "|"); }), -3,
     SeparatorLine(1329, "000000001001", "validate")},
    {"profit-loss, rise price minus infinity",
     Call(kProfitLoss, ValidProfitLoss, [](auto& o, auto&) { o.insertPriceRise = -kInf; }), -4,
     PriceLine("insertPriceRise")},
    // Arbitrage entry: no checks of its own beyond the account.
    {"arbitrage, account of 13", Call(kArbitrage, ValidArbitrage,
                                      [](auto& o, auto&) { std::memcpy(o.accountID, "1234567890123", 13); }),
     -2, LongAccountLine(1329)},
    {"arbitrage, separator in the second instrument",
     Call(kArbitrage, ValidArbitrage, [](auto& o, auto&) { std::strcpy(o.instrumentID2, "m|2501"); }), -3,
     SeparatorLine(1329, "000000001001", "instrumentID2")},
    {"arbitrage, line feed in the effective date",
     Call(kArbitrage, ValidArbitrage, [](auto& o, auto&) { std::strcpy(o.validate, "\n"); }), -3,
     SeparatorLine(1329, "000000001001", "validate")},
    {"arbitrage, a full effective date is cut, not refused",
     Call(kArbitrage, ValidArbitrage, [](auto& o, auto&) { Fill(o.validate, '2'); }), kNotSent, ""},
    {"arbitrage, price deviation not a number",
     Call(kArbitrage, ValidArbitrage, [](auto& o, auto&) { o.deviatePrice = kNaN; }), -4,
     PriceLine("deviatePrice")},
    // Modifications.
    {"price-trigger modify, effective date fills its member",
     Call(kPricesTriggerModify, ValidPricesTriggerModify, [](auto& o, auto&) { Fill(o.validate, '2'); }), -125,
     ""},
    {"price-trigger modify, separator in the unsent effective date",
     Call(kPricesTriggerModify, ValidPricesTriggerModify, [](auto& o, auto&) { std::strcpy(o.validate, "1|2"); }),
     -3, SeparatorLine(1329, "000000001001", "validate")},
    {"price-trigger modify, line feed in the unsent effective date passes",
     Call(kPricesTriggerModify, ValidPricesTriggerModify, [](auto& o, auto&) { std::strcpy(o.validate, "1\n"); }),
     kNotSent, ""},
    {"price-trigger modify, separator in account",
     Call(kPricesTriggerModify, ValidPricesTriggerModify, [](auto& o, auto&) { std::strcpy(o.accountID, "1|"); }),
     -3, SeparatorLine(1329, "", "accountID")},
    {"price-trigger modify, trigger price not a number",
     Call(kPricesTriggerModify, ValidPricesTriggerModify, [](auto& o, auto&) { o.comparePrice = kNaN; }), -4,
     PriceLine("comparePrice")},
    {"match-trigger modify, trigger instrument fills its member",
     Call(kMatchTriggerModify, ValidMatchTriggerModify, [](auto& o, auto&) { Fill(o.trigInstrumentID, 'I'); }),
     -38, ""},
    {"match-trigger modify, separator in trigger instrument",
     Call(kMatchTriggerModify, ValidMatchTriggerModify,
          [](auto& o, auto&) { std::strcpy(o.trigInstrumentID, "IF|2412"); }),
     -3, SeparatorLine(1329, "000000001001", "trigInstrumentID")},
    {"profit-loss modify, carriage return in account",
     Call(kProfitLossModify, ValidModify<KORVAProfitLossModifyField>,
          [](auto& o, auto&) { std::strcpy(o.accountID, "1\r"); }),
     -3, SeparatorLine(1329, "", "accountID")},
    {"profit-loss modify, fall trigger price of 2^63",
     Call(kProfitLossModify, ValidModify<KORVAProfitLossModifyField>,
          [](auto& o, auto&) { o.comparePriceFall = kTwoPow63; }),
     -4, PriceLine("comparePriceFall")},
    {"arbitrage modify, price margin infinite",
     Call(kArbitrageModify, ValidModify<KORVAArbitrageModifyField>, [](auto& o, auto&) { o.priceMargin = kInf; }),
     -4, PriceLine("priceMargin")},
    {"arbitrage modify, no login check",
     Call(kArbitrageModify, ValidModify<KORVAArbitrageModifyField>,
          [](auto&, auto& api) { api.sh()->m_nLogined.store(0); }),
     kNotSent, ""},
    // Cancel.
    {"cancel, account of 13",
     Call(kCancel, ValidCancel, [](auto& o, auto&) { std::memcpy(o.accountID, "1234567890123", 13); }), -2,
     LongAccountLine(1342)},
    {"cancel, separator in account", Call(kCancel, ValidCancel, [](auto& o, auto&) { std::strcpy(o.accountID, "|"); }),
     -3, SeparatorLine(1342, "", "accountID")},
    {"cancel, line feed in account",
     Call(kCancel, ValidCancel, [](auto& o, auto&) { std::strcpy(o.accountID, "1\n"); }), -3,
     SeparatorLine(1342, "", "accountID")},
    {"cancel, not logged in", Call(kCancel, ValidCancel, [](auto&, auto& api) { api.sh()->m_nLogined.store(0); }), -31,
     NotLoginLine(1342)},
    // Query: its lines carry the answer id of the kind queried.
    {"query of price triggers, not logged in",
     Call(kQuery, PriceTriggerQuery, [](auto&, auto& api) { api.sh()->m_nLogined.store(0); }), -31,
     NotLoginLine(1350)},
    {"query of match triggers, not logged in",
     Call(kQuery, MatchTriggerQuery, [](auto&, auto& api) { api.sh()->m_nLogined.store(0); }), -31,
     NotLoginLine(1351)},
    {"query of an unknown kind, not logged in",
     Call(kQuery, UnknownKindQuery, [](auto&, auto& api) { api.sh()->m_nLogined.store(0); }), -31,
     NotLoginLine(1350)},
    {"query of kind INT_MIN, not logged in",
     Call(kQuery, LowestKindQuery, [](auto&, auto& api) { api.sh()->m_nLogined.store(0); }), -31,
     NotLoginLine(1350)},
    {"query of kind INT_MAX, not logged in",
     Call(kQuery, HighestKindQuery, [](auto&, auto& api) { api.sh()->m_nLogined.store(0); }), -31,
     NotLoginLine(1350)},
    {"query, separator in account",
     Call(kQuery, PriceTriggerQuery, [](auto& o, auto&) { std::strcpy(o.accountID, "1|1"); }), -3,
     SeparatorLine(1350, "", "accountID")},
    {"query, account of 13",
     Call(kQuery, MatchTriggerQuery, [](auto& o, auto&) { std::memcpy(o.accountID, "1234567890123", 13); }), -2,
     LongAccountLine(1351)},
};

TEST(ConditionalChecks, RefusalsAndTheirLines) {
  for (const Refusal& c : kRefusals) {
    SCOPED_TRACE(c.name);
    UnconnectedApi api;
    EXPECT_EQ(c.request(api), c.result);
    EXPECT_EQ(api.takeLine(), c.line);
  }
}

TEST(ConditionalChecks, SeparatorRefusalStillPadsTheAccount) {
  UnconnectedApi api;
  KORVAPricesTriggerField o = ValidPricesTrigger();
  std::strcpy(o.validate, "|");
  EXPECT_EQ(api.api().ReqPricesTrigger(&o), -3);
  EXPECT_STREQ(o.accountID, "000000001001");
}

// The order rate rule runs first: its line carries session id -1, the account as the
// caller gave it and the application's order number; only the price-trigger entry names
// its instrument.
TEST(ConditionalRateRule, RefusalLinesOfTheOrderKind) {
  const std::string tail = "|-12|7|-00000001|" + kOrderRateText;
  const struct {
    const char* name;
    Request request;
    std::string line;
  } cases[] = {
      {"price trigger", Call(kPricesTrigger, ValidPricesTrigger, [](auto&, auto&) {}),
       "1329|5|-1|1001" + tail + "|rb2405|err"},
      {"match trigger", Call(kMatchTrigger, ValidMatchTrigger, [](auto&, auto&) {}), "1329|5|-1|1001" + tail + "||err"},
      {"profit-loss", Call(kProfitLoss, ValidProfitLoss, [](auto&, auto&) {}), "1329|5|-1|1001" + tail + "||err"},
      {"price-trigger modify", Call(kPricesTriggerModify, ValidPricesTriggerModify, [](auto&, auto&) {}),
       "1329|5|-1|1001" + tail + "||err"},
      {"match-trigger modify", Call(kMatchTriggerModify, ValidMatchTriggerModify, [](auto&, auto&) {}),
       "1329|5|-1|1001" + tail + "||err"},
      {"profit-loss modify",
       Call(kProfitLossModify, ValidModify<KORVAProfitLossModifyField>, [](auto&, auto&) {}),
       "1329|5|-1|1001" + tail + "||err"},
      {"arbitrage modify", Call(kArbitrageModify, ValidModify<KORVAArbitrageModifyField>, [](auto&, auto&) {}),
       "1329|5|-1|1001" + tail + "||err"},
      {"cancel", Call(kCancel, ValidCancel, [](auto&, auto&) {}), "1342|5|-1|1001" + tail + "||err"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UnconnectedApi api;
    KORVAAPI::CRateControl::Limits oneOrderPerMinute;
    oneOrderPerMinute.orderNum = 0;
    oneOrderPerMinute.orderTimeUs = 60000000;
    api.sh()->m_rateRule.setLimits(oneOrderPerMinute);
    EXPECT_EQ(c.request(api), kNotSent);  // opens the window
    EXPECT_TRUE(api.takeLines().empty());
    EXPECT_EQ(c.request(api), -12);
    EXPECT_EQ(api.takeLine(), c.line);
  }
}

TEST(ConditionalRateRule, ArbitrageEntriesAreNeverRefusedForTheirRate) {
  UnconnectedApi api;
  KORVAAPI::CRateControl::Limits oneOrderPerMinute;
  oneOrderPerMinute.orderNum = 0;
  oneOrderPerMinute.orderTimeUs = 60000000;
  api.sh()->m_rateRule.setLimits(oneOrderPerMinute);
  for (int i = 0; i < 5; ++i) {
    KORVAArbitrageField o = ValidArbitrage();
    EXPECT_EQ(api.api().ReqArbitrage(&o), kNotSent);
  }
  EXPECT_TRUE(api.takeLines().empty());
}

TEST(ConditionalRateRule, QueryRefusalCarriesNoOrderNumber) {
  UnconnectedApi api;
  KORVAAPI::CRateControl::Limits oneQueryPerMinute;
  oneQueryPerMinute.queryNum = 0;
  oneQueryPerMinute.queryTimeUs = 60000000;
  api.sh()->m_rateRule.setLimits(oneQueryPerMinute);
  KORVAQryExtOrderField first = ValidQuery(1);
  first.extQdoOrderID = 5;
  EXPECT_EQ(api.api().ReqQryExtOrder(&first), kNotSent);
  KORVAQryExtOrderField second = ValidQuery(4);
  EXPECT_EQ(api.api().ReqQryExtOrder(&second), -11);
  EXPECT_EQ(api.takeLine(), "1353|5|-1|1001|-11|-1|-00000001|" + kQueryRateText + "||err");
  EXPECT_STREQ(second.accountID, "1001");
}

class ConditionalQueryGap : public ::testing::Test {
 protected:
  void SetUp() override {
    requests_test::gFakeNowUs = kStartUs;
    api.api().m_qryGap.clock = &requests_test::FakeNow;
  }
  void at(long ms) { requests_test::gFakeNowUs = kStartUs + ms * 1000; }
  int query(long extQdoOrderID, int extOrderType, const char* account) {
    KORVAQryExtOrderField o = ValidQuery(extOrderType);
    o.extQdoOrderID = extQdoOrderID;
    std::strcpy(o.accountID, account);
    return api.api().ReqQryExtOrder(&o);
  }

  static constexpr long kStartUs = 1000000000000;
  UnconnectedApi api;
};

// Queries that name no order share one time, whatever their account and kind.
TEST_F(ConditionalQueryGap, QueriesNamingNoOrderShareOneGap) {
  EXPECT_EQ(query(0, 1, "1001"), kNotSent);
  at(100);
  EXPECT_EQ(query(-3, 3, "2002"), -11);
  EXPECT_EQ(api.takeLine(), "1352|5|77|000000002002|-11|-1|-00000001|" + kQueryRateText + "||err");
  at(984);
  EXPECT_EQ(query(0, 1, "1001"), -11);
  api.takeLines();
  at(985);
  EXPECT_EQ(query(0, 1, "1001"), kNotSent);
  EXPECT_TRUE(api.takeLines().empty());
}

TEST_F(ConditionalQueryGap, QueriesNamingAnOrderNeitherCheckNorRestartTheGap) {
  EXPECT_EQ(query(5, 1, "1001"), kNotSent);
  EXPECT_EQ(query(5, 1, "1001"), kNotSent);
  EXPECT_EQ(api.api().m_qryGap.m_dExtLastQryTime, 0);
  EXPECT_EQ(query(0, 1, "1001"), kNotSent);
  at(10);
  EXPECT_EQ(query(5, 1, "1001"), kNotSent);
  EXPECT_EQ(query(0, 1, "1001"), -11);
}

}  // namespace
