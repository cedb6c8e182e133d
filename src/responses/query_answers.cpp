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

// The instrument type comes last on the line but decides the layout of fields 11 to 15,
// so it is read from the last field before anything else: a line cut short takes it
// from whatever field it ends with.
void ChoosePositionLayout(const FieldDecoder& decoder, Position& position) {
  BString256 last;
  decoder.DecodeLastField(last);
  const char* text = last.c_str();
  position.instrumentType = wire_detail::ClampTo<int>(wire_detail::ParseLong(text, text + last.size()));
}

bool OptionLayout(const Position& position) { return position.instrumentType == kOptionInstrumentType; }
bool FuturesLayout(const Position& position) { return !OptionLayout(position); }

constexpr WireField<Position> kPositionAnswer[] = {
    lineStep<Position, &ChoosePositionLayout>,
    field<&Position::lRequestID>,
    field<&Position::accountID>,
    field<&Position::instrumentID>,
    field<&Position::buySellType>,
    field<&Position::positionAmount>,
    field<&Position::lastAmount>,
    field<&Position::todayAmount>,
    field<&Position::totalAvaiAmount>,
    field<&Position::positionAvgPrice>,
    fieldWhen<&Position::datePositionProfitLoss, &FuturesLayout>,
    fieldWhen<&Position::dateCloseProfitLoss, &FuturesLayout>,
    field<&Position::floatProfitLoss>,
    field<&Position::dMargin>,
    fieldWhen<&Position::dPremium, &OptionLayout>,
    field<&Position::exchangeID>,
    field<&Position::speculator>,
    field<&Position::openAvgPrice>,
    field<&Position::todayAvaiAmount>,
    field<&Position::lastAvaiAmount>,
    field<&Position::clientID>,
    field<&Position::tradingAmount>,
    field<&Position::preSettlementPrice>,
    field<&Position::yesterdayTradingAmount>,
    field<&Position::optionValue>,
    skippedFields<Position, 9>,
    lastLineFlag<Position>,
    field<&Position::instrumentType>,
};

constexpr ErrorCopy<Position> kPositionKeysFromError[] = {
    fromError<&E::requestID, &Position::lRequestID>,
    fromError<&E::accountID, &Position::accountID>,
    fromError<&E::instrumentID, &Position::instrumentID>,
};

constexpr auto kRspQryPosition = describeLine(&KORVATraderSpi::OnRspQryPosition, kPositionAnswer)
                                     .copyingOnError(kPositionKeysFromError)
                                     .loggedWithFlag("RspQryPosition");

using Detail = KORVAPositionDetailRtnField;

constexpr WireField<Detail> kPositionDetailAnswer[] = {
    field<&Detail::lRequestID>,
    field<&Detail::accountID>,
    field<&Detail::exchangeID>,
    field<&Detail::instrumentID>,
    field<&Detail::buySellType>,
    field<&Detail::openPrice>,
    field<&Detail::volume>,
    field<&Detail::matchID>,
    field<&Detail::matchedDate>,
    field<&Detail::datePositionProfitLoss>,
    field<&Detail::dateCloseProfitLoss>,
    field<&Detail::floatProfitLoss>,
    field<&Detail::dMargin>,
    field<&Detail::speculator>,
    field<&Detail::clientID>,
    field<&Detail::preSettlementPrice>,
    field<&Detail::qdoOrderID>,
    field<&Detail::customCategory>,
    field<&Detail::positionDateType>,
    field<&Detail::closeOrderVol>,
    field<&Detail::closeMatchVol>,
    skippedFields<Detail, 6>,
    lastLineFlag<Detail>,
    field<&Detail::instrumentType>,
};

constexpr ErrorCopy<Detail> kDetailKeysFromError[] = {
    fromError<&E::requestID, &Detail::lRequestID>,
    fromError<&E::qdoOrderID, &Detail::qdoOrderID>,
    fromError<&E::accountID, &Detail::accountID>,
    fromError<&E::instrumentID, &Detail::instrumentID>,
};

constexpr auto kRspQryPositionDetail =
    describeLine(&KORVATraderSpi::OnRspQryPositionDetail, kPositionDetailAnswer).copyingOnError(kDetailKeysFromError);

using Combine = KORVAArbitrageCombineDetailRtnField;

