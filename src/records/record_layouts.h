/*
 * Each RecordLayout specialisation pairs a record type R with kTypeName, the record's name as
 * text, and kMembers, one LoggedMember row per member built by KORVA_LOGGED. The macro makes the
 * row's name by stringizing the member token, takes its ValueForm from the member's type through
 * FormOf, and takes its offset from offsetof, so a row that names a member the record lacks stops
 * the build. LoggedMember::bytes then finds each member inside a record by that offset.
 */
#pragma once

// The members of every record that the record log prints, in declaration order, with
// their names: the one place that spells a record's member names. Each list follows the
// record's definition in KORVAApiStruct.h member for member, which the compiler holds it
// to (ListsEveryMemberInOrder) wherever a block of the record is written. One member per
// line, each with its position in the record (from 1, in declaration order).

#include "KORVAApiStruct.h"
#include "records/member_table.h"

namespace records {

// Declared only: a record with no specialisation has no layout, so asking for the kMembers of such
// a record fails to compile instead of printing nothing.
template <class Record>
struct RecordLayout;

// Rows are checked against the layout's own R, so no layout can lend its rows to another. Here the
// three rows must be the record's three members: kHasMembers<R, 3> requires that the record take
// three braced initializers and refuse a fourth.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVARspAutoExecAbandField> {
  using R = KORVASTRADOAPI::KORVARspAutoExecAbandField;
  // A plain string that the compiler holds to nothing: ListsEveryMemberInOrder checks the rows
  // only, so this text keeps its value until it is edited by hand.
  static constexpr const char* kTypeName = "KORVARspAutoExecAbandField";
  // Each row is a LoggedMember<R> made from the member token. A member whose type has no FormOf
  // specialisation stops the build at its row, because the primary FormOf is only declared.
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),    // 1
      KORVA_LOGGED(accountID),     // 2
      KORVA_LOGGED(instrumentID),  // 3
  };
};

// Shares accountID and instrumentID with the answer above, but the two records declare them at
// different places (2 and 3 there, 1 and 2 here), so each layout keeps its own rows and offsets.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVARtnAutoExecAbandField> {
  using R = KORVASTRADOAPI::KORVARtnAutoExecAbandField;
  static constexpr const char* kTypeName = "KORVARtnAutoExecAbandField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(accountID),     // 1
      KORVA_LOGGED(instrumentID),  // 2
      KORVA_LOGGED(nErrorID),      // 3
      KORVA_LOGGED(statusMsg),     // 4
  };
};

// Five rows for five members. exchangeID comes third here and first in KORVARtnOptOffsetField
// below, each following its own record's declaration.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVARspOptOffsetField> {
  using R = KORVASTRADOAPI::KORVARspOptOffsetField;
  static constexpr const char* kTypeName = "KORVARspOptOffsetField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),    // 1
      KORVA_LOGGED(accountID),     // 2
      KORVA_LOGGED(exchangeID),    // 3
      KORVA_LOGGED(instrumentID),  // 4
      KORVA_LOGGED(ifOffset),      // 5
  };
};

// nErrorID and statusMsg come after ifOffset, at the end; the answer record above has neither, and
// lRequestID has no row here because this record has no such member.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVARtnOptOffsetField> {
  using R = KORVASTRADOAPI::KORVARtnOptOffsetField;
  static constexpr const char* kTypeName = "KORVARtnOptOffsetField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(exchangeID),    // 1
      KORVA_LOGGED(accountID),     // 2
      KORVA_LOGGED(instrumentID),  // 3
      KORVA_LOGGED(ifOffset),      // 4
      KORVA_LOGGED(nErrorID),      // 5
      KORVA_LOGGED(statusMsg),     // 6
  };
};

// exchangeID precedes accountID here, the reverse of the option-offset answer, so the same row
// names land at different positions from record to record.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVARspPerformOffsetField> {
  using R = KORVASTRADOAPI::KORVARspPerformOffsetField;
  static constexpr const char* kTypeName = "KORVARspPerformOffsetField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),  // 1
      KORVA_LOGGED(exchangeID),  // 2
      KORVA_LOGGED(accountID),   // 3
      KORVA_LOGGED(ifOffset),    // 4
  };
};

// Unlike the answer above, this record has no lRequestID; it ends in nErrorID and statusMsg, so
// the count check requires five rows.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVARtnPerformOffsetField> {
  using R = KORVASTRADOAPI::KORVARtnPerformOffsetField;
  static constexpr const char* kTypeName = "KORVARtnPerformOffsetField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(exchangeID),  // 1
      KORVA_LOGGED(accountID),   // 2
      KORVA_LOGGED(ifOffset),    // 3
      KORVA_LOGGED(nErrorID),    // 4
      KORVA_LOGGED(statusMsg),   // 5
  };
};

// Twelve rows: the record must take twelve initializers and refuse a thirteenth. errorID is
// spelled as this record spells it, while other records name their error code nErrorID. Because
// the printed name comes from the stringized token, the log shows each record's own spelling.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVARtnCombPosiField> {
  using R = KORVASTRADOAPI::KORVARtnCombPosiField;
  static constexpr const char* kTypeName = "KORVARtnCombPosiField";
  // The position numbers are plain comments that the compiler never checks. Inserting a row means
  // renumbering every row after it.
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID),     // 1
      KORVA_LOGGED(orderID),          // 2
      KORVA_LOGGED(sessionID),        // 3
      KORVA_LOGGED(orderStatus),      // 4
      KORVA_LOGGED(exchangeID),       // 5
      KORVA_LOGGED(accountID),        // 6
      KORVA_LOGGED(comInstrumentID),  // 7
      KORVA_LOGGED(comSpeculator),    // 8
      KORVA_LOGGED(comStatus),        // 9
      KORVA_LOGGED(comAmount),        // 10
      KORVA_LOGGED(errorID),          // 11
      KORVA_LOGGED(statusMsg),        // 12
  };
};

