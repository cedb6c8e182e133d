// Queries of positions, position details, arbitrage combination details and capital.
// The three position queries share one remembered instrument and one time, so that any
// two of them for the same instrument keep the gap between them.

#include "KORVAApiStruct.h"
#include "requests/query_keys.h"
#include "requests/request_pipeline.h"
#include "requests/request_record.h"

using command::IdsOf;
using KORVASTRADOAPI::KORVAArbitrageCombineDetailField;
using KORVASTRADOAPI::KORVACapitalField;
using KORVASTRADOAPI::KORVAPositionDetailField;
using KORVASTRADOAPI::KORVAPositionField;
using requests::GapShare;
using requests::kNoOrderNumber;
using requests::LineFields;
using requests::RequestPipeline;

namespace {

// The position query's not-logged-in line names no order with 0 rather than -1.
constexpr long kNoOrderInLoginLine = 0;

using Position = KORVAPositionField;
// clang-format off
constexpr auto kPositionLine = requests::MakeWireLine<Position>(
    KORVA_WIRE_FIELD(Position, lRequestID),       // 1
    KORVA_WIRE_FIELD(Position, accountID),        // 2
    KORVA_WIRE_FIELD(Position, instrumentID),     // 3
    KORVA_WIRE_FIELD(Position, instrumentType),   // 4
    KORVA_WIRE_FIELD(Position, retRealizedPNL));  // 5
// clang-format on

using Detail = KORVAPositionDetailField;
// clang-format off
constexpr auto kPositionDetailLine = requests::MakeWireLine<Detail>(
    KORVA_WIRE_FIELD(Detail, lRequestID),       // 1
    KORVA_WIRE_FIELD(Detail, accountID),        // 2
    KORVA_WIRE_FIELD(Detail, instrumentID),     // 3
    KORVA_WIRE_FIELD(Detail, instrumentType));  // 4
// clang-format on

using Combine = KORVAArbitrageCombineDetailField;
// clang-format off
constexpr auto kArbitrageCombineDetailLine = requests::MakeWireLine<Combine>(
    KORVA_WIRE_FIELD(Combine, lRequestID),       // 1
    KORVA_WIRE_FIELD(Combine, accountID),        // 2
    KORVA_WIRE_FIELD(Combine, instrumentID),     // 3
    KORVA_WIRE_FIELD(Combine, instrumentType));  // 4
// clang-format on

using Capital = KORVACapitalField;
// clang-format off
constexpr auto kCapitalLine = requests::MakeWireLine<Capital>(
    KORVA_WIRE_FIELD(Capital, lRequestID),   // 1
    KORVA_WIRE_FIELD(Capital, accountID),    // 2
    KORVA_WIRE_FIELD(Capital, currencyID));  // 3
// clang-format on

// The detail queries: counted by the rate rule only when they ask for every instrument,
// and held back when nothing is remembered yet or the remembered instrument is theirs.
template <class Record, class Line>
int DetailQuery(CKORVATraderApiEx& api, int command, const Line& line, Record& query) {
  // Both members are also read and written by ReqQryPosition. Whichever of the three position
  // queries passed last sets the time and the instrument that the next one is tested against.
  port::QryGapState& gap = api.qryGap_;
  // Refusal lines from this pipeline name the instrument and carry kNoOrderNumber in both order
  // places, because a detail query names no order.
  RequestPipeline req(api, IdsOf(command), query.lRequestID, query.accountID,
                      {kNoOrderNumber, kNoOrderNumber, query.instrumentID});
  // Every later step checks going() and does nothing once a step has refused. So a rate refusal
  // here keeps the account, separator and login steps from queueing lines of their own.
  if (query.instrumentID[0] == '\0') req.queryRate();
  // fillAccount pads the account in the caller's record before the separator and wire-text checks
  // read it. The gap share here is GapShare::kHalf, where ReqQryPosition uses kQuarter on the same
  // time.
  req.fillAccount()
      .textFits(query.instrumentID, INVAL_CONTRACT)
      .noSeparator("accountID", query.accountID)
      .noSeparator("instrumentID", query.instrumentID)
      .cleanWireText(line, query, {})
      .loggedIn()
      .queryGap(
          gap.m_dPosLastQryTime, GapShare::kHalf,
          [&] { return requests::NoKeyOrSameKey(gap.m_posLastInstrument, query.instrumentID); },
          [&] { requests::RememberKey(gap.m_posLastInstrument, query.instrumentID); });
  return req.send(line, query);
}

}  // namespace