constexpr WireField<Combine> kCombineDetailAnswer[] = {
    field<&Combine::lRequestID>,     field<&Combine::accountID>,      field<&Combine::exchangeID>,
    field<&Combine::instrumentID>,   field<&Combine::buySellType>,    field<&Combine::openPrice>,
    field<&Combine::comTradeID>,     field<&Combine::openDate>,       field<&Combine::matchID>,
    field<&Combine::volume>,         field<&Combine::tradingAmount>,  skippedFields<Combine, 2>,
    field<&Combine::margin>,         field<&Combine::speculator>,     skippedFields<Combine, 6>,
    lastLineFlag<Combine>,           field<&Combine::instrumentType>, field<&Combine::qdoOrderID>,
    field<&Combine::customCategory>,
};

constexpr ErrorCopy<Combine> kCombineKeysFromError[] = {
    fromError<&E::requestID, &Combine::lRequestID>,
    fromError<&E::qdoOrderID, &Combine::qdoOrderID>,
    fromError<&E::accountID, &Combine::accountID>,
    fromError<&E::instrumentID, &Combine::instrumentID>,
};

constexpr auto kRspQryCombineDetail =
    describeLine(&KORVATraderSpi::OnRspQryArbitrageCombineDetail, kCombineDetailAnswer)
        .copyingOnError(kCombineKeysFromError);

using Capital = KORVACapitalInfoRtnField;

constexpr WireField<Capital> kCapitalAnswer[] = {
    field<&Capital::requestID>,          field<&Capital::accountID>,       field<&Capital::preEquity>,
    field<&Capital::todayEquity>,        field<&Capital::closeProfitLoss>, field<&Capital::positionProfitLoss>,
    field<&Capital::frozenMargin>,       field<&Capital::margin>,          field<&Capital::fee>,
    field<&Capital::available>,          field<&Capital::withdraw>,        field<&Capital::riskDegree>,
    field<&Capital::todayPremiumIncome>, field<&Capital::todayPremiumPay>, field<&Capital::yesterdayPremium>,
    field<&Capital::optMarketValue>,     field<&Capital::floatProfitLoss>, field<&Capital::totFundOut>,
    field<&Capital::totFundIn>,          field<&Capital::currencyID>,      field<&Capital::mortgage>,
    field<&Capital::fundMortgageIn>,     field<&Capital::fundMortgageOut>, field<&Capital::fundMortgageAvailable>,
};

// One line per account and currency: every line is a last line.
constexpr auto kRspCustomerCapital =
    describeLine(&KORVATraderSpi::OnRspCustomerCapital, kCapitalAnswer).flagAlwaysTrue().logged("RspCustomerCapital");

using OrderInfo = KORVAOrderCommRtnField;

constexpr WireField<OrderInfo> kOrderInfoAnswer[] = {
    field<&OrderInfo::lRequestID>,    field<&OrderInfo::instrumentID>,   field<&OrderInfo::clientID>,
    field<&OrderInfo::exchangeID>,    field<&OrderInfo::openClose>,      field<&OrderInfo::submitTime>,
    field<&OrderInfo::buySellType>,   field<&OrderInfo::speculator>,     field<&OrderInfo::commTime>,
    field<&OrderInfo::operStation>,   field<&OrderInfo::insertType>,     field<&OrderInfo::orderStatus>,
    field<&OrderInfo::qdoOrderID>,    field<&OrderInfo::orderAmount>,    field<&OrderInfo::matchedAmount>,
    field<&OrderInfo::cancelAmount>,  field<&OrderInfo::insertPrice>,    field<&OrderInfo::matchedPrice>,
    field<&OrderInfo::accountID>,     field<&OrderInfo::customCategory>, field<&OrderInfo::margin>,
    field<&OrderInfo::fee>,           field<&OrderInfo::localOrderID>,   field<&OrderInfo::profitLossPrice>,
    field<&OrderInfo::orderProperty>, skippedFields<OrderInfo, 8>,       field<&OrderInfo::orderType>,
    field<&OrderInfo::OrderSysID>,    lastLineFlag<OrderInfo>,           field<&OrderInfo::instrumentType>,
    field<&OrderInfo::sessionId>,     field<&OrderInfo::reservedType2>,
};

constexpr Preset<OrderInfo> kOrderPropertyZero[] = {preset<&OrderInfo::orderProperty, '0'>};

