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

// One layout serves both the entry-or-modification answer and the cancel answer, which differ only
// in callback and log tag. Field 5 is the request number, not the first field as in most answers.
constexpr WireField<ExtRsp> kExtOrderAnswer[] = {
    field<&ExtRsp::localOrderID>,   // 1
    field<&ExtRsp::qdoOrderID>,     // 2
    field<&ExtRsp::extQdoOrderID>,  // 3
    field<&ExtRsp::orderStatus>,    // 4
    field<&ExtRsp::lRequestID>,     // 5
    field<&ExtRsp::extOrderType>,   // 6
    field<&ExtRsp::frozenMargin>,   // 7
    field<&ExtRsp::accountID>,      // 8
};

// An error answer still tells the application which order and request it was about.
constexpr ErrorCopy<ExtRsp> kExtOrderKeysFromError[] = {
    fromError<&E::qdoOrderID, &ExtRsp::qdoOrderID>,
    fromError<&E::requestID, &ExtRsp::lRequestID>,
    fromError<&E::localOrderID, &ExtRsp::localOrderID>,
};

// On an error line, ReadAnswer skips decoding and applies these three copies in order, so only the
// order numbers and the request number are filled. For example, an error with requestID 7 gives
// lRequestID 7, with orderStatus and frozenMargin left at zero.
constexpr auto kRspExtInsertOrder = describeLine(&KORVATraderSpi::OnRspExtInsertOrder, kExtOrderAnswer)
                                        .copyingOnError(kExtOrderKeysFromError)
                                        .logged("RspExtInsertOrder");

// This descriptor shares the table and the error copies with the insert answer, so a change to
// either table alters both callbacks.
constexpr auto kRspExtCancelOrder = describeLine(&KORVATraderSpi::OnRspExtCancelOrder, kExtOrderAnswer)
                                        .copyingOnError(kExtOrderKeysFromError)
                                        .logged("RspExtCancelOrder");

using TriggerRtn = KORVAPricesTriggerRtnField;

// The status text comes after the break-down type, not in record order.
constexpr WireField<TriggerRtn> kPricesTriggerReport[] = {
    field<&TriggerRtn::accountID>,           // 1
    field<&TriggerRtn::localOrderID>,        // 2
    field<&TriggerRtn::instrumentID>,        // 3
    field<&TriggerRtn::insertPrice>,         // 4
    field<&TriggerRtn::orderAmount>,         // 5
    field<&TriggerRtn::speculator>,          // 6
    field<&TriggerRtn::extOrderPriceType>,   // 7
    field<&TriggerRtn::buySellType>,         // 8
    field<&TriggerRtn::openCloseType>,       // 9
    field<&TriggerRtn::compareFlag>,         // 10
    field<&TriggerRtn::comparePrice>,        // 11
    field<&TriggerRtn::priceReference>,      // 12
    field<&TriggerRtn::breakDownTimes>,      // 13
    field<&TriggerRtn::modifiedtime>,        // 14
    field<&TriggerRtn::commTime>,            // 15
    field<&TriggerRtn::qdoOrderID>,          // 16
    field<&TriggerRtn::canceledTime>,        // 17
    field<&TriggerRtn::frozentype>,          // 18
    field<&TriggerRtn::extQdoOrderID>,       // 19
    field<&TriggerRtn::frozenMargin>,        // 20
    field<&TriggerRtn::frozenAmount>,        // 21
    field<&TriggerRtn::orderStatus>,         // 22
    field<&TriggerRtn::sessionID>,           // 23
    field<&TriggerRtn::limitAmount>,         // 24
    field<&TriggerRtn::qtyCmpFlag>,          // 25
    field<&TriggerRtn::triggerType>,         // 26
    field<&TriggerRtn::breakDownType>,       // 27
    field<&TriggerRtn::statusMsg>,           // 28
    field<&TriggerRtn::orderTriggerStatus>,  // 29
};

// Rows are read strictly in sequence, so a row inserted or removed in this table shifts every
// later field onto the wrong member.
constexpr auto kRtnPricesTrigger =
    describeLine(&KORVATraderSpi::OnRtnPricesTrigger, kPricesTriggerReport).logged("RtnPricesTrigger");

using TriggerQry = KORVAQryPricesTriggerField;

// Two fields after the break-down count are the front's own; the last-line flag stands
// in the middle of the line, after the order status.
constexpr WireField<TriggerQry> kPricesTriggerQueryAnswer[] = {
    field<&TriggerQry::accountID>,           // 1
    field<&TriggerQry::localOrderID>,        // 2
    field<&TriggerQry::instrumentID>,        // 3
    field<&TriggerQry::insertPrice>,         // 4
    field<&TriggerQry::orderAmount>,         // 5
    field<&TriggerQry::speculator>,          // 6
    field<&TriggerQry::orderType>,           // 7
    field<&TriggerQry::buySellType>,         // 8
    field<&TriggerQry::openCloseType>,       // 9
    field<&TriggerQry::lRequestID>,          // 10
    field<&TriggerQry::compareFlag>,         // 11
    field<&TriggerQry::comparePrice>,        // 12
    field<&TriggerQry::priceReference>,      // 13
    field<&TriggerQry::breakDownTimes>,      // 14
    skipped<TriggerQry>,                     // 15
    skipped<TriggerQry>,                     // 16
    field<&TriggerQry::validate>,            // 17
    field<&TriggerQry::modifiedtime>,        // 18
    field<&TriggerQry::commTime>,            // 19
    field<&TriggerQry::commdate>,            // 20
    field<&TriggerQry::qdoOrderID>,          // 21
    field<&TriggerQry::canceledTime>,        // 22
    field<&TriggerQry::frozentype>,          // 23
    field<&TriggerQry::extQdoOrderID>,       // 24
    field<&TriggerQry::extOrderType>,        // 25
    field<&TriggerQry::frozenMargin>,        // 26
    field<&TriggerQry::frozenAmount>,        // 27
    field<&TriggerQry::orderStatus>,         // 28
    lastLineFlag<TriggerQry>,                // 29
    field<&TriggerQry::orderTriggerStatus>,  // 30
    field<&TriggerQry::limitAmount>,         // 31
    field<&TriggerQry::qtyCmpFlag>,          // 32
    field<&TriggerQry::triggerType>,         // 33
    field<&TriggerQry::breakDownType>,       // 34
};

// The two skipped rows consume fields 15 and 16 without storing them, which keeps field 17 on
// validate. The flag at 29 is read before fields 30 to 34, so a line cut among those still has its
// flag, while a line cut before 29 takes flagWhenCut as the end flag. No logged() is chained,
// unlike the three descriptors above.
constexpr auto kRspQryPricesTrigger = describeLine(&KORVATraderSpi::OnRspQryPricesTrigger, kPricesTriggerQueryAnswer);

}  // namespace

// This handler delivers the entry-or-modification answer through the shared table; an error line
// reaches the callback with the copied keys.
void CRecvTask::RspExtInsertOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspExtInsertOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

// The path is the same as for the insert answer; only the named descriptor differs.
void CRecvTask::RspExtCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRspExtCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

// The record log, when wanted, is written only after the callback returns.
void CRecvTask::RtnPricesTrigger(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnPricesTrigger>(*mspi_, *port_, cmd_buf, buf_len);
}

// This handler is called once per line of the query answer, and each call builds a fresh zeroed
// record, so nothing carries over between lines.
void CRecvTask::RspQryPricesTrigger(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryPricesTrigger>(*mspi_, *port_, cmd_buf, buf_len);
}
