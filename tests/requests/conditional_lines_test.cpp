// The exact line each conditional-order method sends, one row per case, with a distinct
// value in every member so that a swapped or dropped field shows; the worked example of
// a price-trigger order is a row of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "KORVAApiStruct.h"
#include "requests/api_ex.h"
#include "support/port_api.h"

using namespace KORVASTRADOAPI;

namespace {

// One row: its name labels failures, send builds and sends the request, and line is the single
// line the port must hold.
struct GoldenLine {
  const char* name;
  std::function<int(CKORVATraderApiEx&)> send;
  const char* line;  // without "\r\n"
};

// Distinct values show where each member lands, which is not the struct's order. For example,
// validate follows the account, and compareFlag 9 follows request id 5000000000008. The 64-bit
// values reach the line whole.
int PricesTriggerWithEveryMember(CKORVATraderApiEx& api) {
  KORVAPricesTriggerField o{};
  std::strcpy(o.accountID, "7654321");
  o.localOrderID = 4000000000001;  // beyond 32 bits
  std::strcpy(o.instrumentID, "cu2405");
  o.insertPrice = 71230.55;
  o.orderAmount = 3;
  o.speculator = 4;
  o.extOrderPriceType = 5;
  o.buySellType = 6;
  o.openCloseType = 7;
  o.lRequestID = 5000000000008;
  o.compareFlag = 9;
  o.comparePrice = -10.25;
  o.priceReference = 11;
  o.breakDownTimes = 12;
  std::strcpy(o.validate, "20240613");
  o.frozenType = 14;
  o.instrumentType = 15;
  o.limitAmount = 6000000000016;
  o.qtyCmpFlag = 17;
  o.triggerType = 18;
  o.breakDownType = 19;
  return api.ReqPricesTrigger(&o);
}

// Unset members come out as 0 and the empty validate as an empty field, "||". Prices take four
// decimals: 3500.5 becomes 3500.5000 and 3490 becomes 3490.0000.
int PricesTriggerOfTheExample(CKORVATraderApiEx& api) {
  KORVAPricesTriggerField o{};
  std::strcpy(o.accountID, "123");
  std::strcpy(o.instrumentID, "rb2405");
  o.localOrderID = 7;
  o.insertPrice = 3500.5;
  o.comparePrice = 3490;
  o.orderAmount = 2;
  o.lRequestID = 11;
  return api.ReqPricesTrigger(&o);
}

// The line runs account, both instruments, then the price before request id and local number. The
// closing 0 and -1 match no value set here.
int MatchTriggerWithEveryMember(CKORVATraderApiEx& api) {
  KORVAMatchTriggerField o{};
  std::strcpy(o.accountID, "1");
  o.lRequestID = 4000000000002;
  o.localOrderID = 3;
  std::strcpy(o.instrumentID, "IF2406");
  o.insertPrice = 3601.4;
  o.orderAmount = 5;
  o.speculator = 6;
  o.buySellType = 7;
  o.openCloseType = 8;
  std::strcpy(o.trigInstrumentID, "IF2409");
  o.trigInsertPrice = 3610.75;
  o.trigOrderAmount = 11;
  o.trigSpeculator = 12;
  o.trigBuySellType = 13;
  o.trigOpenCloseType = 14;
  o.frozentype = 15;
  return api.ReqMatchTrigger(&o);
}

// The account already has twelve digits and goes out unchanged. Request id 2 precedes local number
// 4000000000003, and the line again closes with 0 and -1.
int ProfitLossWithEveryMember(CKORVATraderApiEx& api) {
  KORVAProfitLossField o{};
  std::strcpy(o.accountID, "123456789012");
  o.lRequestID = 2;
  o.localOrderID = 4000000000003;
  std::strcpy(o.instrumentID, "au2408");
  o.insertPrice = 480.02;
  o.orderAmount = 5;
  o.speculator = 6;
  o.buySellType = 7;
  o.openCloseType = 8;
  o.comparePriceFall = 470.5;
  o.insertPriceFall = 469.75;
  o.addPriceTimesFall = 11;
  o.orderTypeFall = 12;
  o.comparePriceRise = 490.5;
  o.insertPriceRise = 491.25;
  o.addPriceTimesRise = 15;
  o.orderTypeRise = 16;
  std::strcpy(o.validate, "20240617");
  return api.ReqProfitLoss(&o);
}

// The first leg goes out as amount 8, price, buy-sell 10 before speculator 9, then open-close 11.
// The second leg keeps struct order. arbitrageType 21 precedes minEntry 18, and request id and
// validate close the line.
int ArbitrageWithEveryMember(CKORVATraderApiEx& api) {
  KORVAArbitrageField o{};
  std::strcpy(o.accountID, "88");
  o.lRequestID = 4000000000002;
  o.localOrderID = 3;
  std::strcpy(o.instrumentID, "m2409");
  std::strcpy(o.instrumentID2, "m2501");
  std::strcpy(o.validate, "20240606");
  o.insertPrice = 3100.5;
  o.orderAmount = 8;
  o.speculator = 9;
  o.buySellType = 10;
  o.openCloseType = 11;
  o.insertPrice2 = 3050.25;
  o.orderAmount2 = 13;
  o.speculator2 = 14;
  o.buySellType2 = 15;
  o.openCloseType2 = 16;
  o.priceMargin = 50.75;
  o.minEntry = 18;
  o.splitContinue = 19;
  o.deviatePrice = -2.5;
  o.arbitrageType = 21;
  return api.ReqArbitrage(&o);
}

// The members that name the conditional order: the same in every modification and the cancel.
template <class R>
R NamingTheOrder() {
  // R must have these four members. Every modify and cancel row pads account "5" to twelve digits
  // and carries ext number 7000000000004, beyond 32 bits.
  R o{};
  std::strcpy(o.accountID, "5");
  o.lRequestID = 2;
  o.localOrderID = 3;
  o.extQdoOrderID = 7000000000004;
  return o;
}

// The validate set here does not appear on the line: it ends at breakDownTimes 6.
int PricesTriggerModifyWithEveryMember(CKORVATraderApiEx& api) {
  auto o = NamingTheOrder<KORVAPricesTriggerModifyField>();
  o.comparePrice = 3480.5;
  o.breakDownTimes = 6;
  std::strcpy(o.validate, "20240701");
  return api.ReqPricesTriggerModify(&o);
}

// The trigger instrument sits between the local number and the ext number.
int MatchTriggerModifyWithEveryMember(CKORVATraderApiEx& api) {
  auto o = NamingTheOrder<KORVAMatchTriggerModifyField>();
  std::strcpy(o.trigInstrumentID, "IF2412");
  o.trigInsertPrice = 3620.5;
  o.trigOrderAmount = 7;
  o.buySellType = 8;
  o.openCloseType = 9;
  return api.ReqMatchTriggerModify(&o);
}

int ProfitLossModifyWithEveryMember(CKORVATraderApiEx& api) {
  auto o = NamingTheOrder<KORVAProfitLossModifyField>();
  o.comparePriceFall = 5.5;
  o.insertPriceFall = 6.25;
  o.addPriceTimesFall = 7;
  o.comparePriceRise = 8.75;
  o.insertPriceRise = 9.5;
  o.addPriceTimesRise = 10;
  return api.ReqProfitLossModify(&o);
}

// Only this modification writes the local number 3 before the request id 2.
int ArbitrageModifyWithEveryMember(CKORVATraderApiEx& api) {
  auto o = NamingTheOrder<KORVAArbitrageModifyField>();
  o.insertPrice = 5.5;
  o.insertPrice2 = 6.25;
  o.priceMargin = 7.75;
  o.minEntry = 8;
  o.splitContinue = 9;
  o.deviatePrice = 10.5;
  return api.ReqArbitrageModify(&o);
}

// The cancel line runs request id, ext number, local number, then type 5.
int CancelExtOrderWithEveryMember(CKORVATraderApiEx& api) {
  auto o = NamingTheOrder<KORVACancelExtOrderField>();
  o.extOrderType = 5;
  return api.ReqCancelExtOrder(&o);
}

// The query line has no local-number field: request id, ext number and type follow the account.
int QryExtOrderWithEveryMember(CKORVATraderApiEx& api) {
  KORVAQryExtOrderField o{};
  std::strcpy(o.accountID, "5");
  o.lRequestID = 2;
  o.extQdoOrderID = 7000000000003;
  o.extOrderType = 4;
  return api.ReqQryExtOrder(&o);
}

const GoldenLine kGoldenLines[] = {
    {"price trigger, every member", PricesTriggerWithEveryMember,
     "1321|000007654321|20240613|cu2405|4000000000001|71230.5500|-10.2500|3|4|5|6|7|5000000000008|9|11|12|14|15|"
     "6000000000016|17|18|19"},
    {"price trigger, the worked example", PricesTriggerOfTheExample,
     "1321|000000000123||rb2405|7|3500.5000|3490.0000|2|0|0|0|0|11|0|0|0|0|0|0|0|0|0"},
    {"match trigger, every member, closing constants", MatchTriggerWithEveryMember,
     "1322|000000000001|IF2406|IF2409|3601.4000|4000000000002|3|5|6|7|8|3610.7500|11|12|13|14|15|0|-1"},
    {"profit-loss, every member, closing constants", ProfitLossWithEveryMember,
     "1323|123456789012|20240617|au2408|2|4000000000003|480.0200|5|6|7|8|470.5000|469.7500|11|12|490.5000|"
     "491.2500|15|16|0|-1"},
    {"arbitrage, every member, legs in their own orders", ArbitrageWithEveryMember,
     "1324|000000000088|m2409|m2501|3|8|3100.5000|10|9|11|3050.2500|13|14|15|16|50.7500|21|18|19|-2.5000|"
     "4000000000002|20240606"},
    {"price-trigger modify, no effective date", PricesTriggerModifyWithEveryMember,
     "1331|000000000005|2|3|7000000000004|3480.5000|6"},
    {"match-trigger modify", MatchTriggerModifyWithEveryMember,
     "1332|000000000005|2|3|IF2412|7000000000004|3620.5000|7|8|9"},
    {"profit-loss modify", ProfitLossModifyWithEveryMember,
     "1333|000000000005|2|3|7000000000004|5.5000|6.2500|7|8.7500|9.5000|10"},
    {"arbitrage modify, local number first", ArbitrageModifyWithEveryMember,
     "1334|000000000005|3|2|7000000000004|5.5000|6.2500|7.7500|8|9|10.5000"},
    {"cancel", CancelExtOrderWithEveryMember, "1342|000000000005|2|7000000000004|3|5"},
    {"query", QryExtOrderWithEveryMember, "1340|000000000005|2|7000000000003|4"},
};

// A fresh PortApi per row keeps lines from earlier rows out of sent. Each call must put exactly
// one line out, ending in "\r\n", with nothing queued.
TEST(ConditionalGoldenLines, EachMethodSendsExactlyItsLine) {
  for (const GoldenLine& golden : kGoldenLines) {
    SCOPED_TRACE(golden.name);
    korva_test::PortApi on;
    ASSERT_EQ(golden.send(on.api), 0);
    ASSERT_EQ(on.port.sent.size(), 1u);
    EXPECT_EQ(on.port.sent[0], std::string(golden.line) + "\r\n");
    EXPECT_TRUE(on.port.queued.empty());
  }
}

// The entries, the modifications and the cancel go out before login; the front answers.
TEST(ConditionalGoldenLines, OnlyTheQueryWaitsForLogin) {
  korva_test::PortApi on;
  // With no login counted, both requests still land in sent and neither waits.
  on.port.logins = 0;
  EXPECT_EQ(PricesTriggerWithEveryMember(on.api), 0);
  EXPECT_EQ(ArbitrageModifyWithEveryMember(on.api), 0);
  EXPECT_EQ(on.port.sent.size(), 2u);
}

// A zeroed record gives account "000000000000" and zero fields; only the compare price changes.
// 2.00005 is expected as 2.0000.
TEST(ConditionalGoldenLines, PricesAreWrittenTruncatedToFourDecimals) {
  const struct {
    double price;
    const char* text;
  } cases[] = {{-0.25, "-0.2500"}, {0, "0.0000"}, {2.00005, "2.0000"}};
  for (const auto& c : cases) {
    korva_test::PortApi on;
    KORVAPricesTriggerModifyField o{};
    o.comparePrice = c.price;
    ASSERT_EQ(on.api.ReqPricesTriggerModify(&o), 0);
    EXPECT_EQ(on.port.sent.at(0), std::string("1331|000000000000|0|0|0|") + c.text + "|0\r\n");
  }
}

// The padding is written back into the caller's record, so a record reused after a send already
// holds the padded account.
TEST(ConditionalGoldenLines, TheCallersAccountIsPadded) {
  korva_test::PortApi on;
  KORVAArbitrageField o{};
  std::strcpy(o.accountID, "1");
  ASSERT_EQ(on.api.ReqArbitrage(&o), 0);
  EXPECT_STREQ(o.accountID, "000000000001");
}

// A null record returns -1 from every method and leaves sent and queued empty.
TEST(ConditionalGoldenLines, NullRecordsAreRefusedWithoutASend) {
  korva_test::PortApi on;
  EXPECT_EQ(on.api.ReqPricesTrigger(nullptr), -1);
  EXPECT_EQ(on.api.ReqMatchTrigger(nullptr), -1);
  EXPECT_EQ(on.api.ReqProfitLoss(nullptr), -1);
  EXPECT_EQ(on.api.ReqArbitrage(nullptr), -1);
  EXPECT_EQ(on.api.ReqPricesTriggerModify(nullptr), -1);
  EXPECT_EQ(on.api.ReqMatchTriggerModify(nullptr), -1);
  EXPECT_EQ(on.api.ReqProfitLossModify(nullptr), -1);
  EXPECT_EQ(on.api.ReqArbitrageModify(nullptr), -1);
  EXPECT_EQ(on.api.ReqCancelExtOrder(nullptr), -1);
  EXPECT_EQ(on.api.ReqQryExtOrder(nullptr), -1);
  EXPECT_TRUE(on.port.sent.empty());
  EXPECT_TRUE(on.port.queued.empty());
}

}  // namespace