// These are the members of KORVARtnCombPosiField save that lRequestID leads and errorID and
// statusMsg are absent. Every shared member sits one position later than there: localOrderID is 1
// there and 2 here, comAmount 10 there and 11 here.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVARspCombPosiField> {
  using R = KORVASTRADOAPI::KORVARspCombPosiField;
  static constexpr const char* kTypeName = "KORVARspCombPosiField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),       // 1
      KORVA_LOGGED(localOrderID),     // 2
      KORVA_LOGGED(orderID),          // 3
      KORVA_LOGGED(sessionID),        // 4
      KORVA_LOGGED(orderStatus),      // 5
      KORVA_LOGGED(exchangeID),       // 6
      KORVA_LOGGED(accountID),        // 7
      KORVA_LOGGED(comInstrumentID),  // 8
      KORVA_LOGGED(comSpeculator),    // 9
      KORVA_LOGGED(comStatus),        // 10
      KORVA_LOGGED(comAmount),        // 11
  };
};

// strategyType and priority sit between comInstrumentID and comSpeculator. Moving comSpeculator up
// next to comInstrumentID would put a higher offset before a lower one and fail OffsetsRise.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVARspCombInstrumentField> {
  using R = KORVASTRADOAPI::KORVARspCombInstrumentField;
  static constexpr const char* kTypeName = "KORVARspCombInstrumentField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),       // 1
      KORVA_LOGGED(accountID),        // 2
      KORVA_LOGGED(exchangeID),       // 3
      KORVA_LOGGED(comInstrumentID),  // 4
      KORVA_LOGGED(strategyType),     // 5
      KORVA_LOGGED(priority),         // 6
      KORVA_LOGGED(comSpeculator),    // 7
  };
};

// comAmount comes third, before exchangeID, unlike the comb-position records, where it follows
// comStatus. margin is the record's last member.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVARspCombPositionField> {
  using R = KORVASTRADOAPI::KORVARspCombPositionField;
  static constexpr const char* kTypeName = "KORVARspCombPositionField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),       // 1
      KORVA_LOGGED(accountID),        // 2
      KORVA_LOGGED(comAmount),        // 3
      KORVA_LOGGED(exchangeID),       // 4
      KORVA_LOGGED(comInstrumentID),  // 5
      KORVA_LOGGED(comSpeculator),    // 6
      KORVA_LOGGED(margin),           // 7
  };
};

// Thirteen rows, the last five the per-exchange times the record declares. If the record gains a
// sixth such member without a row, it takes fourteen initializers and kHasMembers<R, 13> turns
// false.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAUserLoginInfoRtnField> {
  using R = KORVASTRADOAPI::KORVAUserLoginInfoRtnField;
  static constexpr const char* kTypeName = "KORVAUserLoginInfoRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),        // 1
      KORVA_LOGGED(accountID),         // 2
      KORVA_LOGGED(loginResult),       // 3
      KORVA_LOGGED(initLocalOrderID),  // 4
      KORVA_LOGGED(sessionID),         // 5
      KORVA_LOGGED(nErrorID),          // 6
      KORVA_LOGGED(errorMsg),          // 7
      KORVA_LOGGED(tradingDay),        // 8
      KORVA_LOGGED(DCEtime),           // 9
      KORVA_LOGGED(SHFETime),          // 10
      KORVA_LOGGED(CFFEXTime),         // 11
      KORVA_LOGGED(CZCETime),          // 12
      KORVA_LOGGED(INETime),           // 13
  };
};

// The record declares qdoOrderID before localOrderID, while the error line carries local before
// order number. CErrMsgRsp::SpiFromFront decodes by member name, so the two orders need not agree.
// Swapping rows 5 and 6 here would put a lower offset after a higher one and fail OffsetsRise.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAErrorRtnField> {
  using R = KORVASTRADOAPI::KORVAErrorRtnField;
  static constexpr const char* kTypeName = "KORVAErrorRtnField";
  // instrumentID is the member that SpiFromFront empties when a line without an instrument field
  // has left the "err" mark in it.
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(requestID),     // 1
      KORVA_LOGGED(sessionID),     // 2
      KORVA_LOGGED(accountID),     // 3
      KORVA_LOGGED(nErrorID),      // 4
      KORVA_LOGGED(qdoOrderID),    // 5
      KORVA_LOGGED(localOrderID),  // 6
      KORVA_LOGGED(errorMsg),      // 7
      KORVA_LOGGED(instrumentID),  // 8
  };
};

// kHasMembers gives a layout no way to leave a member out. Listing five of these six rows would
// fail the check, because the record still takes six initializers.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAUserLoginField> {
  using R = KORVASTRADOAPI::KORVAUserLoginField;
  static constexpr const char* kTypeName = "KORVAUserLoginField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),  // 1
      KORVA_LOGGED(accountID),   // 2
      KORVA_LOGGED(passwd),      // 3
      KORVA_LOGGED(companyID),   // 4
      KORVA_LOGGED(appID),       // 5
      KORVA_LOGGED(authCode),    // 6
  };
};

// lRequestID sits fifth, after the order keys, and buySellType ends the list: positions follow
// this record's declaration, not an order shared across records.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVACancelOrderField> {
  using R = KORVASTRADOAPI::KORVACancelOrderField;
  static constexpr const char* kTypeName = "KORVACancelOrderField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(accountID),     // 1
      KORVA_LOGGED(qdoOrderID),    // 2
      KORVA_LOGGED(localOrderID),  // 3
      KORVA_LOGGED(instrumentID),  // 4
      KORVA_LOGGED(lRequestID),    // 5
      KORVA_LOGGED(sessionID),     // 6
      KORVA_LOGGED(exchangeID),    // 7
      KORVA_LOGGED(OrderSysID),    // 8
      KORVA_LOGGED(buySellType),   // 9
  };
};

// Seventeen rows. reservedType2 has a row like any other member because the count check makes no
// exception, and lRequestID comes fifteenth, after the order fields.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAInsertOrderField> {
  using R = KORVASTRADOAPI::KORVAInsertOrderField;
  static constexpr const char* kTypeName = "KORVAInsertOrderField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(accountID),        // 1
      KORVA_LOGGED(localOrderID),     // 2
      KORVA_LOGGED(instrumentID),     // 3
      KORVA_LOGGED(insertPrice),      // 4
      KORVA_LOGGED(orderAmount),      // 5
      KORVA_LOGGED(buySellType),      // 6
      KORVA_LOGGED(openCloseType),    // 7
      KORVA_LOGGED(speculator),       // 8
      KORVA_LOGGED(insertType),       // 9
      KORVA_LOGGED(orderType),        // 10
      KORVA_LOGGED(orderProperty),    // 11
      KORVA_LOGGED(instrumentType),   // 12
      KORVA_LOGGED(minMatchAmount),   // 13
      KORVA_LOGGED(reservedType2),    // 14
      KORVA_LOGGED(lRequestID),       // 15
      KORVA_LOGGED(customCategory),   // 16
      KORVA_LOGGED(profitLossPrice),  // 17
  };
};

