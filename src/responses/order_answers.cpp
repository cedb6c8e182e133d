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

constexpr WireField<OrderRsp> kInsertOrderAnswer[] = {
    field<&OrderRsp::localOrderID>,
    field<&OrderRsp::qdoOrderID>,
    field<&OrderRsp::orderStatus>,
    field<&OrderRsp::lRequestID>,
    field<&OrderRsp::fee>,
    field<&OrderRsp::margin>,
    field<&OrderRsp::customCategory>,
    field<&OrderRsp::accountID>,
    field<&OrderRsp::instrumentID>,
    field<&OrderRsp::sessionID>,
    field<&OrderRsp::exchangeID>,
    field<&OrderRsp::buySellType>,
    field<&OrderRsp::openCloseType>,
    field<&OrderRsp::instrumentType>,
    field<&OrderRsp::speculator>,
    field<&OrderRsp::insertPrice>,
    field<&OrderRsp::profitLossPrice>,
    field<&OrderRsp::minMatchAmount>,
    field<&OrderRsp::orderAmount>,
    field<&OrderRsp::insertType>,
    field<&OrderRsp::orderType>,
    field<&OrderRsp::orderProperty>,
    field<&OrderRsp::clientID>,
};

// No fee or margin; the account and the instrument come last.
constexpr WireField<OrderRsp> kCancelOrderAnswer[] = {
    field<&OrderRsp::localOrderID>,    field<&OrderRsp::qdoOrderID>,     field<&OrderRsp::orderStatus>,
    field<&OrderRsp::lRequestID>,      field<&OrderRsp::customCategory>, field<&OrderRsp::sessionID>,
    field<&OrderRsp::exchangeID>,      field<&OrderRsp::buySellType>,    field<&OrderRsp::openCloseType>,
    field<&OrderRsp::instrumentType>,  field<&OrderRsp::speculator>,     field<&OrderRsp::insertPrice>,
    field<&OrderRsp::profitLossPrice>, field<&OrderRsp::minMatchAmount>, field<&OrderRsp::orderAmount>,
    field<&OrderRsp::insertType>,      field<&OrderRsp::orderType>,      field<&OrderRsp::orderProperty>,
    field<&OrderRsp::clientID>,        field<&OrderRsp::accountID>,      field<&OrderRsp::instrumentID>,
};

constexpr Preset<OrderRsp> kOrderPropertyZero[] = {preset<&OrderRsp::orderProperty, '0'>};

// An error answer still tells the application which order it was about.
constexpr ErrorCopy<OrderRsp> kOrderKeysFromError[] = {
    fromError<&E::sessionID, &OrderRsp::sessionID>,       fromError<&E::qdoOrderID, &OrderRsp::qdoOrderID>,
    fromError<&E::localOrderID, &OrderRsp::localOrderID>, fromError<&E::requestID, &OrderRsp::lRequestID>,
    fromError<&E::accountID, &OrderRsp::accountID>,       fromError<&E::instrumentID, &OrderRsp::instrumentID>,
};

constexpr auto kRspInsertOrder = describeLine(&KORVATraderSpi::OnRspInsertOrder, kInsertOrderAnswer)
                                     .presetting(kOrderPropertyZero)
                                     .copyingOnError(kOrderKeysFromError)
                                     .logged("RspInsertOrder");

constexpr auto kRspCancelOrder = describeLine(&KORVATraderSpi::OnRspCancelOrder, kCancelOrderAnswer)
                                     .presetting(kOrderPropertyZero)
                                     .copyingOnError(kOrderKeysFromError)
                                     .logged("RspCancelOrder");

using CancelAllRsp = KORVACancelAllOrderRspField;

constexpr WireField<CancelAllRsp> kCancelAllAnswer[] = {
    field<&CancelAllRsp::lRequestID>,
    field<&CancelAllRsp::accountID>,
    field<&CancelAllRsp::orderStatus>,
};

constexpr auto kRspStripCancelOrder = describeLine(&KORVATraderSpi::OnRspCancelAllOrder, kCancelAllAnswer);

using CancelErr = KORVAOrderCancelErrField;

constexpr WireField<CancelErr> kCancelErrorReport[] = {
    field<&CancelErr::accountID>,
    field<&CancelErr::sessionID>,
    field<&CancelErr::localOrderID>,
    field<&CancelErr::instrumentID>,
    field<&CancelErr::insertPrice>,
    field<&CancelErr::orderAmount>,
    field<&CancelErr::buySellType>,
    field<&CancelErr::openCloseType>,
    field<&CancelErr::speculator>,
    field<&CancelErr::insertType>,
    field<&CancelErr::orderType>,
    field<&CancelErr::orderProperty>,
    field<&CancelErr::instrumentType>,
    field<&CancelErr::minMatchAmount>,
    field<&CancelErr::customCategory>,
    field<&CancelErr::profitLossPrice>,
    skipped<CancelErr>,
    field<&CancelErr::qdoOrderID>,
    field<&CancelErr::orderStatus>,
    field<&CancelErr::exchangeID>,
    field<&CancelErr::OrderSysID>,
    field<&CancelErr::errorMsg>,
    field<&CancelErr::reservedType>,
};

constexpr auto kRtnErrCancelOrder = describeLine(&KORVATraderSpi::OnRtnErrCancelOrder, kCancelErrorReport);

}  // namespace

void CRecvTask::RspInsertOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspInsertOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspStripCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspStripCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnErrCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnErrCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}
