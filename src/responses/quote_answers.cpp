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

// Thirteen positions. Each entry's index is its wire position, so inserting or dropping one shifts
// every later field into the wrong member. For example, orderStatus must stay the seventh entry.
constexpr WireField<QuoteRsp> kQuoteInsertAnswer[] = {
    field<&QuoteRsp::localOrderID>,    // 1
    field<&QuoteRsp::qdoOrderID>,      // 2
    field<&QuoteRsp::lRequestID>,      // 3
    field<&QuoteRsp::fee>,             // 4
    field<&QuoteRsp::margin>,          // 5
    field<&QuoteRsp::orderTime>,       // 6
    field<&QuoteRsp::orderStatus>,     // 7
    field<&QuoteRsp::customCategory>,  // 8
    field<&QuoteRsp::instrumentID>,    // 9
    field<&QuoteRsp::accountID>,       // 10
    field<&QuoteRsp::quoteID>,         // 11
    field<&QuoteRsp::sessionID>,       // 12
    field<&QuoteRsp::clientID>,        // 13
};

// No fee, margin or order time.
constexpr WireField<QuoteRsp> kQuoteCancelAnswer[] = {
    field<&QuoteRsp::localOrderID>,    // 1
    field<&QuoteRsp::qdoOrderID>,      // 2
    field<&QuoteRsp::lRequestID>,      // 3
    field<&QuoteRsp::orderStatus>,     // 4
    field<&QuoteRsp::customCategory>,  // 5
    field<&QuoteRsp::instrumentID>,    // 6
    field<&QuoteRsp::accountID>,       // 7
    field<&QuoteRsp::quoteID>,         // 8
    field<&QuoteRsp::sessionID>,       // 9
    field<&QuoteRsp::clientID>,        // 10
};

// Binds this table to OnRspQuoteInsertOrder and logs the line under the tag RspQuoteInsert, which
// is shorter than the handler's name, so a search of the log must use this tag. The cancel answer
// below is tagged with its full name.
constexpr auto kRspQuoteInsertOrder =
    describeLine(&KORVATraderSpi::OnRspQuoteInsertOrder, kQuoteInsertAnswer).logged("RspQuoteInsert");

// The cancel table shares its first three positions with the insert answer. After that, the absent
// fee, margin and order time move each later field up three places: orderStatus is the fourth
// field there against the seventh in the insert answer.
constexpr auto kRspQuoteCancelOrder =
    describeLine(&KORVATraderSpi::OnRspQuoteCancelOrder, kQuoteCancelAnswer).logged("RspQuoteCancelOrder");

using ForQuoteRsp = KORVAForQuoteRspField;

// Three fields only, with the request id first, as in the insert and cancel answers.
constexpr WireField<ForQuoteRsp> kForQuoteAnswer[] = {
    field<&ForQuoteRsp::lRequestID>,  // 1
    field<&ForQuoteRsp::qdoOrderID>,  // 2
    field<&ForQuoteRsp::commTime>,    // 3
};

// The handler named RspAskingOrder delivers to OnRspForQuote. Unlike the insert and cancel
// answers, this descriptor chains no logging.
constexpr auto kRspAskingOrder = describeLine(&KORVATraderSpi::OnRspForQuote, kForQuoteAnswer);

using CancelErr = KORVAQuoteCancelErrField;

// The order-system id fills the member spelt OrderSysID in this record. The error text is the
// twelfth field, not the last, and reservedType follows it.
constexpr WireField<CancelErr> kQuoteCancelErrorReport[] = {
    field<&CancelErr::accountID>,       // 1
    field<&CancelErr::sessionID>,       // 2
    field<&CancelErr::localOrderID>,    // 3
    field<&CancelErr::instrumentID>,    // 4
    field<&CancelErr::instrumentType>,  // 5
    field<&CancelErr::qdoOrderID>,      // 6
    field<&CancelErr::orderStatus>,     // 7
    field<&CancelErr::customCategory>,  // 8
    field<&CancelErr::quoteID>,         // 9
    field<&CancelErr::exchangeID>,      // 10
    field<&CancelErr::OrderSysID>,      // 11
    field<&CancelErr::errorMsg>,        // 12
    field<&CancelErr::reservedType>,    // 13
};

// A report, and like the request-for-quote report below it chains no logging.
constexpr auto kRtnErrQuoteCancel = describeLine(&KORVATraderSpi::OnRtnErrQuoteCancel, kQuoteCancelErrorReport);

using ForQuoteRtn = KORVAForQuoteRtnField;

// Six fields. The exchange id sits at position 4 here, while the request-for-quote answer carries
// none.
constexpr WireField<ForQuoteRtn> kForQuoteReport[] = {
    field<&ForQuoteRtn::qdoOrderID>,    // 1
    field<&ForQuoteRtn::sessionID>,     // 2
    field<&ForQuoteRtn::instrumentID>,  // 3
    field<&ForQuoteRtn::exchangeID>,    // 4
    field<&ForQuoteRtn::accountID>,     // 5
    field<&ForQuoteRtn::orderStatus>,   // 6
};

