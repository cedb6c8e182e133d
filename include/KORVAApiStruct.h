#ifndef KORVA_API_STRUCT_H
#define KORVA_API_STRUCT_H

#include "KORVAApiDataType.h"

namespace KORVASTRADOAPI {

// Request records: filled by the application, read by one request method.
// Member order, types and array sizes are binary interface with compiled
// applications and must never change.

// Logs an account in on the connected session.
struct KORVAUserLoginField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAPasswdType passwd;
  KORVACompanyIDType companyID;
  KORVAAppIDType appID;
  KORVAAuthCodeType authCode;
};

// Logs an account out of its session.
struct KORVAUserLogoutField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVASessionIDType sessionID;
};

// Enters one ordinary order.
struct KORVAInsertOrderField {
  KORVAAccountIDType accountID;
  KORVALocalOrderIDType localOrderID;
  KORVAInstrumentIDType instrumentID;
  KORVAPriceType insertPrice;
  KORVAAmountType orderAmount;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
  KORVASpeculatorType speculator;
  KORVAInsertType insertType;
  KORVAOrderTypeType orderType;
  KORVAOrderPropertyType orderProperty;
  KORVAInstrumentTypeType instrumentType;
  KORVAAmountType minMatchAmount;
  KORVAReservedType reservedType2;
  KORVARequestIDType lRequestID;
  KORVACustomCategoryType customCategory;
  KORVAPriceType profitLossPrice;
};

// Cancels one order (or one quote), named by any of its order numbers.
struct KORVACancelOrderField {
  KORVAAccountIDType accountID;
  KORVAQDOOrderIDType qdoOrderID;
  KORVALocalOrderIDType localOrderID;
  KORVAInstrumentIDType instrumentID;
  KORVARequestIDType lRequestID;
  KORVASessionIDType sessionID;
  KORVAExchangeIDType exchangeID;
  KORVAOrderSysIDType OrderSysID;
  KORVABuySellTypeType buySellType;
};

// Cancels every order of an account on one exchange.
struct KORVACancelAllOrderField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAExchangeIDType exchangeID;
};

// Lists the banks registered for an account.
struct KORVAQryTransferBankField {
  KORVAAccountIDType accountID;
  KORVABankIDType bankID;
  KORVARequestIDType lRequestID;
};

// Lists an account's bank-futures transfer records.
struct KORVAQryTransferSerialField {
  KORVAAccountIDType accountID;
  KORVABankIDType bankID;
  KORVABankAccountType bankAccount;
  KORVARequestIDType lRequestID;
};

// Moves money between a bank account and the futures account.
struct KORVAReqTransferField {
  KORVABankIDType bankID;
  KORVABankAccountType bankAccount;
  KORVAPasswdType bankPassword;
  KORVAAccountIDType accountID;
  KORVAPasswdType password;
  KORVACurrencyType currency;
  KORVAPriceType tradeAmount;
  KORVARequestIDType lRequestID;
};

// Enters a two-sided quote.
struct KORVAQuoteInsertField {
  KORVAAccountIDType accountID;
  KORVARequestIDType lRequestID;
  KORVALocalOrderIDType localOrderID;
  KORVAInsertType insertType;
  KORVAInstrumentIDType instrumentID;
  KORVAQuoteIDType quoteID;
  KORVAInstrumentTypeType instrumentType;
  KORVAAmountType bOrderAmount;
  KORVAAmountType sOrderAmount;
  KORVAPriceType bInsertPrice;
  KORVAPriceType sInsertPrice;
  KORVAOpenCloseTypeType bOpenCloseType;
  KORVAOpenCloseTypeType sOpenCloseType;
  KORVASpeculatorType bSpeculator;
  KORVASpeculatorType sSpeculator;
  KORVAStayTimeType stayTime;
  KORVACustomCategoryType customCategory;
};

// Asks for quotes on an instrument.
struct KORVAForQuoteField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType instrumentID;
};

// Queries the quote notices announced on an instrument.
struct KORVAQryQuoteNoticeField {
  KORVAAccountIDType accountID;
  KORVARequestIDType lRequestID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
};

// Queries the account's quote orders.
struct KORVAQuoteOrderField {
  KORVARequestIDType lRequestID;
  KORVAExchangeIDType exchangeID;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType instrumentID;
  KORVALocalOrderIDType localOrderID;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAOrderAnswerStatusType orderStatus;
};

// Queries the requests for quote the account has received.
struct KORVAQryForQuoteField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType instrumentID;
  KORVAExchangeIDType exchangeID;
};

// Queries the trading status of an exchange.
struct KORVAQryExchangeStatusField {
  KORVARequestIDType lRequestID;
  KORVAExchangeIDType exchangeID;
};

// Queries the depth market data of an instrument or an exchange.
struct KORVAQryDepthMarketDataField {
  KORVARequestIDType lRequestID;
  KORVAInstrumentIDType instrumentID;
  KORVAExchangeIDType exchangeID;
};

// Queries the exchange rate between two currencies.
struct KORVAQryExchangeRateField {
  KORVARequestIDType lRequestID;
  KORVACurrencyType fromCurrencyID;
  KORVACurrencyType toCurrencyID;
};

// Enters a price-trigger conditional order.
struct KORVAPricesTriggerField {
  KORVAAccountIDType accountID;
  KORVALocalOrderIDType localOrderID;
  KORVAInstrumentIDType instrumentID;
  KORVAPriceType insertPrice;
  KORVAAmountType orderAmount;
  KORVASpeculatorType speculator;
  KORVAExtOrderPriceTypeType extOrderPriceType;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
  KORVARequestIDType lRequestID;
  KORVACompareFlagType compareFlag;
  KORVAPriceType comparePrice;
  KORVAPriceReferenceType priceReference;
  KORVABreakDownTimesType breakDownTimes;
  KORVADateType validate;
  KORVAFrozenTypeType frozenType;
  KORVAInstrumentTypeType instrumentType;
  KORVAAmountType limitAmount;
  KORVACompareFlagType qtyCmpFlag;
  KORVATriggerType triggerType;
  KORVABreakDownTypeType breakDownType;
};

// Enters a match-trigger conditional order (an order fired by a trigger instrument).
struct KORVAMatchTriggerField {
  KORVAAccountIDType accountID;
  KORVARequestIDType lRequestID;
  KORVALocalOrderIDType localOrderID;
  KORVAInstrumentIDType instrumentID;
  KORVAPriceType insertPrice;
  KORVAAmountType orderAmount;
  KORVASpeculatorType speculator;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
  KORVAInstrumentIDType trigInstrumentID;
  KORVAPriceType trigInsertPrice;
  KORVAAmountType trigOrderAmount;
  KORVASpeculatorType trigSpeculator;
  KORVABuySellTypeType trigBuySellType;
  KORVAOpenCloseTypeType trigOpenCloseType;
  KORVAFrozenTypeType frozentype;
};

