// Position, capital, order, trade, instrument and trade-code query answers as the callback
// thread hands them over: each line built here from its field list, every prefix of it,
// the last-line flag, the position line's two layouts and the error lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "answer_lines.h"

using namespace KORVASTRADOAPI;
using namespace responses_test;

namespace {

using QueryLines = AnswerLines;

// Stands in for a handler that sets no member before decoding. The order answer passes a preset of
// '0' for orderProperty in its place.
template <class R>
void noPreset(R&) {}

// Produces `count` placeholders for line fields that fill no member. Each placeholder is the same
// skip<R>() entry.
template <class R>
std::vector<LineField<R>> skips(int count) {
  return std::vector<LineField<R>>(static_cast<std::size_t>(count), skip<R>());
}

// Joins field lists so each layout reads as runs of members and skips in line order. The head is
// taken by value, so the parts used to build the named lists stay unchanged.
template <class R>
std::vector<LineField<R>> operator+(std::vector<LineField<R>> head, const std::vector<LineField<R>>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

using Detail = KORVAPositionDetailRtnField;
// List entry i is line field i+2, because the command id is field 1. Here 21 members fill entries
// 0 to 20, six skips take 21 to 26, the flag is 27 and the instrument type is 28.
const std::vector<LineField<Detail>> kDetailFields =
    std::vector<LineField<Detail>>{member(&Detail::lRequestID),
                                   member(&Detail::accountID),
                                   member(&Detail::exchangeID),
                                   member(&Detail::instrumentID),
                                   member(&Detail::buySellType),
                                   member(&Detail::openPrice),
                                   member(&Detail::volume),
                                   member(&Detail::matchID),
                                   member(&Detail::matchedDate),
                                   member(&Detail::datePositionProfitLoss),
                                   member(&Detail::dateCloseProfitLoss),
                                   member(&Detail::floatProfitLoss),
                                   member(&Detail::dMargin),
                                   member(&Detail::speculator),
                                   member(&Detail::clientID),
                                   member(&Detail::preSettlementPrice),
                                   member(&Detail::qdoOrderID),
                                   member(&Detail::customCategory),
                                   member(&Detail::positionDateType),
                                   member(&Detail::closeOrderVol),
                                   member(&Detail::closeMatchVol)} +
    skips<Detail>(6) + std::vector<LineField<Detail>>{notLastFlag<Detail>(), member(&Detail::instrumentType)};
// FlagPlace takes this entry index, not the line field number, which is two higher.
constexpr std::size_t kDetailFlag = 27;  // field 29 of the line

using Combine = KORVAArbitrageCombineDetailRtnField;
// Eleven members sit at entries 0 to 10, then skips at 11 and 12, margin and speculator at 13 and
// 14, six skips at 15 to 20, the flag at 21, and three members after it.
const std::vector<LineField<Combine>> kCombineFields =
    std::vector<LineField<Combine>>{
        member(&Combine::lRequestID),   member(&Combine::accountID),    member(&Combine::exchangeID),
        member(&Combine::instrumentID), member(&Combine::buySellType),  member(&Combine::openPrice),
        member(&Combine::comTradeID),   member(&Combine::openDate),     member(&Combine::matchID),
        member(&Combine::volume),       member(&Combine::tradingAmount)} +
    skips<Combine>(2) + std::vector<LineField<Combine>>{member(&Combine::margin), member(&Combine::speculator)} +
    skips<Combine>(6) +
    std::vector<LineField<Combine>>{notLastFlag<Combine>(), member(&Combine::instrumentType),
                                    member(&Combine::qdoOrderID), member(&Combine::customCategory)};
constexpr std::size_t kCombineFlag = 21;  // field 23

using Capital = KORVACapitalInfoRtnField;
// There is no flag entry: all 24 fields after the command id fill members. FlagPlace{} below then
// treats every capital line as the last.
const std::vector<LineField<Capital>> kCapitalFields = {
    member(&Capital::requestID),          member(&Capital::accountID),       member(&Capital::preEquity),
    member(&Capital::todayEquity),        member(&Capital::closeProfitLoss), member(&Capital::positionProfitLoss),
    member(&Capital::frozenMargin),       member(&Capital::margin),          member(&Capital::fee),
    member(&Capital::available),          member(&Capital::withdraw),        member(&Capital::riskDegree),
    member(&Capital::todayPremiumIncome), member(&Capital::todayPremiumPay), member(&Capital::yesterdayPremium),
    member(&Capital::optMarketValue),     member(&Capital::floatProfitLoss), member(&Capital::totFundOut),
    member(&Capital::totFundIn),          member(&Capital::currencyID),      member(&Capital::mortgage),
    member(&Capital::fundMortgageIn),     member(&Capital::fundMortgageOut), member(&Capital::fundMortgageAvailable),
};

using OrderInfo = KORVAOrderCommRtnField;
// Entries 0 to 24 are members ending with orderProperty, and 25 to 32 are skips. Entries 33 and 34
// are orderType and OrderSysID, 35 is the flag, and three members follow it.
const std::vector<LineField<OrderInfo>> kOrderInfoFields =
    std::vector<LineField<OrderInfo>>{
        member(&OrderInfo::lRequestID),   member(&OrderInfo::instrumentID),   member(&OrderInfo::clientID),
        member(&OrderInfo::exchangeID),   member(&OrderInfo::openClose),      member(&OrderInfo::submitTime),
        member(&OrderInfo::buySellType),  member(&OrderInfo::speculator),     member(&OrderInfo::commTime),
        member(&OrderInfo::operStation),  member(&OrderInfo::insertType),     member(&OrderInfo::orderStatus),
        member(&OrderInfo::qdoOrderID),   member(&OrderInfo::orderAmount),    member(&OrderInfo::matchedAmount),
        member(&OrderInfo::cancelAmount), member(&OrderInfo::insertPrice),    member(&OrderInfo::matchedPrice),
        member(&OrderInfo::accountID),    member(&OrderInfo::customCategory), member(&OrderInfo::margin),
        member(&OrderInfo::fee),          member(&OrderInfo::localOrderID),   member(&OrderInfo::profitLossPrice),
        member(&OrderInfo::orderProperty)} +
    skips<OrderInfo>(8) +
    std::vector<LineField<OrderInfo>>{member(&OrderInfo::orderType), member(&OrderInfo::OrderSysID),
                                      notLastFlag<OrderInfo>(),      member(&OrderInfo::instrumentType),
                                      member(&OrderInfo::sessionId), member(&OrderInfo::reservedType2)};
// The flag sits between OrderSysID and the instrument type, not at the end of the line.
constexpr std::size_t kOrderInfoFlag = 35;  // field 37

using Trade = KORVAMatchedRtnField;
// Members take entries 0 to 18, twelve skips take 19 to 30, orderType is 31 and the flag is 32,
// with three members after it.
const std::vector<LineField<Trade>> kTradeFields =
    std::vector<LineField<Trade>>{
        member(&Trade::lRequestID),     member(&Trade::instrumentID),  member(&Trade::clientID),
        member(&Trade::exchangeID),     member(&Trade::openClose),     member(&Trade::buySellType),
        member(&Trade::speculator),     member(&Trade::matchedTime),   member(&Trade::matchedID),
        member(&Trade::qdoOrderID),     member(&Trade::matchedAmount), member(&Trade::matchedPrice),
        member(&Trade::matchedMort),    member(&Trade::matchType),     member(&Trade::localOrderID),
        member(&Trade::customCategory), member(&Trade::fee),           member(&Trade::accountID),
        member(&Trade::OrderSysID)} +
    skips<Trade>(12) +
    std::vector<LineField<Trade>>{member(&Trade::orderType), notLastFlag<Trade>(), member(&Trade::instrumentType),
                                  member(&Trade::sessionId), member(&Trade::reservedType2)};
constexpr std::size_t kTradeFlag = 32;  // field 34

using Instrument = KORVAInstrumentRtnField;
// There are 25 members, four skips at 25 to 28, then maturity and type at 29 and 30. With no flag
// entry, the specific-instrument answer is always its own last line.
const std::vector<LineField<Instrument>> kInstrumentFields =
    std::vector<LineField<Instrument>>{member(&Instrument::lRequestID),
                                       member(&Instrument::instrumentID),
                                       member(&Instrument::longMarginRatio),
                                       member(&Instrument::shortMarginRatio),
                                       member(&Instrument::openFeeAmtRatio),
                                       member(&Instrument::openFeeVolRatio),
                                       member(&Instrument::closeFeeAmtRatio),
                                       member(&Instrument::closeFeeVolRatio),
                                       member(&Instrument::closeTodayFeeAmtRatio),
                                       member(&Instrument::closeTodayFeeVolRatio),
                                       member(&Instrument::contractMultiplier),
                                       member(&Instrument::minimumPriceChange),
                                       member(&Instrument::orderTopLimit),
                                       member(&Instrument::computeMode),
                                       member(&Instrument::atMoneyNorm),
                                       member(&Instrument::upperLimitPrice),
                                       member(&Instrument::lowerLimitPrice),
                                       member(&Instrument::preClosePrice),
                                       member(&Instrument::preSettlementPrice),
                                       member(&Instrument::settlementPrice),
                                       member(&Instrument::preOpenInterest),
                                       member(&Instrument::optExecRatio),
                                       member(&Instrument::optExecRatioPerVol),
                                       member(&Instrument::longMarginRatioByVolume),
                                       member(&Instrument::shortMarginRatioByVolume)} +
    skips<Instrument>(4) +
    std::vector<LineField<Instrument>>{member(&Instrument::instrumentMaturity), member(&Instrument::instrumentType)};

using Arbitrage = KORVAAbiInstrumentRtnField;
// Seven members, seven skips at entries 7 to 13, and the flag as the final entry, 14.
const std::vector<LineField<Arbitrage>> kArbitrageFields =
    std::vector<LineField<Arbitrage>>{member(&Arbitrage::lRequestID),      member(&Arbitrage::exchangeID),
                                      member(&Arbitrage::InstrumentID),    member(&Arbitrage::instrumentName),
                                      member(&Arbitrage::upperLimitPrice), member(&Arbitrage::lowerLimitPrice),
                                      member(&Arbitrage::priceTick)} +
    skips<Arbitrage>(7) + std::vector<LineField<Arbitrage>>{notLastFlag<Arbitrage>()};
constexpr std::size_t kArbitrageFlag = 14;  // field 16

using ExchangeInstrument = KORVAExchangeInstrumentRtnField;
using X = ExchangeInstrument;
// A single skip, at entry 22, sits between minMargin and instrumentMaturity. The flag is entry 24,
// and the instrument type follows it.
const std::vector<LineField<X>> kExchangeInstrumentFields = {
    member(&X::lRequestID),
    member(&X::exchangeID),
    member(&X::instrumentID),
    member(&X::VarietyName),
    member(&X::orderTopLimit),
    member(&X::contractMultiplier),
    member(&X::minPriceFluctuation),
    member(&X::upperLimitPrice),
    member(&X::lowerLimitPrice),
    member(&X::preClosePrice),
    member(&X::preSettlementPrice),
    member(&X::settlementPrice),
    member(&X::preOpenInterest),
    member(&X::instrumentPrefix),
    member(&X::instrumentExpiration),
    member(&X::optionType),
    member(&X::strikePrice),
    member(&X::exchangeRiskDegree),
    member(&X::mktOrderTopLimit),
    member(&X::underlying),
    member(&X::tradeSize),
    member(&X::minMargin),
    skip<X>(),
    member(&X::instrumentMaturity),
    notLastFlag<X>(),
    member(&X::instrumentType),
};
constexpr std::size_t kExchangeInstrumentFlag = 24;  // field 26

using TradeCode = KORVAQryTradeCodeRtnField;
// Six members with clientIDType before clientStatus, then the flag at entry 6 as the line's last
// field.
const std::vector<LineField<TradeCode>> kTradeCodeFields = {
    member(&TradeCode::lRequestID), member(&TradeCode::accountID),    member(&TradeCode::exchangeCode),
    member(&TradeCode::clientID),   member(&TradeCode::clientIDType), member(&TradeCode::clientStatus),
    notLastFlag<TradeCode>(),
};
constexpr std::size_t kTradeCodeFlag = 6;  // field 8

TEST_F(QueryLines, PositionDetailAnswer) {
  expectDecodes<Detail>(1041, "OnRspQryPositionDetail", kDetailFields, noPreset<Detail>, FlagPlace{kDetailFlag});
}

TEST_F(QueryLines, ArbitrageCombineDetailAnswer) {
  expectDecodes<Combine>(1043, "OnRspQryArbitrageCombineDetail", kCombineFields, noPreset<Combine>,
                         FlagPlace{kCombineFlag});
}

// FlagPlace{} names no flag field, so each capital line is expected to end its answer.
TEST_F(QueryLines, CapitalAnswerIsAlwaysALastLine) {
  expectDecodes<Capital>(1030, "OnRspCustomerCapital", kCapitalFields, noPreset<Capital>, FlagPlace{});
}

// The handler sets orderProperty to '0' before decoding. A line cut before that field therefore
// leaves '0' rather than zero.
TEST_F(QueryLines, OrderAnswerPresetsTheOrderProperty) {
  expectDecodes<OrderInfo>(
      1032, "OnRspQryOrderInfo", kOrderInfoFields, [](OrderInfo& order) { order.orderProperty = '0'; },
      FlagPlace{kOrderInfoFlag});
}

TEST_F(QueryLines, TradeAnswer) {
  expectDecodes<Trade>(1033, "OnRspQryMatchInfo", kTradeFields, noPreset<Trade>, FlagPlace{kTradeFlag});
}

TEST_F(QueryLines, InstrumentAnswerIsAlwaysALastLine) {
  expectDecodes<Instrument>(1034, "OnRspQrySpecifyInstrument", kInstrumentFields, noPreset<Instrument>, FlagPlace{});
}

TEST_F(QueryLines, ArbitrageInstrumentAnswer) {
  expectDecodes<Arbitrage>(1035, "OnRspArbitrageInstrument", kArbitrageFields, noPreset<Arbitrage>,
                           FlagPlace{kArbitrageFlag});
}

TEST_F(QueryLines, ExchangeInstrumentAnswer) {
  expectDecodes<X>(1036, "OnRspQryExchangeInstrument", kExchangeInstrumentFields, noPreset<X>,
                   FlagPlace{kExchangeInstrumentFlag});
}

TEST_F(QueryLines, TradeCodeAnswerCarriesTheKindBeforeTheStatus) {
  expectDecodes<TradeCode>(1071, "OnRspQryTradeCode", kTradeCodeFields, noPreset<TradeCode>, FlagPlace{kTradeCodeFlag});
  // clear drops the calls that expectDecodes left behind, so the record and call read below belong
  // to this line. The 2 lands in clientIDType and the 1 in clientStatus, which tells the two
  // members apart by value. The final 1 marks the line as last.
  spi.clear();
  deliver("1071|4|000000001001|SHFE|C77|2|1|1");
  const auto code = spi.record<TradeCode>("OnRspQryTradeCode");
  ASSERT_TRUE(code);
  EXPECT_EQ(code->clientIDType, 2);
  EXPECT_EQ(code->clientStatus, 1);
  EXPECT_TRUE(spi.call("OnRspQryTradeCode")->endFlag);
}

// The flag field by the integer rule: exactly 1 marks the last line.
TEST_F(QueryLines, FlagFieldValues) {
  // "01" reads as the integer 1 and marks the last line; "11" reads as 11 and does not. An empty
  // flag does not mark it either.
  const struct {
    const char* flag;
    bool last;
  } cases[] = {{"0", false}, {"1", true}, {"01", true}, {"2", false}, {"", false}, {"11", false}};
  for (const auto& c : cases) {
    spi.clear();
    // Each case reuses the trade-code line and changes only its final field. Every case must still
    // produce exactly one callback.
    deliver(std::string("1071|4|000000001001|SHFE|C77|2|1|") + c.flag);
    ASSERT_EQ(spi.count("OnRspQryTradeCode"), 1u) << c.flag;
    EXPECT_EQ(spi.call("OnRspQryTradeCode")->endFlag, c.last) << c.flag;
  }
}

// A multi-line answer: one callback per line, each with its own record.
TEST_F(QueryLines, TwoLinesOfOneAnswer) {
  // Flag 0 comes first, then 1. Only the second callback is last, and each keeps its own exchange
  // code.
  deliver("1071|4|000000001001|SHFE|C77|1|1|0");
  deliver("1071|4|000000001001|DCE|C78|1|1|1");
  ASSERT_EQ(spi.count("OnRspQryTradeCode"), 2u);
  EXPECT_FALSE(spi.call("OnRspQryTradeCode", 0)->endFlag);
  EXPECT_TRUE(spi.call("OnRspQryTradeCode", 1)->endFlag);
  EXPECT_STREQ(spi.record<TradeCode>("OnRspQryTradeCode", 0)->exchangeCode, "SHFE");
  EXPECT_STREQ(spi.record<TradeCode>("OnRspQryTradeCode", 1)->exchangeCode, "DCE");
}

using Position = KORVAPositionInfoRtnField;

// A position line with distinct values, fields 2 to 36, and the record it gives.
struct PositionLine {
  std::string layoutFields;  // fields 11 to 15
  std::string flag;
  std::string instrumentType;

  // The nine letters fill fields 26 to 34, which set no member of the expected record. The flag is
  // field 35 and the instrument type is field 36.
  std::string text() const {
    return "1031|9000000000002|000000001001|cu2405|2|30|12|18|27|71230.5|" + layoutFields +
           "|SHFE|3|71000.25|15|11|C0099|4|70999.75|6|12.5|" + "a|b|c|d|e|f|g|h|i|" + flag + "|" + instrumentType;
  }
};

// Cleared with memset so padding matches in the memcmp below. It holds the members that both
// layouts share, taken from the fields outside 11 to 15.
Position CommonPosition() {
  Position p;
  std::memset(&p, 0, sizeof p);
  p.lRequestID = 9000000000002;
  std::strcpy(p.accountID, "000000001001");
  std::strcpy(p.instrumentID, "cu2405");
  p.buySellType = 2;
  p.positionAmount = 30;
  p.lastAmount = 12;
  p.todayAmount = 18;
  p.totalAvaiAmount = 27;
  p.positionAvgPrice = 71230.5;
  std::strcpy(p.exchangeID, "SHFE");
  p.speculator = 3;
  p.openAvgPrice = 71000.25;
  p.todayAvaiAmount = 15;
  p.lastAvaiAmount = 11;
  std::strcpy(p.clientID, "C0099");
  p.tradingAmount = 4;
  p.preSettlementPrice = 70999.75;
  p.yesterdayTradingAmount = 6;
  p.optionValue = 12.5;
  return p;
}

// Every case carries the same five values in fields 11 to 15. Under type 0, the first four fill
// datePositionProfitLoss, dateCloseProfitLoss, floatProfitLoss and dMargin, and 105.5 is dropped.
// Under type 1, 101.5 and -102.5 are dropped, and 103.5, 104.5 and 105.5 fill floatProfitLoss,
// dMargin and dPremium.
TEST_F(QueryLines, PositionLayoutIsChosenByTheLastField) {
  Position futures = CommonPosition();
  futures.datePositionProfitLoss = 101.5;
  futures.dateCloseProfitLoss = -102.5;
  futures.floatProfitLoss = 103.5;
  futures.dMargin = 104.5;
  futures.instrumentType = 0;
  Position option = CommonPosition();
  option.floatProfitLoss = 103.5;
  option.dMargin = 104.5;
  option.dPremium = 105.5;
  option.instrumentType = 1;
  // An empty type field decodes like type 0, so the futures record, whose type is already 0, is
  // the one expected. Its flag 1 still marks the last line.
  Position emptyType = futures;
  const struct {
    const char* name;
    PositionLine line;
    Position want;
    bool last;
  } cases[] = {
      {"futures layout, not the last line", {"101.5|-102.5|103.5|104.5|105.5", "0", "0"}, futures, false},
      {"option layout, the last line", {"101.5|-102.5|103.5|104.5|105.5", "1", "1"}, option, true},
      {"empty instrument type: futures layout", {"101.5|-102.5|103.5|104.5|105.5", "1", ""}, emptyType, true},
  };
  // Each case starts from a cleared recorder, so the single record and call read back belong to
  // that case's line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    spi.clear();
    deliver(c.line.text());
    const auto got = spi.record<Position>("OnRspQryPosition");
    ASSERT_TRUE(got);
    // memcmp covers padding too, which is why every expected record starts from memset.
    // firstDifference reports where the two records part on failure.
    EXPECT_EQ(std::memcmp(&c.want, &*got, sizeof(Position)), 0) << firstDifference(c.want, *got);
    EXPECT_EQ(spi.call("OnRspQryPosition")->endFlag, c.last);
    EXPECT_FALSE(spi.call("OnRspQryPosition")->hasError);
  }
}

// A line cut short takes its layout from the field it ends with: here the margin 1.75,
// whose integer part 1 selects the option layout and stays the instrument type.
TEST_F(QueryLines, PositionLineCutShortTakesItsLayoutFromItsLastField) {
  // Fields 11 to 14 here are 9.5, 8.5, 7.25 and 1.75. Under the option layout the first two are
  // dropped, so both date members stay zero. The line still counts as last even though it never
  // reaches field 35.
  deliver("1031|7|000000001001|cu2405|1|2|1|1|2|71230.5|9.5|8.5|7.25|1.75");
  const auto got = spi.record<Position>("OnRspQryPosition");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->instrumentType, 1);
  EXPECT_EQ(got->datePositionProfitLoss, 0);
  EXPECT_EQ(got->dateCloseProfitLoss, 0);
  EXPECT_EQ(got->floatProfitLoss, 7.25);
  EXPECT_EQ(got->dMargin, 1.75);
  EXPECT_EQ(got->dPremium, 0);
  EXPECT_TRUE(spi.call("OnRspQryPosition")->endFlag);
}

