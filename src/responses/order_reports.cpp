// Order (25), trade (26) and cancel (27) reports of an account's private flow. Each table
// lists the line's fields after the command id in wire order; the last one is the
// private-topic number, stored for the account after the callback.

#include "responses/line_delivery.h"
#include "responses/recv_task.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

using Order = KORVAOrderRtnField;

// Order report (25): 28 wire fields plus the privateTopic entry, 29 in all. Position 16 is
// consumed but stored in no member, and it keeps cancelAmount at 17. Removing it would shift every
// later member, the topic included, one field early.
constexpr WireField<Order> kOrderReport[] = {
    field<&Order::localOrderID>,     // 1
    field<&Order::qdoOrderID>,       // 2
    field<&Order::orderStatus>,      // 3
    field<&Order::sessionID>,        // 4
    field<&Order::SuspendTime>,      // 5
    field<&Order::OrderSysID>,       // 6
    field<&Order::instrumentID>,     // 7
    field<&Order::exchangeID>,       // 8
    field<&Order::buySellType>,      // 9
    field<&Order::openCloseType>,    // 10
    field<&Order::instrumentType>,   // 11
    field<&Order::speculator>,       // 12
    field<&Order::insertType>,       // 13
    field<&Order::insertPrice>,      // 14
    field<&Order::accountID>,        // 15
    skipped<Order>,                  // 16
    field<&Order::cancelAmount>,     // 17
    field<&Order::orderAmount>,      // 18
    field<&Order::statusMsg>,        // 19
    field<&Order::extQdoOrderID>,    // 20
    field<&Order::orderType>,        // 21
    field<&Order::customCategory>,   // 22
    field<&Order::profitLossPrice>,  // 23
    field<&Order::orderProperty>,    // 24
    field<&Order::minMatchAmount>,   // 25
    field<&Order::clientID>,         // 26
    field<&Order::extOrderType>,     // 27
    field<&Order::reservedType2>,    // 28
    privateTopic<Order>,             // 29
};

// This has the same name and '0' value as the preset in the order answers. Each anonymous
// namespace gives its constant internal linkage, so the two copies do not clash, but a change to
// one leaves the other as it is.
constexpr Preset<Order> kOrderPropertyZero[] = {preset<&Order::orderProperty, '0'>};

// Chain order is preset, then the two topic steps. Unlike logged in the answer files,
// loggedWithTopic takes no tag string.
constexpr auto kRtnOrder = describeLine(&KORVATraderSpi::OnRtnOrder, kOrderReport)
                               .presetting(kOrderPropertyZero)
                               .storingTopic()
                               .loggedWithTopic();

using Match = KORVAMatchRtnField;

// Trade report (26): 30 wire fields with none skipped, then the topic as entry 31. Neither the
// table nor its description has an orderProperty field or a preset.
constexpr WireField<Match> kTradeReport[] = {
    field<&Match::localOrderID>,         // 1
    field<&Match::matchID>,              // 2
    field<&Match::instrumentID>,         // 3
    field<&Match::buySellType>,          // 4
    field<&Match::openCloseType>,        // 5
    field<&Match::matchedPrice>,         // 6
    field<&Match::orderAmount>,          // 7
    field<&Match::matchedAmount>,        // 8
    field<&Match::matchedTime>,          // 9
    field<&Match::insertPrice>,          // 10
    field<&Match::qdoOrderID>,           // 11
    field<&Match::matchType>,            // 12
    field<&Match::speculator>,           // 13
    field<&Match::exchangeID>,           // 14
    field<&Match::fee>,                  // 15
    field<&Match::sessionID>,            // 16
    field<&Match::instrumentType>,       // 17
    field<&Match::OrderSysID>,           // 18
    field<&Match::insertType>,           // 19
    field<&Match::accountID>,            // 20
    field<&Match::orderStatus>,          // 21
    field<&Match::margin>,               // 22
    field<&Match::frozenCapita>,         // 23
    field<&Match::adjustmentInfo>,       // 24
    field<&Match::customCategory>,       // 25
    field<&Match::turnover>,             // 26
    field<&Match::orderType>,            // 27
    field<&Match::clientID>,             // 28
    field<&Match::dateCloseProfitLoss>,  // 29
    field<&Match::remainingAmount>,      // 30
    privateTopic<Match>,                 // 31
};

// Only the topic steps are chained: no preset, no error copy and no log tag.
constexpr auto kRtnMatchedInfo =
    describeLine(&KORVATraderSpi::OnRtnMatchedInfo, kTradeReport).storingTopic().loggedWithTopic();

using Canceled = KORVAOrderCanceledRtnField;

// Cancel report (27): positions 17 and 27 are consumed without being stored, so privateTopic lands
// on 28. Dropping either skip would move the topic, and everything after that skip, onto the wrong
// wire field.
constexpr WireField<Canceled> kCancelReport[] = {
    field<&Canceled::localOrderID>,     // 1
    field<&Canceled::instrumentID>,     // 2
    field<&Canceled::buySellType>,      // 3
    field<&Canceled::openCloseType>,    // 4
    field<&Canceled::cancelAmount>,     // 5
    field<&Canceled::qdoOrderID>,       // 6
    field<&Canceled::speculator>,       // 7
    field<&Canceled::exchangeID>,       // 8
    field<&Canceled::canceledTime>,     // 9
    field<&Canceled::insertPrice>,      // 10
    field<&Canceled::sessionID>,        // 11
    field<&Canceled::OrderSysID>,       // 12
    field<&Canceled::orderStatus>,      // 13
    field<&Canceled::instrumentType>,   // 14
    field<&Canceled::insertType>,       // 15
    field<&Canceled::accountID>,        // 16
    skipped<Canceled>,                  // 17
    field<&Canceled::orderAmount>,      // 18
    field<&Canceled::statusMsg>,        // 19
    field<&Canceled::margin>,           // 20
    field<&Canceled::fee>,              // 21
    field<&Canceled::customCategory>,   // 22
    field<&Canceled::minMatchAmount>,   // 23
    field<&Canceled::profitLossPrice>,  // 24
    field<&Canceled::clientID>,         // 25
    field<&Canceled::orderProperty>,    // 26
    skipped<Canceled>,                  // 27
    privateTopic<Canceled>,             // 28
};

// Same '0' preset, here for Canceled::orderProperty, which wire field 26 also fills.
constexpr Preset<Canceled> kCanceledPropertyZero[] = {preset<&Canceled::orderProperty, '0'>};

// The chain matches the order report's: the preset, then storing and logging with the topic from
// entry 28.
constexpr auto kRtnCancelOrder = describeLine(&KORVATraderSpi::OnRtnCancelOrder, kCancelReport)
                                     .presetting(kCanceledPropertyZero)
                                     .storingTopic()
                                     .loggedWithTopic();

}  // namespace

// Order reports go to OnRtnOrder through the description that stores the private topic.
void CRecvTask::RtnOrder(const char* cmd_buf, int buf_len) { deliverLine<kRtnOrder>(*mspi_, *port_, cmd_buf, buf_len); }

// Trade reports go to OnRtnMatchedInfo and also store their topic, from wire entry 31.
void CRecvTask::RtnMatchedInfo(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnMatchedInfo>(*mspi_, *port_, cmd_buf, buf_len);
}

// Cancel reports go to OnRtnCancelOrder with the preset and the topic steps of kRtnCancelOrder.
void CRecvTask::RtnCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}