// Enters a profit-loss conditional order with fall and rise triggers.
struct KORVAProfitLossField {
  KORVAAccountIDType accountID;
  KORVARequestIDType lRequestID;
  KORVALocalOrderIDType localOrderID;
  KORVAInstrumentIDType instrumentID;
  KORVAPriceType insertPrice;
  KORVAAmountType orderAmount;
  KORVASpeculatorType speculator;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
  KORVAPriceType comparePriceFall;
  KORVAPriceType insertPriceFall;
  KORVAAddPriceTimesType addPriceTimesFall;
  KORVAOrderTypeType orderTypeFall;
  KORVAPriceType comparePriceRise;
  KORVAPriceType insertPriceRise;
  KORVAAddPriceTimesType addPriceTimesRise;
  KORVAOrderTypeType orderTypeRise;
  KORVADateType validate;
};

// Enters a two-leg arbitrage conditional order.
struct KORVAArbitrageField {
  KORVAAccountIDType accountID;
  KORVARequestIDType lRequestID;
  KORVALocalOrderIDType localOrderID;
  KORVAInstrumentIDType instrumentID;
  KORVAInstrumentIDType instrumentID2;
  KORVADateType validate;
  KORVAPriceType insertPrice;
  KORVAAmountType orderAmount;
  KORVASpeculatorType speculator;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
  KORVAPriceType insertPrice2;
  KORVAAmountType orderAmount2;
  KORVASpeculatorType speculator2;
  KORVABuySellTypeType buySellType2;
  KORVAOpenCloseTypeType openCloseType2;
  KORVAPriceType priceMargin;
  KORVAMinEntryType minEntry;
  KORVASplitContinueType splitContinue;
  KORVAPriceType deviatePrice;
  KORVAArbitrageTypeType arbitrageType;
};

// Modifies the trigger of an entered price-trigger order.
struct KORVAPricesTriggerModifyField {
  KORVAAccountIDType accountID;
  KORVARequestIDType lRequestID;
  KORVALocalOrderIDType localOrderID;
  KORVAQDOOrderIDType extQdoOrderID;
  KORVAPriceType comparePrice;
  KORVABreakDownTimesType breakDownTimes;
  KORVADateType validate;
};

// Modifies the trigger side of an entered match-trigger order.
struct KORVAMatchTriggerModifyField {
  KORVAAccountIDType accountID;
  KORVARequestIDType lRequestID;
  KORVALocalOrderIDType localOrderID;
  KORVAQDOOrderIDType extQdoOrderID;
  KORVAInstrumentIDType trigInstrumentID;
  KORVAPriceType trigInsertPrice;
  KORVAAmountType trigOrderAmount;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
};

// Modifies the fall and rise triggers of an entered profit-loss order.
struct KORVAProfitLossModifyField {
  KORVAAccountIDType accountID;
  KORVARequestIDType lRequestID;
  KORVALocalOrderIDType localOrderID;
  KORVAQDOOrderIDType extQdoOrderID;
  KORVAPriceType comparePriceFall;
  KORVAPriceType insertPriceFall;
  KORVAAddPriceTimesType addPriceTimesFall;
  KORVAPriceType comparePriceRise;
  KORVAPriceType insertPriceRise;
  KORVAAddPriceTimesType addPriceTimesRise;
};

// Modifies the prices and entry terms of an entered arbitrage order.
struct KORVAArbitrageModifyField {
  KORVAAccountIDType accountID;
  KORVARequestIDType lRequestID;
  KORVALocalOrderIDType localOrderID;
  KORVAQDOOrderIDType extQdoOrderID;
  KORVAPriceType insertPrice;
  KORVAPriceType insertPrice2;
  KORVAPriceType priceMargin;
  KORVAMinEntryType minEntry;
  KORVASplitContinueType splitContinue;
  KORVAPriceType deviatePrice;
};

// Queries the account's conditional orders of one kind.
struct KORVAQryExtOrderField {
  KORVAAccountIDType accountID;
  KORVARequestIDType lRequestID;
  KORVAQDOOrderIDType extQdoOrderID;
  KORVAExtOrderType extOrderType;
};

// Cancels a conditional order of any kind.
struct KORVACancelExtOrderField {
  KORVAAccountIDType accountID;
  KORVARequestIDType lRequestID;
  KORVALocalOrderIDType localOrderID;
  KORVAQDOOrderIDType extQdoOrderID;
  KORVAExtOrderType extOrderType;
};

// Queries the account's capital in one currency.
struct KORVACapitalField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVACurrencyType currencyID;
};

// Queries the account's positions.
struct KORVAPositionField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType instrumentID;
  KORVAInstrumentTypeType instrumentType;
  KORVAIsReturnRealizedPNLType retRealizedPNL;
};

// Queries the account's position details.
struct KORVAPositionDetailField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType instrumentID;
  KORVAInstrumentTypeType instrumentType;
};

// Queries the account's arbitrage combination details.
struct KORVAArbitrageCombineDetailField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType instrumentID;
  KORVAInstrumentTypeType instrumentType;
};

// Queries the instruments of an exchange.
struct KORVAExchangeInstrumentField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentTypeType instrumentType;
};

// Queries the arbitrage instruments of an exchange.
struct KORVAAbiInstrumentField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAExchangeIDType exchangeID;
};

// Queries the trading parameters of one instrument.
struct KORVASpecificInstrumentField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType InstrumentID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentTypeType instrumentType;
  KORVASpeculatorType speculator;
};

// Queries the account's orders.
struct KORVAOrderField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAInstrumentTypeType instrumentType;
  KORVACustomCategoryType customCategory;
  KORVAOrderAnswerStatusType orderStatus;
  KORVAOrderTypeType orderType;
  KORVAQDOOrderIDType qdoOrderID;
  KORVALocalOrderIDType localOrderID;
  KORVASessionIDType sessionID;
  KORVAInstrumentIDType instrumentID;
};

// Queries the account's trades.
struct KORVAMatchField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAInstrumentTypeType instrumentType;
  KORVACustomCategoryType customCategory;
  KORVAOrderTypeType orderType;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAInstrumentIDType instrumentID;
};

// Queries the account's exchange client codes.
struct KORVAQryTradeCodeField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
};

// Sets or cancels the perform offset of an exchange.
struct KORVAPerformOffsetField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVASpeculatorType speculator;
  KORVAExchangeIDType exchangeID;
  KORVAOffsetFlagType ifOffset;
};