// The command id is the only, and so the last, field of this line.
TEST_F(QueryLines, PositionLineOfTheCommandIdAloneTakesItAsItsType) {
  // With no request field present, lRequestID keeps its zero, while 1031 itself becomes the type.
  deliver("1031");
  const auto got = spi.record<Position>("OnRspQryPosition");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->instrumentType, 1031);
  EXPECT_EQ(got->lRequestID, 0);
  EXPECT_TRUE(spi.call("OnRspQryPosition")->endFlag);
}

// Error lines: not decoded; the record gets only the members its handler copies from
// the error record, and the flag is true.
TEST_F(QueryLines, ErrorLinesCarryOnlyTheCopiedMembers) {
  // After the command id, the tail carries the request id, 12, the account, the error id -31, the
  // local order id, the order id, a message, the instrument and a final word. "000000034" is read
  // as the order number 34.
  const std::string tail = "|9000000000001|12|000000001001|-31|8000000000002|000000034|Not login|cu2401|err";
  const long request = 9000000000001;
  const long local = 8000000000002;
  const long order = 34;
  const char* account = "000000001001";
  const char* instrument = "cu2401";
  // For one command this checks five things: exactly one callback, flagged both as an error and as
  // the last line. It carries the error id and local order id from the error record. Its record
  // equals want byte for byte.
  const auto expect = [&](int command, const char* callback, const auto& want) {
    using R = std::decay_t<decltype(want)>;
    spi.clear();
    deliver(std::to_string(command) + tail);
    ASSERT_EQ(spi.count(callback), 1u) << command;
    const auto call = spi.call(callback);
    EXPECT_TRUE(call->hasError) << command;
    EXPECT_TRUE(call->endFlag) << command;
    EXPECT_EQ(call->error.nErrorID, -31);
    EXPECT_EQ(call->error.localOrderID, local);
    const auto got = spi.record<R>(callback);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::memcmp(&want, &*got, sizeof(R)), 0) << command << "\n" << firstDifference(want, *got);
  };
  // Takes the record by value and clears every byte, padding included, so the byte comparison in
  // expect can hold.
  const auto zeroed = [](auto record) {
    std::memset(&record, 0, sizeof record);
    return record;
  };

  // The position answer copies only the request id, account and instrument. The detail and combine
  // answers add the order number, and the order and trade answers add the local order id as well.
  Position position = zeroed(Position{});
  position.lRequestID = request;
  std::strcpy(position.accountID, account);
  std::strcpy(position.instrumentID, instrument);
  expect(1031, "OnRspQryPosition", position);

  Detail detail = zeroed(Detail{});
  detail.lRequestID = request;
  detail.qdoOrderID = order;
  std::strcpy(detail.accountID, account);
  std::strcpy(detail.instrumentID, instrument);
  expect(1041, "OnRspQryPositionDetail", detail);

  Combine combine = zeroed(Combine{});
  combine.lRequestID = request;
  combine.qdoOrderID = order;
  std::strcpy(combine.accountID, account);
  std::strcpy(combine.instrumentID, instrument);
  expect(1043, "OnRspQryArbitrageCombineDetail", combine);

  // The capital, arbitrage-instrument and trade-code answers copy no member, so their records stay
  // all zero.
  expect(1030, "OnRspCustomerCapital", zeroed(Capital{}));

  OrderInfo orderInfo = zeroed(OrderInfo{});
  // The '0' preset for orderProperty holds on the error path too.
  orderInfo.orderProperty = '0';
  orderInfo.lRequestID = request;
  orderInfo.qdoOrderID = order;
  orderInfo.localOrderID = local;
  std::strcpy(orderInfo.accountID, account);
  std::strcpy(orderInfo.instrumentID, instrument);
  expect(1032, "OnRspQryOrderInfo", orderInfo);

  Trade trade = zeroed(Trade{});
  trade.lRequestID = request;
  trade.qdoOrderID = order;
  trade.localOrderID = local;
  std::strcpy(trade.accountID, account);
  std::strcpy(trade.instrumentID, instrument);
  expect(1033, "OnRspQryMatchInfo", trade);

  // The specific and exchange instrument answers copy only the request id and the instrument.
  Instrument specific = zeroed(Instrument{});
  specific.lRequestID = request;
  std::strcpy(specific.instrumentID, instrument);
  expect(1034, "OnRspQrySpecifyInstrument", specific);

  expect(1035, "OnRspArbitrageInstrument", zeroed(Arbitrage{}));

  X exchange = zeroed(X{});
  exchange.lRequestID = request;
  std::strcpy(exchange.instrumentID, instrument);
  expect(1036, "OnRspQryExchangeInstrument", exchange);

  expect(1071, "OnRspQryTradeCode", zeroed(TradeCode{}));
}

TEST_F(QueryLines, CapitalCurrencyLongerThanItsMemberKeepsThreeCharacters) {
  // CNYX is field 21, and only its first three characters reach currencyID. Mortgage 18 and
  // fundMortgageAvailable 21 show that the fields after it still land in their own members.
  deliver("1030|3|000000001001|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|CNYX|18|19|20|21");
  const auto got = spi.record<Capital>("OnRspCustomerCapital");
  ASSERT_TRUE(got);
  EXPECT_STREQ(got->currencyID, "CNY");
  EXPECT_EQ(got->mortgage, 18);
  EXPECT_EQ(got->fundMortgageAvailable, 21);
}

}  // namespace
