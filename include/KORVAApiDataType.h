#ifndef KORVA_API_DATA_TYPE_H
#define KORVA_API_DATA_TYPE_H

// Field types of every record member. Records cross the library boundary by pointer,
// so each type below is fixed for good: a text type of char[n] holds at most n-1
// characters and a terminating NUL; long is 64-bit on the supported LP64 platform.
//
// Texts, prices, amounts, counts, dates and times hold what the application or the front
// puts there. The codes of every flag, type, status, mode, reason and result type below
// (buy/sell, open/close, speculation, order type and status, instrument and option type,
// exchange status, ...) are defined by the front, not by this library: the library passes
// them through as numbers and checks none, except the values given beside a type, which
// the library itself tests or sets.

namespace KORVASTRADOAPI {

typedef char KORVAAccountIDType[13];
// Execution state of a password change or bill confirmation, as the front gives it; a bill
// confirmation answered with an error carries 1.
typedef int KORVAExecStateType;
typedef char KORVAClientIDType[13];
typedef int KORVAClientStatusType;
typedef char KORVAInstrumentIDType[64];
typedef char KORVAInstrumentPrefixType[31];
typedef char KORVAVarietyNameType[31];
typedef char KORVAInstrumentNameType[64];
typedef long KORVALocalOrderIDType;
typedef double KORVAPriceType;
typedef long KORVAAmountType;
typedef short KORVABuySellTypeType;
typedef int KORVAOpenCloseTypeType;
typedef char KORVAExchangeIDType[8];
typedef char KORVAFrontAddrType[32];
typedef short KORVACompanyIDType;
typedef char KORVAPasswdType[41];
typedef long KORVAQDOOrderIDType;
typedef char KORVAOrderSysIDType[64];
typedef int KORVAOrderTypeType;
typedef short KORVAOrderAnswerStatusType;
typedef char KORVAMatchIDType[32];
typedef char KORVADateType[13];
typedef long KORVAMatchType;
typedef int KORVASpeculatorType;
typedef double KORVAFeeType;
typedef int KORVAErrorIDType;
typedef char KORVAErrorMsgInfoType[64];
typedef char KORVAMsgInfoType[1024];
typedef double KORVAEquityType;
typedef double KORVAProfitLossType;
typedef int KORVAIsReturnRealizedPNLType;
typedef int KORVAAccountLoginResultType;  // 0 success, 1 error (the answer's error code not 0)
typedef long KORVASessionIDType;
typedef int KORVAAccountLogoutResultType;  // 0 success, 1 error (the answer's error code not 0)
typedef double KORVARiskDegreeType;
typedef int KORVAMilliSecType;
typedef double KORVADeltaType;
typedef int KORVAVolumeType;
typedef int KORVAFrontIDType;
typedef double KORVARatioType;
typedef double KORVAPremiumType;
typedef double KORVAMarketValueType;
typedef char KORVATimeType[256];
// One raw character. ReqInsertOrder turns 0 into '0'; order answers and reports hold '0'
// where the front's line gives none.
typedef char KORVAOrderPropertyType;
typedef int KORVAInsertType;  // ReqInsertOrder turns 0 into 1
typedef int KORVAOptionTypeType;
// In a position answer, 1 selects the option layout of the line: dPremium is filled and
// the two day profit-and-loss members stay 0.
typedef int KORVAInstrumentTypeType;
typedef char KORVAContentType[501];
// An exchange-status report whose line gives 0 or nothing carries 1.
typedef short KORVAInstStatusEnterReasonType;
typedef char KORVACurrencyType[4];
typedef double KORVACurrencyUnitType;
typedef double KORVAExchangeRateType;
typedef int KORVAConfirmMarkType;
typedef long KORVACapControlModeType;
typedef char KORVASoftwareVendorIDType[33];
typedef long KORVAProductOnlineCountType;
typedef char KORVABrokerInfoType[20];
typedef char KORVAProductIDType[33];
typedef long KORVARequestIDType;
typedef char KORVACustomCategoryType[32];
typedef int KORVAReservedType;
typedef short KORVANoticeType;
// In ReqQryExtOrder: 2 match-trigger, 3 profit-loss, 4 arbitrage orders, any other value
// (1 among them) price-trigger orders.
typedef int KORVAExtOrderType;
typedef char KORVAInstrumentMaturityType[12];
typedef char KORVAInstrumenExpirationDateType[12];
typedef char KORVAAdjustmentInfoType[64];
typedef char KORVAQuoteIDType[33];
typedef short KORVASourceType;
typedef char KORVASeatCodeType[33];
typedef char KORVAEntrusTellerType[41];
typedef int KORVAStayTimeType;
typedef int KORVAComputeModeType;
typedef int KORVAPriceNoteType;
typedef char KORVALargeMarginDirectType[128];
typedef char KORVABankIDType[8];
typedef int KORVASerialType;
typedef char KORVABankAccountType[41];
// 1 bank to futures (ReqFromBankToFutureByFuture), 2 futures to bank
// (ReqFromFutureToBankByFuture). In transfer answers and reports it chooses the callback;
// any other value reaches none.
typedef int KORVATransferType;
typedef int KORVAProcResultType;
typedef int KORVAApplyNumberType;
typedef int KORVAExchangeStatusType;
typedef int KORVAPositionDateType;
typedef int KORVACompareFlagType;
typedef int KORVATriggerType;
typedef int KORVAFrozenTypeType;
typedef int KORVAArbitrageTypeType;
typedef int KORVAMinEntryType;
typedef int KORVASplitContinueType;
typedef int KORVABreakDownTimesType;
typedef int KORVABreakDownTypeType;
typedef int KORVAAddPriceTimesType;
typedef int KORVAPriceReferenceType;
typedef int KORVAExtOrderTriggerStatusType;
typedef int KORVAExtOrderPriceTypeType;
typedef int KORVAOffsetFlagType;
typedef int KORVAComSpeculatorType;
typedef int KORVAComFlagType;
typedef int KORVAPriorityType;
typedef int KORVACombStrategyTypeType;
typedef char KORVAAppIDType[31];
typedef char KORVAAuthCodeType[33];
typedef char KORVARemoteIPType[40];
typedef int KORVARemotePortType;
typedef char KORVARemoteLoginTimeType[20];
typedef char KORVASystemInfoType[1024];
typedef int KORVASystemInfoLenType;

// Where the private flow starts at login. The int base keeps every value an
// application may pass (out-of-range ones included) representable.
enum KORVA_TE_RESUME_TYPE : int {
  KORVA_TERT_RESTART = 0,  // from the start of the flow
  KORVA_TERT_RESUME = 1,   // after the last number kept in the account's flow file
  KORVA_TERT_QUICK = 2     // only what follows the login (the default)
};

}  // namespace KORVASTRADOAPI

#endif  // KORVA_API_DATA_TYPE_H