// Queries the perform offset settings of the account.
struct KORVAQryPerformOffsetField {
  KORVARequestIDType lRequestID;
  KORVAExchangeIDType exchangeID;
  KORVAAccountIDType accountID;
  KORVASpeculatorType speculator;
};

// Queries the automatic exercise abandonments of the account.
struct KORVAQryAutoExecAbandField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVASpeculatorType speculator;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
};

// Sets or cancels the automatic exercise abandonment of an instrument.
struct KORVAAutoExecAbandField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVASpeculatorType speculator;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
};

// Queries the option offset settings of the account.
struct KORVAQryOptOffsetField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVASpeculatorType speculator;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
};

// Sets or cancels the option offset of an instrument.
struct KORVAOptOffsetField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVASpeculatorType speculator;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
  KORVAOffsetFlagType ifOffset;
};

// Combines (or splits) a quantity of a combination instrument.
struct KORVACombPosiField {
  KORVARequestIDType lRequestID;
  KORVALocalOrderIDType localOrderID;
  KORVAExchangeIDType exchangeID;
  KORVAAccountIDType accountID;
  KORVASpeculatorType speculator;
  KORVAInstrumentIDType comInstrumentID;
  KORVAComSpeculatorType comSpeculator;
  KORVAComFlagType comStatus;
  KORVAAmountType comAmount;
};

// Queries the account's combination positions.
struct KORVAQryCombPositionField {
  KORVARequestIDType lRequestID;
  KORVAExchangeIDType exchangeID;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType comInstrumentID;
  KORVAComSpeculatorType comSpeculator;
  KORVAInstrumentIDType instrumentID;
};

// Queries the combination instruments of an exchange.
struct KORVAQryCombInstrumentField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAExchangeIDType exchangeID;
};

// Queries the trading notices of an account.
struct KORVAQryTradingNoticeField {
  KORVAAccountIDType accountID;
  KORVARequestIDType lRequestID;
};

// Changes the account password.
struct KORVAResetPwdField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAPasswdType oldpasswd;
  KORVAPasswdType newpasswd;
};

// Confirms the bill of a date.
struct KORVABillConfirmField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVADateType date;
  KORVAConfirmMarkType confirmFlag;
};

// Fetches the bill of a date.
struct KORVAQryBillField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVADateType date;
};

// Queries whether the account's bill was confirmed.
struct KORVAQryBillConfirmField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
};

// Reports the client product and its software vendor.
struct KORVAProductField {
  KORVAProductIDType productID;
  KORVASoftwareVendorIDType vendorID;
};

// Asks for the current trading day.
struct KORVATradingDayField {
  KORVARequestIDType lRequestID;
};

// Forwards a remote user's sealed terminal information through a relay application.
struct KORVASubmitUserSystemInfoField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAAppIDType appID;
  KORVAAppIDType relayAppID;
  KORVARemoteIPType remoteIP;
  KORVARemotePortType remotePort;
  KORVARemoteLoginTimeType loginTime;
  KORVASystemInfoType systemInfo;
  KORVASystemInfoLenType systemInfoLen;
};

// Answer and report records: zeroed and filled by the library, passed to a
// callback and valid only during it. Member order, types and array sizes are
// binary interface with compiled applications and must never change.

// Login answer: result, first usable local order number, session id, trading day and exchange
// times.
struct KORVAUserLoginInfoRtnField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAAccountLoginResultType loginResult;
  KORVALocalOrderIDType initLocalOrderID;
  KORVASessionIDType sessionID;
  KORVAErrorIDType nErrorID;
  KORVAErrorMsgInfoType errorMsg;
  KORVADateType tradingDay;
  KORVATimeType DCEtime;
  KORVATimeType SHFETime;
  KORVATimeType CFFEXTime;
  KORVATimeType CZCETime;
  KORVATimeType INETime;
};

// Logout answer: result and, on failure, the error code and text.
struct KORVAUserLogoutInfoRtnField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAAccountLogoutResultType logoutResult;
  KORVAErrorIDType nErrorID;
  KORVAErrorMsgInfoType errorMsg;
};

// Error record passed with a failed answer, and alone to the error-message callback.
struct KORVAErrorRtnField {
  KORVARequestIDType requestID;
  KORVASessionIDType sessionID;
  KORVAAccountIDType accountID;
  KORVAErrorIDType nErrorID;
  KORVAQDOOrderIDType qdoOrderID;
  KORVALocalOrderIDType localOrderID;
  KORVAErrorMsgInfoType errorMsg;
  KORVAInstrumentIDType instrumentID;
};

// Answer to an order insert or cancel: the order as the front accepted it.
struct KORVAOrderRspDataRtnField {
  KORVALocalOrderIDType localOrderID;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAOrderAnswerStatusType orderStatus;
  KORVARequestIDType lRequestID;
  KORVAPriceType fee;
  KORVAPriceType margin;
  KORVACustomCategoryType customCategory;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType instrumentID;
  KORVASessionIDType sessionID;
  KORVAExchangeIDType exchangeID;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
  KORVAInstrumentTypeType instrumentType;
  KORVASpeculatorType speculator;
  KORVAPriceType insertPrice;
  KORVAPriceType profitLossPrice;
  KORVAAmountType minMatchAmount;
  KORVAAmountType orderAmount;
  KORVAInsertType insertType;
  KORVAOrderTypeType orderType;
  KORVAOrderPropertyType orderProperty;
  KORVAClientIDType clientID;
};

// Answer to a mass cancel of an account's orders.
struct KORVACancelAllOrderRspField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAOrderAnswerStatusType orderStatus;
};

// Report of an order cancel that failed, with the reason as text.
struct KORVAOrderCancelErrField {
  KORVAAccountIDType accountID;
  KORVASessionIDType sessionID;
  KORVALocalOrderIDType localOrderID;
  KORVAInstrumentIDType instrumentID;
  KORVAPriceType insertPrice;
  KORVAAmountType orderAmount;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
  KORVASpeculatorType speculator;
  KORVAInsertType insertType;
  KORVAOrderTypeType orderType;
  KORVAOrderPropertyType orderProperty;
  KORVAInstrumentTypeType instrumentType;
  KORVAAmountType minMatchAmount;
  KORVACustomCategoryType customCategory;
  KORVAPriceType profitLossPrice;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAOrderAnswerStatusType orderStatus;
  KORVAExchangeIDType exchangeID;
  KORVAOrderSysIDType OrderSysID;
  KORVAErrorMsgInfoType errorMsg;
  KORVAReservedType reservedType;
};