// The b- and s- members come in pairs (amounts, then prices, then open-close types, then
// speculators), in the record's order. Grouping them by their prefix instead would break the
// rising offsets.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAQuoteInsertField> {
  using R = KORVASTRADOAPI::KORVAQuoteInsertField;
  static constexpr const char* kTypeName = "KORVAQuoteInsertField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(accountID),       // 1
      KORVA_LOGGED(lRequestID),      // 2
      KORVA_LOGGED(localOrderID),    // 3
      KORVA_LOGGED(insertType),      // 4
      KORVA_LOGGED(instrumentID),    // 5
      KORVA_LOGGED(quoteID),         // 6
      KORVA_LOGGED(instrumentType),  // 7
      KORVA_LOGGED(bOrderAmount),    // 8
      KORVA_LOGGED(sOrderAmount),    // 9
      KORVA_LOGGED(bInsertPrice),    // 10
      KORVA_LOGGED(sInsertPrice),    // 11
      KORVA_LOGGED(bOpenCloseType),  // 12
      KORVA_LOGGED(sOpenCloseType),  // 13
      KORVA_LOGGED(bSpeculator),     // 14
      KORVA_LOGGED(sSpeculator),     // 15
      KORVA_LOGGED(stayTime),        // 16
      KORVA_LOGGED(customCategory),  // 17
  };
};

// Twenty-one rows, with lRequestID tenth. frozenType has a capital T here, while the matching row
// of KORVAPricesTriggerRtnField is frozentype; each row compiles only with its own record's
// spelling.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAPricesTriggerField> {
  using R = KORVASTRADOAPI::KORVAPricesTriggerField;
  static constexpr const char* kTypeName = "KORVAPricesTriggerField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(accountID),          // 1
      KORVA_LOGGED(localOrderID),       // 2
      KORVA_LOGGED(instrumentID),       // 3
      KORVA_LOGGED(insertPrice),        // 4
      KORVA_LOGGED(orderAmount),        // 5
      KORVA_LOGGED(speculator),         // 6
      KORVA_LOGGED(extOrderPriceType),  // 7
      KORVA_LOGGED(buySellType),        // 8
      KORVA_LOGGED(openCloseType),      // 9
      KORVA_LOGGED(lRequestID),         // 10
      KORVA_LOGGED(compareFlag),        // 11
      KORVA_LOGGED(comparePrice),       // 12
      KORVA_LOGGED(priceReference),     // 13
      KORVA_LOGGED(breakDownTimes),     // 14
      KORVA_LOGGED(validate),           // 15
      KORVA_LOGGED(frozenType),         // 16
      KORVA_LOGGED(instrumentType),     // 17
      KORVA_LOGGED(limitAmount),        // 18
      KORVA_LOGGED(qtyCmpFlag),         // 19
      KORVA_LOGGED(triggerType),        // 20
      KORVA_LOGGED(breakDownType),      // 21
  };
};

// Twenty-nine rows. Rows 1 to 9 match those of KORVAPricesTriggerField, while lRequestID, validate
// and instrumentType have no counterpart here. limitAmount through breakDownType come back near
// the end, before orderTriggerStatus.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAPricesTriggerRtnField> {
  using R = KORVASTRADOAPI::KORVAPricesTriggerRtnField;
  static constexpr const char* kTypeName = "KORVAPricesTriggerRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(accountID),           // 1
      KORVA_LOGGED(localOrderID),        // 2
      KORVA_LOGGED(instrumentID),        // 3
      KORVA_LOGGED(insertPrice),         // 4
      KORVA_LOGGED(orderAmount),         // 5
      KORVA_LOGGED(speculator),          // 6
      KORVA_LOGGED(extOrderPriceType),   // 7
      KORVA_LOGGED(buySellType),         // 8
      KORVA_LOGGED(openCloseType),       // 9
      KORVA_LOGGED(compareFlag),         // 10
      KORVA_LOGGED(comparePrice),        // 11
      KORVA_LOGGED(priceReference),      // 12
      KORVA_LOGGED(breakDownTimes),      // 13
      KORVA_LOGGED(modifiedtime),        // 14
      KORVA_LOGGED(commTime),            // 15
      KORVA_LOGGED(qdoOrderID),          // 16
      KORVA_LOGGED(canceledTime),        // 17
      KORVA_LOGGED(frozentype),          // 18
      KORVA_LOGGED(extQdoOrderID),       // 19
      KORVA_LOGGED(frozenMargin),        // 20
      KORVA_LOGGED(frozenAmount),        // 21
      KORVA_LOGGED(orderStatus),         // 22
      KORVA_LOGGED(sessionID),           // 23
      KORVA_LOGGED(statusMsg),           // 24
      KORVA_LOGGED(limitAmount),         // 25
      KORVA_LOGGED(qtyCmpFlag),          // 26
      KORVA_LOGGED(triggerType),         // 27
      KORVA_LOGGED(breakDownType),       // 28
      KORVA_LOGGED(orderTriggerStatus),  // 29
  };
};

// Eight rows; accountID comes last, after extOrderType, and lRequestID fifth, between the order
// status and the frozen margin.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAExtOrderRspDataField> {
  using R = KORVASTRADOAPI::KORVAExtOrderRspDataField;
  static constexpr const char* kTypeName = "KORVAExtOrderRspDataField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID),   // 1
      KORVA_LOGGED(qdoOrderID),     // 2
      KORVA_LOGGED(extQdoOrderID),  // 3
      KORVA_LOGGED(orderStatus),    // 4
      KORVA_LOGGED(lRequestID),     // 5
      KORVA_LOGGED(frozenMargin),   // 6
      KORVA_LOGGED(extOrderType),   // 7
      KORVA_LOGGED(accountID),      // 8
  };
};

