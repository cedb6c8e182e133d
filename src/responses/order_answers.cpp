// Answers to orders and cancels (1023, 1024), to a mass cancel (1222), and the report of
// a failed cancel (29). Each table lists the line's fields after the command id in wire
// order.

#include "responses/line_delivery.h"
#include "responses/recv_task.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

using E = KORVAErrorRtnField;
using OrderRsp = KORVAOrderRspDataRtnField;

// Insert answer (1023) as 23 entries. Each entry's place in the array is its place on the wire, so
// inserting or dropping an entry moves every later wire field onto the wrong OrderRsp member.
constexpr WireField<OrderRsp> kInsertOrderAnswer[] = {
    field<&OrderRsp::localOrderID>,     // 1
    field<&OrderRsp::qdoOrderID>,       // 2
    field<&OrderRsp::orderStatus>,      // 3
    field<&OrderRsp::lRequestID>,       // 4
    field<&OrderRsp::fee>,              // 5
    field<&OrderRsp::margin>,           // 6
    field<&OrderRsp::customCategory>,   // 7
    field<&OrderRsp::accountID>,        // 8
    field<&OrderRsp::instrumentID>,     // 9
    field<&OrderRsp::sessionID>,        // 10
    field<&OrderRsp::exchangeID>,       // 11
    field<&OrderRsp::buySellType>,      // 12
    field<&OrderRsp::openCloseType>,    // 13
    field<&OrderRsp::instrumentType>,   // 14
    field<&OrderRsp::speculator>,       // 15
    field<&OrderRsp::insertPrice>,      // 16
    field<&OrderRsp::profitLossPrice>,  // 17
    field<&OrderRsp::minMatchAmount>,   // 18
    field<&OrderRsp::orderAmount>,      // 19
    field<&OrderRsp::insertType>,       // 20
    field<&OrderRsp::orderType>,        // 21
    field<&OrderRsp::orderProperty>,    // 22
    field<&OrderRsp::clientID>,         // 23
};

// No fee or margin; the account and the instrument come last.
constexpr WireField<OrderRsp> kCancelOrderAnswer[] = {
    field<&OrderRsp::localOrderID>,     // 1
    field<&OrderRsp::qdoOrderID>,       // 2
    field<&OrderRsp::orderStatus>,      // 3
    field<&OrderRsp::lRequestID>,       // 4
    field<&OrderRsp::customCategory>,   // 5
    field<&OrderRsp::sessionID>,        // 6
    field<&OrderRsp::exchangeID>,       // 7
    field<&OrderRsp::buySellType>,      // 8
    field<&OrderRsp::openCloseType>,    // 9
    field<&OrderRsp::instrumentType>,   // 10
    field<&OrderRsp::speculator>,       // 11
    field<&OrderRsp::insertPrice>,      // 12
    field<&OrderRsp::profitLossPrice>,  // 13
    field<&OrderRsp::minMatchAmount>,   // 14
    field<&OrderRsp::orderAmount>,      // 15
    field<&OrderRsp::insertType>,       // 16
    field<&OrderRsp::orderType>,        // 17
    field<&OrderRsp::orderProperty>,    // 18
    field<&OrderRsp::clientID>,         // 19
    field<&OrderRsp::accountID>,        // 20
    field<&OrderRsp::instrumentID>,     // 21
};

// Both order-answer descriptions below take this one preset for orderProperty, so changing it
// changes the insert and the cancel answer alike.
constexpr Preset<OrderRsp> kOrderPropertyZero[] = {preset<&OrderRsp::orderProperty, '0'>};

// An error answer still tells the application which order it was about.
constexpr ErrorCopy<OrderRsp> kOrderKeysFromError[] = {
    fromError<&E::sessionID, &OrderRsp::sessionID>,       fromError<&E::qdoOrderID, &OrderRsp::qdoOrderID>,
    fromError<&E::localOrderID, &OrderRsp::localOrderID>, fromError<&E::requestID, &OrderRsp::lRequestID>,
    fromError<&E::accountID, &OrderRsp::accountID>,       fromError<&E::instrumentID, &OrderRsp::instrumentID>,
};

