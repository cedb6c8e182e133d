// Entering and cancelling ordinary orders.

#include "KORVAApiStruct.h"
#include "port/command_ids.h"
#include "records/record_log.h"
#include "records/struct_formater.h"
#include "requests/request_pipeline.h"
#include "requests/request_record.h"

using command::IdsOf;
using KORVASTRADOAPI::KORVACancelAllOrderField;
using KORVASTRADOAPI::KORVACancelOrderField;
using KORVASTRADOAPI::KORVAInsertOrderField;
using requests::RequestPipeline;

namespace {

// CompleteOrder writes this only where the caller left orderProperty as '\0'.
constexpr char kDefaultOrderProperty = '0';
// CompleteOrder writes this only where insertType is 0, so an insertType of 0 is sent as 1 and an
// insertType of 2 stays 2.
constexpr int kDefaultInsertType = 1;

using Order = KORVAInsertOrderField;
// clang-format off
constexpr auto kInsertOrderLine = requests::MakeWireLine<Order>(
    KORVA_WIRE_FIELD(Order, accountID),         // 1
    KORVA_WIRE_FIELD(Order, localOrderID),      // 2
    KORVA_WIRE_FIELD(Order, instrumentID),      // 3
    KORVA_WIRE_FIELD(Order, insertPrice),       // 4
    KORVA_WIRE_FIELD(Order, orderAmount),       // 5
    KORVA_WIRE_FIELD(Order, buySellType),       // 6
    KORVA_WIRE_FIELD(Order, openCloseType),     // 7
    KORVA_WIRE_FIELD(Order, speculator),        // 8
    KORVA_WIRE_FIELD(Order, insertType),        // 9
    KORVA_WIRE_FIELD(Order, orderType),         // 10
    KORVA_WIRE_FIELD(Order, orderProperty),     // 11
    KORVA_WIRE_FIELD(Order, instrumentType),    // 12
    KORVA_WIRE_FIELD(Order, lRequestID),        // 13
    KORVA_WIRE_FIELD(Order, customCategory),    // 14
    KORVA_WIRE_FIELD(Order, minMatchAmount),    // 15
    KORVA_WIRE_FIELD(Order, reservedType2),     // 16
    KORVA_WIRE_FIELD(Order, profitLossPrice));  // 17
// clang-format on

using Cancel = KORVACancelOrderField;
// clang-format off
constexpr auto kCancelOrderLine = requests::MakeWireLine<Cancel>(
    KORVA_WIRE_FIELD(Cancel, accountID),     // 1
    KORVA_WIRE_FIELD(Cancel, qdoOrderID),    // 2
    KORVA_WIRE_FIELD(Cancel, localOrderID),  // 3
    KORVA_WIRE_FIELD(Cancel, instrumentID),  // 4
    KORVA_WIRE_FIELD(Cancel, lRequestID),    // 5
    KORVA_WIRE_FIELD(Cancel, sessionID),     // 6
    KORVA_WIRE_FIELD(Cancel, exchangeID),    // 7
    KORVA_WIRE_FIELD(Cancel, OrderSysID));   // 8
// clang-format on

using CancelAll = KORVACancelAllOrderField;
// clang-format off
constexpr auto kCancelAllOrderLine = requests::MakeWireLine<CancelAll>(
    KORVA_WIRE_FIELD(CancelAll, lRequestID),   // 1
    KORVA_WIRE_FIELD(CancelAll, accountID),    // 2
    KORVA_WIRE_FIELD(CancelAll, exchangeID));  // 3
// clang-format on

// The defaults that the front expects in place of zero.
void CompleteOrder(Order& order) {
  // An orderProperty that is already set, or an insertType that is not zero, is left as the caller
  // gave it.
  if (order.orderProperty == '\0') order.orderProperty = kDefaultOrderProperty;
  if (order.insertType == 0) order.insertType = kDefaultInsertType;
}

// A positive local or front order number, or a non-empty OrderSysID, names an order. For example,
// local 0, front 0 and an empty OrderSysID give false.
bool NamesAnOrder(const Cancel& cancel) {
  return cancel.localOrderID > 0 || cancel.qdoOrderID > 0 || cancel.OrderSysID[0] != '\0';
}

// Mass cancels have no record overload: their block is made value by value.
void LogCancelAll(SessionPort& session, const CancelAll& cancelAll, int sent) {
  // The block opens and closes with marker lines, and between them it holds the three line fields
  // followed by the value that send reported.
  StructFormater block;
  block.FormatDesc("\r\n#### KORVACancelAllOrderField begin ####");
  block.Format(cancelAll.lRequestID);
  block.Format(cancelAll.accountID);
  block.Format(cancelAll.exchangeID);
  block.Format(sent);
  block.FormatDesc("#### KORVACancelAllOrderField end   ####");
  records::WriteRecordBlock(session, block);
}

}  // namespace

