#include "session/api_ex.h"

// Request methods whose checks and wire lines are not built yet: each returns -1
// ("not sent") and sends nothing, so an application never mistakes them for success.
// A method moves out of this list when its request family is built.

#define KORVA_PENDING_REQUEST(method, record) \
  int CKORVATraderApiEx::method(KORVASTRADOAPI::record*) { return -1; }

KORVA_PENDING_REQUEST(ReqConfirmProductInfo, KORVAProductField)
KORVA_PENDING_REQUEST(ReqResetPassword, KORVAResetPwdField)
KORVA_PENDING_REQUEST(ReqBillConfirm, KORVABillConfirmField)
int CKORVATraderApiEx::ReqEquityComputMode() { return -1; }
KORVA_PENDING_REQUEST(ReqQryBill, KORVAQryBillField)
KORVA_PENDING_REQUEST(ReqTradingDay, KORVATradingDayField)
KORVA_PENDING_REQUEST(ReqQryBillConfirm, KORVAQryBillConfirmField)
KORVA_PENDING_REQUEST(ReqQryTradingNotice, KORVAQryTradingNoticeField)
KORVA_PENDING_REQUEST(ReqSubmitUserSystemInfo, KORVASubmitUserSystemInfoField)
