// Queries of the account's orders and trades, of one instrument's trading parameters, of
// the arbitrage instruments and the instruments of an exchange, and of the account's
// exchange client codes.

#include "KORVAApiStruct.h"
#include "requests/query_keys.h"
#include "requests/request_pipeline.h"
#include "requests/request_record.h"

using command::IdsOf;
using KORVASTRADOAPI::KORVAAbiInstrumentField;
using KORVASTRADOAPI::KORVAExchangeInstrumentField;
using KORVASTRADOAPI::KORVAMatchField;
using KORVASTRADOAPI::KORVAOrderField;
using KORVASTRADOAPI::KORVAQryTradeCodeField;
using KORVASTRADOAPI::KORVASpecificInstrumentField;
using requests::GapShare;
using requests::kNoOrderNumber;
using requests::RequestPipeline;

namespace {

// Two trailing fields the front reserves.
constexpr int kMatchLineReservedFields = 2;

using Order = KORVAOrderField;
// clang-format off
constexpr auto kOrderInfoLine = requests::MakeWireLine<Order>(
    KORVA_WIRE_FIELD(Order, lRequestID),      // 1
    KORVA_WIRE_FIELD(Order, accountID),       // 2
    KORVA_WIRE_FIELD(Order, instrumentType),  // 3
    KORVA_WIRE_FIELD(Order, customCategory),  // 4
    KORVA_WIRE_FIELD(Order, orderStatus),     // 5
    KORVA_WIRE_FIELD(Order, orderType),       // 6
    KORVA_WIRE_FIELD(Order, qdoOrderID),      // 7
    KORVA_WIRE_FIELD(Order, localOrderID),    // 8
    KORVA_WIRE_FIELD(Order, instrumentID),    // 9
    KORVA_WIRE_FIELD(Order, sessionID));      // 10
// clang-format on

using Match = KORVAMatchField;
// clang-format off
constexpr auto kMatchInfoLine = requests::MakeWireLine<Match>(
    KORVA_WIRE_FIELD(Match, lRequestID),                 // 1
    KORVA_WIRE_FIELD(Match, accountID),                  // 2
    KORVA_WIRE_FIELD(Match, instrumentType),             // 3
    KORVA_WIRE_FIELD(Match, customCategory),             // 4
    KORVA_WIRE_FIELD(Match, orderType),                  // 5
    KORVA_WIRE_FIELD(Match, qdoOrderID),                 // 6
    KORVA_WIRE_FIELD(Match, instrumentID),               // 7
    requests::EmptyFields<kMatchLineReservedFields>{});  // 8-9
// clang-format on

using Specific = KORVASpecificInstrumentField;
// clang-format off
constexpr auto kSpecifyInstrumentLine = requests::MakeWireLine<Specific>(
    KORVA_WIRE_FIELD(Specific, lRequestID),      // 1
    KORVA_WIRE_FIELD(Specific, accountID),       // 2
    KORVA_WIRE_FIELD(Specific, InstrumentID),    // 3
    KORVA_WIRE_FIELD(Specific, exchangeID),      // 4
    KORVA_WIRE_FIELD(Specific, instrumentType),  // 5
    KORVA_WIRE_FIELD(Specific, speculator));     // 6
// clang-format on

using Arbitrage = KORVAAbiInstrumentField;
// clang-format off
constexpr auto kArbitrageInstrumentLine = requests::MakeWireLine<Arbitrage>(
    KORVA_WIRE_FIELD(Arbitrage, lRequestID),   // 1
    KORVA_WIRE_FIELD(Arbitrage, accountID),    // 2
    KORVA_WIRE_FIELD(Arbitrage, exchangeID));  // 3
// clang-format on

using Exchange = KORVAExchangeInstrumentField;
// clang-format off
constexpr auto kExchangeInstrumentLine = requests::MakeWireLine<Exchange>(
    KORVA_WIRE_FIELD(Exchange, lRequestID),       // 1
    KORVA_WIRE_FIELD(Exchange, accountID),        // 2
    KORVA_WIRE_FIELD(Exchange, exchangeID),       // 3
    KORVA_WIRE_FIELD(Exchange, instrumentType));  // 4
// clang-format on

using TradeCode = KORVAQryTradeCodeField;
// clang-format off
constexpr auto kTradeCodeLine = requests::MakeWireLine<TradeCode>(
    KORVA_WIRE_FIELD(TradeCode, lRequestID),  // 1
    KORVA_WIRE_FIELD(TradeCode, accountID));  // 2
// clang-format on

// A query for one order or for the trades of one order is never held back by the gap.
bool NamesNoOrder(long orderNumber) { return orderNumber <= 0; }

// The two exchange-instrument queries share their key and time and need no login.
template <class Record, class Line>
int ExchangeQuery(CKORVATraderApiEx& api, int command, const Line& line, Record& query) {
  // The gap state is shared by the session's queries, and both exchange-instrument queries read
  // and write the same exchange key and time through it, so a call of either one can gate the
  // other.
  port::QryGapState& gap = api.qryGap_;
  // IdsOf turns the command into the ids the pipeline works with, and the request ID and account
  // are taken from the caller's record.
  RequestPipeline req(api, IdsOf(command), query.lRequestID, query.accountID);
  // The steps run in the order written, and queryGap comes after every other check, so a query
  // refused earlier leaves the shared key and time as they were. An empty exchange also counts as
  // a repeat, so two all-exchange queries in a row are gated as one.
  req.queryRate()
      .fillAccount()
      .textFits(query.exchangeID, INVAL_EXCHG)
      .noSeparator("accountID", query.accountID)
      .noSeparator("exchangeID", query.exchangeID)
      .cleanWireText(line, query, {})
      .queryGap(
          gap.m_dExchgLastQryTime, GapShare::kFull,
          [&] { return query.exchangeID[0] == '\0' || requests::SameKey(gap.m_lastExchange, query.exchangeID); },
          [&] { requests::RememberKey(gap.m_lastExchange, query.exchangeID); });
  // Sends the line built from the record, and its result is what the request method returns.
  return req.send(line, query);
}

}  // namespace

