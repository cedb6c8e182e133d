// Requests that serve the account rather than trading: the trading day, the product
// confirmation, the trading notices, the bill and its confirmation, and the equity
// computation mode. They differ in which of the common steps they take; each method
// lists its own. The password change and the relayed terminal report have files of
// their own.

#include "KORVAApiStruct.h"
#include "requests/query_keys.h"
#include "requests/request_pipeline.h"
#include "requests/request_record.h"

using command::IdsOf;
using KORVASTRADOAPI::KORVAAccountIDType;
using KORVASTRADOAPI::KORVABillConfirmField;
using KORVASTRADOAPI::KORVAProductField;
using KORVASTRADOAPI::KORVAQryBillConfirmField;
using KORVASTRADOAPI::KORVAQryBillField;
using KORVASTRADOAPI::KORVAQryTradingNoticeField;
using KORVASTRADOAPI::KORVATradingDayField;
using requests::GapShare;
using requests::RequestPipeline;

namespace {

// The request id of the lines of a request that carries none.
constexpr long kNoRequestId = -1;

using TradingDay = KORVATradingDayField;
// clang-format off
constexpr auto kTradingDayLine = requests::MakeWireLine<TradingDay>(
    KORVA_WIRE_FIELD(TradingDay, lRequestID));  // 1
// clang-format on

using Product = KORVAProductField;
// clang-format off
constexpr auto kConfirmProductLine = requests::MakeWireLine<Product>(
    KORVA_WIRE_FIELD(Product, productID),  // 1
    KORVA_WIRE_FIELD(Product, vendorID));  // 2
// clang-format on

using NoticeQuery = KORVAQryTradingNoticeField;
// clang-format off
constexpr auto kQryTradingNoticeLine = requests::MakeWireLine<NoticeQuery>(
    KORVA_WIRE_FIELD(NoticeQuery, accountID),    // 1
    KORVA_WIRE_FIELD(NoticeQuery, lRequestID));  // 2
// clang-format on

using BillQuery = KORVAQryBillField;
// clang-format off
constexpr auto kQryBillLine = requests::MakeWireLine<BillQuery>(
    KORVA_WIRE_FIELD(BillQuery, lRequestID),  // 1
    KORVA_WIRE_FIELD(BillQuery, accountID),   // 2
    KORVA_WIRE_FIELD(BillQuery, date));       // 3
// clang-format on

// The equity computation mode is asked with the bare command.
struct NoFields {};
// clang-format off
constexpr auto kEquityComputModeLine = requests::MakeWireLine<NoFields>();
// clang-format on

using BillConfirm = KORVABillConfirmField;
// clang-format off
constexpr auto kBillConfirmLine = requests::MakeWireLine<BillConfirm>(
    KORVA_WIRE_FIELD(BillConfirm, lRequestID),    // 1
    KORVA_WIRE_FIELD(BillConfirm, accountID),     // 2
    KORVA_WIRE_FIELD(BillConfirm, date),          // 3
    KORVA_WIRE_FIELD(BillConfirm, confirmFlag));  // 4
// clang-format on

using BillConfirmQuery = KORVAQryBillConfirmField;
// clang-format off
constexpr auto kQryBillConfirmLine = requests::MakeWireLine<BillConfirmQuery>(
    KORVA_WIRE_FIELD(BillConfirmQuery, lRequestID),  // 1
    KORVA_WIRE_FIELD(BillConfirmQuery, accountID));  // 2
// clang-format on

// A gap step that holds for every request of its kind and remembers no key.

}  // namespace

// No check at all: the trading day is asked before login too.
int CKORVATraderApiEx::ReqTradingDay(KORVATradingDayField* pTradingDay) {
  return requests::WithRecord(*this, pTradingDay, [this](TradingDay& request) {
    KORVAAccountIDType noAccount = {};
    RequestPipeline req(*this, IdsOf(command::kTradingDay), request.lRequestID, noAccount);
    return req.send(kTradingDayLine, request);
  });
}