// Unlike the detail queries, the rate rule counts every call. The not-logged-in line carries 0 in
// both order places instead of kNoOrderNumber.
int CKORVATraderApiEx::ReqQryPosition(KORVAPositionField* pQryPosition) {
  return requests::WithRecord(*this, pQryPosition, [this](Position& query) {
    port::QryGapState& gap = qryGap_;
    RequestPipeline req(*this, IdsOf(command::kQryPosition), query.lRequestID, query.accountID,
                        {kNoOrderNumber, kNoOrderNumber, query.instrumentID});
    req.queryRate()
        .fillAccount()
        .textFits(query.instrumentID, INVAL_CONTRACT)
        .noSeparator("accountID", query.accountID)
        .noSeparator("instrumentID", query.instrumentID)
        .cleanWireText(kPositionLine, query, {})
        .loggedIn(LineFields{kNoOrderInLoginLine, kNoOrderInLoginLine, query.instrumentID})
        .queryGap(
            gap.m_dPosLastQryTime, GapShare::kQuarter,
            [&] {
              // An empty instrument always matches, so asking for every position is held to the
              // gap whatever is remembered. A named instrument matches only the remembered one.
              // With remembered "X", a query for "X" is held and a query for "Y" is not. With
              // nothing remembered, a named instrument never matches.
              return query.instrumentID[0] == '\0' || requests::SameKey(gap.m_posLastInstrument, query.instrumentID);
            },
            [&] { requests::RememberKey(gap.m_posLastInstrument, query.instrumentID); });
    return req.send(kPositionLine, query);
  });
}

int CKORVATraderApiEx::ReqQryPositionDetail(KORVAPositionDetailField* pQryPositionDetail) {
  return requests::WithRecord(*this, pQryPositionDetail, [this](Detail& query) {
    // The position detail and combination detail queries share DetailQuery's rules; only the
    // command id and the wire line differ.
    return DetailQuery(*this, command::kQryPositionDetail, kPositionDetailLine, query);
  });
}

int CKORVATraderApiEx::ReqQryArbitrageCombineDetail(KORVAArbitrageCombineDetailField* pQryCombineDetail) {
  return requests::WithRecord(*this, pQryCombineDetail, [this](Combine& query) {
    return DetailQuery(*this, command::kQryArbitrageCombineDetail, kArbitrageCombineDetailLine, query);
  });
}

int CKORVATraderApiEx::ReqQryCustomerCapital(KORVACapitalField* pQryCapital) {
  return requests::WithRecord(*this, pQryCapital, [this](Capital& query) {
    // The capital gap has its own time and remembered account, apart from the position queries'
    // pair, so a capital query is never held back by a position query.
    port::QryGapState& gap = qryGap_;
    RequestPipeline req(*this, IdsOf(command::kQryCustomerCapital), query.lRequestID, query.accountID);
    // The compared account is the zero-padded text that fillAccount leaves in the record. A
    // different account passes the gap and becomes the remembered one.
    req.queryRate()
        .fillAccount()
        .noSeparator("accountID", query.accountID)
        .cleanWireText(kCapitalLine, query, {})
        .loggedIn()
        .queryGap(
            gap.m_dCapitaLastQryTime, GapShare::kQuarter,
            [&] { return requests::SameKey(gap.m_capitaLastAccountID, query.accountID); },
            [&] { requests::RememberKey(gap.m_capitaLastAccountID, query.accountID); });
    return req.send(kCapitalLine, query);
  });
}