constexpr ErrorCopy<OrderInfo> kOrderKeysFromError[] = {
    fromError<&E::requestID, &OrderInfo::lRequestID>,      fromError<&E::qdoOrderID, &OrderInfo::qdoOrderID>,
    fromError<&E::localOrderID, &OrderInfo::localOrderID>, fromError<&E::accountID, &OrderInfo::accountID>,
    fromError<&E::instrumentID, &OrderInfo::instrumentID>,
};

constexpr auto kRspQryOrderInfo = describeLine(&KORVATraderSpi::OnRspQryOrderInfo, kOrderInfoAnswer)
                                      .presetting(kOrderPropertyZero)
                                      .copyingOnError(kOrderKeysFromError)
                                      .loggedWithFlag("RspQryOrderInfo");

using Trade = KORVAMatchedRtnField;

constexpr WireField<Trade> kMatchInfoAnswer[] = {
    field<&Trade::lRequestID>,
    field<&Trade::instrumentID>,
    field<&Trade::clientID>,
    field<&Trade::exchangeID>,
    field<&Trade::openClose>,
    field<&Trade::buySellType>,
    field<&Trade::speculator>,
    field<&Trade::matchedTime>,
    field<&Trade::matchedID>,
    field<&Trade::qdoOrderID>,
    field<&Trade::matchedAmount>,
    field<&Trade::matchedPrice>,
    field<&Trade::matchedMort>,
    field<&Trade::matchType>,
    field<&Trade::localOrderID>,
    field<&Trade::customCategory>,
    field<&Trade::fee>,
    field<&Trade::accountID>,
    field<&Trade::OrderSysID>,
    skippedFields<Trade, 12>,
    field<&Trade::orderType>,
    lastLineFlag<Trade>,
    field<&Trade::instrumentType>,
    field<&Trade::sessionId>,
    field<&Trade::reservedType2>,
};

constexpr ErrorCopy<Trade> kTradeKeysFromError[] = {
    fromError<&E::requestID, &Trade::lRequestID>,      fromError<&E::qdoOrderID, &Trade::qdoOrderID>,
    fromError<&E::localOrderID, &Trade::localOrderID>, fromError<&E::accountID, &Trade::accountID>,
    fromError<&E::instrumentID, &Trade::instrumentID>,
};

constexpr auto kRspQryMatchInfo = describeLine(&KORVATraderSpi::OnRspQryMatchInfo, kMatchInfoAnswer)
                                      .copyingOnError(kTradeKeysFromError)
                                      .loggedWithFlag("RspQryMatchInfo");

using Instrument = KORVAInstrumentRtnField;

// The fee ratios come in pairs, by amount before by volume.
constexpr WireField<Instrument> kSpecifyInstrumentAnswer[] = {
    field<&Instrument::lRequestID>,
    field<&Instrument::instrumentID>,
    field<&Instrument::longMarginRatio>,
    field<&Instrument::shortMarginRatio>,
    field<&Instrument::openFeeAmtRatio>,
    field<&Instrument::openFeeVolRatio>,
    field<&Instrument::closeFeeAmtRatio>,
    field<&Instrument::closeFeeVolRatio>,
    field<&Instrument::closeTodayFeeAmtRatio>,
    field<&Instrument::closeTodayFeeVolRatio>,
    field<&Instrument::contractMultiplier>,
    field<&Instrument::minimumPriceChange>,
    field<&Instrument::orderTopLimit>,
    field<&Instrument::computeMode>,
    field<&Instrument::atMoneyNorm>,
    field<&Instrument::upperLimitPrice>,
    field<&Instrument::lowerLimitPrice>,
    field<&Instrument::preClosePrice>,
    field<&Instrument::preSettlementPrice>,
    field<&Instrument::settlementPrice>,
    field<&Instrument::preOpenInterest>,
    field<&Instrument::optExecRatio>,
    field<&Instrument::optExecRatioPerVol>,
    field<&Instrument::longMarginRatioByVolume>,
    field<&Instrument::shortMarginRatioByVolume>,
    skippedFields<Instrument, 4>,
    field<&Instrument::instrumentMaturity>,
    field<&Instrument::instrumentType>,
};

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