// The builder calls return a description that must be a constant expression, because deliverLine
// takes it as a template argument. The chain joins the 23-field table, the '0' preset, the six
// error keys and the log tag, and names OnRspInsertOrder as the callback the decoded record goes
// to.
constexpr auto kRspInsertOrder = describeLine(&KORVATraderSpi::OnRspInsertOrder, kInsertOrderAnswer)
                                     .presetting(kOrderPropertyZero)
                                     .copyingOnError(kOrderKeysFromError)
                                     .logged("RspInsertOrder");

// Same preset, error keys and chain as the insert answer, but over the 21-field cancel table and
// delivered to OnRspCancelOrder. Because the error keys are shared, an error answer to a cancel
// names its order by the same six members.
constexpr auto kRspCancelOrder = describeLine(&KORVATraderSpi::OnRspCancelOrder, kCancelOrderAnswer)
                                     .presetting(kOrderPropertyZero)
                                     .copyingOnError(kOrderKeysFromError)
                                     .logged("RspCancelOrder");

using CancelAllRsp = KORVACancelAllOrderRspField;

// Mass-cancel answer (1222): only the request id, the account and the order status, in that wire
// order.
constexpr WireField<CancelAllRsp> kCancelAllAnswer[] = {
    field<&CancelAllRsp::lRequestID>,   // 1
    field<&CancelAllRsp::accountID>,    // 2
    field<&CancelAllRsp::orderStatus>,  // 3
};

// Built from the table alone. Unlike the order answers, it names no preset, no error copy and no
// log tag for this line.
constexpr auto kRspStripCancelOrder = describeLine(&KORVATraderSpi::OnRspCancelAllOrder, kCancelAllAnswer);

using CancelErr = KORVAOrderCancelErrField;

// Failed-cancel report (29). Entry 17 is skipped, so it consumes a wire field without storing it;
// removing it would shift qdoOrderID and every later member one field early. errorMsg and
// reservedType are the last two fields.
constexpr WireField<CancelErr> kCancelErrorReport[] = {
    field<&CancelErr::accountID>,        // 1
    field<&CancelErr::sessionID>,        // 2
    field<&CancelErr::localOrderID>,     // 3
    field<&CancelErr::instrumentID>,     // 4
    field<&CancelErr::insertPrice>,      // 5
    field<&CancelErr::orderAmount>,      // 6
    field<&CancelErr::buySellType>,      // 7
    field<&CancelErr::openCloseType>,    // 8
    field<&CancelErr::speculator>,       // 9
    field<&CancelErr::insertType>,       // 10
    field<&CancelErr::orderType>,        // 11
    field<&CancelErr::orderProperty>,    // 12
    field<&CancelErr::instrumentType>,   // 13
    field<&CancelErr::minMatchAmount>,   // 14
    field<&CancelErr::customCategory>,   // 15
    field<&CancelErr::profitLossPrice>,  // 16
    skipped<CancelErr>,                  // 17
    field<&CancelErr::qdoOrderID>,       // 18
    field<&CancelErr::orderStatus>,      // 19
    field<&CancelErr::exchangeID>,       // 20
    field<&CancelErr::OrderSysID>,       // 21
    field<&CancelErr::errorMsg>,         // 22
    field<&CancelErr::reservedType>,     // 23
};

// Another bare description: the report goes to OnRtnErrCancelOrder with nothing preset, copied
// from an error or logged by this description.
constexpr auto kRtnErrCancelOrder = describeLine(&KORVATraderSpi::OnRtnErrCancelOrder, kCancelErrorReport);

}  // namespace

// Each handler passes the raw command buffer and its length to deliverLine, instantiated for one
// compile-time description. mspi_ and port_ are dereferenced directly, so both must point to live
// objects before any line reaches a handler.
void CRecvTask::RspInsertOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspInsertOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

// The insert and cancel handlers differ only in the description they instantiate. Which handler a
// command id is routed to therefore decides which field table decodes the line.
void CRecvTask::RspCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

// The handler and the callback are named differently here: RspStripCancelOrder delivers the
// mass-cancel answer to OnRspCancelAllOrder.
void CRecvTask::RspStripCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspStripCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

// Delivers the failed-cancel report through its bare description to OnRtnErrCancelOrder.
void CRecvTask::RtnErrCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnErrCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}
