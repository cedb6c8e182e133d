// Answers to the account-service requests and the trading-notice report: the trading day
// (1003), the product confirmation (1004), the equity computation mode (1081), the notices
// (report 1060, query 1058), the password change (1050), the bill (1092), the bill
// confirmation (1091) and its query (1093), and the relayed terminal report (4000). Each
// table lists the line's fields after the command id in wire order. None writes a record
// log: the bill and the notices are the account's own papers.

#include <cstring>

#include "responses/line_delivery.h"
#include "responses/recv_task.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

using TradingDay = KORVATradingDayRtnField;
constexpr WireField<TradingDay> kTradingDayReport[] = {
    field<&TradingDay::lRequestID>,
    field<&TradingDay::date>,
};
constexpr auto kRtnTradingDay = describeLine(&KORVATraderSpi::OnRtnTradingDay, kTradingDayReport);

using Product = KORVAProductRtnField;
constexpr WireField<Product> kProductAnswer[] = {
    field<&Product::productID>,      field<&Product::vendorID>, field<&Product::productOnlineCount>,
    field<&Product::brokerInfoName>, field<&Product::frontID>,
};
constexpr auto kRspConfirmProductInfo = describeLine(&KORVATraderSpi::OnRspConfirmProductInfo, kProductAnswer);

using EquityMode = KORVAEquityComputModeRtnField;
constexpr WireField<EquityMode> kEquityModeAnswer[] = {
    field<&EquityMode::capConMode>,
    field<&EquityMode::priceNote>,
};
constexpr auto kRspEquityComputMode = describeLine(&KORVATraderSpi::OnRspEquityComputMode, kEquityModeAnswer);

// The front writes a line break inside a notice as two line feeds: each pair, from the
// left and without overlap, becomes CR LF (same length, so nothing moves).
template <class Notice>
void RestoreLineBreaks(Notice& notice) {
  char* text = notice.fieldContent;
  const std::size_t length = strnlen(text, sizeof notice.fieldContent);
  for (std::size_t i = 0; i + 1 < length; ++i) {
    if (text[i] == '\n' && text[i + 1] == '\n') {
      text[i] = '\r';
      ++i;
    }
  }
}

using NoticeReport = KORVATradingNoticeInfoField;
constexpr WireField<NoticeReport> kTradingNoticeReport[] = {
    field<&NoticeReport::accountID>,
    field<&NoticeReport::sendTime>,
    field<&NoticeReport::noticeType>,
    field<&NoticeReport::fieldContent>,
};
constexpr auto kRtnTradingNotice = describeLine(&KORVATraderSpi::OnRtnTradingNotice, kTradingNoticeReport)
                                       .fixingDecoded(&RestoreLineBreaks<NoticeReport>);

// The flag field is read and not used: every line is delivered as the last.
using Notice = KORVATradingNoticeField;
constexpr WireField<Notice> kTradingNoticeAnswer[] = {
    field<&Notice::accountID>, field<&Notice::sendTime>,   field<&Notice::noticeType>, field<&Notice::fieldContent>,
    skipped<Notice>,           field<&Notice::lRequestID>, lastLineFlag<Notice>,
};
constexpr auto kRspQryTradingNotice = describeLine(&KORVATraderSpi::OnRspQryTradingNotice, kTradingNoticeAnswer)
                                          .flagAlwaysTrue()
                                          .fixingDecoded(&RestoreLineBreaks<Notice>);

using ResetPwd = KORVAResetPwdRspField;
constexpr WireField<ResetPwd> kResetPasswordAnswer[] = {
    field<&ResetPwd::lRequestID>,
    field<&ResetPwd::accountID>,
    field<&ResetPwd::execState>,
};
constexpr auto kRspResetPassword = describeLine(&KORVATraderSpi::OnRspResetPassword, kResetPasswordAnswer);

// One part of the bill per line.
using Bill = KORVAQryBillRtnField;
constexpr WireField<Bill> kBillAnswer[] = {
    field<&Bill::lRequestID>,
    field<&Bill::accountID>,
    field<&Bill::message>,
    lastLineFlag<Bill>,
};
constexpr auto kRspQryBill = describeLine(&KORVATraderSpi::OnRspQryBill, kBillAnswer);

using BillConfirm = KORVABillConfirmRspField;
constexpr WireField<BillConfirm> kBillConfirmAnswer[] = {
    field<&BillConfirm::lRequestID>,
    field<&BillConfirm::accountID>,
    field<&BillConfirm::execState>,
};
// A refused confirmation reports the state "not executed".
constexpr KORVAExecStateType kConfirmRefused = 1;
void MarkRefused(const KORVAErrorRtnField&, BillConfirm& record) { record.execState = kConfirmRefused; }
constexpr ErrorCopy<BillConfirm> kBillConfirmOnError[] = {{&MarkRefused}};
constexpr auto kRspBillConfirm =
    describeLine(&KORVATraderSpi::OnRspBillConfirm, kBillConfirmAnswer).copyingOnError(kBillConfirmOnError);

using ConfirmQuery = KORVAQryBillConfirmRspField;
constexpr WireField<ConfirmQuery> kBillConfirmQueryAnswer[] = {
    field<&ConfirmQuery::lRequestID>,
    field<&ConfirmQuery::accountID>,
    field<&ConfirmQuery::confirmDate>,
    field<&ConfirmQuery::confirmTime>,
};
constexpr auto kRspQryBillConfirm = describeLine(&KORVATraderSpi::OnRspQryBillConfirm, kBillConfirmQueryAnswer);

using SubmitInfo = KORVASubmitUserSystemInfoRspField;
constexpr WireField<SubmitInfo> kSubmitInfoAnswer[] = {
    field<&SubmitInfo::lRequestID>,
    field<&SubmitInfo::accountID>,
    field<&SubmitInfo::appID>,
    field<&SubmitInfo::relayAppID>,
};
constexpr ErrorCopy<SubmitInfo> kSubmitInfoOnError[] = {
    fromError<&KORVAErrorRtnField::requestID, &SubmitInfo::lRequestID>,
    fromError<&KORVAErrorRtnField::accountID, &SubmitInfo::accountID>,
};
constexpr auto kRspSubmitUserSystemInfo =
    describeLine(&KORVATraderSpi::OnRspSubmitUserSystemInfo, kSubmitInfoAnswer).copyingOnError(kSubmitInfoOnError);

}  // namespace

void CRecvTask::RtnTradingDay(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnTradingDay>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspConfirmProductInfo(const char* cmd_buf, int buf_len) {
  deliverLine<kRspConfirmProductInfo>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspFloatProfitLoss(const char* cmd_buf, int buf_len) {
  deliverLine<kRspEquityComputMode>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnTradingNotice(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnTradingNotice>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryTradingNotice(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryTradingNotice>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspResetPassword(const char* cmd_buf, int buf_len) {
  deliverLine<kRspResetPassword>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryBill(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryBill>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspBillConfirm(const char* cmd_buf, int buf_len) {
  deliverLine<kRspBillConfirm>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryBillConfirm(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryBillConfirm>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspSubmitUserSystemInfo(const char* cmd_buf, int buf_len) {
  deliverLine<kRspSubmitUserSystemInfo>(*mspi_, *port_, cmd_buf, buf_len);
}