constexpr WireField<Arbitrage> kArbitrageInstrumentAnswer[] = {
    field<&Arbitrage::lRequestID>,     field<&Arbitrage::exchangeID>,      field<&Arbitrage::InstrumentID>,
    field<&Arbitrage::instrumentName>, field<&Arbitrage::upperLimitPrice>, field<&Arbitrage::lowerLimitPrice>,
    field<&Arbitrage::priceTick>,      skippedFields<Arbitrage, 7>,        lastLineFlag<Arbitrage>,
};

constexpr auto kRspArbitrageInstrument =
    describeLine(&KORVATraderSpi::OnRspArbitrageInstrument, kArbitrageInstrumentAnswer)
        .loggedWithFlag("RspArbitrageInstrument");

using ExchangeInstrument = KORVAExchangeInstrumentRtnField;

constexpr WireField<ExchangeInstrument> kExchangeInstrumentAnswer[] = {
    field<&ExchangeInstrument::lRequestID>,
    field<&ExchangeInstrument::exchangeID>,
    field<&ExchangeInstrument::instrumentID>,
    field<&ExchangeInstrument::VarietyName>,
    field<&ExchangeInstrument::orderTopLimit>,
    field<&ExchangeInstrument::contractMultiplier>,
    field<&ExchangeInstrument::minPriceFluctuation>,
    field<&ExchangeInstrument::upperLimitPrice>,
    field<&ExchangeInstrument::lowerLimitPrice>,
    field<&ExchangeInstrument::preClosePrice>,
    field<&ExchangeInstrument::preSettlementPrice>,
    field<&ExchangeInstrument::settlementPrice>,
    field<&ExchangeInstrument::preOpenInterest>,
    field<&ExchangeInstrument::instrumentPrefix>,
    field<&ExchangeInstrument::instrumentExpiration>,
    field<&ExchangeInstrument::optionType>,
    field<&ExchangeInstrument::strikePrice>,
    field<&ExchangeInstrument::exchangeRiskDegree>,
    field<&ExchangeInstrument::mktOrderTopLimit>,
    field<&ExchangeInstrument::underlying>,
    field<&ExchangeInstrument::tradeSize>,
    field<&ExchangeInstrument::minMargin>,
    skipped<ExchangeInstrument>,
    field<&ExchangeInstrument::instrumentMaturity>,
    lastLineFlag<ExchangeInstrument>,
    field<&ExchangeInstrument::instrumentType>,
};

constexpr ErrorCopy<ExchangeInstrument> kExchangeInstrumentKeysFromError[] = {
    fromError<&E::requestID, &ExchangeInstrument::lRequestID>,
    fromError<&E::instrumentID, &ExchangeInstrument::instrumentID>,
};

constexpr auto kRspQryExchangeInstrument =
    describeLine(&KORVATraderSpi::OnRspQryExchangeInstrument, kExchangeInstrumentAnswer)
        .copyingOnError(kExchangeInstrumentKeysFromError)
        .loggedWithFlag("RspQryExchangeInstrument");

using TradeCode = KORVAQryTradeCodeRtnField;

// The kind of the client code comes before its status.
constexpr WireField<TradeCode> kTradeCodeAnswer[] = {
    field<&TradeCode::lRequestID>, field<&TradeCode::accountID>,    field<&TradeCode::exchangeCode>,
    field<&TradeCode::clientID>,   field<&TradeCode::clientIDType>, field<&TradeCode::clientStatus>,
    lastLineFlag<TradeCode>,
};

constexpr auto kRspQryTradeCode = describeLine(&KORVATraderSpi::OnRspQryTradeCode, kTradeCodeAnswer);

}  // namespace

void CRecvTask::RspQryPosition(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryPosition>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::ReqQryPositionDetail(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryPositionDetail>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::ReqQryArbitrageCombineDetail(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryCombineDetail>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspCustomerCapital(const char* cmd_buf, int buf_len) {
  deliverLine<kRspCustomerCapital>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryOrderInfo(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryOrderInfo>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryMatchInfo(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryMatchInfo>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQrySpecifyInstrument(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQrySpecifyInstrument>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspArbitrageInstrument(const char* cmd_buf, int buf_len) {
  deliverLine<kRspArbitrageInstrument>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryExchangeInstrument(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryExchangeInstrument>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryTradeCode(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryTradeCode>(*mspi_, *port_, cmd_buf, buf_len);
}
