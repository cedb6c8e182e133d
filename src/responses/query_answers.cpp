// Answers to the position, capital, order, trade, instrument and trade-code queries:
// one record per line, the last line of an answer marked by its flag field. Each table
// lists the line's fields after the command id in wire order.

#include "responses/line_delivery.h"
#include "responses/recv_task.h"
#include "wire/byte_array.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

using E = KORVAErrorRtnField;

// The instrument type that gives a position line its option layout.
constexpr int kOptionInstrumentType = 1;

using Position = KORVAPositionInfoRtnField;

// The instrument type comes last on the line but decides the layout of fields 10 to 14,
// so it is read from the last field before anything else: a line cut short takes it
// from whatever field it ends with.
void ChoosePositionLayout(const FieldDecoder& decoder, Position& position) {
  // Holds the text of the line's last field, so it can be parsed as a number before any table
  // entry stores a field.
  BString256 last;
  decoder.DecodeLastField(last);
  const char* text = last.c_str();
  // ParseLong reads the range from text to text plus size, and ClampTo<int> fits the result into
  // instrumentType. A last field of "1" selects the option layout; "0" or any other number selects
  // the futures layout. On a full line, field 35 later stores instrumentType again from the same
  // last field, so the two reads agree.
  position.instrumentType = wire_detail::ClampTo<int>(wire_detail::ParseLong(text, text + last.size()));
}

// Compares against exactly kOptionInstrumentType. FuturesLayout is the plain negation, so for any
// instrumentType exactly one of the two predicates holds.
bool OptionLayout(const Position& position) { return position.instrumentType == kOptionInstrumentType; }
bool FuturesLayout(const Position& position) { return !OptionLayout(position); }

// The lineStep is the first entry so that the fieldWhen predicates see the instrumentType read
// from the last field. Placed after field 10, it would leave those predicates testing whatever
// instrumentType held before. With type 0, entries 10 and 11 apply and 14 does not; with type 1,
// only 14 does. Positions 25 to 33 are nine skipped fields, and the flag at 34 is not the last
// entry.
constexpr WireField<Position> kPositionAnswer[] = {
    lineStep<Position, &ChoosePositionLayout>,                     // no field: the layout, from the last
    field<&Position::lRequestID>,                                  // 1
    field<&Position::accountID>,                                   // 2
    field<&Position::instrumentID>,                                // 3
    field<&Position::buySellType>,                                 // 4
    field<&Position::positionAmount>,                              // 5
    field<&Position::lastAmount>,                                  // 6
    field<&Position::todayAmount>,                                 // 7
    field<&Position::totalAvaiAmount>,                             // 8
    field<&Position::positionAvgPrice>,                            // 9
    fieldWhen<&Position::datePositionProfitLoss, &FuturesLayout>,  // 10
    fieldWhen<&Position::dateCloseProfitLoss, &FuturesLayout>,     // 11
    field<&Position::floatProfitLoss>,                             // 12
    field<&Position::dMargin>,                                     // 13
    fieldWhen<&Position::dPremium, &OptionLayout>,                 // 14
    field<&Position::exchangeID>,                                  // 15
    field<&Position::speculator>,                                  // 16
    field<&Position::openAvgPrice>,                                // 17
    field<&Position::todayAvaiAmount>,                             // 18
    field<&Position::lastAvaiAmount>,                              // 19
    field<&Position::clientID>,                                    // 20
    field<&Position::tradingAmount>,                               // 21
    field<&Position::preSettlementPrice>,                          // 22
    field<&Position::yesterdayTradingAmount>,                      // 23
    field<&Position::optionValue>,                                 // 24
    skippedFields<Position, 9>,                                    // 25-33
    lastLineFlag<Position>,                                        // 34
    field<&Position::instrumentType>,                              // 35
};

// Only the request id, account and instrument are copied on error; the error's requestID lands in
// lRequestID.
constexpr ErrorCopy<Position> kPositionKeysFromError[] = {
    fromError<&E::requestID, &Position::lRequestID>,
    fromError<&E::accountID, &Position::accountID>,
    fromError<&E::instrumentID, &Position::instrumentID>,
};

// Logged with the flag read from field 34, where the capital answer instead forces every line to
// be last.
constexpr auto kRspQryPosition = describeLine(&KORVATraderSpi::OnRspQryPosition, kPositionAnswer)
                                     .copyingOnError(kPositionKeysFromError)
                                     .loggedWithFlag("RspQryPosition");

