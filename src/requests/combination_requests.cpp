// Combination positions: the combination request, which the order rate rule counts before
// anything else, and the queries of combination positions and of an exchange's
// combination instruments, each held back half a gap by its own key.

#include "KORVAApiStruct.h"
#include "requests/query_keys.h"
#include "requests/request_pipeline.h"
#include "requests/request_record.h"

using command::IdsOf;
using KORVASTRADOAPI::KORVACombPosiField;
using KORVASTRADOAPI::KORVAQryCombInstrumentField;
using KORVASTRADOAPI::KORVAQryCombPositionField;
using requests::GapShare;
using requests::kNoOrderNumber;
using requests::LineFields;
using requests::RequestPipeline;

namespace {

// The speculator goes last.
using Comb = KORVACombPosiField;
// clang-format off
constexpr auto kCombPosiLine = requests::MakeWireLine<Comb>(
    KORVA_WIRE_FIELD(Comb, lRequestID),       // 1
    KORVA_WIRE_FIELD(Comb, localOrderID),     // 2
    KORVA_WIRE_FIELD(Comb, accountID),        // 3
    KORVA_WIRE_FIELD(Comb, exchangeID),       // 4
    KORVA_WIRE_FIELD(Comb, comInstrumentID),  // 5
    KORVA_WIRE_FIELD(Comb, comSpeculator),    // 6
    KORVA_WIRE_FIELD(Comb, comStatus),        // 7
    KORVA_WIRE_FIELD(Comb, comAmount),        // 8
    KORVA_WIRE_FIELD(Comb, speculator));      // 9
// clang-format on

// The record holds the exchange first; the line puts the account first.
using PositionQuery = KORVAQryCombPositionField;
// clang-format off
constexpr auto kQryCombPositionLine = requests::MakeWireLine<PositionQuery>(
    KORVA_WIRE_FIELD(PositionQuery, lRequestID),       // 1
    KORVA_WIRE_FIELD(PositionQuery, accountID),        // 2
    KORVA_WIRE_FIELD(PositionQuery, exchangeID),       // 3
    KORVA_WIRE_FIELD(PositionQuery, comInstrumentID),  // 4
    KORVA_WIRE_FIELD(PositionQuery, comSpeculator),    // 5
    KORVA_WIRE_FIELD(PositionQuery, instrumentID));    // 6
// clang-format on

using InstrumentQuery = KORVAQryCombInstrumentField;
// clang-format off
constexpr auto kQryCombInstrumentLine = requests::MakeWireLine<InstrumentQuery>(
    KORVA_WIRE_FIELD(InstrumentQuery, lRequestID),   // 1
    KORVA_WIRE_FIELD(InstrumentQuery, accountID),    // 2
    KORVA_WIRE_FIELD(InstrumentQuery, exchangeID));  // 3
// clang-format on

}  // namespace

// Builds the pipeline and runs its steps in chain order. The rate rule is called first, so the
// request is counted before the account fill and any field check can refuse it. The send then uses
// the same kCombPosiLine that cleanWireText checked.
int CKORVATraderApiEx::ReqCombPosi(KORVACombPosiField* pCombPosi) {
  return requests::WithRecord(*this, pCombPosi, [this](Comb& comb) {
    // The pipeline gets the application's local number and the combination instrument, with no
    // front order number.
    RequestPipeline req(*this, IdsOf(command::kCombPosi), comb.lRequestID, comb.accountID,
                        {comb.localOrderID, kNoOrderNumber, comb.comInstrumentID});
    // cleanWireText covers only the nine fields on kCombPosiLine. The length and separator checks
    // before it name the three texts (instrument, exchange, account) that get their own error
    // line.
    req.orderRate()
        .fillAccount()
        .textFits(comb.comInstrumentID, INVAL_CONTRACT)
        .textFits(comb.exchangeID, INVAL_EXCHG)
        .noSeparator("exchangeID", comb.exchangeID)
        .noSeparator("accountID", comb.accountID)
        .noSeparator("comInstrumentID", comb.comInstrumentID)
        .cleanWireText(kCombPosiLine, comb, {})
        .loggedIn();
    return req.send(kCombPosiLine, comb);
  });
}

// Queries combination positions. There is no order rate rule here: the only throttle is the query
// gap. It keeps its own last-query time and remembers the last combination instrument asked for.
int CKORVATraderApiEx::ReqQryCombPosition(KORVAQryCombPositionField* pQryCombPosition) {
  return requests::WithRecord(*this, pQryCombPosition, [this](PositionQuery& query) {
    // The lambdas below capture gap and query by reference, so they read and write this object's
    // shared gap state at the moment queryGap calls them.
    port::QryGapState& gap = qryGap_;
    RequestPipeline req(*this, IdsOf(command::kQryCombPosition), query.lRequestID, query.accountID);
    req.fillAccount()
        .textFits(query.exchangeID, INVAL_EXCHG)
        .textFits(query.comInstrumentID, INVAL_CONTRACT)
        .textFits(query.instrumentID, INVAL_CONTRACT)
        .noSeparator("accountID", query.accountID)
        .noSeparator("exchangeID", query.exchangeID)
        .noSeparator("comInstrumentID", query.comInstrumentID)
        .noSeparator("instrumentID", query.instrumentID)
        .cleanWireText(kQryCombPositionLine, query)
        .loggedIn(LineFields{kNoOrderNumber, kNoOrderNumber, query.instrumentID})
        .queryGap(
            gap.m_dCombPosiLastQryTime, GapShare::kHalf,
            [&] { return requests::NoKeyOrSameKey(gap.m_CombPosiLastInstrument, query.comInstrumentID); },
            [&] { requests::RememberKey(gap.m_CombPosiLastInstrument, query.comInstrumentID); });
    return req.send(kQryCombPositionLine, query);
  });
}

// Queries an exchange's combination instruments. It follows the same steps as the position query
// but keys its half gap on the exchange, with its own last-query time and last exchange.
int CKORVATraderApiEx::ReqQryCombInstrument(KORVAQryCombInstrumentField* pQryCombInstrument) {
  return requests::WithRecord(*this, pQryCombInstrument, [this](InstrumentQuery& query) {
    port::QryGapState& gap = qryGap_;
    RequestPipeline req(*this, IdsOf(command::kQryCombInstrument), query.lRequestID, query.accountID);
    req.fillAccount()
        .textFits(query.exchangeID, INVAL_EXCHG)
        .noSeparator("accountID", query.accountID)
        .noSeparator("exchangeID", query.exchangeID)
        .cleanWireText(kQryCombInstrumentLine, query)
        .loggedIn(LineFields{kNoOrderNumber, kNoOrderNumber, query.exchangeID})
        .queryGap(
            gap.m_dCombExchgLastQryTime, GapShare::kHalf,
            [&] { return requests::NoKeyOrSameKey(gap.m_lastCombExchange, query.exchangeID); },
            [&] { requests::RememberKey(gap.m_lastCombExchange, query.exchangeID); });
    return req.send(kQryCombInstrumentLine, query);
  });
}
