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

constexpr WireField<Quote> kQuoteReport[] = {
    field<&Quote::exchangeID>,     field<&Quote::clientID>,       field<&Quote::orderSysID>,      // 1-3
    field<&Quote::bOrderSysID>,    field<&Quote::sOrderSysID>,    field<&Quote::instrumentID>,    // 4-6
    field<&Quote::localOrderID>,   field<&Quote::seatCode>,       field<&Quote::bOpenCloseType>,  // 7-9
    field<&Quote::sOpenCloseType>, field<&Quote::speculator>,     field<&Quote::bOrderAmount>,    // 10-12
    field<&Quote::sOrderAmount>,   field<&Quote::bInsertPrice>,   field<&Quote::sInsertPrice>,    // 13-15
    field<&Quote::qdoOrderID>,     field<&Quote::orderStatus>,    field<&Quote::accountID>,       // 16-18
    field<&Quote::instrumentType>, field<&Quote::suspendTime>,    skipped<Quote>,                 // 19-21
    field<&Quote::entrusTeller>,   field<&Quote::sessionID>,      field<&Quote::quoteID>,         // 22-24
    field<&Quote::errorMsg>,       field<&Quote::customCategory>, privateTopic<Quote>,            // 25-27
};

constexpr auto kRtnQuoteInsertOrder =
    describeLine(&KORVATraderSpi::OnRtnQuoteInsertOrder, kQuoteReport).storingTopic().loggedWithTopic();

using Canceled = KORVAQuoteCanceledRtnField;

constexpr WireField<Canceled> kQuoteCancelReport[] = {
    field<&Canceled::exchangeID>,
    field<&Canceled::orderSysID>,
    field<&Canceled::instrumentID>,  // 1-3
    field<&Canceled::accountID>,
    field<&Canceled::sessionID>,
    field<&Canceled::localOrderID>,  // 4-6
    field<&Canceled::bOpenCloseType>,
    field<&Canceled::sOpenCloseType>,
    field<&Canceled::speculator>,  // 7-9
    field<&Canceled::qdoOrderID>,
    field<&Canceled::orderStatus>,
    field<&Canceled::cancelAmount>,  // 10-12
    field<&Canceled::fee>,
    field<&Canceled::margin>,
    field<&Canceled::seatCode>,  // 13-15
    field<&Canceled::clientID>,
    field<&Canceled::entrusTeller>,
    field<&Canceled::buySellType>,  // 16-18
    field<&Canceled::canceledTime>,
    field<&Canceled::quoteID>,
    field<&Canceled::customCategory>,  // 19-21
    privateTopic<Canceled>,            // 22
};

constexpr auto kRtnQuoteCancelOrder =
    describeLine(&KORVATraderSpi::OnRtnQuoteCancelOrder, kQuoteCancelReport).storingTopic().loggedWithTopic();

using Match = KORVAQuoteMatchRtnField;

// Member order.
constexpr WireField<Match> kQuoteTradeReport[] = {
    field<&Match::exchangeID>,
    field<&Match::clientID>,
    field<&Match::instrumentID>,  // 1-3
    field<&Match::seatCode>,
    field<&Match::localOrderID>,
    field<&Match::openCloseType>,  // 4-6
    field<&Match::speculator>,
    field<&Match::qdoOrderID>,
    field<&Match::OrderSysID>,  // 7-9
    field<&Match::matchID>,
    field<&Match::matchedAmount>,
    field<&Match::matchedPrice>,  // 10-12
    field<&Match::accountID>,
    field<&Match::turnover>,
    field<&Match::entrusTeller>,  // 13-15
    field<&Match::matchedTime>,
    field<&Match::fee>,
    field<&Match::insertPrice>,  // 16-18
    field<&Match::orderAmount>,
    field<&Match::orderStatus>,
    field<&Match::margin>,  // 19-21
    field<&Match::buySellType>,
    field<&Match::closeTodayAmount>,
    field<&Match::closePrice>,  // 22-24
    field<&Match::closeTodayPrice>,
    field<&Match::adjustmentInfo>,
    field<&Match::frozenCapita>,  // 25-27
    field<&Match::dateCloseProfitLoss>,
    field<&Match::instrumentType>,
    field<&Match::sessionID>,  // 28-30
    field<&Match::largeMarginDirect>,
    field<&Match::quoteID>,
    field<&Match::customCategory>,  // 31-33
    privateTopic<Match>,            // 34
};

constexpr auto kRtnQuoteMatchedInfo =
    describeLine(&KORVATraderSpi::OnRtnQuoteMatchedInfo, kQuoteTradeReport).storingTopic().loggedWithTopic();

}  // namespace

void CRecvTask::RtnQuoteInsertOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnQuoteInsertOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnQuoteCancelOrder(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnQuoteCancelOrder>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnQuoteMatchedInfo(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnQuoteMatchedInfo>(*mspi_, *port_, cmd_buf, buf_len);
}