int CKORVATraderApiEx::ReqQryOrderInfo(KORVAOrderField* pQryOrder) {
  // WithRecord hands the lambda the caller's record as a reference, and when the lambda runs its
  // int becomes the request's result.
  return requests::WithRecord(*this, pQryOrder, [this](Order& query) {
    port::QryGapState& gap = qryGap_;
    // The braces give the pipeline this query's local order number, front order number and
    // instrument.
    RequestPipeline req(*this, IdsOf(command::kQryOrderInfo), query.lRequestID, query.accountID,
                        {query.localOrderID, query.qdoOrderID, query.instrumentID});
    req.queryRate()
        .fillAccount()
        .textFits(query.customCategory, INVAL_CUSTOM_CATE)
        .textFits(query.instrumentID, INVAL_CONTRACT)
        .noSeparator("accountID", query.accountID)
        .noSeparator("customCategory", query.customCategory)
        .noSeparator("instrumentID", query.instrumentID)
        .cleanWireText(kOrderInfoLine, query, {})
        .loggedIn()
        .queryGap(
            gap.m_dOrdLastQryTime, GapShare::kFull,
            [&] {
              // The gap holds back only a repeat, meaning no order number is named and the
              // instrument and type match the last ones remembered. For example, two queries for
              // instrument X of type 1 with both numbers 0 are gated, but if the second sets
              // localOrderID to 5 then NamesNoOrder(5) is false and it goes through.
              return NamesNoOrder(query.localOrderID) && NamesNoOrder(query.qdoOrderID) &&
                     requests::SameKey(gap.m_ordLastInstrument, query.instrumentID) &&
                     query.instrumentType == gap.m_iLastInstrType;
            },
            [&] {
              // The instrument and its type are remembered together, so the next order query is
              // compared against both of them.
              requests::RememberKey(gap.m_ordLastInstrument, query.instrumentID);
              gap.m_iLastInstrType = query.instrumentType;
            });
    return req.send(kOrderInfoLine, query);
  });
}