// Order report of the private flow: the order's new state.
struct KORVAOrderRtnField {
  KORVALocalOrderIDType localOrderID;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAOrderSysIDType OrderSysID;
  KORVAOrderAnswerStatusType orderStatus;
  KORVASessionIDType sessionID;
  KORVADateType SuspendTime;
  KORVAInstrumentIDType instrumentID;
  KORVAExchangeIDType exchangeID;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
  KORVAInstrumentTypeType instrumentType;
  KORVASpeculatorType speculator;
  KORVAPriceType insertPrice;
  KORVAPriceType profitLossPrice;
  KORVAAccountIDType accountID;
  KORVAAmountType cancelAmount;
  KORVAAmountType orderAmount;
  KORVAInsertType insertType;
  KORVAOrderTypeType orderType;
  KORVAQDOOrderIDType extQdoOrderID;
  KORVAReservedType reservedType2;
  KORVACustomCategoryType customCategory;
  KORVAOrderPropertyType orderProperty;
  KORVAAmountType minMatchAmount;
  KORVAClientIDType clientID;
  KORVAErrorMsgInfoType statusMsg;
  KORVAExtOrderType extOrderType;
};

// Trade report of the private flow: one match of an order.
struct KORVAMatchRtnField {
  KORVALocalOrderIDType localOrderID;
  KORVAOrderSysIDType OrderSysID;
  KORVAMatchIDType matchID;
  KORVAInstrumentIDType instrumentID;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
  KORVAPriceType matchedPrice;
  KORVAAmountType orderAmount;
  KORVAAmountType matchedAmount;
  KORVADateType matchedTime;
  KORVAPriceType insertPrice;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAMatchType matchType;
  KORVASpeculatorType speculator;
  KORVAExchangeIDType exchangeID;
  KORVAFeeType fee;
  KORVASessionIDType sessionID;
  KORVAInstrumentTypeType instrumentType;
  KORVAAccountIDType accountID;
  KORVAOrderAnswerStatusType orderStatus;
  KORVAPriceType margin;
  KORVAPriceType frozenCapita;
  KORVAAdjustmentInfoType adjustmentInfo;
  KORVACustomCategoryType customCategory;
  KORVAPriceType turnover;
  KORVAOrderTypeType orderType;
  KORVAInsertType insertType;
  KORVAClientIDType clientID;
  KORVAProfitLossType dateCloseProfitLoss;
  KORVAAmountType remainingAmount;
};

// Cancel report of the private flow: an order that has been cancelled.
struct KORVAOrderCanceledRtnField {
  KORVALocalOrderIDType localOrderID;
  KORVAOrderSysIDType OrderSysID;
  KORVAInstrumentIDType instrumentID;
  KORVAPriceType insertPrice;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
  KORVAAmountType cancelAmount;
  KORVAQDOOrderIDType qdoOrderID;
  KORVASpeculatorType speculator;
  KORVAExchangeIDType exchangeID;
  KORVADateType canceledTime;
  KORVASessionIDType sessionID;
  KORVAOrderAnswerStatusType orderStatus;
  KORVAInstrumentTypeType instrumentType;
  KORVAAccountIDType accountID;
  KORVAAmountType orderAmount;
  KORVAPriceType margin;
  KORVAPriceType fee;
  KORVACustomCategoryType customCategory;
  KORVAPriceType profitLossPrice;
  KORVAAmountType minMatchAmount;
  KORVAInsertType insertType;
  KORVAClientIDType clientID;
  KORVAErrorMsgInfoType statusMsg;
  KORVAOrderPropertyType orderProperty;
};

// One bank registered for bank-futures transfers on the account.
struct KORVATransferBankRspField {
  KORVAAccountIDType accountID;
  KORVABankIDType bankID;
  KORVABankAccountType bankAccount;
  KORVACurrencyType currency;
  KORVADateType registDate;
  KORVARequestIDType lRequestID;
};

// One bank-futures transfer record of the account.
struct KORVATransferSerialRspField {
  KORVAAccountIDType accountID;
  KORVABankIDType bankID;
  KORVABankAccountType bankAccount;
  KORVACurrencyType currency;
  KORVAApplyNumberType applyNum;
  KORVATransferType type;
  KORVAPriceType tradeAmount;
  KORVAPriceType curFutAccountFund;
  KORVASerialType bankSerialNum;
  KORVATimeType reqTransferTime;
  KORVATimeType dealTransferTime;
  KORVAProcResultType procResult;
  KORVARequestIDType lRequestID;
};

// Answer to a bank-futures transfer request.
struct KORVATransferRspField {
  KORVABankIDType bankID;
  KORVABankAccountType bankAccount;
  KORVAAccountIDType accountID;
  KORVAPriceType tradeAmount;
  KORVAApplyNumberType applyNumber;
  KORVARequestIDType lRequestID;
};

// Report of a bank-futures transfer's result.
struct KORVATransferRtnField {
  KORVAAccountIDType accountID;
  KORVABankIDType bankID;
  KORVABankAccountType bankAccount;
  KORVATransferType type;
  KORVAPriceType tradeAmount;
  KORVASerialType bankSerialNum;
  KORVAApplyNumberType applyNumber;
  KORVASessionIDType sessionID;
};

// Report of a futures-to-bank transfer reversed by the bank.
struct KORVARepealRtnField {
  KORVAAccountIDType accountID;
  KORVABankIDType bankID;
  KORVABankAccountType bankAccount;
  KORVATransferType type;
  KORVAPriceType tradeAmount;
  KORVASerialType bankSerialNum;
  KORVASerialType repealSerial;
};

// Answer to a quote insert or quote cancel.
struct KORVAQuoteRspField {
  KORVALocalOrderIDType localOrderID;
  KORVAQDOOrderIDType qdoOrderID;
  KORVARequestIDType lRequestID;
  KORVAPriceType fee;
  KORVAPriceType margin;
  KORVADateType orderTime;
  KORVAOrderAnswerStatusType orderStatus;
  KORVACustomCategoryType customCategory;
  KORVAInstrumentIDType instrumentID;
  KORVAAccountIDType accountID;
  KORVAQuoteIDType quoteID;
  KORVASessionIDType sessionID;
  KORVAClientIDType clientID;
};

