#pragma once

// The members of every record that the record log prints, in declaration order, with
// their names: the one place that spells a record's member names. Each list follows the
// record's definition in KORVAApiStruct.h member for member, which the compiler holds it
// to (ListsEveryMemberInOrder) wherever a block of the record is written.

#include "KORVAApiStruct.h"
#include "records/member_table.h"

namespace records {

template <class Record>
struct RecordLayout;

// clang-format off: one member per line, in declaration order
template <>
struct RecordLayout<KORVASTRADOAPI::KORVARspAutoExecAbandField> {
  using R = KORVASTRADOAPI::KORVARspAutoExecAbandField;
  static constexpr const char* kTypeName = "KORVARspAutoExecAbandField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),
      KORVA_LOGGED(accountID),
      KORVA_LOGGED(instrumentID),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVARtnAutoExecAbandField> {
  using R = KORVASTRADOAPI::KORVARtnAutoExecAbandField;
  static constexpr const char* kTypeName = "KORVARtnAutoExecAbandField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(accountID),
      KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(nErrorID),
      KORVA_LOGGED(statusMsg),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVARspOptOffsetField> {
  using R = KORVASTRADOAPI::KORVARspOptOffsetField;
  static constexpr const char* kTypeName = "KORVARspOptOffsetField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),   KORVA_LOGGED(accountID), KORVA_LOGGED(exchangeID),
      KORVA_LOGGED(instrumentID), KORVA_LOGGED(ifOffset),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVARtnOptOffsetField> {
  using R = KORVASTRADOAPI::KORVARtnOptOffsetField;
  static constexpr const char* kTypeName = "KORVARtnOptOffsetField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(exchangeID), KORVA_LOGGED(accountID), KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(ifOffset),   KORVA_LOGGED(nErrorID),  KORVA_LOGGED(statusMsg),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVARspPerformOffsetField> {
  using R = KORVASTRADOAPI::KORVARspPerformOffsetField;
  static constexpr const char* kTypeName = "KORVARspPerformOffsetField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),
      KORVA_LOGGED(exchangeID),
      KORVA_LOGGED(accountID),
      KORVA_LOGGED(ifOffset),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVARtnPerformOffsetField> {
  using R = KORVASTRADOAPI::KORVARtnPerformOffsetField;
  static constexpr const char* kTypeName = "KORVARtnPerformOffsetField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(exchangeID), KORVA_LOGGED(accountID), KORVA_LOGGED(ifOffset),
      KORVA_LOGGED(nErrorID),   KORVA_LOGGED(statusMsg),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVARtnCombPosiField> {
  using R = KORVASTRADOAPI::KORVARtnCombPosiField;
  static constexpr const char* kTypeName = "KORVARtnCombPosiField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID), KORVA_LOGGED(orderID),   KORVA_LOGGED(sessionID),       KORVA_LOGGED(orderStatus),
      KORVA_LOGGED(exchangeID),   KORVA_LOGGED(accountID), KORVA_LOGGED(comInstrumentID), KORVA_LOGGED(comSpeculator),
      KORVA_LOGGED(comStatus),    KORVA_LOGGED(comAmount), KORVA_LOGGED(errorID),         KORVA_LOGGED(statusMsg),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVARspCombPosiField> {
  using R = KORVASTRADOAPI::KORVARspCombPosiField;
  static constexpr const char* kTypeName = "KORVARspCombPosiField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),    KORVA_LOGGED(localOrderID), KORVA_LOGGED(orderID),   KORVA_LOGGED(sessionID),
      KORVA_LOGGED(orderStatus),   KORVA_LOGGED(exchangeID),   KORVA_LOGGED(accountID), KORVA_LOGGED(comInstrumentID),
      KORVA_LOGGED(comSpeculator), KORVA_LOGGED(comStatus),    KORVA_LOGGED(comAmount),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVARspCombInstrumentField> {
  using R = KORVASTRADOAPI::KORVARspCombInstrumentField;
  static constexpr const char* kTypeName = "KORVARspCombInstrumentField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),   KORVA_LOGGED(accountID), KORVA_LOGGED(exchangeID),    KORVA_LOGGED(comInstrumentID),
      KORVA_LOGGED(strategyType), KORVA_LOGGED(priority),  KORVA_LOGGED(comSpeculator),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVARspCombPositionField> {
  using R = KORVASTRADOAPI::KORVARspCombPositionField;
  static constexpr const char* kTypeName = "KORVARspCombPositionField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),      KORVA_LOGGED(accountID),     KORVA_LOGGED(comAmount), KORVA_LOGGED(exchangeID),
      KORVA_LOGGED(comInstrumentID), KORVA_LOGGED(comSpeculator), KORVA_LOGGED(margin),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAUserLoginInfoRtnField> {
  using R = KORVASTRADOAPI::KORVAUserLoginInfoRtnField;
  static constexpr const char* kTypeName = "KORVAUserLoginInfoRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID), KORVA_LOGGED(accountID), KORVA_LOGGED(loginResult), KORVA_LOGGED(initLocalOrderID),
      KORVA_LOGGED(sessionID),  KORVA_LOGGED(nErrorID),  KORVA_LOGGED(errorMsg),    KORVA_LOGGED(tradingDay),
      KORVA_LOGGED(DCEtime),    KORVA_LOGGED(SHFETime),  KORVA_LOGGED(CFFEXTime),   KORVA_LOGGED(CZCETime),
      KORVA_LOGGED(INETime),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAErrorRtnField> {
  using R = KORVASTRADOAPI::KORVAErrorRtnField;
  static constexpr const char* kTypeName = "KORVAErrorRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(requestID),  KORVA_LOGGED(sessionID),    KORVA_LOGGED(accountID), KORVA_LOGGED(nErrorID),
      KORVA_LOGGED(qdoOrderID), KORVA_LOGGED(localOrderID), KORVA_LOGGED(errorMsg),  KORVA_LOGGED(instrumentID),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAUserLoginField> {
  using R = KORVASTRADOAPI::KORVAUserLoginField;
  static constexpr const char* kTypeName = "KORVAUserLoginField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID), KORVA_LOGGED(accountID), KORVA_LOGGED(passwd),
      KORVA_LOGGED(companyID),  KORVA_LOGGED(appID),     KORVA_LOGGED(authCode),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVACancelOrderField> {
  using R = KORVASTRADOAPI::KORVACancelOrderField;
  static constexpr const char* kTypeName = "KORVACancelOrderField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(accountID),    KORVA_LOGGED(qdoOrderID), KORVA_LOGGED(localOrderID),
      KORVA_LOGGED(instrumentID), KORVA_LOGGED(lRequestID), KORVA_LOGGED(sessionID),
      KORVA_LOGGED(exchangeID),   KORVA_LOGGED(OrderSysID), KORVA_LOGGED(buySellType),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAInsertOrderField> {
  using R = KORVASTRADOAPI::KORVAInsertOrderField;
  static constexpr const char* kTypeName = "KORVAInsertOrderField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(accountID),      KORVA_LOGGED(localOrderID),    KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(insertPrice),    KORVA_LOGGED(orderAmount),     KORVA_LOGGED(buySellType),
      KORVA_LOGGED(openCloseType),  KORVA_LOGGED(speculator),      KORVA_LOGGED(insertType),
      KORVA_LOGGED(orderType),      KORVA_LOGGED(orderProperty),   KORVA_LOGGED(instrumentType),
      KORVA_LOGGED(minMatchAmount), KORVA_LOGGED(reservedType2),   KORVA_LOGGED(lRequestID),
      KORVA_LOGGED(customCategory), KORVA_LOGGED(profitLossPrice),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAQuoteInsertField> {
  using R = KORVASTRADOAPI::KORVAQuoteInsertField;
  static constexpr const char* kTypeName = "KORVAQuoteInsertField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(accountID),      KORVA_LOGGED(lRequestID),     KORVA_LOGGED(localOrderID),
      KORVA_LOGGED(insertType),     KORVA_LOGGED(instrumentID),   KORVA_LOGGED(quoteID),
      KORVA_LOGGED(instrumentType), KORVA_LOGGED(bOrderAmount),   KORVA_LOGGED(sOrderAmount),
      KORVA_LOGGED(bInsertPrice),   KORVA_LOGGED(sInsertPrice),   KORVA_LOGGED(bOpenCloseType),
      KORVA_LOGGED(sOpenCloseType), KORVA_LOGGED(bSpeculator),    KORVA_LOGGED(sSpeculator),
      KORVA_LOGGED(stayTime),       KORVA_LOGGED(customCategory),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAPricesTriggerField> {
  using R = KORVASTRADOAPI::KORVAPricesTriggerField;
  static constexpr const char* kTypeName = "KORVAPricesTriggerField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(accountID),         KORVA_LOGGED(localOrderID),   KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(insertPrice),       KORVA_LOGGED(orderAmount),    KORVA_LOGGED(speculator),
      KORVA_LOGGED(extOrderPriceType), KORVA_LOGGED(buySellType),    KORVA_LOGGED(openCloseType),
      KORVA_LOGGED(lRequestID),        KORVA_LOGGED(compareFlag),    KORVA_LOGGED(comparePrice),
      KORVA_LOGGED(priceReference),    KORVA_LOGGED(breakDownTimes), KORVA_LOGGED(validate),
      KORVA_LOGGED(frozenType),        KORVA_LOGGED(instrumentType), KORVA_LOGGED(limitAmount),
      KORVA_LOGGED(qtyCmpFlag),        KORVA_LOGGED(triggerType),    KORVA_LOGGED(breakDownType),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAPricesTriggerRtnField> {
  using R = KORVASTRADOAPI::KORVAPricesTriggerRtnField;
  static constexpr const char* kTypeName = "KORVAPricesTriggerRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(accountID),         KORVA_LOGGED(localOrderID),       KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(insertPrice),       KORVA_LOGGED(orderAmount),        KORVA_LOGGED(speculator),
      KORVA_LOGGED(extOrderPriceType), KORVA_LOGGED(buySellType),        KORVA_LOGGED(openCloseType),
      KORVA_LOGGED(compareFlag),       KORVA_LOGGED(comparePrice),       KORVA_LOGGED(priceReference),
      KORVA_LOGGED(breakDownTimes),    KORVA_LOGGED(modifiedtime),       KORVA_LOGGED(commTime),
      KORVA_LOGGED(qdoOrderID),        KORVA_LOGGED(canceledTime),       KORVA_LOGGED(frozentype),
      KORVA_LOGGED(extQdoOrderID),     KORVA_LOGGED(frozenMargin),       KORVA_LOGGED(frozenAmount),
      KORVA_LOGGED(orderStatus),       KORVA_LOGGED(sessionID),          KORVA_LOGGED(statusMsg),
      KORVA_LOGGED(limitAmount),       KORVA_LOGGED(qtyCmpFlag),         KORVA_LOGGED(triggerType),
      KORVA_LOGGED(breakDownType),     KORVA_LOGGED(orderTriggerStatus),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAExtOrderRspDataField> {
  using R = KORVASTRADOAPI::KORVAExtOrderRspDataField;
  static constexpr const char* kTypeName = "KORVAExtOrderRspDataField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID), KORVA_LOGGED(qdoOrderID),   KORVA_LOGGED(extQdoOrderID), KORVA_LOGGED(orderStatus),
      KORVA_LOGGED(lRequestID),   KORVA_LOGGED(frozenMargin), KORVA_LOGGED(extOrderType),  KORVA_LOGGED(accountID),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVADepthMarketDataField> {
  using R = KORVASTRADOAPI::KORVADepthMarketDataField;
  static constexpr const char* kTypeName = "KORVADepthMarketDataField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(tradingDay),      KORVA_LOGGED(instrumentID),    KORVA_LOGGED(exchangeID),
      KORVA_LOGGED(exchangeInstID),  KORVA_LOGGED(lastPrice),       KORVA_LOGGED(preSettlementPrice),
      KORVA_LOGGED(preClosePrice),   KORVA_LOGGED(preOpenInterest), KORVA_LOGGED(openPrice),
      KORVA_LOGGED(highestPrice),    KORVA_LOGGED(lowestPrice),     KORVA_LOGGED(Volume),
      KORVA_LOGGED(turnover),        KORVA_LOGGED(openInterest),    KORVA_LOGGED(closePrice),
      KORVA_LOGGED(settlementPrice), KORVA_LOGGED(upperLimitPrice), KORVA_LOGGED(lowerLimitPrice),
      KORVA_LOGGED(preDelta),        KORVA_LOGGED(currDelta),       KORVA_LOGGED(UpdateTime),
      KORVA_LOGGED(UpdateMillisec),  KORVA_LOGGED(BidPrice1),       KORVA_LOGGED(BidVolume1),
      KORVA_LOGGED(AskPrice1),       KORVA_LOGGED(AskVolume1),      KORVA_LOGGED(BidPrice2),
      KORVA_LOGGED(BidVolume2),      KORVA_LOGGED(AskPrice2),       KORVA_LOGGED(AskVolume2),
      KORVA_LOGGED(BidPrice3),       KORVA_LOGGED(BidVolume3),      KORVA_LOGGED(AskPrice3),
      KORVA_LOGGED(AskVolume3),      KORVA_LOGGED(BidPrice4),       KORVA_LOGGED(BidVolume4),
      KORVA_LOGGED(AskPrice4),       KORVA_LOGGED(AskVolume4),      KORVA_LOGGED(BidPrice5),
      KORVA_LOGGED(BidVolume5),      KORVA_LOGGED(AskPrice5),       KORVA_LOGGED(AskVolume5),
      KORVA_LOGGED(AveragePrice),    KORVA_LOGGED(StradoTime),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAExchangeStatusRtnField> {
  using R = KORVASTRADOAPI::KORVAExchangeStatusRtnField;
  static constexpr const char* kTypeName = "KORVAExchangeStatusRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(exchangeID), KORVA_LOGGED(instrumentID), KORVA_LOGGED(exchangeStatus),
      KORVA_LOGGED(enterTime),  KORVA_LOGGED(enterReason),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAInstrumentRtnField> {
  using R = KORVASTRADOAPI::KORVAInstrumentRtnField;
  static constexpr const char* kTypeName = "KORVAInstrumentRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),
      KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(longMarginRatio),
      KORVA_LOGGED(shortMarginRatio),
      KORVA_LOGGED(longMarginRatioByVolume),
      KORVA_LOGGED(shortMarginRatioByVolume),
      KORVA_LOGGED(openFeeVolRatio),
      KORVA_LOGGED(closeFeeVolRatio),
      KORVA_LOGGED(closeTodayFeeVolRatio),
      KORVA_LOGGED(openFeeAmtRatio),
      KORVA_LOGGED(closeFeeAmtRatio),
      KORVA_LOGGED(closeTodayFeeAmtRatio),
      KORVA_LOGGED(orderTopLimit),
      KORVA_LOGGED(contractMultiplier),
      KORVA_LOGGED(minimumPriceChange),
      KORVA_LOGGED(instrumentType),
      KORVA_LOGGED(instrumentMaturity),
      KORVA_LOGGED(computeMode),
      KORVA_LOGGED(atMoneyNorm),
      KORVA_LOGGED(upperLimitPrice),
      KORVA_LOGGED(lowerLimitPrice),
      KORVA_LOGGED(preClosePrice),
      KORVA_LOGGED(preSettlementPrice),
      KORVA_LOGGED(settlementPrice),
      KORVA_LOGGED(preOpenInterest),
      KORVA_LOGGED(optExecRatio),
      KORVA_LOGGED(optExecRatioPerVol),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVACapitalInfoRtnField> {
  using R = KORVASTRADOAPI::KORVACapitalInfoRtnField;
  static constexpr const char* kTypeName = "KORVACapitalInfoRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(requestID),          KORVA_LOGGED(accountID),       KORVA_LOGGED(preEquity),
      KORVA_LOGGED(todayEquity),        KORVA_LOGGED(closeProfitLoss), KORVA_LOGGED(positionProfitLoss),
      KORVA_LOGGED(frozenMargin),       KORVA_LOGGED(margin),          KORVA_LOGGED(fee),
      KORVA_LOGGED(available),          KORVA_LOGGED(withdraw),        KORVA_LOGGED(riskDegree),
      KORVA_LOGGED(todayPremiumIncome), KORVA_LOGGED(todayPremiumPay), KORVA_LOGGED(yesterdayPremium),
      KORVA_LOGGED(optMarketValue),     KORVA_LOGGED(floatProfitLoss), KORVA_LOGGED(totFundOut),
      KORVA_LOGGED(totFundIn),          KORVA_LOGGED(currencyID),      KORVA_LOGGED(mortgage),
      KORVA_LOGGED(fundMortgageIn),     KORVA_LOGGED(fundMortgageOut), KORVA_LOGGED(fundMortgageAvailable),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAQuoteRspField> {
  using R = KORVASTRADOAPI::KORVAQuoteRspField;
  static constexpr const char* kTypeName = "KORVAQuoteRspField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID), KORVA_LOGGED(qdoOrderID), KORVA_LOGGED(lRequestID),  KORVA_LOGGED(fee),
      KORVA_LOGGED(margin),       KORVA_LOGGED(orderTime),  KORVA_LOGGED(orderStatus), KORVA_LOGGED(customCategory),
      KORVA_LOGGED(instrumentID), KORVA_LOGGED(accountID),  KORVA_LOGGED(quoteID),     KORVA_LOGGED(sessionID),
      KORVA_LOGGED(clientID),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAOrderRspDataRtnField> {
  using R = KORVASTRADOAPI::KORVAOrderRspDataRtnField;
  static constexpr const char* kTypeName = "KORVAOrderRspDataRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID),
      KORVA_LOGGED(qdoOrderID),
      KORVA_LOGGED(orderStatus),
      KORVA_LOGGED(lRequestID),
      KORVA_LOGGED(fee),
      KORVA_LOGGED(margin),
      KORVA_LOGGED(customCategory),
      KORVA_LOGGED(accountID),
      KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(sessionID),
      KORVA_LOGGED(exchangeID),
      KORVA_LOGGED(buySellType),
      KORVA_LOGGED(openCloseType),
      KORVA_LOGGED(instrumentType),
      KORVA_LOGGED(speculator),
      KORVA_LOGGED(insertPrice),
      KORVA_LOGGED(profitLossPrice),
      KORVA_LOGGED(minMatchAmount),
      KORVA_LOGGED(orderAmount),
      KORVA_LOGGED(insertType),
      KORVA_LOGGED(orderType),
      KORVA_LOGGED(orderProperty),
      KORVA_LOGGED(clientID),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAQuoteMatchRtnField> {
  using R = KORVASTRADOAPI::KORVAQuoteMatchRtnField;
  static constexpr const char* kTypeName = "KORVAQuoteMatchRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(exchangeID),
      KORVA_LOGGED(clientID),
      KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(seatCode),
      KORVA_LOGGED(localOrderID),
      KORVA_LOGGED(openCloseType),
      KORVA_LOGGED(speculator),
      KORVA_LOGGED(qdoOrderID),
      KORVA_LOGGED(OrderSysID),
      KORVA_LOGGED(matchID),
      KORVA_LOGGED(matchedAmount),
      KORVA_LOGGED(matchedPrice),
      KORVA_LOGGED(accountID),
      KORVA_LOGGED(turnover),
      KORVA_LOGGED(entrusTeller),
      KORVA_LOGGED(matchedTime),
      KORVA_LOGGED(fee),
      KORVA_LOGGED(insertPrice),
      KORVA_LOGGED(orderAmount),
      KORVA_LOGGED(orderStatus),
      KORVA_LOGGED(margin),
      KORVA_LOGGED(buySellType),
      KORVA_LOGGED(closeTodayAmount),
      KORVA_LOGGED(closePrice),
      KORVA_LOGGED(closeTodayPrice),
      KORVA_LOGGED(adjustmentInfo),
      KORVA_LOGGED(frozenCapita),
      KORVA_LOGGED(dateCloseProfitLoss),
      KORVA_LOGGED(instrumentType),
      KORVA_LOGGED(sessionID),
      KORVA_LOGGED(largeMarginDirect),
      KORVA_LOGGED(quoteID),
      KORVA_LOGGED(customCategory),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAQuoteCanceledRtnField> {
  using R = KORVASTRADOAPI::KORVAQuoteCanceledRtnField;
  static constexpr const char* kTypeName = "KORVAQuoteCanceledRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(exchangeID),     KORVA_LOGGED(clientID),       KORVA_LOGGED(orderSysID),
      KORVA_LOGGED(instrumentID),   KORVA_LOGGED(localOrderID),   KORVA_LOGGED(seatCode),
      KORVA_LOGGED(bOpenCloseType), KORVA_LOGGED(sOpenCloseType), KORVA_LOGGED(speculator),
      KORVA_LOGGED(qdoOrderID),     KORVA_LOGGED(accountID),      KORVA_LOGGED(entrusTeller),
      KORVA_LOGGED(orderStatus),    KORVA_LOGGED(cancelAmount),   KORVA_LOGGED(fee),
      KORVA_LOGGED(margin),         KORVA_LOGGED(sessionID),      KORVA_LOGGED(buySellType),
      KORVA_LOGGED(quoteID),        KORVA_LOGGED(canceledTime),   KORVA_LOGGED(customCategory),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAQuoteRtnField> {
  using R = KORVASTRADOAPI::KORVAQuoteRtnField;
  static constexpr const char* kTypeName = "KORVAQuoteRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(exchangeID),     KORVA_LOGGED(clientID),     KORVA_LOGGED(orderSysID),
      KORVA_LOGGED(bOrderSysID),    KORVA_LOGGED(sOrderSysID),  KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(localOrderID),   KORVA_LOGGED(seatCode),     KORVA_LOGGED(bOpenCloseType),
      KORVA_LOGGED(sOpenCloseType), KORVA_LOGGED(speculator),   KORVA_LOGGED(bOrderAmount),
      KORVA_LOGGED(sOrderAmount),   KORVA_LOGGED(bInsertPrice), KORVA_LOGGED(sInsertPrice),
      KORVA_LOGGED(qdoOrderID),     KORVA_LOGGED(accountID),    KORVA_LOGGED(instrumentType),
      KORVA_LOGGED(suspendTime),    KORVA_LOGGED(entrusTeller), KORVA_LOGGED(orderStatus),
      KORVA_LOGGED(sessionID),      KORVA_LOGGED(quoteID),      KORVA_LOGGED(errorMsg),
      KORVA_LOGGED(customCategory),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAMatchRtnField> {
  using R = KORVASTRADOAPI::KORVAMatchRtnField;
  static constexpr const char* kTypeName = "KORVAMatchRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID), KORVA_LOGGED(OrderSysID),          KORVA_LOGGED(matchID),
      KORVA_LOGGED(instrumentID), KORVA_LOGGED(buySellType),         KORVA_LOGGED(openCloseType),
      KORVA_LOGGED(matchedPrice), KORVA_LOGGED(orderAmount),         KORVA_LOGGED(matchedAmount),
      KORVA_LOGGED(matchedTime),  KORVA_LOGGED(insertPrice),         KORVA_LOGGED(qdoOrderID),
      KORVA_LOGGED(matchType),    KORVA_LOGGED(speculator),          KORVA_LOGGED(exchangeID),
      KORVA_LOGGED(fee),          KORVA_LOGGED(sessionID),           KORVA_LOGGED(instrumentType),
      KORVA_LOGGED(accountID),    KORVA_LOGGED(orderStatus),         KORVA_LOGGED(margin),
      KORVA_LOGGED(frozenCapita), KORVA_LOGGED(adjustmentInfo),      KORVA_LOGGED(customCategory),
      KORVA_LOGGED(turnover),     KORVA_LOGGED(orderType),           KORVA_LOGGED(insertType),
      KORVA_LOGGED(clientID),     KORVA_LOGGED(dateCloseProfitLoss), KORVA_LOGGED(remainingAmount),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAOrderCanceledRtnField> {
  using R = KORVASTRADOAPI::KORVAOrderCanceledRtnField;
  static constexpr const char* kTypeName = "KORVAOrderCanceledRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID),   KORVA_LOGGED(OrderSysID),      KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(insertPrice),    KORVA_LOGGED(buySellType),     KORVA_LOGGED(openCloseType),
      KORVA_LOGGED(cancelAmount),   KORVA_LOGGED(qdoOrderID),      KORVA_LOGGED(speculator),
      KORVA_LOGGED(exchangeID),     KORVA_LOGGED(canceledTime),    KORVA_LOGGED(sessionID),
      KORVA_LOGGED(orderStatus),    KORVA_LOGGED(instrumentType),  KORVA_LOGGED(accountID),
      KORVA_LOGGED(orderAmount),    KORVA_LOGGED(margin),          KORVA_LOGGED(fee),
      KORVA_LOGGED(customCategory), KORVA_LOGGED(profitLossPrice), KORVA_LOGGED(minMatchAmount),
      KORVA_LOGGED(insertType),     KORVA_LOGGED(clientID),        KORVA_LOGGED(statusMsg),
      KORVA_LOGGED(orderProperty),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAOrderRtnField> {
  using R = KORVASTRADOAPI::KORVAOrderRtnField;
  static constexpr const char* kTypeName = "KORVAOrderRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID),   KORVA_LOGGED(qdoOrderID),      KORVA_LOGGED(OrderSysID),
      KORVA_LOGGED(orderStatus),    KORVA_LOGGED(sessionID),       KORVA_LOGGED(SuspendTime),
      KORVA_LOGGED(instrumentID),   KORVA_LOGGED(exchangeID),      KORVA_LOGGED(buySellType),
      KORVA_LOGGED(openCloseType),  KORVA_LOGGED(instrumentType),  KORVA_LOGGED(speculator),
      KORVA_LOGGED(insertPrice),    KORVA_LOGGED(profitLossPrice), KORVA_LOGGED(accountID),
      KORVA_LOGGED(cancelAmount),   KORVA_LOGGED(orderAmount),     KORVA_LOGGED(insertType),
      KORVA_LOGGED(orderType),      KORVA_LOGGED(extQdoOrderID),   KORVA_LOGGED(reservedType2),
      KORVA_LOGGED(customCategory), KORVA_LOGGED(orderProperty),   KORVA_LOGGED(minMatchAmount),
      KORVA_LOGGED(clientID),       KORVA_LOGGED(statusMsg),       KORVA_LOGGED(extOrderType),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAQuoteOrderRtnField> {
  using R = KORVASTRADOAPI::KORVAQuoteOrderRtnField;
  static constexpr const char* kTypeName = "KORVAQuoteOrderRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),     KORVA_LOGGED(qdoOrderID),     KORVA_LOGGED(orderStatus),
      KORVA_LOGGED(instrumentID),   KORVA_LOGGED(margin),         KORVA_LOGGED(fee),
      KORVA_LOGGED(localOrderID),   KORVA_LOGGED(accountID),      KORVA_LOGGED(commTime),
      KORVA_LOGGED(submitTime),     KORVA_LOGGED(exchangeID),     KORVA_LOGGED(bOrderAmount),
      KORVA_LOGGED(bMatchedAmount), KORVA_LOGGED(bCancelAmount),  KORVA_LOGGED(bInsertPrice),
      KORVA_LOGGED(bMatchedPrice),  KORVA_LOGGED(bOpenCloseType), KORVA_LOGGED(sOrderAmount),
      KORVA_LOGGED(sMatchedAmount), KORVA_LOGGED(sCancelAmount),  KORVA_LOGGED(sInsertPrice),
      KORVA_LOGGED(sMatchedPrice),  KORVA_LOGGED(sOpenCloseType), KORVA_LOGGED(operStation),
      KORVA_LOGGED(sessionID),      KORVA_LOGGED(quoteID),        KORVA_LOGGED(customCategory),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAExchangeInstrumentRtnField> {
  using R = KORVASTRADOAPI::KORVAExchangeInstrumentRtnField;
  static constexpr const char* kTypeName = "KORVAExchangeInstrumentRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),         KORVA_LOGGED(exchangeID),         KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(VarietyName),        KORVA_LOGGED(instrumentType),     KORVA_LOGGED(orderTopLimit),
      KORVA_LOGGED(mktOrderTopLimit),   KORVA_LOGGED(contractMultiplier), KORVA_LOGGED(minPriceFluctuation),
      KORVA_LOGGED(instrumentMaturity), KORVA_LOGGED(upperLimitPrice),    KORVA_LOGGED(lowerLimitPrice),
      KORVA_LOGGED(preClosePrice),      KORVA_LOGGED(preSettlementPrice), KORVA_LOGGED(settlementPrice),
      KORVA_LOGGED(preOpenInterest),    KORVA_LOGGED(instrumentPrefix),   KORVA_LOGGED(instrumentExpiration),
      KORVA_LOGGED(underlying),         KORVA_LOGGED(optionType),         KORVA_LOGGED(strikePrice),
      KORVA_LOGGED(exchangeRiskDegree), KORVA_LOGGED(minMargin),          KORVA_LOGGED(tradeSize),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAAbiInstrumentRtnField> {
  using R = KORVASTRADOAPI::KORVAAbiInstrumentRtnField;
  static constexpr const char* kTypeName = "KORVAAbiInstrumentRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),     KORVA_LOGGED(exchangeID),      KORVA_LOGGED(InstrumentID),
      KORVA_LOGGED(instrumentName), KORVA_LOGGED(upperLimitPrice), KORVA_LOGGED(lowerLimitPrice),
      KORVA_LOGGED(priceTick),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAMatchedRtnField> {
  using R = KORVASTRADOAPI::KORVAMatchedRtnField;
  static constexpr const char* kTypeName = "KORVAMatchedRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),    KORVA_LOGGED(qdoOrderID),     KORVA_LOGGED(accountID),
      KORVA_LOGGED(exchangeID),    KORVA_LOGGED(instrumentID),   KORVA_LOGGED(buySellType),
      KORVA_LOGGED(openClose),     KORVA_LOGGED(matchedPrice),   KORVA_LOGGED(matchedAmount),
      KORVA_LOGGED(matchedMort),   KORVA_LOGGED(speculator),     KORVA_LOGGED(matchedTime),
      KORVA_LOGGED(matchedID),     KORVA_LOGGED(localOrderID),   KORVA_LOGGED(clientID),
      KORVA_LOGGED(matchType),     KORVA_LOGGED(instrumentType), KORVA_LOGGED(sessionId),
      KORVA_LOGGED(reservedType2), KORVA_LOGGED(customCategory), KORVA_LOGGED(fee),
      KORVA_LOGGED(orderType),     KORVA_LOGGED(OrderSysID),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAPositionInfoRtnField> {
  using R = KORVASTRADOAPI::KORVAPositionInfoRtnField;
  static constexpr const char* kTypeName = "KORVAPositionInfoRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),
      KORVA_LOGGED(accountID),
      KORVA_LOGGED(exchangeID),
      KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(buySellType),
      KORVA_LOGGED(openAvgPrice),
      KORVA_LOGGED(positionAvgPrice),
      KORVA_LOGGED(positionAmount),
      KORVA_LOGGED(totalAvaiAmount),
      KORVA_LOGGED(todayAvaiAmount),
      KORVA_LOGGED(lastAvaiAmount),
      KORVA_LOGGED(todayAmount),
      KORVA_LOGGED(lastAmount),
      KORVA_LOGGED(tradingAmount),
      KORVA_LOGGED(datePositionProfitLoss),
      KORVA_LOGGED(dateCloseProfitLoss),
      KORVA_LOGGED(dPremium),
      KORVA_LOGGED(floatProfitLoss),
      KORVA_LOGGED(dMargin),
      KORVA_LOGGED(speculator),
      KORVA_LOGGED(clientID),
      KORVA_LOGGED(preSettlementPrice),
      KORVA_LOGGED(instrumentType),
      KORVA_LOGGED(yesterdayTradingAmount),
      KORVA_LOGGED(optionValue),
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAOrderCommRtnField> {
  using R = KORVASTRADOAPI::KORVAOrderCommRtnField;
  static constexpr const char* kTypeName = "KORVAOrderCommRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),   KORVA_LOGGED(qdoOrderID),
      KORVA_LOGGED(orderStatus),  KORVA_LOGGED(instrumentID),
      KORVA_LOGGED(buySellType),  KORVA_LOGGED(openClose),
      KORVA_LOGGED(insertPrice),  KORVA_LOGGED(orderAmount),
      KORVA_LOGGED(matchedPrice), KORVA_LOGGED(matchedAmount),
      KORVA_LOGGED(cancelAmount), KORVA_LOGGED(insertType),
      KORVA_LOGGED(speculator),   KORVA_LOGGED(commTime),
      KORVA_LOGGED(submitTime),   KORVA_LOGGED(clientID),
      KORVA_LOGGED(exchangeID),   KORVA_LOGGED(operStation),
      KORVA_LOGGED(accountID),    KORVA_LOGGED(instrumentType),
      KORVA_LOGGED(sessionId),    KORVA_LOGGED(reservedType2),
      KORVA_LOGGED(OrderSysID),   KORVA_LOGGED(customCategory),
      KORVA_LOGGED(margin),       KORVA_LOGGED(fee),
      KORVA_LOGGED(localOrderID), KORVA_LOGGED(profitLossPrice),
      KORVA_LOGGED(orderType),    KORVA_LOGGED(orderProperty),
  };
};

// clang-format on
}  // namespace records
