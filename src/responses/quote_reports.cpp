// Entered-quote (121), cancelled-quote (122) and quote-trade (123) reports of an account's
// private flow. Each table lists the line's fields after the command id in wire order,
// which is not the record's member order for 121 and 122; the last field is the
// private-topic number, stored for the account after the callback.

#include "responses/line_delivery.h"
#include "responses/recv_task.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

using Quote = KORVAQuoteRtnField;

// Twenty-seven fields. Position 21 is read past and stored nowhere; the skipped entry must stay so
// that entrusTeller through the topic keep positions 22 to 27.
constexpr WireField<Quote> kQuoteReport[] = {
    field<&Quote::exchangeID>,      // 1
    field<&Quote::clientID>,        // 2
    field<&Quote::orderSysID>,      // 3
    field<&Quote::bOrderSysID>,     // 4
    field<&Quote::sOrderSysID>,     // 5
    field<&Quote::instrumentID>,    // 6
    field<&Quote::localOrderID>,    // 7
    field<&Quote::seatCode>,        // 8
    field<&Quote::bOpenCloseType>,  // 9
    field<&Quote::sOpenCloseType>,  // 10
    field<&Quote::speculator>,      // 11
    field<&Quote::bOrderAmount>,    // 12
    field<&Quote::sOrderAmount>,    // 13
    field<&Quote::bInsertPrice>,    // 14
    field<&Quote::sInsertPrice>,    // 15
    field<&Quote::qdoOrderID>,      // 16
    field<&Quote::orderStatus>,     // 17
    field<&Quote::accountID>,       // 18
    field<&Quote::instrumentType>,  // 19
    field<&Quote::suspendTime>,     // 20
    skipped<Quote>,                 // 21
    field<&Quote::entrusTeller>,    // 22
    field<&Quote::sessionID>,       // 23
    field<&Quote::quoteID>,         // 24
    field<&Quote::errorMsg>,        // 25
    field<&Quote::customCategory>,  // 26
    privateTopic<Quote>,            // 27
};

// Chains storingTopic() and loggedWithTopic() exactly as the other two reports do. Each of 121,
// 122 and 123 therefore updates the one stored topic number of the account and logs it.
constexpr auto kRtnQuoteInsertOrder =
    describeLine(&KORVATraderSpi::OnRtnQuoteInsertOrder, kQuoteReport).storingTopic().loggedWithTopic();

using Canceled = KORVAQuoteCanceledRtnField;

// Twenty-two fields with no skipped position, the topic being field 22. This report carries a
// single cancelAmount, where the entered-quote report carries separate buy and sell order amounts.
constexpr WireField<Canceled> kQuoteCancelReport[] = {
    field<&Canceled::exchangeID>,      // 1
    field<&Canceled::orderSysID>,      // 2
    field<&Canceled::instrumentID>,    // 3
    field<&Canceled::accountID>,       // 4
    field<&Canceled::sessionID>,       // 5
    field<&Canceled::localOrderID>,    // 6
    field<&Canceled::bOpenCloseType>,  // 7
    field<&Canceled::sOpenCloseType>,  // 8
    field<&Canceled::speculator>,      // 9
    field<&Canceled::qdoOrderID>,      // 10
    field<&Canceled::orderStatus>,     // 11
    field<&Canceled::cancelAmount>,    // 12
    field<&Canceled::fee>,             // 13
    field<&Canceled::margin>,          // 14
    field<&Canceled::seatCode>,        // 15
    field<&Canceled::clientID>,        // 16
    field<&Canceled::entrusTeller>,    // 17
    field<&Canceled::buySellType>,     // 18
    field<&Canceled::canceledTime>,    // 19
    field<&Canceled::quoteID>,         // 20
    field<&Canceled::customCategory>,  // 21
    privateTopic<Canceled>,            // 22
};

// Same chain as the entered-quote report; only the callback and the table differ.
constexpr auto kRtnQuoteCancelOrder =
    describeLine(&KORVATraderSpi::OnRtnQuoteCancelOrder, kQuoteCancelReport).storingTopic().loggedWithTopic();

using Match = KORVAQuoteMatchRtnField;

// Member order.
constexpr WireField<Match> kQuoteTradeReport[] = {
    field<&Match::exchangeID>,           // 1
    field<&Match::clientID>,             // 2
    field<&Match::instrumentID>,         // 3
    field<&Match::seatCode>,             // 4
    field<&Match::localOrderID>,         // 5
    field<&Match::openCloseType>,        // 6
    field<&Match::speculator>,           // 7
    field<&Match::qdoOrderID>,           // 8
    field<&Match::OrderSysID>,           // 9
    field<&Match::matchID>,              // 10
    field<&Match::matchedAmount>,        // 11
    field<&Match::matchedPrice>,         // 12
    field<&Match::accountID>,            // 13
    field<&Match::turnover>,             // 14
    field<&Match::entrusTeller>,         // 15
    field<&Match::matchedTime>,          // 16
    field<&Match::fee>,                  // 17
    field<&Match::insertPrice>,          // 18
    field<&Match::orderAmount>,          // 19
    field<&Match::orderStatus>,          // 20
    field<&Match::margin>,               // 21
    field<&Match::buySellType>,          // 22
    field<&Match::closeTodayAmount>,     // 23
    field<&Match::closePrice>,           // 24
    field<&Match::closeTodayPrice>,      // 25
    field<&Match::adjustmentInfo>,       // 26
    field<&Match::frozenCapita>,         // 27
    field<&Match::dateCloseProfitLoss>,  // 28
    field<&Match::instrumentType>,       // 29
    field<&Match::sessionID>,            // 30
    field<&Match::largeMarginDirect>,    // 31
    field<&Match::quoteID>,              // 32
    field<&Match::customCategory>,       // 33
    privateTopic<Match>,                 // 34
};

// Like the other two reports, its topic number comes last, here as the 34th field after 33 data
// fields. This makes it the longest line of the three.
constexpr auto kRtnQuoteMatchedInfo =
    describeLine(&KORVATraderSpi::OnRtnQuoteMatchedInfo, kQuoteTradeReport).storingTopic().loggedWithTopic();

}  // namespace

// mspi_ and port_ are dereferenced without a check, as in the other handlers shown, so both must
// be set before the dispatcher hands over a line.
void CRecvTask::RtnQuoteInsertOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnQuoteInsertOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnQuoteCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnQuoteCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnQuoteMatchedInfo(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnQuoteMatchedInfo>(*mspi_, *port_, cmd_buf, buf_len);
}