// Quote report of the private flow: an entered quote.
struct KORVAQuoteRtnField {
  KORVAExchangeIDType exchangeID;
  KORVAClientIDType clientID;
  KORVAOrderSysIDType orderSysID;
  KORVAOrderSysIDType bOrderSysID;
  KORVAOrderSysIDType sOrderSysID;
  KORVAInstrumentIDType instrumentID;
  KORVALocalOrderIDType localOrderID;
  KORVASeatCodeType seatCode;
  KORVAOpenCloseTypeType bOpenCloseType;
  KORVAOpenCloseTypeType sOpenCloseType;
  KORVASpeculatorType speculator;
  KORVAAmountType bOrderAmount;
  KORVAAmountType sOrderAmount;
  KORVAPriceType bInsertPrice;
  KORVAPriceType sInsertPrice;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAAccountIDType accountID;
  KORVAInstrumentTypeType instrumentType;
  KORVADateType suspendTime;
  KORVAEntrusTellerType entrusTeller;
  KORVAOrderAnswerStatusType orderStatus;
  KORVASessionIDType sessionID;
  KORVAQuoteIDType quoteID;
  KORVAErrorMsgInfoType errorMsg;
  KORVACustomCategoryType customCategory;
};

// Quote report of the private flow: a cancelled quote.
struct KORVAQuoteCanceledRtnField {
  KORVAExchangeIDType exchangeID;
  KORVAClientIDType clientID;
  KORVAOrderSysIDType orderSysID;
  KORVAInstrumentIDType instrumentID;
  KORVALocalOrderIDType localOrderID;
  KORVASeatCodeType seatCode;
  KORVAOpenCloseTypeType bOpenCloseType;
  KORVAOpenCloseTypeType sOpenCloseType;
  KORVASpeculatorType speculator;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAAccountIDType accountID;
  KORVAEntrusTellerType entrusTeller;
  KORVAOrderAnswerStatusType orderStatus;
  KORVAAmountType cancelAmount;
  KORVAPriceType fee;
  KORVAPriceType margin;
  KORVASessionIDType sessionID;
  KORVABuySellTypeType buySellType;
  KORVAQuoteIDType quoteID;
  KORVADateType canceledTime;
  KORVACustomCategoryType customCategory;
};

// Quote report of the private flow: a trade of a quote.
struct KORVAQuoteMatchRtnField {
  KORVAExchangeIDType exchangeID;
  KORVAClientIDType clientID;
  KORVAInstrumentIDType instrumentID;
  KORVASeatCodeType seatCode;
  KORVALocalOrderIDType localOrderID;
  KORVAOpenCloseTypeType openCloseType;
  KORVASpeculatorType speculator;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAOrderSysIDType OrderSysID;
  KORVAMatchIDType matchID;
  KORVAAmountType matchedAmount;
  KORVAPriceType matchedPrice;
  KORVAAccountIDType accountID;
  KORVAPriceType turnover;
  KORVAEntrusTellerType entrusTeller;
  KORVADateType matchedTime;
  KORVAFeeType fee;
  KORVAPriceType insertPrice;
  KORVAAmountType orderAmount;
  KORVAOrderAnswerStatusType orderStatus;
  KORVAPriceType margin;
  KORVABuySellTypeType buySellType;
  KORVAAmountType closeTodayAmount;
  KORVAPriceType closePrice;
  KORVAPriceType closeTodayPrice;
  KORVAAdjustmentInfoType adjustmentInfo;
  KORVAPriceType frozenCapita;
  KORVAProfitLossType dateCloseProfitLoss;
  KORVAInstrumentTypeType instrumentType;
  KORVASessionIDType sessionID;
  KORVALargeMarginDirectType largeMarginDirect;
  KORVAQuoteIDType quoteID;
  KORVACustomCategoryType customCategory;
};

// Answer to a request for quote.
struct KORVAForQuoteRspField {
  KORVARequestIDType lRequestID;
  KORVAQDOOrderIDType qdoOrderID;
  KORVADateType commTime;
};

// Report of a request for quote.
struct KORVAForQuoteRtnField {
  KORVAQDOOrderIDType qdoOrderID;
  KORVASessionIDType sessionID;
  KORVAInstrumentIDType instrumentID;
  KORVAExchangeIDType exchangeID;
  KORVAAccountIDType accountID;
  KORVAOrderAnswerStatusType orderStatus;
};

// Report of a quote cancel that failed, with the reason as text.
struct KORVAQuoteCancelErrField {
  KORVAAccountIDType accountID;
  KORVASessionIDType sessionID;
  KORVALocalOrderIDType localOrderID;
  KORVAInstrumentIDType instrumentID;
  KORVAInstrumentTypeType instrumentType;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAOrderAnswerStatusType orderStatus;
  KORVACustomCategoryType customCategory;
  KORVAQuoteIDType quoteID;
  KORVAExchangeIDType exchangeID;
  KORVAOrderSysIDType OrderSysID;
  KORVAErrorMsgInfoType errorMsg;
  KORVAReservedType reservedType;
};

// One quote notice of a quote-notice query answer.
struct KORVAQryQuoteNoticeRtnField {
  KORVARequestIDType lRequestID;
  KORVAQuoteIDType quoteID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
  KORVASourceType source;
  KORVADateType quoteTime;
};

// One quote order, both sides, of a quote-order query answer.
struct KORVAQuoteOrderRtnField {
  KORVARequestIDType lRequestID;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAOrderAnswerStatusType orderStatus;
  KORVAInstrumentIDType instrumentID;
  KORVAPriceType margin;
  KORVAPriceType fee;
  KORVALocalOrderIDType localOrderID;
  KORVAAccountIDType accountID;
  KORVADateType commTime;
  KORVADateType submitTime;
  KORVAExchangeIDType exchangeID;
  KORVAAmountType bOrderAmount;
  KORVAAmountType bMatchedAmount;
  KORVAAmountType bCancelAmount;
  KORVAPriceType bInsertPrice;
  KORVAPriceType bMatchedPrice;
  KORVAOpenCloseTypeType bOpenCloseType;
  KORVAAmountType sOrderAmount;
  KORVAAmountType sMatchedAmount;
  KORVAAmountType sCancelAmount;
  KORVAPriceType sInsertPrice;
  KORVAPriceType sMatchedPrice;
  KORVAOpenCloseTypeType sOpenCloseType;
  KORVAFrontAddrType operStation;
  KORVASessionIDType sessionID;
  KORVAQuoteIDType quoteID;
  KORVACustomCategoryType customCategory;
};

// One request for quote of a request-for-quote query answer.
struct KORVAQryForQuoteRtnField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAInstrumentIDType instrumentID;
  KORVAExchangeIDType exchangeID;
  KORVADateType SuspendTime;
  KORVAOrderAnswerStatusType orderStatus;
};