// Forty-four rows. The members numbered 1 to 5 go BidPrice, BidVolume, AskPrice, AskVolume for
// each number, the order the record declares, so kHasMembers<R, 44> requires 44 initializers
// accepted and 45 refused.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVADepthMarketDataField> {
  using R = KORVASTRADOAPI::KORVADepthMarketDataField;
  static constexpr const char* kTypeName = "KORVADepthMarketDataField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(tradingDay),          // 1
      KORVA_LOGGED(instrumentID),        // 2
      KORVA_LOGGED(exchangeID),          // 3
      KORVA_LOGGED(exchangeInstID),      // 4
      KORVA_LOGGED(lastPrice),           // 5
      KORVA_LOGGED(preSettlementPrice),  // 6
      KORVA_LOGGED(preClosePrice),       // 7
      KORVA_LOGGED(preOpenInterest),     // 8
      KORVA_LOGGED(openPrice),           // 9
      KORVA_LOGGED(highestPrice),        // 10
      KORVA_LOGGED(lowestPrice),         // 11
      KORVA_LOGGED(Volume),              // 12
      KORVA_LOGGED(turnover),            // 13
      KORVA_LOGGED(openInterest),        // 14
      KORVA_LOGGED(closePrice),          // 15
      KORVA_LOGGED(settlementPrice),     // 16
      KORVA_LOGGED(upperLimitPrice),     // 17
      KORVA_LOGGED(lowerLimitPrice),     // 18
      KORVA_LOGGED(preDelta),            // 19
      KORVA_LOGGED(currDelta),           // 20
      KORVA_LOGGED(UpdateTime),          // 21
      KORVA_LOGGED(UpdateMillisec),      // 22
      KORVA_LOGGED(BidPrice1),           // 23
      KORVA_LOGGED(BidVolume1),          // 24
      KORVA_LOGGED(AskPrice1),           // 25
      KORVA_LOGGED(AskVolume1),          // 26
      KORVA_LOGGED(BidPrice2),           // 27
      KORVA_LOGGED(BidVolume2),          // 28
      KORVA_LOGGED(AskPrice2),           // 29
      KORVA_LOGGED(AskVolume2),          // 30
      KORVA_LOGGED(BidPrice3),           // 31
      KORVA_LOGGED(BidVolume3),          // 32
      KORVA_LOGGED(AskPrice3),           // 33
      KORVA_LOGGED(AskVolume3),          // 34
      KORVA_LOGGED(BidPrice4),           // 35
      KORVA_LOGGED(BidVolume4),          // 36
      KORVA_LOGGED(AskPrice4),           // 37
      KORVA_LOGGED(AskVolume4),          // 38
      KORVA_LOGGED(BidPrice5),           // 39
      KORVA_LOGGED(BidVolume5),          // 40
      KORVA_LOGGED(AskPrice5),           // 41
      KORVA_LOGGED(AskVolume5),          // 42
      KORVA_LOGGED(AveragePrice),        // 43
      KORVA_LOGGED(StradoTime),          // 44
  };
};

// Five rows; instrumentID follows exchangeID, and enterTime precedes enterReason, the order this
// record declares.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAExchangeStatusRtnField> {
  using R = KORVASTRADOAPI::KORVAExchangeStatusRtnField;
  static constexpr const char* kTypeName = "KORVAExchangeStatusRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(exchangeID),      // 1
      KORVA_LOGGED(instrumentID),    // 2
      KORVA_LOGGED(exchangeStatus),  // 3
      KORVA_LOGGED(enterTime),       // 4
      KORVA_LOGGED(enterReason),     // 5
  };
};

// lRequestID leads, and neither accountID nor exchangeID is listed. Because the count check
// demands a row for every member, the record declares neither of them.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAInstrumentRtnField> {
  using R = KORVASTRADOAPI::KORVAInstrumentRtnField;
  static constexpr const char* kTypeName = "KORVAInstrumentRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),                // 1
      KORVA_LOGGED(instrumentID),              // 2
      KORVA_LOGGED(longMarginRatio),           // 3
      KORVA_LOGGED(shortMarginRatio),          // 4
      KORVA_LOGGED(longMarginRatioByVolume),   // 5
      KORVA_LOGGED(shortMarginRatioByVolume),  // 6
      KORVA_LOGGED(openFeeVolRatio),           // 7
      KORVA_LOGGED(closeFeeVolRatio),          // 8
      KORVA_LOGGED(closeTodayFeeVolRatio),     // 9
      KORVA_LOGGED(openFeeAmtRatio),           // 10
      KORVA_LOGGED(closeFeeAmtRatio),          // 11
      KORVA_LOGGED(closeTodayFeeAmtRatio),     // 12
      KORVA_LOGGED(orderTopLimit),             // 13
      KORVA_LOGGED(contractMultiplier),        // 14
      KORVA_LOGGED(minimumPriceChange),        // 15
      KORVA_LOGGED(instrumentType),            // 16
      KORVA_LOGGED(instrumentMaturity),        // 17
      KORVA_LOGGED(computeMode),               // 18
      KORVA_LOGGED(atMoneyNorm),               // 19
      KORVA_LOGGED(upperLimitPrice),           // 20
      KORVA_LOGGED(lowerLimitPrice),           // 21
      KORVA_LOGGED(preClosePrice),             // 22
      KORVA_LOGGED(preSettlementPrice),        // 23
      KORVA_LOGGED(settlementPrice),           // 24
      KORVA_LOGGED(preOpenInterest),           // 25
      KORVA_LOGGED(optExecRatio),              // 26
      KORVA_LOGGED(optExecRatioPerVol),        // 27
  };
};

