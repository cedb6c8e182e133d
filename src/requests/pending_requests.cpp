/*
 * Defines, through one macro, bodies for CKORVATraderApiEx request methods that ignore their
 * record pointer and return -1 at once. Nothing is checked, logged or sent, no rate rule or gap is
 * touched, and a null pointer is handled no differently from any other. Each line expands to a
 * complete member definition, so a method listed here must not also be defined elsewhere.
 */
#include "session/api_ex.h"

// Request methods whose checks and wire lines are not built yet: each returns -1
// ("not sent") and sends nothing, so an application never mistakes them for success.
// A method moves out of this list when its request family is built.

#define KORVA_PENDING_REQUEST(method, record) \
  int CKORVATraderApiEx::method(KORVASTRADOAPI::record*) { return -1; }

// The second argument is a record type inside KORVASTRADOAPI, and one type can serve several
// methods: the offset, auto-exec and transfer requests each share theirs between two methods.
KORVA_PENDING_REQUEST(ReqQryTransferBank, KORVAQryTransferBankField)
KORVA_PENDING_REQUEST(ReqQryTransferSerial, KORVAQryTransferSerialField)
KORVA_PENDING_REQUEST(ReqFromBankToFutureByFuture, KORVAReqTransferField)
KORVA_PENDING_REQUEST(ReqFromFutureToBankByFuture, KORVAReqTransferField)
KORVA_PENDING_REQUEST(ReqQryExchangeStatus, KORVAQryExchangeStatusField)
KORVA_PENDING_REQUEST(ReqQryDepthMarketData, KORVAQryDepthMarketDataField)
KORVA_PENDING_REQUEST(ReqQryExchangeRate, KORVAQryExchangeRateField)
KORVA_PENDING_REQUEST(ReqPricesTrigger, KORVAPricesTriggerField)
KORVA_PENDING_REQUEST(ReqQryExtOrder, KORVAQryExtOrderField)
KORVA_PENDING_REQUEST(ReqCancelExtOrder, KORVACancelExtOrderField)
KORVA_PENDING_REQUEST(ReqPerformOffset, KORVAPerformOffsetField)
KORVA_PENDING_REQUEST(ReqCancelPerformOffset, KORVAPerformOffsetField)
KORVA_PENDING_REQUEST(ReqQryPerformOffset, KORVAQryPerformOffsetField)
KORVA_PENDING_REQUEST(ReqOptOffset, KORVAOptOffsetField)
KORVA_PENDING_REQUEST(ReqCancelOptOffset, KORVAOptOffsetField)
KORVA_PENDING_REQUEST(ReqQryOptOffset, KORVAQryOptOffsetField)
KORVA_PENDING_REQUEST(ReqAutoExecAband, KORVAAutoExecAbandField)
KORVA_PENDING_REQUEST(ReqCancelAutoExecAband, KORVAAutoExecAbandField)
KORVA_PENDING_REQUEST(ReqQryAutoExecAband, KORVAQryAutoExecAbandField)
KORVA_PENDING_REQUEST(ReqQryCombPosition, KORVAQryCombPositionField)
KORVA_PENDING_REQUEST(ReqQryCombInstrument, KORVAQryCombInstrumentField)
KORVA_PENDING_REQUEST(ReqCombPosi, KORVACombPosiField)
KORVA_PENDING_REQUEST(ReqPricesTriggerModify, KORVAPricesTriggerModifyField)
KORVA_PENDING_REQUEST(ReqMatchTrigger, KORVAMatchTriggerField)
KORVA_PENDING_REQUEST(ReqMatchTriggerModify, KORVAMatchTriggerModifyField)
KORVA_PENDING_REQUEST(ReqProfitLoss, KORVAProfitLossField)
KORVA_PENDING_REQUEST(ReqProfitLossModify, KORVAProfitLossModifyField)
KORVA_PENDING_REQUEST(ReqArbitrage, KORVAArbitrageField)
KORVA_PENDING_REQUEST(ReqArbitrageModify, KORVAArbitrageModifyField)
