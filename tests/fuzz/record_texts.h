/*
 * Pairs each callback record type with a compile-time table of its text members, built from one
 * macro that takes only a member name. Each row holds the stringized member name, a function that
 * returns the member's first character, and the array's sizeof. Checkers read a specialization's
 * kMembers. Being static constexpr in a C++17 header, the tables need no definition elsewhere. The
 * macro is undefined at the end so that it stays inside this header.
 */
#pragma once

// The text members of every record that a callback receives, one row per char-array
// member in declaration order. A checker walks these rows to prove that the library never
// hands the application a text without its NUL, whatever the front sent. The checking
// callback object overrides all callbacks, so a record without a row set here does not
// compile.

#include <cstddef>
#include <type_traits>

#include "KORVAApiStruct.h"
#include "records/member_table.h"

namespace korva_fuzz {

using records::RecordOf;
using records::TableRef;

// One text member: its name, where it lives in a record, and its size with the NUL.
template <class Record>
struct TextMember {
  // A string literal made by stringizing the member name, so it lives for the whole program and
  // reads exactly as the member is spelled in the record.
  const char* name;
  // A function pointer rather than a member pointer: pointers to a char[9] and a char[13] member
  // have different types, while every TextOf instance for one record has this one signature, so
  // all rows fit in one array.
  const char* (*text)(const Record& record);
  // The whole array's sizeof, which the decayed pointer from text no longer carries; for a
  // char[13] member it is 13, room for 12 characters and the NUL.
  std::size_t size;
};

// One instance per listed member pointer; the member pointer is the template argument, so the row
// stores no offset or other state of its own.
template <auto Member>
const char* TextOf(const RecordOf<Member>& record) {
  // Rejects a non-array member at compile time, so a number member listed by mistake fails the
  // build instead of being read as text.
  static_assert(std::is_array<records::MemberTypeOf<Member>>::value, "only text members are listed");
  // The array decays to a pointer to its first element; nothing here looks for the NUL, so a
  // reader must bound itself by the row's size.
  return record.*Member;
}

// Declared but never defined: naming RecordTexts<X>::kMembers for a record with no specialization
// below uses an incomplete type and stops the build.
template <class Record>
struct RecordTexts;

// Expands to one row and needs an alias R in the enclosing specialization; sizeof(R::member) names
// the member without an object, which an unevaluated operand allows, and a misspelled or removed
// member fails to compile instead of yielding a wrong row.
#define KORVA_TEXT(member) \
  TextMember<R> { #member, &TextOf < &R::member>, sizeof(R::member) }

// The member names keep the record's own casing, as DCEtime beside SHFETime shows, since the macro
// must name each member exactly as the record declares it.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAUserLoginInfoRtnField> {
  using R = KORVASTRADOAPI::KORVAUserLoginInfoRtnField;
  // kRows has no written bound, so its length is whatever the initializer holds; eight rows here,
  // and adding a row needs no other change.
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(errorMsg), KORVA_TEXT(tradingDay),
                                            KORVA_TEXT(DCEtime),   KORVA_TEXT(SHFETime), KORVA_TEXT(CFFEXTime),
                                            KORVA_TEXT(CZCETime),  KORVA_TEXT(INETime)};
  // kMembers, not kRows, is the name every specialization defines, since the numbers-only record
  // further down has no kRows at all; readers go through this one.
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Shares its two names with the login record's first rows, yet needs its own list, because
// specialization matches the exact record type and the two types are unrelated here.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAUserLogoutInfoRtnField> {
  using R = KORVASTRADOAPI::KORVAUserLogoutInfoRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(errorMsg)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Each row instantiates its own TextOf, so this table adds five small functions; a member renamed
// in the record breaks this line at build time.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAOrderRspDataRtnField> {
  using R = KORVASTRADOAPI::KORVAOrderRspDataRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(customCategory), KORVA_TEXT(accountID), KORVA_TEXT(instrumentID),
                                            KORVA_TEXT(exchangeID), KORVA_TEXT(clientID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

template <>
struct RecordTexts<KORVASTRADOAPI::KORVAErrorRtnField> {
  using R = KORVASTRADOAPI::KORVAErrorRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(errorMsg), KORVA_TEXT(instrumentID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// OrderSysID is written with a capital O here and as orderSysID in some quote records below; each
// row must use its own record's spelling or the build fails.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAMatchRtnField> {
  using R = KORVASTRADOAPI::KORVAMatchRtnField;
  static constexpr TextMember<R> kRows[] = {
      KORVA_TEXT(OrderSysID),     KORVA_TEXT(matchID),        KORVA_TEXT(instrumentID),
      KORVA_TEXT(matchedTime),    KORVA_TEXT(exchangeID),     KORVA_TEXT(accountID),
      KORVA_TEXT(adjustmentInfo), KORVA_TEXT(customCategory), KORVA_TEXT(clientID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// SuspendTime is capitalised here while KORVAQuoteRtnField spells suspendTime; the row name copies
// whatever spelling the macro is given.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAOrderRtnField> {
  using R = KORVASTRADOAPI::KORVAOrderRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(OrderSysID), KORVA_TEXT(SuspendTime), KORVA_TEXT(instrumentID),
                                            KORVA_TEXT(exchangeID), KORVA_TEXT(accountID),   KORVA_TEXT(customCategory),
                                            KORVA_TEXT(clientID),   KORVA_TEXT(statusMsg)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// canceledTime also appears in the quote-canceled and price-trigger tables; each row is bound to
// its own record type through R, so the three never mix.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAOrderCanceledRtnField> {
  using R = KORVASTRADOAPI::KORVAOrderCanceledRtnField;
  static constexpr TextMember<R> kRows[] = {
      KORVA_TEXT(OrderSysID), KORVA_TEXT(instrumentID),   KORVA_TEXT(exchangeID), KORVA_TEXT(canceledTime),
      KORVA_TEXT(accountID),  KORVA_TEXT(customCategory), KORVA_TEXT(clientID),   KORVA_TEXT(statusMsg)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Nine rows; commTime and submitTime reappear in the quote order table, where they belong to
// another record and are instantiated separately.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAOrderCommRtnField> {
  using R = KORVASTRADOAPI::KORVAOrderCommRtnField;
  static constexpr TextMember<R> kRows[] = {
      KORVA_TEXT(instrumentID), KORVA_TEXT(commTime),   KORVA_TEXT(submitTime),
      KORVA_TEXT(clientID),     KORVA_TEXT(exchangeID), KORVA_TEXT(operStation),
      KORVA_TEXT(accountID),    KORVA_TEXT(OrderSysID), KORVA_TEXT(customCategory)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// matchedID here, matchID in KORVAMatchRtnField: the records look alike but the names differ, so
// each row follows the member as written.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAMatchedRtnField> {
  using R = KORVASTRADOAPI::KORVAMatchedRtnField;
  static constexpr TextMember<R> kRows[] = {
      KORVA_TEXT(accountID), KORVA_TEXT(exchangeID), KORVA_TEXT(instrumentID),   KORVA_TEXT(matchedTime),
      KORVA_TEXT(matchedID), KORVA_TEXT(clientID),   KORVA_TEXT(customCategory), KORVA_TEXT(OrderSysID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Four rows; nothing stops a duplicate row from compiling, it would only make the same text be
// read twice.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAPositionInfoRtnField> {
  using R = KORVASTRADOAPI::KORVAPositionInfoRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(exchangeID), KORVA_TEXT(instrumentID),
                                            KORVA_TEXT(clientID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// currencyID here and currency in the transfer records are members of different records and are
// listed under their own names.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVACapitalInfoRtnField> {
  using R = KORVASTRADOAPI::KORVACapitalInfoRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(currencyID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Seven rows, among them instrumentMaturity, which KORVAInstrumentRtnField also lists for its own
// member.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAExchangeInstrumentRtnField> {
  using R = KORVASTRADOAPI::KORVAExchangeInstrumentRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(exchangeID),       KORVA_TEXT(instrumentID),
                                            KORVA_TEXT(VarietyName),      KORVA_TEXT(instrumentMaturity),
                                            KORVA_TEXT(instrumentPrefix), KORVA_TEXT(instrumentExpiration),
                                            KORVA_TEXT(underlying)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// InstrumentID with a capital I, unlike the neighbouring records; the row name keeps that capital
// because it is stringized from the member name.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAAbiInstrumentRtnField> {
  using R = KORVASTRADOAPI::KORVAAbiInstrumentRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(exchangeID), KORVA_TEXT(InstrumentID),
                                            KORVA_TEXT(instrumentName)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Two rows; the table stays separate from the exchange instrument one even though both name
// instrumentMaturity.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAInstrumentRtnField> {
  using R = KORVASTRADOAPI::KORVAInstrumentRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(instrumentID), KORVA_TEXT(instrumentMaturity)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// matchedDate and matchID sit side by side here; the combine-detail table further down lists
// matchID again for its own record.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAPositionDetailRtnField> {
  using R = KORVASTRADOAPI::KORVAPositionDetailRtnField;
  static constexpr TextMember<R> kRows[] = {
      KORVA_TEXT(accountID),   KORVA_TEXT(exchangeID), KORVA_TEXT(instrumentID),  KORVA_TEXT(matchID),
      KORVA_TEXT(matchedDate), KORVA_TEXT(clientID),   KORVA_TEXT(customCategory)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// The same three rows as KORVATradingNoticeField further down; each record type still needs one
// specialization, since a specialization for one type never serves another.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVATradingNoticeInfoField> {
  using R = KORVASTRADOAPI::KORVATradingNoticeInfoField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(sendTime), KORVA_TEXT(fieldContent)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// A one-row table still goes through kRows, so kMembers is built from a one-element array just as
// from longer ones.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAResetPwdRspField> {
  using R = KORVASTRADOAPI::KORVAResetPwdRspField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// exchangeCode here is a different member from the exchangeID that most other tables list.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAQryTradeCodeRtnField> {
  using R = KORVASTRADOAPI::KORVAQryTradeCodeRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(exchangeCode), KORVA_TEXT(clientID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// One row, like the reset-password and cancel-all tables.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVABillConfirmRspField> {
  using R = KORVASTRADOAPI::KORVABillConfirmRspField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// The numbers-only record still needs a specialization, or naming its kMembers would hit the
// undefined primary template and stop the build.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAEquityComputModeRtnField> {
  using R = KORVASTRADOAPI::KORVAEquityComputModeRtnField;
  // Constructed without an array, so this table holds no rows.
  static constexpr TableRef<TextMember<R>> kMembers{};  // numbers only
};

// message here, errorMsg and statusMsg elsewhere: each table names its record's own text member.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAQryBillRtnField> {
  using R = KORVASTRADOAPI::KORVAQryBillRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(message)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Three rows, none of them accountID, which most other tables list first or second.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAProductRtnField> {
  using R = KORVASTRADOAPI::KORVAProductRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(productID), KORVA_TEXT(vendorID), KORVA_TEXT(brokerInfoName)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// A single member named date, listed under that name.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVATradingDayRtnField> {
  using R = KORVASTRADOAPI::KORVATradingDayRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(date)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Six rows; quoteID appears in this and most of the other quote tables, each time as its own
// record's member.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAQuoteRspField> {
  using R = KORVASTRADOAPI::KORVAQuoteRspField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(orderTime), KORVA_TEXT(customCategory), KORVA_TEXT(instrumentID),
                                            KORVA_TEXT(accountID), KORVA_TEXT(quoteID),        KORVA_TEXT(clientID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Thirteen rows, the longest with the quote-match table; orderSysID, bOrderSysID and sOrderSysID
// are three distinct members and each needs its own row.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAQuoteRtnField> {
  using R = KORVASTRADOAPI::KORVAQuoteRtnField;
  static constexpr TextMember<R> kRows[] = {
      KORVA_TEXT(exchangeID),    KORVA_TEXT(clientID),     KORVA_TEXT(orderSysID), KORVA_TEXT(bOrderSysID),
      KORVA_TEXT(sOrderSysID),   KORVA_TEXT(instrumentID), KORVA_TEXT(seatCode),   KORVA_TEXT(accountID),
      KORVA_TEXT(suspendTime),   KORVA_TEXT(entrusTeller), KORVA_TEXT(quoteID),    KORVA_TEXT(errorMsg),
      KORVA_TEXT(customCategory)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Ten rows; orderSysID keeps the lower-case spelling of the other quote returns here.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAQuoteCanceledRtnField> {
  using R = KORVASTRADOAPI::KORVAQuoteCanceledRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(exchangeID),    KORVA_TEXT(clientID), KORVA_TEXT(orderSysID),
                                            KORVA_TEXT(instrumentID),  KORVA_TEXT(seatCode), KORVA_TEXT(accountID),
                                            KORVA_TEXT(entrusTeller),  KORVA_TEXT(quoteID),  KORVA_TEXT(canceledTime),
                                            KORVA_TEXT(customCategory)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Thirteen rows; this quote table writes OrderSysID with a capital O, unlike the quote return
// above, so the two rows cannot be copied between tables.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAQuoteMatchRtnField> {
  using R = KORVASTRADOAPI::KORVAQuoteMatchRtnField;
  static constexpr TextMember<R> kRows[] = {
      KORVA_TEXT(exchangeID),    KORVA_TEXT(clientID),       KORVA_TEXT(instrumentID),      KORVA_TEXT(seatCode),
      KORVA_TEXT(OrderSysID),    KORVA_TEXT(matchID),        KORVA_TEXT(accountID),         KORVA_TEXT(entrusTeller),
      KORVA_TEXT(matchedTime),   KORVA_TEXT(adjustmentInfo), KORVA_TEXT(largeMarginDirect), KORVA_TEXT(quoteID),
      KORVA_TEXT(customCategory)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// One row; the record's other members are not listed here and so are not read as text.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVACancelAllOrderRspField> {
  using R = KORVASTRADOAPI::KORVACancelAllOrderRspField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Four rows, ending with quoteTime.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAQryQuoteNoticeRtnField> {
  using R = KORVASTRADOAPI::KORVAQryQuoteNoticeRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(quoteID), KORVA_TEXT(exchangeID), KORVA_TEXT(instrumentID),
                                            KORVA_TEXT(quoteTime)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// commTime is the only row here.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAForQuoteRspField> {
  using R = KORVASTRADOAPI::KORVAForQuoteRspField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(commTime)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Three rows; the for-quote response above lists only commTime.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAForQuoteRtnField> {
  using R = KORVASTRADOAPI::KORVAForQuoteRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(instrumentID), KORVA_TEXT(exchangeID), KORVA_TEXT(accountID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Eight rows; commTime, submitTime and operStation also appear in the order table above, under the
// same spelling but in another record.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAQuoteOrderRtnField> {
  using R = KORVASTRADOAPI::KORVAQuoteOrderRtnField;
  static constexpr TextMember<R> kRows[] = {
      KORVA_TEXT(instrumentID), KORVA_TEXT(accountID),   KORVA_TEXT(commTime), KORVA_TEXT(submitTime),
      KORVA_TEXT(exchangeID),   KORVA_TEXT(operStation), KORVA_TEXT(quoteID),  KORVA_TEXT(customCategory)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// SuspendTime is capitalised here as in KORVAOrderRtnField, unlike the quote return's suspendTime.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAQryForQuoteRtnField> {
  using R = KORVASTRADOAPI::KORVAQryForQuoteRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(instrumentID), KORVA_TEXT(exchangeID),
                                            KORVA_TEXT(SuspendTime)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Five rows; currency and registDate are not listed by any other transfer table.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVATransferBankRspField> {
  using R = KORVASTRADOAPI::KORVATransferBankRspField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(bankID), KORVA_TEXT(bankAccount),
                                            KORVA_TEXT(currency), KORVA_TEXT(registDate)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Six rows; reqTransferTime and dealTransferTime are listed only here.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVATransferSerialRspField> {
  using R = KORVASTRADOAPI::KORVATransferSerialRspField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID),       KORVA_TEXT(bankID),
                                            KORVA_TEXT(bankAccount),     KORVA_TEXT(currency),
                                            KORVA_TEXT(reqTransferTime), KORVA_TEXT(dealTransferTime)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// bankID and bankAccount come before accountID here, unlike the return and repeal tables that
// follow.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVATransferRspField> {
  using R = KORVASTRADOAPI::KORVATransferRspField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(bankID), KORVA_TEXT(bankAccount), KORVA_TEXT(accountID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// The same three names as the repeal table below, yet its own specialization for its own record
// type.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVATransferRtnField> {
  using R = KORVASTRADOAPI::KORVATransferRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(bankID), KORVA_TEXT(bankAccount)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Identical to the transfer return list, but bound to a different record through R.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVARepealRtnField> {
  using R = KORVASTRADOAPI::KORVARepealRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(bankID), KORVA_TEXT(bankAccount)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// One row; the status return below lists exchangeID again along with two more members.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAExchangeStatusRspField> {
  using R = KORVASTRADOAPI::KORVAExchangeStatusRspField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(exchangeID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Three rows, with enterTime the only one not shared with the response above.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAExchangeStatusRtnField> {
  using R = KORVASTRADOAPI::KORVAExchangeStatusRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(exchangeID), KORVA_TEXT(instrumentID), KORVA_TEXT(enterTime)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Six rows; UpdateTime and StradoTime are capitalised while tradingDay is not, and each row copies
// its member's casing.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVADepthMarketDataField> {
  using R = KORVASTRADOAPI::KORVADepthMarketDataField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(tradingDay), KORVA_TEXT(instrumentID),
                                            KORVA_TEXT(exchangeID), KORVA_TEXT(exchangeInstID),
                                            KORVA_TEXT(UpdateTime), KORVA_TEXT(StradoTime)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Two rows, fromCurrencyID and toCurrencyID.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAExchangeRateField> {
  using R = KORVASTRADOAPI::KORVAExchangeRateField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(fromCurrencyID), KORVA_TEXT(toCurrencyID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// modifiedtime and commdate are all lower case here and must stay so to compile against the
// record.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAQryPricesTriggerField> {
  using R = KORVASTRADOAPI::KORVAQryPricesTriggerField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID),    KORVA_TEXT(instrumentID), KORVA_TEXT(validate),
                                            KORVA_TEXT(modifiedtime), KORVA_TEXT(commTime),     KORVA_TEXT(commdate),
                                            KORVA_TEXT(canceledTime)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// One row, accountID.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAExtOrderRspDataField> {
  using R = KORVASTRADOAPI::KORVAExtOrderRspDataField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Six rows; this price-trigger record has a statusMsg row that the query record above does not
// list.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAPricesTriggerRtnField> {
  using R = KORVASTRADOAPI::KORVAPricesTriggerRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(instrumentID), KORVA_TEXT(modifiedtime),
                                            KORVA_TEXT(commTime),  KORVA_TEXT(canceledTime), KORVA_TEXT(statusMsg)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Six rows; the quote cancel error below lists the same six plus quoteID in fourth place.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAOrderCancelErrField> {
  using R = KORVASTRADOAPI::KORVAOrderCancelErrField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID),      KORVA_TEXT(instrumentID),
                                            KORVA_TEXT(customCategory), KORVA_TEXT(exchangeID),
                                            KORVA_TEXT(OrderSysID),     KORVA_TEXT(errorMsg)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Seven rows: the order cancel error's six with quoteID added before exchangeID.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAQuoteCancelErrField> {
  using R = KORVASTRADOAPI::KORVAQuoteCancelErrField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(instrumentID), KORVA_TEXT(customCategory),
                                            KORVA_TEXT(quoteID),   KORVA_TEXT(exchangeID),   KORVA_TEXT(OrderSysID),
                                            KORVA_TEXT(errorMsg)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Three rows; confirmDate and confirmTime are listed only here.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAQryBillConfirmRspField> {
  using R = KORVASTRADOAPI::KORVAQryBillConfirmRspField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(confirmDate), KORVA_TEXT(confirmTime)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Same rows as KORVATradingNoticeInfoField above, repeated because this is a different record
// type.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVATradingNoticeField> {
  using R = KORVASTRADOAPI::KORVATradingNoticeField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(sendTime), KORVA_TEXT(fieldContent)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Seven rows; comTradeID and openDate are listed only here.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVAArbitrageCombineDetailRtnField> {
  using R = KORVASTRADOAPI::KORVAArbitrageCombineDetailRtnField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID),     KORVA_TEXT(exchangeID), KORVA_TEXT(instrumentID),
                                            KORVA_TEXT(comTradeID),    KORVA_TEXT(openDate),   KORVA_TEXT(matchID),
                                            KORVA_TEXT(customCategory)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Two rows; the matching return below adds statusMsg.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVARspPerformOffsetField> {
  using R = KORVASTRADOAPI::KORVARspPerformOffsetField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(exchangeID), KORVA_TEXT(accountID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// The response's two rows plus statusMsg.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVARtnPerformOffsetField> {
  using R = KORVASTRADOAPI::KORVARtnPerformOffsetField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(exchangeID), KORVA_TEXT(accountID), KORVA_TEXT(statusMsg)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Three rows; the return below starts with exchangeID instead and adds statusMsg.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVARspOptOffsetField> {
  using R = KORVASTRADOAPI::KORVARspOptOffsetField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(exchangeID), KORVA_TEXT(instrumentID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Four rows, exchangeID first, unlike the response above.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVARtnOptOffsetField> {
  using R = KORVASTRADOAPI::KORVARtnOptOffsetField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(exchangeID), KORVA_TEXT(accountID), KORVA_TEXT(instrumentID),
                                            KORVA_TEXT(statusMsg)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Two rows; the return below adds statusMsg.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVARspAutoExecAbandField> {
  using R = KORVASTRADOAPI::KORVARspAutoExecAbandField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(instrumentID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// The response's two rows plus statusMsg.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVARtnAutoExecAbandField> {
  using R = KORVASTRADOAPI::KORVARtnAutoExecAbandField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(instrumentID), KORVA_TEXT(statusMsg)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// The same three names as the combined-instrument table below, in the same order.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVARspCombPositionField> {
  using R = KORVASTRADOAPI::KORVARspCombPositionField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(exchangeID), KORVA_TEXT(comInstrumentID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Identical row list to the combined-position response, bound to its own record type.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVARspCombInstrumentField> {
  using R = KORVASTRADOAPI::KORVARspCombInstrumentField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(exchangeID), KORVA_TEXT(comInstrumentID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// The same three names as the two tables above, but with exchangeID first.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVARspCombPosiField> {
  using R = KORVASTRADOAPI::KORVARspCombPosiField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(exchangeID), KORVA_TEXT(accountID), KORVA_TEXT(comInstrumentID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// The three names of the table above plus statusMsg.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVARtnCombPosiField> {
  using R = KORVASTRADOAPI::KORVARtnCombPosiField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(exchangeID), KORVA_TEXT(accountID), KORVA_TEXT(comInstrumentID),
                                            KORVA_TEXT(statusMsg)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

// Three rows; appID and relayAppID are listed only here.
template <>
struct RecordTexts<KORVASTRADOAPI::KORVASubmitUserSystemInfoRspField> {
  using R = KORVASTRADOAPI::KORVASubmitUserSystemInfoRspField;
  static constexpr TextMember<R> kRows[] = {KORVA_TEXT(accountID), KORVA_TEXT(appID), KORVA_TEXT(relayAppID)};
  static constexpr TableRef<TextMember<R>> kMembers{kRows};
};

#undef KORVA_TEXT

}  // namespace korva_fuzz