// This record names its request member requestID rather than lRequestID, and the row does too.
// currencyID is the twentieth of the twenty-four rows, among the sums.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVACapitalInfoRtnField> {
  using R = KORVASTRADOAPI::KORVACapitalInfoRtnField;
  static constexpr const char* kTypeName = "KORVACapitalInfoRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(requestID),              // 1
      KORVA_LOGGED(accountID),              // 2
      KORVA_LOGGED(preEquity),              // 3
      KORVA_LOGGED(todayEquity),            // 4
      KORVA_LOGGED(closeProfitLoss),        // 5
      KORVA_LOGGED(positionProfitLoss),     // 6
      KORVA_LOGGED(frozenMargin),           // 7
      KORVA_LOGGED(margin),                 // 8
      KORVA_LOGGED(fee),                    // 9
      KORVA_LOGGED(available),              // 10
      KORVA_LOGGED(withdraw),               // 11
      KORVA_LOGGED(riskDegree),             // 12
      KORVA_LOGGED(todayPremiumIncome),     // 13
      KORVA_LOGGED(todayPremiumPay),        // 14
      KORVA_LOGGED(yesterdayPremium),       // 15
      KORVA_LOGGED(optMarketValue),         // 16
      KORVA_LOGGED(floatProfitLoss),        // 17
      KORVA_LOGGED(totFundOut),             // 18
      KORVA_LOGGED(totFundIn),              // 19
      KORVA_LOGGED(currencyID),             // 20
      KORVA_LOGGED(mortgage),               // 21
      KORVA_LOGGED(fundMortgageIn),         // 22
      KORVA_LOGGED(fundMortgageOut),        // 23
      KORVA_LOGGED(fundMortgageAvailable),  // 24
  };
};

// Thirteen rows; clientID is the record's last member and sessionID comes just before it.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAQuoteRspField> {
  using R = KORVASTRADOAPI::KORVAQuoteRspField;
  static constexpr const char* kTypeName = "KORVAQuoteRspField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID),    // 1
      KORVA_LOGGED(qdoOrderID),      // 2
      KORVA_LOGGED(lRequestID),      // 3
      KORVA_LOGGED(fee),             // 4
      KORVA_LOGGED(margin),          // 5
      KORVA_LOGGED(orderTime),       // 6
      KORVA_LOGGED(orderStatus),     // 7
      KORVA_LOGGED(customCategory),  // 8
      KORVA_LOGGED(instrumentID),    // 9
      KORVA_LOGGED(accountID),       // 10
      KORVA_LOGGED(quoteID),         // 11
      KORVA_LOGGED(sessionID),       // 12
      KORVA_LOGGED(clientID),        // 13
  };
};

// Twenty-three rows. localOrderID and qdoOrderID lead as in KORVAQuoteRspField, but orderStatus
// comes before lRequestID here, and clientID again ends the list.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAOrderRspDataRtnField> {
  using R = KORVASTRADOAPI::KORVAOrderRspDataRtnField;
  static constexpr const char* kTypeName = "KORVAOrderRspDataRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID),     // 1
      KORVA_LOGGED(qdoOrderID),       // 2
      KORVA_LOGGED(orderStatus),      // 3
      KORVA_LOGGED(lRequestID),       // 4
      KORVA_LOGGED(fee),              // 5
      KORVA_LOGGED(margin),           // 6
      KORVA_LOGGED(customCategory),   // 7
      KORVA_LOGGED(accountID),        // 8
      KORVA_LOGGED(instrumentID),     // 9
      KORVA_LOGGED(sessionID),        // 10
      KORVA_LOGGED(exchangeID),       // 11
      KORVA_LOGGED(buySellType),      // 12
      KORVA_LOGGED(openCloseType),    // 13
      KORVA_LOGGED(instrumentType),   // 14
      KORVA_LOGGED(speculator),       // 15
      KORVA_LOGGED(insertPrice),      // 16
      KORVA_LOGGED(profitLossPrice),  // 17
      KORVA_LOGGED(minMatchAmount),   // 18
      KORVA_LOGGED(orderAmount),      // 19
      KORVA_LOGGED(insertType),       // 20
      KORVA_LOGGED(orderType),        // 21
      KORVA_LOGGED(orderProperty),    // 22
      KORVA_LOGGED(clientID),         // 23
  };
};

// Thirty-three rows from exchangeID to customCategory. OrderSysID has a capital O in this record
// but is orderSysID in the quote-canceled and quote returns below, and the printed names follow
// each spelling.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAQuoteMatchRtnField> {
  using R = KORVASTRADOAPI::KORVAQuoteMatchRtnField;
  static constexpr const char* kTypeName = "KORVAQuoteMatchRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(exchangeID),           // 1
      KORVA_LOGGED(clientID),             // 2
      KORVA_LOGGED(instrumentID),         // 3
      KORVA_LOGGED(seatCode),             // 4
      KORVA_LOGGED(localOrderID),         // 5
      KORVA_LOGGED(openCloseType),        // 6
      KORVA_LOGGED(speculator),           // 7
      KORVA_LOGGED(qdoOrderID),           // 8
      KORVA_LOGGED(OrderSysID),           // 9
      KORVA_LOGGED(matchID),              // 10
      KORVA_LOGGED(matchedAmount),        // 11
      KORVA_LOGGED(matchedPrice),         // 12
      KORVA_LOGGED(accountID),            // 13
      KORVA_LOGGED(turnover),             // 14
      KORVA_LOGGED(entrusTeller),         // 15
      KORVA_LOGGED(matchedTime),          // 16
      KORVA_LOGGED(fee),                  // 17
      KORVA_LOGGED(insertPrice),          // 18
      KORVA_LOGGED(orderAmount),          // 19
      KORVA_LOGGED(orderStatus),          // 20
      KORVA_LOGGED(margin),               // 21
      KORVA_LOGGED(buySellType),          // 22
      KORVA_LOGGED(closeTodayAmount),     // 23
      KORVA_LOGGED(closePrice),           // 24
      KORVA_LOGGED(closeTodayPrice),      // 25
      KORVA_LOGGED(adjustmentInfo),       // 26
      KORVA_LOGGED(frozenCapita),         // 27
      KORVA_LOGGED(dateCloseProfitLoss),  // 28
      KORVA_LOGGED(instrumentType),       // 29
      KORVA_LOGGED(sessionID),            // 30
      KORVA_LOGGED(largeMarginDirect),    // 31
      KORVA_LOGGED(quoteID),              // 32
      KORVA_LOGGED(customCategory),       // 33
  };
};