// Market data of one instrument: prices, volumes and five levels of depth.
struct KORVADepthMarketDataField {
  KORVADateType tradingDay;
  KORVAInstrumentIDType instrumentID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType exchangeInstID;
  KORVAPriceType lastPrice;
  KORVAPriceType preSettlementPrice;
  KORVAPriceType preClosePrice;
  KORVAAmountType preOpenInterest;
  KORVAPriceType openPrice;
  KORVAPriceType highestPrice;
  KORVAPriceType lowestPrice;
  KORVAAmountType Volume;
  KORVAPriceType turnover;
  KORVAAmountType openInterest;
  KORVAPriceType closePrice;
  KORVAPriceType settlementPrice;
  KORVAPriceType upperLimitPrice;
  KORVAPriceType lowerLimitPrice;
  KORVADeltaType preDelta;
  KORVADeltaType currDelta;
  KORVADateType UpdateTime;
  KORVAMilliSecType UpdateMillisec;
  KORVAPriceType BidPrice1;
  KORVAVolumeType BidVolume1;
  KORVAPriceType AskPrice1;
  KORVAVolumeType AskVolume1;
  KORVAPriceType BidPrice2;
  KORVAVolumeType BidVolume2;
  KORVAPriceType AskPrice2;
  KORVAVolumeType AskVolume2;
  KORVAPriceType BidPrice3;
  KORVAVolumeType BidVolume3;
  KORVAPriceType AskPrice3;
  KORVAVolumeType AskVolume3;
  KORVAPriceType BidPrice4;
  KORVAVolumeType BidVolume4;
  KORVAPriceType AskPrice4;
  KORVAVolumeType AskVolume4;
  KORVAPriceType BidPrice5;
  KORVAVolumeType BidVolume5;
  KORVAPriceType AskPrice5;
  KORVAVolumeType AskVolume5;
  KORVAPriceType AveragePrice;
  KORVADateType StradoTime;
};

// Answer to an exchange-status query.
struct KORVAExchangeStatusRspField {
  KORVARequestIDType lRequestID;
  KORVAExchangeStatusType exchangeStatus;
  KORVAExchangeIDType exchangeID;
};

// Report of an exchange or instrument entering a new trading status.
struct KORVAExchangeStatusRtnField {
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
  KORVAExchangeStatusType exchangeStatus;
  KORVATimeType enterTime;
  KORVAInstStatusEnterReasonType enterReason;
};

// One exchange rate between two currencies.
struct KORVAExchangeRateField {
  KORVARequestIDType lRequestID;
  KORVACurrencyType fromCurrencyID;
  KORVACurrencyUnitType fromCurrencyUnit;
  KORVACurrencyType toCurrencyID;
  KORVAExchangeRateType exchangeRate;
};

// Report of a price-trigger conditional order.
struct KORVAPricesTriggerRtnField {
  KORVAAccountIDType accountID;
  KORVALocalOrderIDType localOrderID;
  KORVAInstrumentIDType instrumentID;
  KORVAPriceType insertPrice;
  KORVAAmountType orderAmount;
  KORVASpeculatorType speculator;
  KORVAExtOrderPriceTypeType extOrderPriceType;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
  KORVACompareFlagType compareFlag;
  KORVAPriceType comparePrice;
  KORVAPriceReferenceType priceReference;
  KORVABreakDownTimesType breakDownTimes;
  KORVADateType modifiedtime;
  KORVADateType commTime;
  KORVAQDOOrderIDType qdoOrderID;
  KORVADateType canceledTime;
  KORVAFrozenTypeType frozentype;
  KORVAQDOOrderIDType extQdoOrderID;
  KORVAProfitLossType frozenMargin;
  KORVAAmountType frozenAmount;
  KORVAOrderAnswerStatusType orderStatus;
  KORVASessionIDType sessionID;
  KORVAErrorMsgInfoType statusMsg;
  KORVAAmountType limitAmount;
  KORVACompareFlagType qtyCmpFlag;
  KORVATriggerType triggerType;
  KORVABreakDownTypeType breakDownType;
  KORVAExtOrderTriggerStatusType orderTriggerStatus;
};

// One price-trigger conditional order of a query answer (an answer record despite its name).
struct KORVAQryPricesTriggerField {
  KORVAAccountIDType accountID;
  KORVALocalOrderIDType localOrderID;
  KORVAInstrumentIDType instrumentID;
  KORVAPriceType insertPrice;
  KORVAAmountType orderAmount;
  KORVASpeculatorType speculator;
  KORVAOrderTypeType orderType;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openCloseType;
  KORVARequestIDType lRequestID;
  KORVACompareFlagType compareFlag;
  KORVAPriceType comparePrice;
  KORVAPriceReferenceType priceReference;
  KORVABreakDownTimesType breakDownTimes;
  KORVADateType validate;
  KORVADateType modifiedtime;
  KORVADateType commTime;
  KORVADateType commdate;
  KORVAQDOOrderIDType qdoOrderID;
  KORVADateType canceledTime;
  KORVAFrozenTypeType frozentype;
  KORVAQDOOrderIDType extQdoOrderID;
  KORVAExtOrderType extOrderType;
  KORVAProfitLossType frozenMargin;
  KORVAAmountType frozenAmount;
  KORVAOrderAnswerStatusType orderStatus;
  KORVAExtOrderTriggerStatusType orderTriggerStatus;
  KORVAAmountType limitAmount;
  KORVACompareFlagType qtyCmpFlag;
  KORVATriggerType triggerType;
  KORVABreakDownTypeType breakDownType;
};

// Answer to a conditional order's entry, modification or cancel.
struct KORVAExtOrderRspDataField {
  KORVALocalOrderIDType localOrderID;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAQDOOrderIDType extQdoOrderID;
  KORVAOrderAnswerStatusType orderStatus;
  KORVARequestIDType lRequestID;
  KORVAPriceType frozenMargin;
  KORVAExtOrderType extOrderType;
  KORVAAccountIDType accountID;
};

// The account's capital: equity, margins, fees, premiums and funds.
struct KORVACapitalInfoRtnField {
  KORVARequestIDType requestID;
  KORVAAccountIDType accountID;
  KORVAEquityType preEquity;
  KORVAEquityType todayEquity;
  KORVAProfitLossType closeProfitLoss;
  KORVAProfitLossType positionProfitLoss;
  KORVAProfitLossType frozenMargin;
  KORVAProfitLossType margin;
  KORVAProfitLossType fee;
  KORVAProfitLossType available;
  KORVAProfitLossType withdraw;
  KORVARiskDegreeType riskDegree;
  KORVAPremiumType todayPremiumIncome;
  KORVAPremiumType todayPremiumPay;
  KORVAPremiumType yesterdayPremium;
  KORVAMarketValueType optMarketValue;
  KORVAProfitLossType floatProfitLoss;
  KORVAProfitLossType totFundOut;
  KORVAProfitLossType totFundIn;
  KORVACurrencyType currencyID;
  KORVAProfitLossType mortgage;
  KORVAProfitLossType fundMortgageIn;
  KORVAProfitLossType fundMortgageOut;
  KORVAProfitLossType fundMortgageAvailable;
};