using Detail = KORVAPositionDetailRtnField;

// Position detail: 21 stored fields, six skipped (22 to 27), the flag at 28 and the instrument
// type at 29. There is no layout step, so fields 10 and 11 are stored on every line.
constexpr WireField<Detail> kPositionDetailAnswer[] = {
    field<&Detail::lRequestID>,              // 1
    field<&Detail::accountID>,               // 2
    field<&Detail::exchangeID>,              // 3
    field<&Detail::instrumentID>,            // 4
    field<&Detail::buySellType>,             // 5
    field<&Detail::openPrice>,               // 6
    field<&Detail::volume>,                  // 7
    field<&Detail::matchID>,                 // 8
    field<&Detail::matchedDate>,             // 9
    field<&Detail::datePositionProfitLoss>,  // 10
    field<&Detail::dateCloseProfitLoss>,     // 11
    field<&Detail::floatProfitLoss>,         // 12
    field<&Detail::dMargin>,                 // 13
    field<&Detail::speculator>,              // 14
    field<&Detail::clientID>,                // 15
    field<&Detail::preSettlementPrice>,      // 16
    field<&Detail::qdoOrderID>,              // 17
    field<&Detail::customCategory>,          // 18
    field<&Detail::positionDateType>,        // 19
    field<&Detail::closeOrderVol>,           // 20
    field<&Detail::closeMatchVol>,           // 21
    skippedFields<Detail, 6>,                // 22-27
    lastLineFlag<Detail>,                    // 28
    field<&Detail::instrumentType>,          // 29
};

// Unlike the position keys, this list also copies qdoOrderID, four pairs in all.
constexpr ErrorCopy<Detail> kDetailKeysFromError[] = {
    fromError<&E::requestID, &Detail::lRequestID>,
    fromError<&E::qdoOrderID, &Detail::qdoOrderID>,
    fromError<&E::accountID, &Detail::accountID>,
    fromError<&E::instrumentID, &Detail::instrumentID>,
};

// The chain has no preset and no log call: the record goes to OnRspQryPositionDetail with only the
// error keys added.
constexpr auto kRspQryPositionDetail =
    describeLine(&KORVATraderSpi::OnRspQryPositionDetail, kPositionDetailAnswer).copyingOnError(kDetailKeysFromError);

using Combine = KORVAArbitrageCombineDetailRtnField;

// Combine detail has two skipped runs, 12 to 13 and 16 to 21. The flag at 22 is followed by three
// more fields, so it is not the end of the line.
constexpr WireField<Combine> kCombineDetailAnswer[] = {
    field<&Combine::lRequestID>,      // 1
    field<&Combine::accountID>,       // 2
    field<&Combine::exchangeID>,      // 3
    field<&Combine::instrumentID>,    // 4
    field<&Combine::buySellType>,     // 5
    field<&Combine::openPrice>,       // 6
    field<&Combine::comTradeID>,      // 7
    field<&Combine::openDate>,        // 8
    field<&Combine::matchID>,         // 9
    field<&Combine::volume>,          // 10
    field<&Combine::tradingAmount>,   // 11
    skippedFields<Combine, 2>,        // 12-13
    field<&Combine::margin>,          // 14
    field<&Combine::speculator>,      // 15
    skippedFields<Combine, 6>,        // 16-21
    lastLineFlag<Combine>,            // 22
    field<&Combine::instrumentType>,  // 23
    field<&Combine::qdoOrderID>,      // 24
    field<&Combine::customCategory>,  // 25
};

// The same four keys as the position detail, mapped onto the Combine members.
constexpr ErrorCopy<Combine> kCombineKeysFromError[] = {
    fromError<&E::requestID, &Combine::lRequestID>,
    fromError<&E::qdoOrderID, &Combine::qdoOrderID>,
    fromError<&E::accountID, &Combine::accountID>,
    fromError<&E::instrumentID, &Combine::instrumentID>,
};

// Error keys only, with no preset or logging; the callback is OnRspQryArbitrageCombineDetail.
constexpr auto kRspQryCombineDetail =
    describeLine(&KORVATraderSpi::OnRspQryArbitrageCombineDetail, kCombineDetailAnswer)
        .copyingOnError(kCombineKeysFromError);

