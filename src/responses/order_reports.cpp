// Order (25), trade (26) and cancel (27) reports of an account's private flow. Each table
// lists the line's fields after the command id in wire order; the last one is the
// private-topic number, stored for the account after the callback.

#include "responses/line_delivery.h"
#include "responses/recv_task.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

using Order = KORVAOrderRtnField;

constexpr WireField<Order> kOrderReport[] = {
    field<&Order::localOrderID>,
    field<&Order::qdoOrderID>,
    field<&Order::orderStatus>,
    field<&Order::sessionID>,
    field<&Order::SuspendTime>,
    field<&Order::OrderSysID>,
    field<&Order::instrumentID>,
    field<&Order::exchangeID>,
    field<&Order::buySellType>,
    field<&Order::openCloseType>,
    field<&Order::instrumentType>,
    field<&Order::speculator>,
    field<&Order::insertType>,
    field<&Order::insertPrice>,
    field<&Order::accountID>,
    skipped<Order>,
    field<&Order::cancelAmount>,
    field<&Order::orderAmount>,
    field<&Order::statusMsg>,
    field<&Order::extQdoOrderID>,
    field<&Order::orderType>,
    field<&Order::customCategory>,
    field<&Order::profitLossPrice>,
    field<&Order::orderProperty>,
    field<&Order::minMatchAmount>,
    field<&Order::clientID>,
    field<&Order::extOrderType>,
    field<&Order::reservedType2>,
    privateTopic<Order>,
};

constexpr Preset<Order> kOrderPropertyZero[] = {preset<&Order::orderProperty, '0'>};

constexpr auto kRtnOrder = describeLine(&KORVATraderSpi::OnRtnOrder, kOrderReport)
                               .presetting(kOrderPropertyZero)
                               .storingTopic()
                               .loggedWithTopic();

using Match = KORVAMatchRtnField;

constexpr WireField<Match> kTradeReport[] = {
    field<&Match::localOrderID>,
    field<&Match::matchID>,
    field<&Match::instrumentID>,
    field<&Match::buySellType>,
    field<&Match::openCloseType>,
    field<&Match::matchedPrice>,
    field<&Match::orderAmount>,
    field<&Match::matchedAmount>,
    field<&Match::matchedTime>,
    field<&Match::insertPrice>,
    field<&Match::qdoOrderID>,
    field<&Match::matchType>,
    field<&Match::speculator>,
    field<&Match::exchangeID>,
    field<&Match::fee>,
    field<&Match::sessionID>,
    field<&Match::instrumentType>,
    field<&Match::OrderSysID>,
    field<&Match::insertType>,
    field<&Match::accountID>,
    field<&Match::orderStatus>,
    field<&Match::margin>,
    field<&Match::frozenCapita>,
    field<&Match::adjustmentInfo>,
    field<&Match::customCategory>,
    field<&Match::turnover>,
    field<&Match::orderType>,
    field<&Match::clientID>,
    field<&Match::dateCloseProfitLoss>,
    field<&Match::remainingAmount>,
    privateTopic<Match>,
};

constexpr auto kRtnMatchedInfo =
    describeLine(&KORVATraderSpi::OnRtnMatchedInfo, kTradeReport).storingTopic().loggedWithTopic();

using Canceled = KORVAOrderCanceledRtnField;

constexpr WireField<Canceled> kCancelReport[] = {
    field<&Canceled::localOrderID>,
    field<&Canceled::instrumentID>,
    field<&Canceled::buySellType>,
    field<&Canceled::openCloseType>,
    field<&Canceled::cancelAmount>,
    field<&Canceled::qdoOrderID>,
    field<&Canceled::speculator>,
    field<&Canceled::exchangeID>,
    field<&Canceled::canceledTime>,
    field<&Canceled::insertPrice>,
    field<&Canceled::sessionID>,
    field<&Canceled::OrderSysID>,
    field<&Canceled::orderStatus>,
    field<&Canceled::instrumentType>,
    field<&Canceled::insertType>,
    field<&Canceled::accountID>,
    skipped<Canceled>,
    field<&Canceled::orderAmount>,
    field<&Canceled::statusMsg>,
    field<&Canceled::margin>,
    field<&Canceled::fee>,
    field<&Canceled::customCategory>,
    field<&Canceled::minMatchAmount>,
    field<&Canceled::profitLossPrice>,
    field<&Canceled::clientID>,
    field<&Canceled::orderProperty>,
    skipped<Canceled>,
    privateTopic<Canceled>,
};

constexpr Preset<Canceled> kCanceledPropertyZero[] = {preset<&Canceled::orderProperty, '0'>};

constexpr auto kRtnCancelOrder = describeLine(&KORVATraderSpi::OnRtnCancelOrder, kCancelReport)
                                     .presetting(kCanceledPropertyZero)
                                     .storingTopic()
                                     .loggedWithTopic();

}  // namespace

void CRecvTask::RtnOrder(const char* cmd_buf, int buf_len) { deliverLine<kRtnOrder>(*mspi_, *port_, cmd_buf, buf_len); }

void CRecvTask::RtnMatchedInfo(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnMatchedInfo>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}