// Trade queries keep their own time, instrument and type in the CJ members, so an order query and
// a trade query never gate each other.
int CKORVATraderApiEx::ReqQryMatchInfo(KORVAMatchField* pQryMatch) {
  return requests::WithRecord(*this, pQryMatch, [this](Match& query) {
    port::QryGapState& gap = qryGap_;
    // The trades line carries no local order number, so kNoOrderNumber fills that slot.
    RequestPipeline req(*this, IdsOf(command::kQryMatchInfo), query.lRequestID, query.accountID,
                        {kNoOrderNumber, query.qdoOrderID, query.instrumentID});
    // The instrument has no length check: the line carries at most its member's text.
    req.queryRate()
        .fillAccount()
        .textFits(query.customCategory, INVAL_CUSTOM_CATE)
        .noSeparator("accountID", query.accountID)
        .noSeparator("customCategory", query.customCategory)
        .noSeparator("instrumentID", query.instrumentID)
        .cleanWireText(kMatchInfoLine, query, {})
        .loggedIn()
        .queryGap(
            gap.m_dOrdLastQryTimeCJ, GapShare::kFull,
            [&] {
              // Here only the front order number can name an order, so with qdoOrderID 0 and the
              // same instrument and type as the last trade query, the query is gated.
              return NamesNoOrder(query.qdoOrderID) &&
                     requests::SameKey(gap.m_ordLastInstrumentCJ, query.instrumentID) &&
                     query.instrumentType == gap.m_iLastInstrTypeCJ;
            },
            [&] {
              requests::RememberKey(gap.m_ordLastInstrumentCJ, query.instrumentID);
              gap.m_iLastInstrTypeCJ = query.instrumentType;
            });
    return req.send(kMatchInfoLine, query);
  });
}

// Neither rate rule nor login: the instrument's parameters are asked for before trading.
int CKORVATraderApiEx::ReqQrySpecifyInstrument(KORVASpecificInstrumentField* pQryInstrument) {
  return requests::WithRecord(*this, pQryInstrument, [this](Specific& query) {
    port::QryGapState& gap = qryGap_;
    // This query knows only its instrument, so both order-number slots are kNoOrderNumber.
    RequestPipeline req(*this, IdsOf(command::kQrySpecifyInstrument), query.lRequestID, query.accountID,
                        {kNoOrderNumber, kNoOrderNumber, query.InstrumentID});
    // The gap key is the instrument alone, so asking again for the same InstrumentID is gated even
    // when exchangeID or instrumentType differs.
    req.fillAccount()
        .textFits(query.InstrumentID, INVAL_CONTRACT)
        .textFits(query.exchangeID, INVAL_EXCHG)
        .noSeparator("accountID", query.accountID)
        .noSeparator("InstrumentID", query.InstrumentID)
        .noSeparator("exchangeID", query.exchangeID, query.InstrumentID)
        .cleanWireText(kSpecifyInstrumentLine, query, {})
        .queryGap(
            gap.m_dInstrLastQryTime, GapShare::kFull,
            [&] { return requests::SameKey(gap.m_lastInstrument, query.InstrumentID); },
            [&] { requests::RememberKey(gap.m_lastInstrument, query.InstrumentID); });
    return req.send(kSpecifyInstrumentLine, query);
  });
}

// The arbitrage and exchange-instrument queries differ only in record and line, and both go
// through ExchangeQuery, so they share its checks and gap.
int CKORVATraderApiEx::ReqQryArbitrageInstrument(KORVAAbiInstrumentField* pQryArbitrage) {
  return requests::WithRecord(*this, pQryArbitrage, [this](Arbitrage& query) {
    return ExchangeQuery(*this, command::kQryArbitrageInstrument, kArbitrageInstrumentLine, query);
  });
}

int CKORVATraderApiEx::ReqQryExchangeInstrument(KORVAExchangeInstrumentField* pQryExchange) {
  return requests::WithRecord(*this, pQryExchange, [this](Exchange& query) {
    return ExchangeQuery(*this, command::kQryExchangeInstrument, kExchangeInstrumentLine, query);
  });
}

// Shares its time and account key with the bill requests.
int CKORVATraderApiEx::ReqQryTradeCode(KORVAQryTradeCodeField* pQryTradeCode) {
  return requests::WithRecord(*this, pQryTradeCode, [this](TradeCode& query) {
    port::QryGapState& gap = qryGap_;
    // No order numbers or instrument are given, because this query names only the account.
    RequestPipeline req(*this, IdsOf(command::kQryTradeCode), query.lRequestID, query.accountID);
    // A repeat for the same account as the last request sharing this key is gated, while a
    // different account is not.
    req.queryRate()
        .fillAccount()
        .noSeparator("accountID", query.accountID)
        .cleanWireText(kTradeCodeLine, query, {})
        .loggedIn()
        .queryGap(
            gap.m_dOtherLastQryTime, GapShare::kFull,
            [&] { return requests::SameKey(gap.m_otherLastAccountID, query.accountID); },
            [&] { requests::RememberKey(gap.m_otherLastAccountID, query.accountID); });
    return req.send(kTradeCodeLine, query);
  });
}