using Capital = KORVACapitalInfoRtnField;

// Capital answer: 24 fields and no lastLineFlag entry, which is why its description sets the flag
// with flagAlwaysTrue. The first member here is requestID, not lRequestID as in the other tables.
constexpr WireField<Capital> kCapitalAnswer[] = {
    field<&Capital::requestID>,              // 1
    field<&Capital::accountID>,              // 2
    field<&Capital::preEquity>,              // 3
    field<&Capital::todayEquity>,            // 4
    field<&Capital::closeProfitLoss>,        // 5
    field<&Capital::positionProfitLoss>,     // 6
    field<&Capital::frozenMargin>,           // 7
    field<&Capital::margin>,                 // 8
    field<&Capital::fee>,                    // 9
    field<&Capital::available>,              // 10
    field<&Capital::withdraw>,               // 11
    field<&Capital::riskDegree>,             // 12
    field<&Capital::todayPremiumIncome>,     // 13
    field<&Capital::todayPremiumPay>,        // 14
    field<&Capital::yesterdayPremium>,       // 15
    field<&Capital::optMarketValue>,         // 16
    field<&Capital::floatProfitLoss>,        // 17
    field<&Capital::totFundOut>,             // 18
    field<&Capital::totFundIn>,              // 19
    field<&Capital::currencyID>,             // 20
    field<&Capital::mortgage>,               // 21
    field<&Capital::fundMortgageIn>,         // 22
    field<&Capital::fundMortgageOut>,        // 23
    field<&Capital::fundMortgageAvailable>,  // 24
};

// One line per account and currency: every line is a last line.
constexpr auto kRspCustomerCapital =
    describeLine(&KORVATraderSpi::OnRspCustomerCapital, kCapitalAnswer).flagAlwaysTrue().logged("RspCustomerCapital");

using OrderInfo = KORVAOrderCommRtnField;

// Order query: eight skipped fields (26 to 33) sit between orderProperty and orderType. The flag
// at 36 is followed by instrumentType, sessionId and reservedType2.
constexpr WireField<OrderInfo> kOrderInfoAnswer[] = {
    field<&OrderInfo::lRequestID>,       // 1
    field<&OrderInfo::instrumentID>,     // 2
    field<&OrderInfo::clientID>,         // 3
    field<&OrderInfo::exchangeID>,       // 4
    field<&OrderInfo::openClose>,        // 5
    field<&OrderInfo::submitTime>,       // 6
    field<&OrderInfo::buySellType>,      // 7
    field<&OrderInfo::speculator>,       // 8
    field<&OrderInfo::commTime>,         // 9
    field<&OrderInfo::operStation>,      // 10
    field<&OrderInfo::insertType>,       // 11
    field<&OrderInfo::orderStatus>,      // 12
    field<&OrderInfo::qdoOrderID>,       // 13
    field<&OrderInfo::orderAmount>,      // 14
    field<&OrderInfo::matchedAmount>,    // 15
    field<&OrderInfo::cancelAmount>,     // 16
    field<&OrderInfo::insertPrice>,      // 17
    field<&OrderInfo::matchedPrice>,     // 18
    field<&OrderInfo::accountID>,        // 19
    field<&OrderInfo::customCategory>,   // 20
    field<&OrderInfo::margin>,           // 21
    field<&OrderInfo::fee>,              // 22
    field<&OrderInfo::localOrderID>,     // 23
    field<&OrderInfo::profitLossPrice>,  // 24
    field<&OrderInfo::orderProperty>,    // 25
    skippedFields<OrderInfo, 8>,         // 26-33
    field<&OrderInfo::orderType>,        // 34
    field<&OrderInfo::OrderSysID>,       // 35
    lastLineFlag<OrderInfo>,             // 36
    field<&OrderInfo::instrumentType>,   // 37
    field<&OrderInfo::sessionId>,        // 38
    field<&OrderInfo::reservedType2>,    // 39
};

// A third copy of the '0' orderProperty preset, this one for OrderInfo and local to this file.
constexpr Preset<OrderInfo> kOrderPropertyZero[] = {preset<&OrderInfo::orderProperty, '0'>};