int CKORVATraderApiEx::ReqInsertOrder(KORVAInsertOrderField* pInsertOrder) {
  return requests::WithRecord(*this, pInsertOrder, [this](Order& order) {
    // kNoOrderNumber takes the front order number's slot, because this record's line does not
    // carry one.
    RequestPipeline req(*this, IdsOf(command::kInsertOrder), order.lRequestID, order.accountID,
                        {order.localOrderID, requests::kNoOrderNumber, order.instrumentID});
    // Orders use orderRate, not queryRate. CompleteOrder runs after the wire-text check and before
    // the price checks, so the defaults are in place for every later step, including the line that
    // is sent.
    req.orderRate()
        .fillAccount()
        .textFits(order.instrumentID, INVAL_CONTRACT)
        .textFits(order.customCategory, INVAL_CUSTOM_CATE)
        .noSeparator("accountID", order.accountID)
        .noSeparator("instrumentID", order.instrumentID)
        .noSeparator("customCategory", order.customCategory, order.instrumentID)
        .noSeparator("orderProperty", order.orderProperty, order.instrumentID)
        .cleanWireText(kInsertOrderLine, order)
        .then([&order] { CompleteOrder(order); })
        .price("insertPrice", order.insertPrice)
        .price("profitLossPrice", order.profitLossPrice)
        .loggedIn();
    // The callback receives the value that send produced and logs the order record with it.
    return req.send(kInsertOrderLine, order, [&](int sent) { records::LogSentRecord(*port_, order, sent); });
  });
}

int CKORVATraderApiEx::ReqCancelOrder(KORVACancelOrderField* pCancelOrder) {
  return requests::WithRecord(*this, pCancelOrder, [this](Cancel& cancel) {
    RequestPipeline req(*this, IdsOf(command::kCancelOrder), cancel.lRequestID, cancel.accountID,
                        {cancel.localOrderID, cancel.qdoOrderID, cancel.instrumentID});
    req.orderRate()
        .fillAccount()
        .textFits(cancel.instrumentID, INVAL_CONTRACT)
        .noSeparator("accountID", cancel.accountID)
        .noSeparator("instrumentID", cancel.instrumentID)
        .cleanWireText(kCancelOrderLine, cancel)
        .loggedIn()
        .require(NamesAnOrder(cancel), NO_ORDID_TO_CONT, [&] {
          // This runs only when NamesAnOrder is false. It pushes a line under the cancel's answer
          // id carrying the request ID, the account, both order numbers and the instrument.
          requests::PushMissingOrderIdLine(port_, IdsOf(command::kCancelOrder).answerId, cancel.lRequestID,
                                           cancel.accountID, cancel.localOrderID, cancel.qdoOrderID,
                                           cancel.instrumentID);
        });
    return req.send(kCancelOrderLine, cancel, [&](int sent) { records::LogSentRecord(*port_, cancel, sent); });
  });
}

int CKORVATraderApiEx::ReqCancelAllOrder(KORVACancelAllOrderField* pCancelAllOrder) {
  return requests::WithRecord(*this, pCancelAllOrder, [this](CancelAll& cancelAll) {
    // A mass cancel names only the account and the exchange, with no order numbers or instrument.
    RequestPipeline req(*this, IdsOf(command::kCancelAllOrder), cancelAll.lRequestID, cancelAll.accountID);
    req.orderRate()
        .fillAccount()
        .textFits(cancelAll.exchangeID, INVAL_EXCHG)
        .noSeparator("accountID", cancelAll.accountID)
        .noSeparator("exchangeID", cancelAll.exchangeID)
        .cleanWireText(kCancelAllOrderLine, cancelAll)
        .loggedIn();
    // No LogSentRecord overload takes this record, so LogCancelAll writes its block together with
    // the send result.
    return req.send(kCancelAllOrderLine, cancelAll, [&](int sent) { LogCancelAll(*port_, cancelAll, sent); });
  });
}
