/*
 * Lists the callbacks of KORVATraderSpi as one X-macro table and derives from it a row count and a
 * name array for tests. A user passes five macros, one per argument shape, and each row expands
 * through the macro of its shape, in table order. RecordingSpi turns the rows into overrides and
 * tests turn them into calls, so every user of the table sees the same set and order. The row
 * count is checked against kSpiSlotCount at compile time, so adding or removing a row without
 * changing that constant stops the build. The names array comes from the same table, so a test can
 * compare recorded names with it element by element.
 */
#pragma once

#include "KORVATraderApi.h"

// Every callback of KORVATraderSpi, one row each in slot order, grouped by the shape of
// its arguments, so that a test double overrides all of them from one table:
//   NOARG(name)            ()
//   REASON(name)           (int nReason)
//   RTN(name, Record)      (Record*)
//   RSP(name, Record)      (Record*, KORVAErrorRtnField*)
//   QRY(name, Record)      (Record*, KORVAErrorRtnField*, bool endFlag)
// Record names are unqualified members of KORVASTRADOAPI.
#define KORVA_SPI_CALLBACKS(NOARG, REASON, RTN, RSP, QRY)                  \
  NOARG(OnFrontConnected)                                                  \
  REASON(OnFrontDisconnected)                                              \
  RSP(OnRspUserLogin, KORVAUserLoginInfoRtnField)                          \
  RSP(OnRspUserLogout, KORVAUserLogoutInfoRtnField)                        \
  RSP(OnRspInsertOrder, KORVAOrderRspDataRtnField)                         \
  RSP(OnRspCancelOrder, KORVAOrderRspDataRtnField)                         \
  RTN(OnRtnErrorMsg, KORVAErrorRtnField)                                   \
  RTN(OnRtnMatchedInfo, KORVAMatchRtnField)                                \
  RTN(OnRtnOrder, KORVAOrderRtnField)                                      \
  RTN(OnRtnCancelOrder, KORVAOrderCanceledRtnField)                        \
  QRY(OnRspQryOrderInfo, KORVAOrderCommRtnField)                           \
  QRY(OnRspQryMatchInfo, KORVAMatchedRtnField)                             \
  QRY(OnRspQryPosition, KORVAPositionInfoRtnField)                         \
  QRY(OnRspCustomerCapital, KORVACapitalInfoRtnField)                      \
  QRY(OnRspQryExchangeInstrument, KORVAExchangeInstrumentRtnField)         \
  QRY(OnRspArbitrageInstrument, KORVAAbiInstrumentRtnField)                \
  QRY(OnRspQrySpecifyInstrument, KORVAInstrumentRtnField)                  \
  QRY(OnRspQryPositionDetail, KORVAPositionDetailRtnField)                 \
  RTN(OnRtnTradingNotice, KORVATradingNoticeInfoField)                     \
  RSP(OnRspResetPassword, KORVAResetPwdRspField)                           \
  QRY(OnRspQryTradeCode, KORVAQryTradeCodeRtnField)                        \
  RSP(OnRspBillConfirm, KORVABillConfirmRspField)                          \
  RTN(OnRspEquityComputMode, KORVAEquityComputModeRtnField)                \
  QRY(OnRspQryBill, KORVAQryBillRtnField)                                  \
  RTN(OnRspConfirmProductInfo, KORVAProductRtnField)                       \
  RTN(OnRtnTradingDay, KORVATradingDayRtnField)                            \
  RSP(OnRspQuoteInsertOrder, KORVAQuoteRspField)                           \
  RTN(OnRtnQuoteInsertOrder, KORVAQuoteRtnField)                           \
  RSP(OnRspQuoteCancelOrder, KORVAQuoteRspField)                           \
  RTN(OnRtnQuoteCancelOrder, KORVAQuoteCanceledRtnField)                   \
  RTN(OnRtnQuoteMatchedInfo, KORVAQuoteMatchRtnField)                      \
  RSP(OnRspCancelAllOrder, KORVACancelAllOrderRspField)                    \
  QRY(OnRspQryQuoteNotice, KORVAQryQuoteNoticeRtnField)                    \
  RSP(OnRspForQuote, KORVAForQuoteRspField)                                \
  RTN(OnRtnForQuote, KORVAForQuoteRtnField)                                \
  QRY(OnRspQryQuoteOrderInfo, KORVAQuoteOrderRtnField)                     \
  QRY(OnRspQryForQuote, KORVAQryForQuoteRtnField)                          \
  QRY(OnRspQryTransferBank, KORVATransferBankRspField)                     \
  QRY(OnRspQryTransferSerial, KORVATransferSerialRspField)                 \
  RSP(OnRspFromBankToFutureByFuture, KORVATransferRspField)                \
  RSP(OnRspFromFutureToBankByFuture, KORVATransferRspField)                \
  RSP(OnRtnFromBankToFutureByFuture, KORVATransferRtnField)                \
  RSP(OnRtnFromFutureToBankByFuture, KORVATransferRtnField)                \
  RTN(OnRtnRepealFromFutureToBankByBank, KORVARepealRtnField)              \
  RTN(OnRspQryExchangeStatus, KORVAExchangeStatusRspField)                 \
  RTN(OnRtnExchangeStatus, KORVAExchangeStatusRtnField)                    \
  QRY(OnRspQryMktData, KORVADepthMarketDataField)                          \
  QRY(OnRspQryExchangeRate, KORVAExchangeRateField)                        \
  QRY(OnRspQryPricesTrigger, KORVAQryPricesTriggerField)                   \
  RSP(OnRspExtInsertOrder, KORVAExtOrderRspDataField)                      \
  RSP(OnRspExtCancelOrder, KORVAExtOrderRspDataField)                      \
  RTN(OnRtnPricesTrigger, KORVAPricesTriggerRtnField)                      \
  RTN(OnRtnErrCancelOrder, KORVAOrderCancelErrField)                       \
  RTN(OnRtnErrQuoteCancel, KORVAQuoteCancelErrField)                       \
  RSP(OnRspQryBillConfirm, KORVAQryBillConfirmRspField)                    \
  QRY(OnRspQryTradingNotice, KORVATradingNoticeField)                      \
  QRY(OnRspQryArbitrageCombineDetail, KORVAArbitrageCombineDetailRtnField) \
  RSP(OnRspQryPerformOffset, KORVARspPerformOffsetField)                   \
  RSP(OnRspPerformOffset, KORVARspPerformOffsetField)                      \
  RTN(OnRtnPerformOffset, KORVARtnPerformOffsetField)                      \
  RSP(OnRspCancelPerformOffset, KORVARspPerformOffsetField)                \
  RTN(OnRtnCancelPerformOffset, KORVARtnPerformOffsetField)                \
  QRY(OnRspQryOptOffset, KORVARspOptOffsetField)                           \
  RSP(OnRspOptOffset, KORVARspOptOffsetField)                              \
  RTN(OnRtnOptOffset, KORVARtnOptOffsetField)                              \
  RSP(OnRspCancelOptOffset, KORVARspOptOffsetField)                        \
  RTN(OnRtnCancelOptOffset, KORVARtnOptOffsetField)                        \
  RSP(OnRspAutoExecAband, KORVARspAutoExecAbandField)                      \
  RTN(OnRtnAutoExecAband, KORVARtnAutoExecAbandField)                      \
  RSP(OnRspCancelAutoExecAband, KORVARspAutoExecAbandField)                \
  RTN(OnRtnCancelAutoExecAband, KORVARtnAutoExecAbandField)                \
  QRY(OnRspQryAutoExecAband, KORVARspAutoExecAbandField)                   \
  QRY(OnRspQryCombPosition, KORVARspCombPositionField)                     \
  QRY(OnRspQryCombInstrument, KORVARspCombInstrumentField)                 \
  RSP(OnRspCombPosi, KORVARspCombPosiField)                                \
  RTN(OnRtnCombPosi, KORVARtnCombPosiField)                                \
  RSP(OnRspSubmitUserSystemInfo, KORVASubmitUserSystemInfoRspField)