// Five keys. sessionId is filled from wire field 38 but not copied from an error, so an error
// answer leaves it as the record otherwise has it.
constexpr ErrorCopy<OrderInfo> kOrderKeysFromError[] = {
    fromError<&E::requestID, &OrderInfo::lRequestID>,      fromError<&E::qdoOrderID, &OrderInfo::qdoOrderID>,
    fromError<&E::localOrderID, &OrderInfo::localOrderID>, fromError<&E::accountID, &OrderInfo::accountID>,
    fromError<&E::instrumentID, &OrderInfo::instrumentID>,
};

// Preset, error copy and flag logging, in the same order as the order answers' chain but with
// loggedWithFlag.
constexpr auto kRspQryOrderInfo = describeLine(&KORVATraderSpi::OnRspQryOrderInfo, kOrderInfoAnswer)
                                      .presetting(kOrderPropertyZero)
                                      .copyingOnError(kOrderKeysFromError)
                                      .loggedWithFlag("RspQryOrderInfo");

using Trade = KORVAMatchedRtnField;

// Trade query over KORVAMatchedRtnField, a different type from the trade report's
// KORVAMatchRtnField. Twelve fields (20 to 31) are skipped, and the flag at 33 has three fields
// after it.
constexpr WireField<Trade> kMatchInfoAnswer[] = {
    field<&Trade::lRequestID>,      // 1
    field<&Trade::instrumentID>,    // 2
    field<&Trade::clientID>,        // 3
    field<&Trade::exchangeID>,      // 4
    field<&Trade::openClose>,       // 5
    field<&Trade::buySellType>,     // 6
    field<&Trade::speculator>,      // 7
    field<&Trade::matchedTime>,     // 8
    field<&Trade::matchedID>,       // 9
    field<&Trade::qdoOrderID>,      // 10
    field<&Trade::matchedAmount>,   // 11
    field<&Trade::matchedPrice>,    // 12
    field<&Trade::matchedMort>,     // 13
    field<&Trade::matchType>,       // 14
    field<&Trade::localOrderID>,    // 15
    field<&Trade::customCategory>,  // 16
    field<&Trade::fee>,             // 17
    field<&Trade::accountID>,       // 18
    field<&Trade::OrderSysID>,      // 19
    skippedFields<Trade, 12>,       // 20-31
    field<&Trade::orderType>,       // 32
    lastLineFlag<Trade>,            // 33
    field<&Trade::instrumentType>,  // 34
    field<&Trade::sessionId>,       // 35
    field<&Trade::reservedType2>,   // 36
};

// The same five keys as the order query, so an error names its trade by request, order ids,
// account and instrument.
constexpr ErrorCopy<Trade> kTradeKeysFromError[] = {
    fromError<&E::requestID, &Trade::lRequestID>,      fromError<&E::qdoOrderID, &Trade::qdoOrderID>,
    fromError<&E::localOrderID, &Trade::localOrderID>, fromError<&E::accountID, &Trade::accountID>,
    fromError<&E::instrumentID, &Trade::instrumentID>,
};

// No preset is chained: this table has no orderProperty entry.
constexpr auto kRspQryMatchInfo = describeLine(&KORVATraderSpi::OnRspQryMatchInfo, kMatchInfoAnswer)
                                      .copyingOnError(kTradeKeysFromError)
                                      .loggedWithFlag("RspQryMatchInfo");

using Instrument = KORVAInstrumentRtnField;

// The fee ratios come in pairs, by amount before by volume.
constexpr WireField<Instrument> kSpecifyInstrumentAnswer[] = {
    field<&Instrument::lRequestID>,                // 1
    field<&Instrument::instrumentID>,              // 2
    field<&Instrument::longMarginRatio>,           // 3
    field<&Instrument::shortMarginRatio>,          // 4
    field<&Instrument::openFeeAmtRatio>,           // 5
    field<&Instrument::openFeeVolRatio>,           // 6
    field<&Instrument::closeFeeAmtRatio>,          // 7
    field<&Instrument::closeFeeVolRatio>,          // 8
    field<&Instrument::closeTodayFeeAmtRatio>,     // 9
    field<&Instrument::closeTodayFeeVolRatio>,     // 10
    field<&Instrument::contractMultiplier>,        // 11
    field<&Instrument::minimumPriceChange>,        // 12
    field<&Instrument::orderTopLimit>,             // 13
    field<&Instrument::computeMode>,               // 14
    field<&Instrument::atMoneyNorm>,               // 15
    field<&Instrument::upperLimitPrice>,           // 16
    field<&Instrument::lowerLimitPrice>,           // 17
    field<&Instrument::preClosePrice>,             // 18
    field<&Instrument::preSettlementPrice>,        // 19
    field<&Instrument::settlementPrice>,           // 20
    field<&Instrument::preOpenInterest>,           // 21
    field<&Instrument::optExecRatio>,              // 22
    field<&Instrument::optExecRatioPerVol>,        // 23
    field<&Instrument::longMarginRatioByVolume>,   // 24
    field<&Instrument::shortMarginRatioByVolume>,  // 25
    skippedFields<Instrument, 4>,                  // 26-29
    field<&Instrument::instrumentMaturity>,        // 30
    field<&Instrument::instrumentType>,            // 31
};