constexpr auto kRtnForQuote = describeLine(&KORVATraderSpi::OnRtnForQuote, kForQuoteReport);

// The quote queries' lines: a line cut before its flag is not the last one.
using QuoteOrder = KORVAQuoteOrderRtnField;

// The end-of-answer flag is field 26 of 28, so customCategory and quoteID follow it on the wire. A
// field added to the wire goes in this table at its wire position, which need not be the end.
constexpr WireField<QuoteOrder> kQuoteOrderAnswer[] = {
    field<&QuoteOrder::qdoOrderID>,      // 1
    field<&QuoteOrder::instrumentID>,    // 2
    field<&QuoteOrder::bOrderAmount>,    // 3
    field<&QuoteOrder::bMatchedAmount>,  // 4
    field<&QuoteOrder::bCancelAmount>,   // 5
    field<&QuoteOrder::bInsertPrice>,    // 6
    field<&QuoteOrder::bMatchedPrice>,   // 7
    field<&QuoteOrder::sOrderAmount>,    // 8
    field<&QuoteOrder::sMatchedAmount>,  // 9
    field<&QuoteOrder::sCancelAmount>,   // 10
    field<&QuoteOrder::sInsertPrice>,    // 11
    field<&QuoteOrder::sMatchedPrice>,   // 12
    field<&QuoteOrder::exchangeID>,      // 13
    field<&QuoteOrder::bOpenCloseType>,  // 14
    field<&QuoteOrder::sOpenCloseType>,  // 15
    field<&QuoteOrder::submitTime>,      // 16
    field<&QuoteOrder::commTime>,        // 17
    field<&QuoteOrder::operStation>,     // 18
    field<&QuoteOrder::orderStatus>,     // 19
    field<&QuoteOrder::margin>,          // 20
    field<&QuoteOrder::fee>,             // 21
    field<&QuoteOrder::accountID>,       // 22
    field<&QuoteOrder::localOrderID>,    // 23
    field<&QuoteOrder::sessionID>,       // 24
    field<&QuoteOrder::lRequestID>,      // 25
    lastLineFlag<QuoteOrder>,            // 26
    field<&QuoteOrder::customCategory>,  // 27
    field<&QuoteOrder::quoteID>,         // 28
};

// flagFalseWhenCut() applies the rule stated above: a line ending after field 25, lRequestID,
// reaches the callback with the flag false. The line is logged together with that flag under the
// handler's own name.
constexpr auto kRspQryQuoteOrderInfo = describeLine(&KORVATraderSpi::OnRspQryQuoteOrderInfo, kQuoteOrderAnswer)
                                           .flagFalseWhenCut()
                                           .loggedWithFlag("RspQryQuoteOrderInfo");

using Notice = KORVAQryQuoteNoticeRtnField;

// Seven fields with the flag last, so a line of only six fields has been cut before its flag and
// is delivered as not the last.
constexpr WireField<Notice> kQuoteNoticeAnswer[] = {
    field<&Notice::quoteID>,       // 1
    field<&Notice::exchangeID>,    // 2
    field<&Notice::instrumentID>,  // 3
    field<&Notice::source>,        // 4
    field<&Notice::quoteTime>,     // 5
    field<&Notice::lRequestID>,    // 6
    lastLineFlag<Notice>,          // 7
};

// Chains no logging, unlike the quote-order answer.
constexpr auto kRspQryQuoteNotice =
    describeLine(&KORVATraderSpi::OnRspQryQuoteNotice, kQuoteNoticeAnswer).flagFalseWhenCut();

using ForQuoteRow = KORVAQryForQuoteRtnField;

// Eight fields with the flag last; SuspendTime keeps the record member's spelling.
constexpr WireField<ForQuoteRow> kForQuoteQueryAnswer[] = {
    field<&ForQuoteRow::lRequestID>,    // 1
    field<&ForQuoteRow::accountID>,     // 2
    field<&ForQuoteRow::qdoOrderID>,    // 3
    field<&ForQuoteRow::instrumentID>,  // 4
    field<&ForQuoteRow::exchangeID>,    // 5
    field<&ForQuoteRow::SuspendTime>,   // 6
    field<&ForQuoteRow::orderStatus>,   // 7
    lastLineFlag<ForQuoteRow>,          // 8
};

constexpr auto kRspQryForQuote =
    describeLine(&KORVATraderSpi::OnRspQryForQuote, kForQuoteQueryAnswer).flagFalseWhenCut();

}  // namespace

// Each handler is one call: deliverLine takes the descriptor as a template argument and
// dereferences mspi_ and port_, so both must be set before any line is dispatched here.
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

// The only quote query handler whose descriptor also logs, because only kRspQryQuoteOrderInfo
// chains loggedWithFlag.
void CRecvTask::RspQryQuoteOrderInfo(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryQuoteOrderInfo>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryQuoteNotice(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryQuoteNotice>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryForQuote(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryForQuote>(*mspi_, *port_, cmd_buf, buf_len);
}