// Twenty-one rows. The record has one speculator but both b- and s- open-close types, and
// canceledTime sits near the end, just before customCategory.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAQuoteCanceledRtnField> {
  using R = KORVASTRADOAPI::KORVAQuoteCanceledRtnField;
  static constexpr const char* kTypeName = "KORVAQuoteCanceledRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(exchangeID),      // 1
      KORVA_LOGGED(clientID),        // 2
      KORVA_LOGGED(orderSysID),      // 3
      KORVA_LOGGED(instrumentID),    // 4
      KORVA_LOGGED(localOrderID),    // 5
      KORVA_LOGGED(seatCode),        // 6
      KORVA_LOGGED(bOpenCloseType),  // 7
      KORVA_LOGGED(sOpenCloseType),  // 8
      KORVA_LOGGED(speculator),      // 9
      KORVA_LOGGED(qdoOrderID),      // 10
      KORVA_LOGGED(accountID),       // 11
      KORVA_LOGGED(entrusTeller),    // 12
      KORVA_LOGGED(orderStatus),     // 13
      KORVA_LOGGED(cancelAmount),    // 14
      KORVA_LOGGED(fee),             // 15
      KORVA_LOGGED(margin),          // 16
      KORVA_LOGGED(sessionID),       // 17
      KORVA_LOGGED(buySellType),     // 18
      KORVA_LOGGED(quoteID),         // 19
      KORVA_LOGGED(canceledTime),    // 20
      KORVA_LOGGED(customCategory),  // 21
  };
};

// Twenty-five rows; orderSysID, bOrderSysID and sOrderSysID come together, and errorMsg precedes
// customCategory at the end.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAQuoteRtnField> {
  using R = KORVASTRADOAPI::KORVAQuoteRtnField;
  static constexpr const char* kTypeName = "KORVAQuoteRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(exchangeID),      // 1
      KORVA_LOGGED(clientID),        // 2
      KORVA_LOGGED(orderSysID),      // 3
      KORVA_LOGGED(bOrderSysID),     // 4
      KORVA_LOGGED(sOrderSysID),     // 5
      KORVA_LOGGED(instrumentID),    // 6
      KORVA_LOGGED(localOrderID),    // 7
      KORVA_LOGGED(seatCode),        // 8
      KORVA_LOGGED(bOpenCloseType),  // 9
      KORVA_LOGGED(sOpenCloseType),  // 10
      KORVA_LOGGED(speculator),      // 11
      KORVA_LOGGED(bOrderAmount),    // 12
      KORVA_LOGGED(sOrderAmount),    // 13
      KORVA_LOGGED(bInsertPrice),    // 14
      KORVA_LOGGED(sInsertPrice),    // 15
      KORVA_LOGGED(qdoOrderID),      // 16
      KORVA_LOGGED(accountID),       // 17
      KORVA_LOGGED(instrumentType),  // 18
      KORVA_LOGGED(suspendTime),     // 19
      KORVA_LOGGED(entrusTeller),    // 20
      KORVA_LOGGED(orderStatus),     // 21
      KORVA_LOGGED(sessionID),       // 22
      KORVA_LOGGED(quoteID),         // 23
      KORVA_LOGGED(errorMsg),        // 24
      KORVA_LOGGED(customCategory),  // 25
  };
};

// Thirty rows, with remainingAmount last, after dateCloseProfitLoss. lRequestID has no row because
// the count check finds the record complete without it.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAMatchRtnField> {
  using R = KORVASTRADOAPI::KORVAMatchRtnField;
  static constexpr const char* kTypeName = "KORVAMatchRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID),         // 1
      KORVA_LOGGED(OrderSysID),           // 2
      KORVA_LOGGED(matchID),              // 3
      KORVA_LOGGED(instrumentID),         // 4
      KORVA_LOGGED(buySellType),          // 5
      KORVA_LOGGED(openCloseType),        // 6
      KORVA_LOGGED(matchedPrice),         // 7
      KORVA_LOGGED(orderAmount),          // 8
      KORVA_LOGGED(matchedAmount),        // 9
      KORVA_LOGGED(matchedTime),          // 10
      KORVA_LOGGED(insertPrice),          // 11
      KORVA_LOGGED(qdoOrderID),           // 12
      KORVA_LOGGED(matchType),            // 13
      KORVA_LOGGED(speculator),           // 14
      KORVA_LOGGED(exchangeID),           // 15
      KORVA_LOGGED(fee),                  // 16
      KORVA_LOGGED(sessionID),            // 17
      KORVA_LOGGED(instrumentType),       // 18
      KORVA_LOGGED(accountID),            // 19
      KORVA_LOGGED(orderStatus),          // 20
      KORVA_LOGGED(margin),               // 21
      KORVA_LOGGED(frozenCapita),         // 22
      KORVA_LOGGED(adjustmentInfo),       // 23
      KORVA_LOGGED(customCategory),       // 24
      KORVA_LOGGED(turnover),             // 25
      KORVA_LOGGED(orderType),            // 26
      KORVA_LOGGED(insertType),           // 27
      KORVA_LOGGED(clientID),             // 28
      KORVA_LOGGED(dateCloseProfitLoss),  // 29
      KORVA_LOGGED(remainingAmount),      // 30
  };
};

// Twenty-five rows; statusMsg comes before orderProperty, so orderProperty is the record's last
// member.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAOrderCanceledRtnField> {
  using R = KORVASTRADOAPI::KORVAOrderCanceledRtnField;
  static constexpr const char* kTypeName = "KORVAOrderCanceledRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID),     // 1
      KORVA_LOGGED(OrderSysID),       // 2
      KORVA_LOGGED(instrumentID),     // 3
      KORVA_LOGGED(insertPrice),      // 4
      KORVA_LOGGED(buySellType),      // 5
      KORVA_LOGGED(openCloseType),    // 6
      KORVA_LOGGED(cancelAmount),     // 7
      KORVA_LOGGED(qdoOrderID),       // 8
      KORVA_LOGGED(speculator),       // 9
      KORVA_LOGGED(exchangeID),       // 10
      KORVA_LOGGED(canceledTime),     // 11
      KORVA_LOGGED(sessionID),        // 12
      KORVA_LOGGED(orderStatus),      // 13
      KORVA_LOGGED(instrumentType),   // 14
      KORVA_LOGGED(accountID),        // 15
      KORVA_LOGGED(orderAmount),      // 16
      KORVA_LOGGED(margin),           // 17
      KORVA_LOGGED(fee),              // 18
      KORVA_LOGGED(customCategory),   // 19
      KORVA_LOGGED(profitLossPrice),  // 20
      KORVA_LOGGED(minMatchAmount),   // 21
      KORVA_LOGGED(insertType),       // 22
      KORVA_LOGGED(clientID),         // 23
      KORVA_LOGGED(statusMsg),        // 24
      KORVA_LOGGED(orderProperty),    // 25
  };
};