// Only the request id and the instrument are copied; an instrument answer carries no account or
// order keys in this list.
constexpr ErrorCopy<Instrument> kInstrumentKeysFromError[] = {
    fromError<&E::requestID, &Instrument::lRequestID>,
    fromError<&E::instrumentID, &Instrument::instrumentID>,
};

// One instrument per query: every line is a last line.
constexpr auto kRspQrySpecifyInstrument =
    describeLine(&KORVATraderSpi::OnRspQrySpecifyInstrument, kSpecifyInstrumentAnswer)
        .copyingOnError(kInstrumentKeysFromError)
        .flagAlwaysTrue()
        .logged("RspQrySpecifyInstrument");

using Arbitrage = KORVAAbiInstrumentRtnField;

// Arbitrage instruments: the member is spelled InstrumentID here, with a capital I. Seven fields
// (8 to 14) are skipped, and the flag is the last wire field.
constexpr WireField<Arbitrage> kArbitrageInstrumentAnswer[] = {
    field<&Arbitrage::lRequestID>,       // 1
    field<&Arbitrage::exchangeID>,       // 2
    field<&Arbitrage::InstrumentID>,     // 3
    field<&Arbitrage::instrumentName>,   // 4
    field<&Arbitrage::upperLimitPrice>,  // 5
    field<&Arbitrage::lowerLimitPrice>,  // 6
    field<&Arbitrage::priceTick>,        // 7
    skippedFields<Arbitrage, 7>,         // 8-14
    lastLineFlag<Arbitrage>,             // 15
};

// No error copy is chained, so unlike the other instrument answers, no key is filled from an
// error.
constexpr auto kRspArbitrageInstrument =
    describeLine(&KORVATraderSpi::OnRspArbitrageInstrument, kArbitrageInstrumentAnswer)
        .loggedWithFlag("RspArbitrageInstrument");

using ExchangeInstrument = KORVAExchangeInstrumentRtnField;

// Exchange instruments: field 23 is consumed unstored, and the flag at 25 comes before
// instrumentType at 26.
constexpr WireField<ExchangeInstrument> kExchangeInstrumentAnswer[] = {
    field<&ExchangeInstrument::lRequestID>,            // 1
    field<&ExchangeInstrument::exchangeID>,            // 2
    field<&ExchangeInstrument::instrumentID>,          // 3
    field<&ExchangeInstrument::VarietyName>,           // 4
    field<&ExchangeInstrument::orderTopLimit>,         // 5
    field<&ExchangeInstrument::contractMultiplier>,    // 6
    field<&ExchangeInstrument::minPriceFluctuation>,   // 7
    field<&ExchangeInstrument::upperLimitPrice>,       // 8
    field<&ExchangeInstrument::lowerLimitPrice>,       // 9
    field<&ExchangeInstrument::preClosePrice>,         // 10
    field<&ExchangeInstrument::preSettlementPrice>,    // 11
    field<&ExchangeInstrument::settlementPrice>,       // 12
    field<&ExchangeInstrument::preOpenInterest>,       // 13
    field<&ExchangeInstrument::instrumentPrefix>,      // 14
    field<&ExchangeInstrument::instrumentExpiration>,  // 15
    field<&ExchangeInstrument::optionType>,            // 16
    field<&ExchangeInstrument::strikePrice>,           // 17
    field<&ExchangeInstrument::exchangeRiskDegree>,    // 18
    field<&ExchangeInstrument::mktOrderTopLimit>,      // 19
    field<&ExchangeInstrument::underlying>,            // 20
    field<&ExchangeInstrument::tradeSize>,             // 21
    field<&ExchangeInstrument::minMargin>,             // 22
    skipped<ExchangeInstrument>,                       // 23
    field<&ExchangeInstrument::instrumentMaturity>,    // 24
    lastLineFlag<ExchangeInstrument>,                  // 25
    field<&ExchangeInstrument::instrumentType>,        // 26
};