// One position of a position query answer.
struct KORVAPositionInfoRtnField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
  KORVABuySellTypeType buySellType;
  KORVAPriceType openAvgPrice;
  KORVAPriceType positionAvgPrice;
  KORVAAmountType positionAmount;
  KORVAAmountType totalAvaiAmount;
  KORVAAmountType todayAvaiAmount;
  KORVAAmountType lastAvaiAmount;
  KORVAAmountType todayAmount;
  KORVAAmountType lastAmount;
  KORVAAmountType tradingAmount;
  KORVAProfitLossType datePositionProfitLoss;
  KORVAProfitLossType dateCloseProfitLoss;
  KORVAProfitLossType dPremium;
  KORVAProfitLossType floatProfitLoss;
  KORVAProfitLossType dMargin;
  KORVASpeculatorType speculator;
  KORVAClientIDType clientID;
  KORVAPriceType preSettlementPrice;
  KORVAInstrumentTypeType instrumentType;
  KORVAAmountType yesterdayTradingAmount;
  KORVAProfitLossType optionValue;
};

// One opening trade of a position-detail query answer.
struct KORVAPositionDetailRtnField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
  KORVABuySellTypeType buySellType;
  KORVAPriceType openPrice;
  KORVAAmountType volume;
  KORVAMatchIDType matchID;
  KORVADateType matchedDate;
  KORVAProfitLossType datePositionProfitLoss;
  KORVAProfitLossType dateCloseProfitLoss;
  KORVAProfitLossType floatProfitLoss;
  KORVAProfitLossType dMargin;
  KORVASpeculatorType speculator;
  KORVAClientIDType clientID;
  KORVAPriceType preSettlementPrice;
  KORVAInstrumentTypeType instrumentType;
  KORVAQDOOrderIDType qdoOrderID;
  KORVACustomCategoryType customCategory;
  KORVAAmountType closeOrderVol;
  KORVAAmountType closeMatchVol;
  KORVAPositionDateType positionDateType;
};

// One leg of an arbitrage combination of a query answer.
struct KORVAArbitrageCombineDetailRtnField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
  KORVABuySellTypeType buySellType;
  KORVAPriceType openPrice;
  KORVAInstrumentIDType comTradeID;
  KORVADateType openDate;
  KORVAMatchIDType matchID;
  KORVAAmountType volume;
  KORVAAmountType tradingAmount;
  KORVAProfitLossType margin;
  KORVASpeculatorType speculator;
  KORVAInstrumentTypeType instrumentType;
  KORVAQDOOrderIDType qdoOrderID;
  KORVACustomCategoryType customCategory;
};

// One order of an order query answer.
struct KORVAOrderCommRtnField {
  KORVARequestIDType lRequestID;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAOrderAnswerStatusType orderStatus;
  KORVAInstrumentIDType instrumentID;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openClose;
  KORVAPriceType insertPrice;
  KORVAAmountType orderAmount;
  KORVAPriceType matchedPrice;
  KORVAAmountType matchedAmount;
  KORVAAmountType cancelAmount;
  KORVAInsertType insertType;
  KORVASpeculatorType speculator;
  KORVADateType commTime;
  KORVADateType submitTime;
  KORVAClientIDType clientID;
  KORVAExchangeIDType exchangeID;
  KORVAFrontAddrType operStation;
  KORVAAccountIDType accountID;
  KORVAInstrumentTypeType instrumentType;
  KORVASessionIDType sessionId;
  KORVAReservedType reservedType2;
  KORVAOrderSysIDType OrderSysID;
  KORVACustomCategoryType customCategory;
  KORVAPriceType margin;
  KORVAPriceType fee;
  KORVALocalOrderIDType localOrderID;
  KORVAPriceType profitLossPrice;
  KORVAOrderTypeType orderType;
  KORVAOrderPropertyType orderProperty;
};

// One trade of a trade query answer.
struct KORVAMatchedRtnField {
  KORVARequestIDType lRequestID;
  KORVAQDOOrderIDType qdoOrderID;
  KORVAAccountIDType accountID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
  KORVABuySellTypeType buySellType;
  KORVAOpenCloseTypeType openClose;
  KORVAPriceType matchedPrice;
  KORVAAmountType matchedAmount;
  KORVAPriceType matchedMort;
  KORVASpeculatorType speculator;
  KORVADateType matchedTime;
  KORVAMatchIDType matchedID;
  KORVALocalOrderIDType localOrderID;
  KORVAClientIDType clientID;
  KORVAMatchType matchType;
  KORVAInstrumentTypeType instrumentType;
  KORVASessionIDType sessionId;
  KORVAReservedType reservedType2;
  KORVACustomCategoryType customCategory;
  KORVAPriceType fee;
  KORVAOrderTypeType orderType;
  KORVAOrderSysIDType OrderSysID;
};

// One arbitrage instrument of a query answer.
struct KORVAAbiInstrumentRtnField {
  KORVARequestIDType lRequestID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType InstrumentID;
  KORVAInstrumentNameType instrumentName;
  KORVAPriceType upperLimitPrice;
  KORVAPriceType lowerLimitPrice;
  KORVAPriceType priceTick;
};

// One instrument of an exchange, with its limits, prices and option terms.
struct KORVAExchangeInstrumentRtnField {
  KORVARequestIDType lRequestID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
  KORVAVarietyNameType VarietyName;
  KORVAInstrumentTypeType instrumentType;
  KORVAAmountType orderTopLimit;
  KORVAAmountType mktOrderTopLimit;
  KORVAPriceType contractMultiplier;
  KORVAPriceType minPriceFluctuation;
  KORVAInstrumentMaturityType instrumentMaturity;
  KORVAPriceType upperLimitPrice;
  KORVAPriceType lowerLimitPrice;
  KORVAPriceType preClosePrice;
  KORVAPriceType preSettlementPrice;
  KORVAPriceType settlementPrice;
  KORVAAmountType preOpenInterest;
  KORVAInstrumentPrefixType instrumentPrefix;
  KORVAInstrumenExpirationDateType instrumentExpiration;
  KORVAInstrumentIDType underlying;
  KORVAOptionTypeType optionType;
  KORVAPriceType strikePrice;
  KORVARiskDegreeType exchangeRiskDegree;
  KORVAPriceType minMargin;
  KORVAAmountType tradeSize;
};

