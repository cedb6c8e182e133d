// Conditional orders: the answers to an entry or modification (1329) and to a cancel
// (1342), the price-trigger report (131) and the lines of the price-trigger query answer
// (1350). Each table lists the line's fields after the command id in wire order.

#include "responses/line_delivery.h"
#include "responses/recv_task.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

using E = KORVAErrorRtnField;
using ExtRsp = KORVAExtOrderRspDataField;

constexpr WireField<ExtRsp> kExtOrderAnswer[] = {
    field<&ExtRsp::localOrderID>, field<&ExtRsp::qdoOrderID>, field<&ExtRsp::extQdoOrderID>,
    field<&ExtRsp::orderStatus>,  field<&ExtRsp::lRequestID>, field<&ExtRsp::extOrderType>,
    field<&ExtRsp::frozenMargin>, field<&ExtRsp::accountID>,
};

// An error answer still tells the application which order and request it was about.
constexpr ErrorCopy<ExtRsp> kExtOrderKeysFromError[] = {
    fromError<&E::qdoOrderID, &ExtRsp::qdoOrderID>,
    fromError<&E::requestID, &ExtRsp::lRequestID>,
    fromError<&E::localOrderID, &ExtRsp::localOrderID>,
};

constexpr auto kRspExtInsertOrder = describeLine(&KORVATraderSpi::OnRspExtInsertOrder, kExtOrderAnswer)
                                        .copyingOnError(kExtOrderKeysFromError)
                                        .logged("RspExtInsertOrder");

constexpr auto kRspExtCancelOrder = describeLine(&KORVATraderSpi::OnRspExtCancelOrder, kExtOrderAnswer)
                                        .copyingOnError(kExtOrderKeysFromError)
                                        .logged("RspExtCancelOrder");

using TriggerRtn = KORVAPricesTriggerRtnField;

// The status text comes after the break-down type, not in record order.
constexpr WireField<TriggerRtn> kPricesTriggerReport[] = {
    field<&TriggerRtn::accountID>,         field<&TriggerRtn::localOrderID>,       field<&TriggerRtn::instrumentID>,
    field<&TriggerRtn::insertPrice>,       field<&TriggerRtn::orderAmount>,        field<&TriggerRtn::speculator>,
    field<&TriggerRtn::extOrderPriceType>, field<&TriggerRtn::buySellType>,        field<&TriggerRtn::openCloseType>,
    field<&TriggerRtn::compareFlag>,       field<&TriggerRtn::comparePrice>,       field<&TriggerRtn::priceReference>,
    field<&TriggerRtn::breakDownTimes>,    field<&TriggerRtn::modifiedtime>,       field<&TriggerRtn::commTime>,
    field<&TriggerRtn::qdoOrderID>,        field<&TriggerRtn::canceledTime>,       field<&TriggerRtn::frozentype>,
    field<&TriggerRtn::extQdoOrderID>,     field<&TriggerRtn::frozenMargin>,       field<&TriggerRtn::frozenAmount>,
    field<&TriggerRtn::orderStatus>,       field<&TriggerRtn::sessionID>,          field<&TriggerRtn::limitAmount>,
    field<&TriggerRtn::qtyCmpFlag>,        field<&TriggerRtn::triggerType>,        field<&TriggerRtn::breakDownType>,
    field<&TriggerRtn::statusMsg>,         field<&TriggerRtn::orderTriggerStatus>,
};

constexpr auto kRtnPricesTrigger =
    describeLine(&KORVATraderSpi::OnRtnPricesTrigger, kPricesTriggerReport).logged("RtnPricesTrigger");

using TriggerQry = KORVAQryPricesTriggerField;

// Two fields after the break-down count are the front's own; the last-line flag stands
// in the middle of the line, after the order status.
constexpr WireField<TriggerQry> kPricesTriggerQueryAnswer[] = {
    field<&TriggerQry::accountID>,
    field<&TriggerQry::localOrderID>,
    field<&TriggerQry::instrumentID>,
    field<&TriggerQry::insertPrice>,
    field<&TriggerQry::orderAmount>,
    field<&TriggerQry::speculator>,
    field<&TriggerQry::orderType>,
    field<&TriggerQry::buySellType>,
    field<&TriggerQry::openCloseType>,
    field<&TriggerQry::lRequestID>,
    field<&TriggerQry::compareFlag>,
    field<&TriggerQry::comparePrice>,
    field<&TriggerQry::priceReference>,
    field<&TriggerQry::breakDownTimes>,
    skipped<TriggerQry>,
    skipped<TriggerQry>,
    field<&TriggerQry::validate>,
    field<&TriggerQry::modifiedtime>,
    field<&TriggerQry::commTime>,
    field<&TriggerQry::commdate>,
    field<&TriggerQry::qdoOrderID>,
    field<&TriggerQry::canceledTime>,
    field<&TriggerQry::frozentype>,
    field<&TriggerQry::extQdoOrderID>,
    field<&TriggerQry::extOrderType>,
    field<&TriggerQry::frozenMargin>,
    field<&TriggerQry::frozenAmount>,
    field<&TriggerQry::orderStatus>,
    lastLineFlag<TriggerQry>,
    field<&TriggerQry::orderTriggerStatus>,
    field<&TriggerQry::limitAmount>,
    field<&TriggerQry::qtyCmpFlag>,
    field<&TriggerQry::triggerType>,
    field<&TriggerQry::breakDownType>,
};

constexpr auto kRspQryPricesTrigger = describeLine(&KORVATraderSpi::OnRspQryPricesTrigger, kPricesTriggerQueryAnswer);

}  // namespace

void CRecvTask::RspExtInsertOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspExtInsertOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspExtCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspExtCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnPricesTrigger(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnPricesTrigger>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryPricesTrigger(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryPricesTrigger>(*mspi_, *port_, cmd_buf, buf_len);
}