// Two keys, as for the specified-instrument answer.
constexpr ErrorCopy<ExchangeInstrument> kExchangeInstrumentKeysFromError[] = {
    fromError<&E::requestID, &ExchangeInstrument::lRequestID>,
    fromError<&E::instrumentID, &ExchangeInstrument::instrumentID>,
};

// Error keys plus flag logging; the flag comes from field 25.
constexpr auto kRspQryExchangeInstrument =
    describeLine(&KORVATraderSpi::OnRspQryExchangeInstrument, kExchangeInstrumentAnswer)
        .copyingOnError(kExchangeInstrumentKeysFromError)
        .loggedWithFlag("RspQryExchangeInstrument");

using TradeCode = KORVAQryTradeCodeRtnField;

// The kind of the client code comes before its status.
constexpr WireField<TradeCode> kTradeCodeAnswer[] = {
    field<&TradeCode::lRequestID>,    // 1
    field<&TradeCode::accountID>,     // 2
    field<&TradeCode::exchangeCode>,  // 3
    field<&TradeCode::clientID>,      // 4
    field<&TradeCode::clientIDType>,  // 5
    field<&TradeCode::clientStatus>,  // 6
    lastLineFlag<TradeCode>,          // 7
};

// Bare description: no preset, error copy or logging. The flag read from field 7 still marks the
// last line.
constexpr auto kRspQryTradeCode = describeLine(&KORVATraderSpi::OnRspQryTradeCode, kTradeCodeAnswer);

}  // namespace

// Position answers pass through the description whose first step picks the layout from the last
// field.
void CRecvTask::RspQryPosition(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryPosition>(*mspi_, *port_, cmd_buf, buf_len);
}

// The handler is named ReqQryPositionDetail, but it delivers an answer to OnRspQryPositionDetail.
void CRecvTask::ReqQryPositionDetail(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryPositionDetail>(*mspi_, *port_, cmd_buf, buf_len);
}

// Likewise named Req, this handler delivers combine details to OnRspQryArbitrageCombineDetail.
void CRecvTask::ReqQryArbitrageCombineDetail(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryCombineDetail>(*mspi_, *port_, cmd_buf, buf_len);
}

// Capital lines reach OnRspCustomerCapital with their flag forced true.
void CRecvTask::RspCustomerCapital(const char* cmd_buf, int buf_len) {
  deliverLine<kRspCustomerCapital>(*mspi_, *port_, cmd_buf, buf_len);
}

// Order-query lines get the '0' preset and the five error keys before OnRspQryOrderInfo.
void CRecvTask::RspQryOrderInfo(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryOrderInfo>(*mspi_, *port_, cmd_buf, buf_len);
}

// Trade-query lines go to OnRspQryMatchInfo with the five error keys.
void CRecvTask::RspQryMatchInfo(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryMatchInfo>(*mspi_, *port_, cmd_buf, buf_len);
}

// Each specified-instrument line is delivered as a last line.
void CRecvTask::RspQrySpecifyInstrument(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQrySpecifyInstrument>(*mspi_, *port_, cmd_buf, buf_len);
}

// Arbitrage instrument lines carry their own flag at field 15.
void CRecvTask::RspArbitrageInstrument(const char* cmd_buf, int buf_len) {
  deliverLine<kRspArbitrageInstrument>(*mspi_, *port_, cmd_buf, buf_len);
}

// Exchange instrument lines are delivered with two error keys and flag logging.
void CRecvTask::RspQryExchangeInstrument(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryExchangeInstrument>(*mspi_, *port_, cmd_buf, buf_len);
}

// Trade-code lines reach OnRspQryTradeCode through the bare description.
void CRecvTask::RspQryTradeCode(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryTradeCode>(*mspi_, *port_, cmd_buf, buf_len);
}