// Trading parameters of one instrument: margin and fee ratios, limits and prices.
struct KORVAInstrumentRtnField {
  KORVARequestIDType lRequestID;
  KORVAInstrumentIDType instrumentID;
  KORVARatioType longMarginRatio;
  KORVARatioType shortMarginRatio;
  KORVAPriceType longMarginRatioByVolume;
  KORVAPriceType shortMarginRatioByVolume;
  KORVARatioType openFeeVolRatio;
  KORVARatioType closeFeeVolRatio;
  KORVARatioType closeTodayFeeVolRatio;
  KORVARatioType openFeeAmtRatio;
  KORVARatioType closeFeeAmtRatio;
  KORVARatioType closeTodayFeeAmtRatio;
  KORVAAmountType orderTopLimit;
  KORVAPriceType contractMultiplier;
  KORVAPriceType minimumPriceChange;
  KORVAInstrumentTypeType instrumentType;
  KORVAInstrumentMaturityType instrumentMaturity;
  KORVAComputeModeType computeMode;
  KORVAPriceType atMoneyNorm;
  KORVAPriceType upperLimitPrice;
  KORVAPriceType lowerLimitPrice;
  KORVAPriceType preClosePrice;
  KORVAPriceType preSettlementPrice;
  KORVAPriceType settlementPrice;
  KORVAAmountType preOpenInterest;
  KORVARatioType optExecRatio;
  KORVARatioType optExecRatioPerVol;
};

// One exchange client code of the account.
struct KORVAQryTradeCodeRtnField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAExchangeIDType exchangeCode;
  KORVAClientIDType clientID;
  KORVAClientStatusType clientStatus;
  KORVASpeculatorType clientIDType;
};

// Answer to a perform-offset setting, its cancel or its query.
struct KORVARspPerformOffsetField {
  KORVARequestIDType lRequestID;
  KORVAExchangeIDType exchangeID;
  KORVAAccountIDType accountID;
  KORVAOffsetFlagType ifOffset;
};

// Report of a perform-offset setting taking effect or being cancelled.
struct KORVARtnPerformOffsetField {
  KORVAExchangeIDType exchangeID;
  KORVAAccountIDType accountID;
  KORVAOffsetFlagType ifOffset;
  KORVAErrorIDType nErrorID;
  KORVAErrorMsgInfoType statusMsg;
};

// Answer to an exercise-abandon setting, its cancel or its query.
struct KORVARspAutoExecAbandField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType instrumentID;
};

// Report of an exercise-abandon setting taking effect or being cancelled.
struct KORVARtnAutoExecAbandField {
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType instrumentID;
  KORVAErrorIDType nErrorID;
  KORVAErrorMsgInfoType statusMsg;
};

// Answer to an option-offset setting, its cancel or its query.
struct KORVARspOptOffsetField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType instrumentID;
  KORVAOffsetFlagType ifOffset;
};

// Report of an option-offset setting taking effect or being cancelled.
struct KORVARtnOptOffsetField {
  KORVAExchangeIDType exchangeID;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType instrumentID;
  KORVAOffsetFlagType ifOffset;
  KORVAErrorIDType nErrorID;
  KORVAErrorMsgInfoType statusMsg;
};

// Answer to a combination request.
struct KORVARspCombPosiField {
  KORVARequestIDType lRequestID;
  KORVALocalOrderIDType localOrderID;
  KORVAQDOOrderIDType orderID;
  KORVASessionIDType sessionID;
  KORVAOrderAnswerStatusType orderStatus;
  KORVAExchangeIDType exchangeID;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType comInstrumentID;
  KORVAComSpeculatorType comSpeculator;
  KORVAComFlagType comStatus;
  KORVAAmountType comAmount;
};

// Report of a combination request's progress, with the front's result.
struct KORVARtnCombPosiField {
  KORVALocalOrderIDType localOrderID;
  KORVAQDOOrderIDType orderID;
  KORVASessionIDType sessionID;
  KORVAOrderAnswerStatusType orderStatus;
  KORVAExchangeIDType exchangeID;
  KORVAAccountIDType accountID;
  KORVAInstrumentIDType comInstrumentID;
  KORVAComSpeculatorType comSpeculator;
  KORVAComFlagType comStatus;
  KORVAAmountType comAmount;
  KORVAErrorIDType errorID;
  KORVAErrorMsgInfoType statusMsg;
};

// One combination position of a query answer.
struct KORVARspCombPositionField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAAmountType comAmount;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType comInstrumentID;
  KORVAComSpeculatorType comSpeculator;
  KORVAPriceType margin;
};

// One combination instrument and its strategy, of a query answer.
struct KORVARspCombInstrumentField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAExchangeIDType exchangeID;
  KORVAInstrumentIDType comInstrumentID;
  KORVACombStrategyTypeType strategyType;
  KORVAPriorityType priority;
  KORVAComSpeculatorType comSpeculator;
};

// One trading notice of a notice query answer.
struct KORVATradingNoticeField {
  KORVAAccountIDType accountID;
  KORVATimeType sendTime;
  KORVAContentType fieldContent;
  KORVANoticeType noticeType;
  KORVARequestIDType lRequestID;
};

// A trading notice sent by the front on its own initiative.
struct KORVATradingNoticeInfoField {
  KORVAAccountIDType accountID;
  KORVATimeType sendTime;
  KORVAContentType fieldContent;
  KORVANoticeType noticeType;
};

// Answer to a password change.
struct KORVAResetPwdRspField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAExecStateType execState;
};

// Answer to a bill confirmation.
struct KORVABillConfirmRspField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAExecStateType execState;
};

// The account's equity computation (capital control) mode.
struct KORVAEquityComputModeRtnField {
  KORVACapControlModeType capConMode;
  KORVAPriceNoteType priceNote;
};

// One part of the bill text of a bill query answer.
struct KORVAQryBillRtnField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAMsgInfoType message;
};

// Date and time at which the bill was confirmed.
struct KORVAQryBillConfirmRspField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVADateType confirmDate;
  KORVADateType confirmTime;
};

// Confirmation of the product: ids, online count, broker and front number.
struct KORVAProductRtnField {
  KORVAProductIDType productID;
  KORVASoftwareVendorIDType vendorID;
  KORVAProductOnlineCountType productOnlineCount;
  KORVABrokerInfoType brokerInfoName;
  KORVAFrontIDType frontID;
};

// The current trading day.
struct KORVATradingDayRtnField {
  KORVARequestIDType lRequestID;
  KORVADateType date;
};

// Answer to the submission of a relayed terminal report.
struct KORVASubmitUserSystemInfoRspField {
  KORVARequestIDType lRequestID;
  KORVAAccountIDType accountID;
  KORVAAppIDType appID;
  KORVAAppIDType relayAppID;
};

}  // namespace KORVASTRADOAPI

#endif  // KORVA_API_STRUCT_H