namespace korva_test {

// Every shape maps to +1, so the table expands to 0 +1 +1 … and the constant is the number of
// rows. The variadic parameter swallows the one or two arguments each row has.
#define KORVA_SPI_COUNT_ROW(...) +1
// Number of rows in the table; must equal the number of callbacks of KORVATraderSpi.
constexpr int kSpiCallbackCount = 0 KORVA_SPI_CALLBACKS(KORVA_SPI_COUNT_ROW, KORVA_SPI_COUNT_ROW, KORVA_SPI_COUNT_ROW,
                                                        KORVA_SPI_COUNT_ROW, KORVA_SPI_COUNT_ROW);
#undef KORVA_SPI_COUNT_ROW

// Written as a literal rather than taken from the table, so the assertion compares two independent
// counts; with 77 rows in the table they agree.
constexpr int kSpiSlotCount = 77;
static_assert(kSpiCallbackCount == kSpiSlotCount, "one row per callback slot");

// Stringizes only the first argument, the callback name, and ignores any record type. A trailing
// comma after the last row is allowed in an array initializer, so kSpiCallbackNames has exactly
// kSpiCallbackCount entries.
#define KORVA_SPI_NAME_ROW(name, ...) #name,
// Callback names in slot order.
constexpr const char* kSpiCallbackNames[] = {KORVA_SPI_CALLBACKS(
    KORVA_SPI_NAME_ROW, KORVA_SPI_NAME_ROW, KORVA_SPI_NAME_ROW, KORVA_SPI_NAME_ROW, KORVA_SPI_NAME_ROW)};
#undef KORVA_SPI_NAME_ROW

}  // namespace korva_test