// An id of more than 32 characters is refused without a line. The answer carries no error
// record, so a separator refusal reaches OnRtnErrorMsg.
int CKORVATraderApiEx::ReqConfirmProductInfo(KORVAProductField* pProduct) {
  return requests::WithRecord(*this, pProduct, [this](Product& request) {
    KORVAAccountIDType noAccount = {};
    RequestPipeline req(*this, IdsOf(command::kConfirmProductInfo), kNoRequestId, noAccount);
    req.textFits(request.productID, UNKNOWN_ERR)
        .textFits(request.vendorID, UNKNOWN_ERR)
        .noSeparator("productID", request.productID)
        .noSeparator("vendorID", request.vendorID);
    return req.send(kConfirmProductLine, request);
  });
}

// The account goes first on this line. No login check.
int CKORVATraderApiEx::ReqQryTradingNotice(KORVAQryTradingNoticeField* pQryTradingNotice) {
  return requests::WithRecord(*this, pQryTradingNotice, [this](NoticeQuery& query) {
    RequestPipeline req(*this, IdsOf(command::kQryTradingNotice), query.lRequestID, query.accountID);
    req.orderRate().fillAccount();
    return req.send(kQryTradingNoticeLine, query);
  });
}

// Shares its time with the bill confirmation and the trade-code query, and keeps the gap
// after any of them whatever the account.
int CKORVATraderApiEx::ReqQryBill(KORVAQryBillField* pQryBill) {
  return requests::WithRecord(*this, pQryBill, [this](BillQuery& query) {
    RequestPipeline req(*this, IdsOf(command::kQryBill), query.lRequestID, query.accountID);
    req.queryRate()
        .fillAccount()
        .textFits(query.date, INVAL_CONFIRM_DATE)
        .noSeparator("accountID", query.accountID)
        .noSeparator("date", query.date)
        .cleanWireText(kQryBillLine, query)
        .loggedIn()
        .queryGap(qryGap_.m_dOtherLastQryTime, GapShare::kFull);
    return req.send(kQryBillLine, query);
  });
}

// The answer carries no error record, so a refusal line reaches OnRtnErrorMsg.
int CKORVATraderApiEx::ReqEquityComputMode() {
  return admitted([this] {
    KORVAAccountIDType noAccount = {};
    RequestPipeline req(*this, IdsOf(command::kEquityComputMode), kNoRequestId, noAccount);
    req.loggedIn().queryGap(qryGap_.m_dEquityComputModeQryTime, GapShare::kFull);
    return req.send(kEquityComputModeLine, NoFields{});
  });
}

// The login check comes before the separators; the gap holds only for the account that
// the last bill confirmation or trade-code query named.
int CKORVATraderApiEx::ReqBillConfirm(KORVABillConfirmField* pBillConfirm) {
  return requests::WithRecord(*this, pBillConfirm, [this](BillConfirm& request) {
    port::QryGapState& gap = qryGap_;
    RequestPipeline req(*this, IdsOf(command::kBillConfirm), request.lRequestID, request.accountID);
    req.orderRate()
        .fillAccount()
        .textFits(request.date, INVAL_CONFIRM_DATE)
        .loggedIn()
        .noSeparator("accountID", request.accountID)
        .noSeparator("date", request.date)
        .cleanWireText(kBillConfirmLine, request)
        .queryGap(
            gap.m_dOtherLastQryTime, GapShare::kFull,
            [&] {
              return !gap.m_otherLastAccountID.empty() &&
                     requests::SameKey(gap.m_otherLastAccountID, request.accountID);
            },
            [&] { requests::RememberKey(gap.m_otherLastAccountID, request.accountID); });
    return req.send(kBillConfirmLine, request);
  });
}

int CKORVATraderApiEx::ReqQryBillConfirm(KORVAQryBillConfirmField* pQryBillConfirm) {
  return requests::WithRecord(*this, pQryBillConfirm, [this](BillConfirmQuery& query) {
    RequestPipeline req(*this, IdsOf(command::kQryBillConfirm), query.lRequestID, query.accountID);
    req.orderRate()
        .fillAccount()
        .noSeparator("accountID", query.accountID)
        .cleanWireText(kQryBillConfirmLine, query)
        .loggedIn();
    return req.send(kQryBillConfirmLine, query);
  });
}
