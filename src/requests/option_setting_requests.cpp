// Option settings kept by the front per account: the offset of an option instrument, the
// perform offset of an exchange and the abandonment of automatic exercise, each with a
// set, a cancel and a query. Set and cancel are counted by the order rate rule only once
// every check passed, so a refused request does not use up the window.

#include <type_traits>

#include "KORVAApiStruct.h"
#include "requests/query_keys.h"
#include "requests/request_pipeline.h"
#include "requests/request_record.h"

using command::IdsOf;
using KORVASTRADOAPI::KORVAAutoExecAbandField;
using KORVASTRADOAPI::KORVAOptOffsetField;
using KORVASTRADOAPI::KORVAPerformOffsetField;
using KORVASTRADOAPI::KORVAQryAutoExecAbandField;
using KORVASTRADOAPI::KORVAQryOptOffsetField;
using KORVASTRADOAPI::KORVAQryPerformOffsetField;
using requests::GapShare;
using requests::kNoOrderNumber;
using requests::LineFields;
using requests::RequestPipeline;

namespace {

using OptOffset = KORVAOptOffsetField;
// clang-format off
constexpr auto kOptOffsetLine = requests::MakeWireLine<OptOffset>(
    KORVA_WIRE_FIELD(OptOffset, lRequestID),    // 1
    KORVA_WIRE_FIELD(OptOffset, accountID),     // 2
    KORVA_WIRE_FIELD(OptOffset, speculator),    // 3
    KORVA_WIRE_FIELD(OptOffset, exchangeID),    // 4
    KORVA_WIRE_FIELD(OptOffset, instrumentID),  // 5
    KORVA_WIRE_FIELD(OptOffset, ifOffset));     // 6
// clang-format on

// The instrument goes before the exchange.
using OptOffsetQuery = KORVAQryOptOffsetField;
// clang-format off
constexpr auto kQryOptOffsetLine = requests::MakeWireLine<OptOffsetQuery>(
    KORVA_WIRE_FIELD(OptOffsetQuery, lRequestID),    // 1
    KORVA_WIRE_FIELD(OptOffsetQuery, accountID),     // 2
    KORVA_WIRE_FIELD(OptOffsetQuery, speculator),    // 3
    KORVA_WIRE_FIELD(OptOffsetQuery, instrumentID),  // 4
    KORVA_WIRE_FIELD(OptOffsetQuery, exchangeID));   // 5
// clang-format on

using PerformOffset = KORVAPerformOffsetField;
// clang-format off
constexpr auto kPerformOffsetLine = requests::MakeWireLine<PerformOffset>(
    KORVA_WIRE_FIELD(PerformOffset, lRequestID),  // 1
    KORVA_WIRE_FIELD(PerformOffset, accountID),   // 2
    KORVA_WIRE_FIELD(PerformOffset, speculator),  // 3
    KORVA_WIRE_FIELD(PerformOffset, exchangeID),  // 4
    KORVA_WIRE_FIELD(PerformOffset, ifOffset));   // 5
// clang-format on

// The record holds the exchange first; the line puts the account first.
using PerformOffsetQuery = KORVAQryPerformOffsetField;
// clang-format off
constexpr auto kQryPerformOffsetLine = requests::MakeWireLine<PerformOffsetQuery>(
    KORVA_WIRE_FIELD(PerformOffsetQuery, lRequestID),   // 1
    KORVA_WIRE_FIELD(PerformOffsetQuery, accountID),    // 2
    KORVA_WIRE_FIELD(PerformOffsetQuery, speculator),   // 3
    KORVA_WIRE_FIELD(PerformOffsetQuery, exchangeID));  // 4
// clang-format on

using Abandon = KORVAAutoExecAbandField;
// clang-format off
constexpr auto kAutoExecAbandLine = requests::MakeWireLine<Abandon>(
    KORVA_WIRE_FIELD(Abandon, lRequestID),     // 1
    KORVA_WIRE_FIELD(Abandon, accountID),      // 2
    KORVA_WIRE_FIELD(Abandon, speculator),     // 3
    KORVA_WIRE_FIELD(Abandon, exchangeID),     // 4
    KORVA_WIRE_FIELD(Abandon, instrumentID));  // 5
// clang-format on

// The exchange goes before the instrument, unlike the option offset query.
using AbandonQuery = KORVAQryAutoExecAbandField;
// clang-format off
constexpr auto kQryAutoExecAbandLine = requests::MakeWireLine<AbandonQuery>(
    KORVA_WIRE_FIELD(AbandonQuery, lRequestID),     // 1
    KORVA_WIRE_FIELD(AbandonQuery, accountID),      // 2
    KORVA_WIRE_FIELD(AbandonQuery, speculator),     // 3
    KORVA_WIRE_FIELD(AbandonQuery, exchangeID),     // 4
    KORVA_WIRE_FIELD(AbandonQuery, instrumentID));  // 5
// clang-format on

template <class Record, class = void>
struct NamesInstrument : std::false_type {};
template <class Record>
struct NamesInstrument<Record, std::void_t<decltype(&Record::instrumentID)>> : std::true_type {};

// The instrument column of the login and rate lines: the instrument, or the exchange for
// the settings of a whole exchange.
template <class Record>
requests::LineText ColumnOf(const Record& record) {
  if constexpr (NamesInstrument<Record>::value) {
    return record.instrumentID;
  } else {
    return record.exchangeID;
  }
}

// The checks that the set, cancel and query requests share, up to the login.
template <class Record, class Line>
void CheckSetting(RequestPipeline& req, const Line& line, Record& record) {
  req.fillAccount({}).textFits(record.exchangeID, INVAL_EXCHG);
  if constexpr (NamesInstrument<Record>::value) req.textFits(record.instrumentID, INVAL_CONTRACT);
  req.noSeparator("accountID", record.accountID).noSeparator("exchangeID", record.exchangeID);
  if constexpr (NamesInstrument<Record>::value) req.noSeparator("instrumentID", record.instrumentID);
  req.cleanWireText(line, record, {}).loggedIn();
}

// Set and cancel: the rate rule comes last.
template <class Record, class Line>
int SetOrCancel(CKORVATraderApiEx& api, int command, const Line& line, Record& record) {
  RequestPipeline req(api, IdsOf(command), record.lRequestID, record.accountID,
                      {kNoOrderNumber, kNoOrderNumber, ColumnOf(record)});
  CheckSetting(req, line, record);
  req.orderRate();
  return req.send(line, record);
}

// The instrument queries: held back half a gap while nothing is remembered or their
// instrument is the remembered one.
template <class Record, class Line, class Key>
int InstrumentQuery(RequestPipeline& req, const Line& line, Record& query, double& lastQryTime, Key& lastInstrument) {
  CheckSetting(req, line, query);
  req.queryGap(
      lastQryTime, GapShare::kHalf, [&] { return requests::NoKeyOrSameKey(lastInstrument, query.instrumentID); },
      [&] { requests::RememberKey(lastInstrument, query.instrumentID); });
  return req.send(line, query);
}

}  // namespace