// Twenty-seven rows. SuspendTime is capitalised here and is suspendTime in KORVAQuoteRtnField;
// each row compiles only with its own record's spelling.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAOrderRtnField> {
  using R = KORVASTRADOAPI::KORVAOrderRtnField;
  static constexpr const char* kTypeName = "KORVAOrderRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(localOrderID),     // 1
      KORVA_LOGGED(qdoOrderID),       // 2
      KORVA_LOGGED(OrderSysID),       // 3
      KORVA_LOGGED(orderStatus),      // 4
      KORVA_LOGGED(sessionID),        // 5
      KORVA_LOGGED(SuspendTime),      // 6
      KORVA_LOGGED(instrumentID),     // 7
      KORVA_LOGGED(exchangeID),       // 8
      KORVA_LOGGED(buySellType),      // 9
      KORVA_LOGGED(openCloseType),    // 10
      KORVA_LOGGED(instrumentType),   // 11
      KORVA_LOGGED(speculator),       // 12
      KORVA_LOGGED(insertPrice),      // 13
      KORVA_LOGGED(profitLossPrice),  // 14
      KORVA_LOGGED(accountID),        // 15
      KORVA_LOGGED(cancelAmount),     // 16
      KORVA_LOGGED(orderAmount),      // 17
      KORVA_LOGGED(insertType),       // 18
      KORVA_LOGGED(orderType),        // 19
      KORVA_LOGGED(extQdoOrderID),    // 20
      KORVA_LOGGED(reservedType2),    // 21
      KORVA_LOGGED(customCategory),   // 22
      KORVA_LOGGED(orderProperty),    // 23
      KORVA_LOGGED(minMatchAmount),   // 24
      KORVA_LOGGED(clientID),         // 25
      KORVA_LOGGED(statusMsg),        // 26
      KORVA_LOGGED(extOrderType),     // 27
  };
};

// Twenty-seven rows. The b- and s- amounts, prices and open-close types come in two runs of six,
// the b- run first, before operStation.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAQuoteOrderRtnField> {
  using R = KORVASTRADOAPI::KORVAQuoteOrderRtnField;
  static constexpr const char* kTypeName = "KORVAQuoteOrderRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),      // 1
      KORVA_LOGGED(qdoOrderID),      // 2
      KORVA_LOGGED(orderStatus),     // 3
      KORVA_LOGGED(instrumentID),    // 4
      KORVA_LOGGED(margin),          // 5
      KORVA_LOGGED(fee),             // 6
      KORVA_LOGGED(localOrderID),    // 7
      KORVA_LOGGED(accountID),       // 8
      KORVA_LOGGED(commTime),        // 9
      KORVA_LOGGED(submitTime),      // 10
      KORVA_LOGGED(exchangeID),      // 11
      KORVA_LOGGED(bOrderAmount),    // 12
      KORVA_LOGGED(bMatchedAmount),  // 13
      KORVA_LOGGED(bCancelAmount),   // 14
      KORVA_LOGGED(bInsertPrice),    // 15
      KORVA_LOGGED(bMatchedPrice),   // 16
      KORVA_LOGGED(bOpenCloseType),  // 17
      KORVA_LOGGED(sOrderAmount),    // 18
      KORVA_LOGGED(sMatchedAmount),  // 19
      KORVA_LOGGED(sCancelAmount),   // 20
      KORVA_LOGGED(sInsertPrice),    // 21
      KORVA_LOGGED(sMatchedPrice),   // 22
      KORVA_LOGGED(sOpenCloseType),  // 23
      KORVA_LOGGED(operStation),     // 24
      KORVA_LOGGED(sessionID),       // 25
      KORVA_LOGGED(quoteID),         // 26
      KORVA_LOGGED(customCategory),  // 27
  };
};

// Twenty-four rows; VarietyName keeps its capital V, and underlying, optionType and strikePrice
// come after the instrument expiration members.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAExchangeInstrumentRtnField> {
  using R = KORVASTRADOAPI::KORVAExchangeInstrumentRtnField;
  static constexpr const char* kTypeName = "KORVAExchangeInstrumentRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),            // 1
      KORVA_LOGGED(exchangeID),            // 2
      KORVA_LOGGED(instrumentID),          // 3
      KORVA_LOGGED(VarietyName),           // 4
      KORVA_LOGGED(instrumentType),        // 5
      KORVA_LOGGED(orderTopLimit),         // 6
      KORVA_LOGGED(mktOrderTopLimit),      // 7
      KORVA_LOGGED(contractMultiplier),    // 8
      KORVA_LOGGED(minPriceFluctuation),   // 9
      KORVA_LOGGED(instrumentMaturity),    // 10
      KORVA_LOGGED(upperLimitPrice),       // 11
      KORVA_LOGGED(lowerLimitPrice),       // 12
      KORVA_LOGGED(preClosePrice),         // 13
      KORVA_LOGGED(preSettlementPrice),    // 14
      KORVA_LOGGED(settlementPrice),       // 15
      KORVA_LOGGED(preOpenInterest),       // 16
      KORVA_LOGGED(instrumentPrefix),      // 17
      KORVA_LOGGED(instrumentExpiration),  // 18
      KORVA_LOGGED(underlying),            // 19
      KORVA_LOGGED(optionType),            // 20
      KORVA_LOGGED(strikePrice),           // 21
      KORVA_LOGGED(exchangeRiskDegree),    // 22
      KORVA_LOGGED(minMargin),             // 23
      KORVA_LOGGED(tradeSize),             // 24
  };
};

