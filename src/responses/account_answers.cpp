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
    field<&TradingDay::lRequestID>,  // 1
    field<&TradingDay::date>,        // 2
};
constexpr auto kRtnTradingDay = describeLine(&KORVATraderSpi::OnRtnTradingDay, kTradingDayReport);

using Product = KORVAProductRtnField;
constexpr WireField<Product> kProductAnswer[] = {
    field<&Product::productID>,           // 1
    field<&Product::vendorID>,            // 2
    field<&Product::productOnlineCount>,  // 3
    field<&Product::brokerInfoName>,      // 4
    field<&Product::frontID>,             // 5
};
constexpr auto kRspConfirmProductInfo = describeLine(&KORVATraderSpi::OnRspConfirmProductInfo, kProductAnswer);

using EquityMode = KORVAEquityComputModeRtnField;
constexpr WireField<EquityMode> kEquityModeAnswer[] = {
    field<&EquityMode::capConMode>,  // 1
    field<&EquityMode::priceNote>,   // 2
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
    field<&NoticeReport::accountID>,     // 1
    field<&NoticeReport::sendTime>,      // 2
    field<&NoticeReport::noticeType>,    // 3
    field<&NoticeReport::fieldContent>,  // 4
};
constexpr auto kRtnTradingNotice = describeLine(&KORVATraderSpi::OnRtnTradingNotice, kTradingNoticeReport)
                                       .fixingDecoded(&RestoreLineBreaks<NoticeReport>);

// The flag field is read and not used: every line is delivered as the last.
using Notice = KORVATradingNoticeField;
constexpr WireField<Notice> kTradingNoticeAnswer[] = {
    field<&Notice::accountID>,     // 1
    field<&Notice::sendTime>,      // 2
    field<&Notice::noticeType>,    // 3
    field<&Notice::fieldContent>,  // 4
    skipped<Notice>,               // 5
    field<&Notice::lRequestID>,    // 6
    lastLineFlag<Notice>,          // 7
};
constexpr auto kRspQryTradingNotice = describeLine(&KORVATraderSpi::OnRspQryTradingNotice, kTradingNoticeAnswer)
                                          .flagAlwaysTrue()
                                          .fixingDecoded(&RestoreLineBreaks<Notice>);

using ResetPwd = KORVAResetPwdRspField;
constexpr WireField<ResetPwd> kResetPasswordAnswer[] = {
    field<&ResetPwd::lRequestID>,  // 1
    field<&ResetPwd::accountID>,   // 2
    field<&ResetPwd::execState>,   // 3
};
constexpr auto kRspResetPassword = describeLine(&KORVATraderSpi::OnRspResetPassword, kResetPasswordAnswer);

// One part of the bill per line.
using Bill = KORVAQryBillRtnField;
constexpr WireField<Bill> kBillAnswer[] = {
    field<&Bill::lRequestID>,  // 1
    field<&Bill::accountID>,   // 2
    field<&Bill::message>,     // 3
    lastLineFlag<Bill>,        // 4
};
constexpr auto kRspQryBill = describeLine(&KORVATraderSpi::OnRspQryBill, kBillAnswer);

using BillConfirm = KORVABillConfirmRspField;
constexpr WireField<BillConfirm> kBillConfirmAnswer[] = {
    field<&BillConfirm::lRequestID>,  // 1
    field<&BillConfirm::accountID>,   // 2
    field<&BillConfirm::execState>,   // 3
};
// A refused confirmation reports the state "not executed".
constexpr KORVAExecStateType kConfirmRefused = 1;
void MarkRefused(const KORVAErrorRtnField&, BillConfirm& record) { record.execState = kConfirmRefused; }
constexpr ErrorCopy<BillConfirm> kBillConfirmOnError[] = {{&MarkRefused}};
constexpr auto kRspBillConfirm =
    describeLine(&KORVATraderSpi::OnRspBillConfirm, kBillConfirmAnswer).copyingOnError(kBillConfirmOnError);

using ConfirmQuery = KORVAQryBillConfirmRspField;
constexpr WireField<ConfirmQuery> kBillConfirmQueryAnswer[] = {
    field<&ConfirmQuery::lRequestID>,   // 1
    field<&ConfirmQuery::accountID>,    // 2
    field<&ConfirmQuery::confirmDate>,  // 3
    field<&ConfirmQuery::confirmTime>,  // 4
};
constexpr auto kRspQryBillConfirm = describeLine(&KORVATraderSpi::OnRspQryBillConfirm, kBillConfirmQueryAnswer);

using SubmitInfo = KORVASubmitUserSystemInfoRspField;
constexpr WireField<SubmitInfo> kSubmitInfoAnswer[] = {
    field<&SubmitInfo::lRequestID>,  // 1
    field<&SubmitInfo::accountID>,   // 2
    field<&SubmitInfo::appID>,       // 3
    field<&SubmitInfo::relayAppID>,  // 4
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