int CKORVATraderApiEx::ReqOptOffset(KORVAOptOffsetField* pOptOffset) {
  return requests::WithRecord(*this, pOptOffset, [this](OptOffset& setting) {
    return SetOrCancel(*this, command::kOptOffset, kOptOffsetLine, setting);
  });
}

int CKORVATraderApiEx::ReqCancelOptOffset(KORVAOptOffsetField* pOptOffset) {
  return requests::WithRecord(*this, pOptOffset, [this](OptOffset& setting) {
    return SetOrCancel(*this, command::kCancelOptOffset, kOptOffsetLine, setting);
  });
}

int CKORVATraderApiEx::ReqQryOptOffset(KORVAQryOptOffsetField* pQryOptOffset) {
  return requests::WithRecord(*this, pQryOptOffset, [this](OptOffsetQuery& query) {
    RequestPipeline req(*this, IdsOf(command::kQryOptOffset), query.lRequestID, query.accountID,
                        {kNoOrderNumber, kNoOrderNumber, query.instrumentID});
    // Only a query of every instrument counts for the rate rule.
    if (query.instrumentID[0] == '\0') req.queryRate();
    return InstrumentQuery(req, kQryOptOffsetLine, query, qryGap_.m_dOpeOffsetLastQryTime,
                           qryGap_.m_optOffsetLastInstrument);
  });
}

int CKORVATraderApiEx::ReqPerformOffset(KORVAPerformOffsetField* pPerformOffset) {
  return requests::WithRecord(*this, pPerformOffset, [this](PerformOffset& setting) {
    return SetOrCancel(*this, command::kPerformOffset, kPerformOffsetLine, setting);
  });
}

int CKORVATraderApiEx::ReqCancelPerformOffset(KORVAPerformOffsetField* pPerformOffset) {
  return requests::WithRecord(*this, pPerformOffset, [this](PerformOffset& setting) {
    return SetOrCancel(*this, command::kCancelPerformOffset, kPerformOffsetLine, setting);
  });
}

int CKORVATraderApiEx::ReqQryPerformOffset(KORVAQryPerformOffsetField* pQryPerformOffset) {
  return requests::WithRecord(*this, pQryPerformOffset, [this](PerformOffsetQuery& query) {
    port::QryGapState& gap = qryGap_;
    RequestPipeline req(*this, IdsOf(command::kQryPerformOffset), query.lRequestID, query.accountID);
    req.fillAccount()
        .textFits(query.exchangeID, INVAL_EXCHG)
        .noSeparator("accountID", query.accountID)
        .noSeparator("exchangeID", query.exchangeID)
        .cleanWireText(kQryPerformOffsetLine, query)
        .loggedIn(LineFields{kNoOrderNumber, kNoOrderNumber, query.exchangeID})
        .queryGap(
            gap.m_dPerformOffsetLastQryTime, GapShare::kHalf,
            [&] { return requests::NoKeyOrSameKey(gap.m_performOffsetLastAccount, query.accountID); },
            [&] { requests::RememberKey(gap.m_performOffsetLastAccount, query.accountID); });
    return req.send(kQryPerformOffsetLine, query);
  });
}

int CKORVATraderApiEx::ReqAutoExecAband(KORVAAutoExecAbandField* pAutoExecAband) {
  return requests::WithRecord(*this, pAutoExecAband, [this](Abandon& setting) {
    return SetOrCancel(*this, command::kAutoExecAband, kAutoExecAbandLine, setting);
  });
}

int CKORVATraderApiEx::ReqCancelAutoExecAband(KORVAAutoExecAbandField* pAutoExecAband) {
  return requests::WithRecord(*this, pAutoExecAband, [this](Abandon& setting) {
    return SetOrCancel(*this, command::kCancelAutoExecAband, kAutoExecAbandLine, setting);
  });
}

int CKORVATraderApiEx::ReqQryAutoExecAband(KORVAQryAutoExecAbandField* pQryAutoExecAband) {
  return requests::WithRecord(*this, pQryAutoExecAband, [this](AbandonQuery& query) {
    RequestPipeline req(*this, IdsOf(command::kQryAutoExecAband), query.lRequestID, query.accountID,
                        {kNoOrderNumber, kNoOrderNumber, query.instrumentID});
    return InstrumentQuery(req, kQryAutoExecAbandLine, query, qryGap_.m_dAutoExecAbandQryTime,
                           qryGap_.m_autoExecAbandInstrument);
  });
}
