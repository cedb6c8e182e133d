// Answers to quotes, quote cancels and requests for quote (1121, 1122, 1221), the reports
// of a failed quote cancel (124) and of a request for quote (223), and the answers to the
// three quote queries (1136, 1137, 1138). Each table lists the line's fields after the
// command id in wire order. An error answer fills only the error record.

#include "responses/line_delivery.h"
#include "responses/recv_task.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

using QuoteRsp = KORVAQuoteRspField;

constexpr WireField<QuoteRsp> kQuoteInsertAnswer[] = {
    field<&QuoteRsp::localOrderID>, field<&QuoteRsp::qdoOrderID>,     field<&QuoteRsp::lRequestID>,
    field<&QuoteRsp::fee>,          field<&QuoteRsp::margin>,         field<&QuoteRsp::orderTime>,
    field<&QuoteRsp::orderStatus>,  field<&QuoteRsp::customCategory>, field<&QuoteRsp::instrumentID>,
    field<&QuoteRsp::accountID>,    field<&QuoteRsp::quoteID>,        field<&QuoteRsp::sessionID>,
    field<&QuoteRsp::clientID>,
};

// No fee, margin or order time.
constexpr WireField<QuoteRsp> kQuoteCancelAnswer[] = {
    field<&QuoteRsp::localOrderID>, field<&QuoteRsp::qdoOrderID>,     field<&QuoteRsp::lRequestID>,
    field<&QuoteRsp::orderStatus>,  field<&QuoteRsp::customCategory>, field<&QuoteRsp::instrumentID>,
    field<&QuoteRsp::accountID>,    field<&QuoteRsp::quoteID>,        field<&QuoteRsp::sessionID>,
    field<&QuoteRsp::clientID>,
};

constexpr auto kRspQuoteInsertOrder =
    describeLine(&KORVATraderSpi::OnRspQuoteInsertOrder, kQuoteInsertAnswer).logged("RspQuoteInsert");

constexpr auto kRspQuoteCancelOrder =
    describeLine(&KORVATraderSpi::OnRspQuoteCancelOrder, kQuoteCancelAnswer).logged("RspQuoteCancelOrder");

using ForQuoteRsp = KORVAForQuoteRspField;

constexpr WireField<ForQuoteRsp> kForQuoteAnswer[] = {
    field<&ForQuoteRsp::lRequestID>,
    field<&ForQuoteRsp::qdoOrderID>,
    field<&ForQuoteRsp::commTime>,
};

constexpr auto kRspAskingOrder = describeLine(&KORVATraderSpi::OnRspForQuote, kForQuoteAnswer);

using CancelErr = KORVAQuoteCancelErrField;

constexpr WireField<CancelErr> kQuoteCancelErrorReport[] = {
    field<&CancelErr::accountID>,    field<&CancelErr::sessionID>,      field<&CancelErr::localOrderID>,
    field<&CancelErr::instrumentID>, field<&CancelErr::instrumentType>, field<&CancelErr::qdoOrderID>,
    field<&CancelErr::orderStatus>,  field<&CancelErr::customCategory>, field<&CancelErr::quoteID>,
    field<&CancelErr::exchangeID>,   field<&CancelErr::OrderSysID>,     field<&CancelErr::errorMsg>,
    field<&CancelErr::reservedType>,
};

constexpr auto kRtnErrQuoteCancel = describeLine(&KORVATraderSpi::OnRtnErrQuoteCancel, kQuoteCancelErrorReport);

using ForQuoteRtn = KORVAForQuoteRtnField;

constexpr WireField<ForQuoteRtn> kForQuoteReport[] = {
    field<&ForQuoteRtn::qdoOrderID>, field<&ForQuoteRtn::sessionID>, field<&ForQuoteRtn::instrumentID>,
    field<&ForQuoteRtn::exchangeID>, field<&ForQuoteRtn::accountID>, field<&ForQuoteRtn::orderStatus>,
};

constexpr auto kRtnForQuote = describeLine(&KORVATraderSpi::OnRtnForQuote, kForQuoteReport);

// The quote queries' lines: a line cut before its flag is not the last one.
using QuoteOrder = KORVAQuoteOrderRtnField;

constexpr WireField<QuoteOrder> kQuoteOrderAnswer[] = {
    field<&QuoteOrder::qdoOrderID>,     field<&QuoteOrder::instrumentID>,   field<&QuoteOrder::bOrderAmount>,
    field<&QuoteOrder::bMatchedAmount>, field<&QuoteOrder::bCancelAmount>,  field<&QuoteOrder::bInsertPrice>,
    field<&QuoteOrder::bMatchedPrice>,  field<&QuoteOrder::sOrderAmount>,   field<&QuoteOrder::sMatchedAmount>,
    field<&QuoteOrder::sCancelAmount>,  field<&QuoteOrder::sInsertPrice>,   field<&QuoteOrder::sMatchedPrice>,
    field<&QuoteOrder::exchangeID>,     field<&QuoteOrder::bOpenCloseType>, field<&QuoteOrder::sOpenCloseType>,
    field<&QuoteOrder::submitTime>,     field<&QuoteOrder::commTime>,       field<&QuoteOrder::operStation>,
    field<&QuoteOrder::orderStatus>,    field<&QuoteOrder::margin>,         field<&QuoteOrder::fee>,
    field<&QuoteOrder::accountID>,      field<&QuoteOrder::localOrderID>,   field<&QuoteOrder::sessionID>,
    field<&QuoteOrder::lRequestID>,     lastLineFlag<QuoteOrder>,           field<&QuoteOrder::customCategory>,
    field<&QuoteOrder::quoteID>,
};

constexpr auto kRspQryQuoteOrderInfo = describeLine(&KORVATraderSpi::OnRspQryQuoteOrderInfo, kQuoteOrderAnswer)
                                           .flagFalseWhenCut()
                                           .loggedWithFlag("RspQryQuoteOrderInfo");

using Notice = KORVAQryQuoteNoticeRtnField;

constexpr WireField<Notice> kQuoteNoticeAnswer[] = {
    field<&Notice::quoteID>,   field<&Notice::exchangeID>, field<&Notice::instrumentID>, field<&Notice::source>,
    field<&Notice::quoteTime>, field<&Notice::lRequestID>, lastLineFlag<Notice>,
};

constexpr auto kRspQryQuoteNotice =
    describeLine(&KORVATraderSpi::OnRspQryQuoteNotice, kQuoteNoticeAnswer).flagFalseWhenCut();

using ForQuoteRow = KORVAQryForQuoteRtnField;

constexpr WireField<ForQuoteRow> kForQuoteQueryAnswer[] = {
    field<&ForQuoteRow::lRequestID>,   field<&ForQuoteRow::accountID>,  field<&ForQuoteRow::qdoOrderID>,
    field<&ForQuoteRow::instrumentID>, field<&ForQuoteRow::exchangeID>, field<&ForQuoteRow::SuspendTime>,
    field<&ForQuoteRow::orderStatus>,  lastLineFlag<ForQuoteRow>,
};

constexpr auto kRspQryForQuote =
    describeLine(&KORVATraderSpi::OnRspQryForQuote, kForQuoteQueryAnswer).flagFalseWhenCut();

}  // namespace

void CRecvTask::RspQuoteInsertOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQuoteInsertOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQuoteCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQuoteCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspAskingOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspAskingOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnErrQuoteCancel(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnErrQuoteCancel>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnForQuote(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnForQuote>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryQuoteOrderInfo(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryQuoteOrderInfo>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryQuoteNotice(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryQuoteNotice>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryForQuote(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryForQuote>(*mspi_, *port_, cmd_buf, buf_len);
}