template <>
struct RecordLayout<KORVASTRADOAPI::KORVAAbiInstrumentRtnField> {
  using R = KORVASTRADOAPI::KORVAAbiInstrumentRtnField;
  static constexpr const char* kTypeName = "KORVAAbiInstrumentRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),       // 1
      KORVA_LOGGED(exchangeID),       // 2
      KORVA_LOGGED(InstrumentID),     // 3
      KORVA_LOGGED(instrumentName),   // 4
      KORVA_LOGGED(upperLimitPrice),  // 5
      KORVA_LOGGED(lowerLimitPrice),  // 6
      KORVA_LOGGED(priceTick),        // 7
  };
};

// Twenty-three rows. openClose and sessionId are this record's spellings, where the order records
// use openCloseType and sessionID, and OrderSysID is last.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAMatchedRtnField> {
  using R = KORVASTRADOAPI::KORVAMatchedRtnField;
  static constexpr const char* kTypeName = "KORVAMatchedRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),      // 1
      KORVA_LOGGED(qdoOrderID),      // 2
      KORVA_LOGGED(accountID),       // 3
      KORVA_LOGGED(exchangeID),      // 4
      KORVA_LOGGED(instrumentID),    // 5
      KORVA_LOGGED(buySellType),     // 6
      KORVA_LOGGED(openClose),       // 7
      KORVA_LOGGED(matchedPrice),    // 8
      KORVA_LOGGED(matchedAmount),   // 9
      KORVA_LOGGED(matchedMort),     // 10
      KORVA_LOGGED(speculator),      // 11
      KORVA_LOGGED(matchedTime),     // 12
      KORVA_LOGGED(matchedID),       // 13
      KORVA_LOGGED(localOrderID),    // 14
      KORVA_LOGGED(clientID),        // 15
      KORVA_LOGGED(matchType),       // 16
      KORVA_LOGGED(instrumentType),  // 17
      KORVA_LOGGED(sessionId),       // 18
      KORVA_LOGGED(reservedType2),   // 19
      KORVA_LOGGED(customCategory),  // 20
      KORVA_LOGGED(fee),             // 21
      KORVA_LOGGED(orderType),       // 22
      KORVA_LOGGED(OrderSysID),      // 23
  };
};

// Twenty-five rows; dPremium and dMargin keep their prefix as the record spells them, and
// optionValue is the last member.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAPositionInfoRtnField> {
  using R = KORVASTRADOAPI::KORVAPositionInfoRtnField;
  static constexpr const char* kTypeName = "KORVAPositionInfoRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),              // 1
      KORVA_LOGGED(accountID),               // 2
      KORVA_LOGGED(exchangeID),              // 3
      KORVA_LOGGED(instrumentID),            // 4
      KORVA_LOGGED(buySellType),             // 5
      KORVA_LOGGED(openAvgPrice),            // 6
      KORVA_LOGGED(positionAvgPrice),        // 7
      KORVA_LOGGED(positionAmount),          // 8
      KORVA_LOGGED(totalAvaiAmount),         // 9
      KORVA_LOGGED(todayAvaiAmount),         // 10
      KORVA_LOGGED(lastAvaiAmount),          // 11
      KORVA_LOGGED(todayAmount),             // 12
      KORVA_LOGGED(lastAmount),              // 13
      KORVA_LOGGED(tradingAmount),           // 14
      KORVA_LOGGED(datePositionProfitLoss),  // 15
      KORVA_LOGGED(dateCloseProfitLoss),     // 16
      KORVA_LOGGED(dPremium),                // 17
      KORVA_LOGGED(floatProfitLoss),         // 18
      KORVA_LOGGED(dMargin),                 // 19
      KORVA_LOGGED(speculator),              // 20
      KORVA_LOGGED(clientID),                // 21
      KORVA_LOGGED(preSettlementPrice),      // 22
      KORVA_LOGGED(instrumentType),          // 23
      KORVA_LOGGED(yesterdayTradingAmount),  // 24
      KORVA_LOGGED(optionValue),             // 25
  };
};

// Thirty rows, with openClose and sessionId as in KORVAMatchedRtnField. localOrderID is the
// twenty-seventh member here, while the order returns above list it first.
template <>
struct RecordLayout<KORVASTRADOAPI::KORVAOrderCommRtnField> {
  using R = KORVASTRADOAPI::KORVAOrderCommRtnField;
  static constexpr const char* kTypeName = "KORVAOrderCommRtnField";
  static constexpr LoggedMember<R> kMembers[] = {
      KORVA_LOGGED(lRequestID),       // 1
      KORVA_LOGGED(qdoOrderID),       // 2
      KORVA_LOGGED(orderStatus),      // 3
      KORVA_LOGGED(instrumentID),     // 4
      KORVA_LOGGED(buySellType),      // 5
      KORVA_LOGGED(openClose),        // 6
      KORVA_LOGGED(insertPrice),      // 7
      KORVA_LOGGED(orderAmount),      // 8
      KORVA_LOGGED(matchedPrice),     // 9
      KORVA_LOGGED(matchedAmount),    // 10
      KORVA_LOGGED(cancelAmount),     // 11
      KORVA_LOGGED(insertType),       // 12
      KORVA_LOGGED(speculator),       // 13
      KORVA_LOGGED(commTime),         // 14
      KORVA_LOGGED(submitTime),       // 15
      KORVA_LOGGED(clientID),         // 16
      KORVA_LOGGED(exchangeID),       // 17
      KORVA_LOGGED(operStation),      // 18
      KORVA_LOGGED(accountID),        // 19
      KORVA_LOGGED(instrumentType),   // 20
      KORVA_LOGGED(sessionId),        // 21
      KORVA_LOGGED(reservedType2),    // 22
      KORVA_LOGGED(OrderSysID),       // 23
      KORVA_LOGGED(customCategory),   // 24
      KORVA_LOGGED(margin),           // 25
      KORVA_LOGGED(fee),              // 26
      KORVA_LOGGED(localOrderID),     // 27
      KORVA_LOGGED(profitLossPrice),  // 28
      KORVA_LOGGED(orderType),        // 29
      KORVA_LOGGED(orderProperty),    // 30
  };
};

}  // namespace records
