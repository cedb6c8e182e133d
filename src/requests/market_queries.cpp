// Queries of market-side information that belongs to no account: the trading status of
// an exchange, the rate between two currencies and the depth market data of an
// instrument or an exchange. None fills an account or needs a login: the front decides.

#include "KORVAApiStruct.h"
#include "requests/query_keys.h"
#include "requests/request_pipeline.h"
#include "requests/request_record.h"

using command::IdsOf;
using KORVASTRADOAPI::KORVAAccountIDType;
using KORVASTRADOAPI::KORVAQryDepthMarketDataField;
using KORVASTRADOAPI::KORVAQryExchangeRateField;
using KORVASTRADOAPI::KORVAQryExchangeStatusField;
using requests::GapShare;
using requests::kNoOrderNumber;
using requests::RequestPipeline;

namespace {

using Status = KORVAQryExchangeStatusField;
// clang-format off
constexpr auto kExchangeStatusLine = requests::MakeWireLine<Status>(
    KORVA_WIRE_FIELD(Status, lRequestID),   // 1
    KORVA_WIRE_FIELD(Status, exchangeID));  // 2
// clang-format on

// The request id comes last on the two lines below.
using Rate = KORVAQryExchangeRateField;
// clang-format off
constexpr auto kExchangeRateLine = requests::MakeWireLine<Rate>(
    KORVA_WIRE_FIELD(Rate, fromCurrencyID),  // 1
    KORVA_WIRE_FIELD(Rate, toCurrencyID),    // 2
    KORVA_WIRE_FIELD(Rate, lRequestID));     // 3
// clang-format on

using MarketData = KORVAQryDepthMarketDataField;
// clang-format off
constexpr auto kDepthMarketDataLine = requests::MakeWireLine<MarketData>(
    KORVA_WIRE_FIELD(MarketData, instrumentID),  // 1
    KORVA_WIRE_FIELD(MarketData, exchangeID),    // 2
    KORVA_WIRE_FIELD(MarketData, lRequestID));   // 3
// clang-format on

bool SamePair(const port::QryGapState& gap, const Rate& query) {
  return requests::SameKey(gap.m_sFromCurrencyID, query.fromCurrencyID) &&
         requests::SameKey(gap.m_sToCurrencyID, query.toCurrencyID);
}

void RememberPair(port::QryGapState& gap, const Rate& query) {
  requests::RememberKey(gap.m_sFromCurrencyID, query.fromCurrencyID);
  requests::RememberKey(gap.m_sToCurrencyID, query.toCurrencyID);
}

bool NamesInstrumentOrExchange(const MarketData& query) {
  return query.instrumentID[0] != '\0' || query.exchangeID[0] != '\0';
}

}  // namespace

// Refusals travel on the error report: the status answer's callback takes no error record.
int CKORVATraderApiEx::ReqQryExchangeStatus(KORVAQryExchangeStatusField* pQryExchangeStatus) {
  return requests::WithRecord(*this, pQryExchangeStatus, [this](Status& query) {
    KORVAAccountIDType noAccount = {};
    RequestPipeline req(*this, IdsOf(command::kQryExchangeStatus), query.lRequestID, noAccount);
    req.queryRate()
        .textFits(query.exchangeID, INVAL_EXCHG)
        .noSeparator("exchangeID", query.exchangeID)
        .cleanWireText(kExchangeStatusLine, query);
    return req.send(kExchangeStatusLine, query);
  });
}

// Only a query that repeats the remembered currency pair keeps the gap.
int CKORVATraderApiEx::ReqQryExchangeRate(KORVAQryExchangeRateField* pQryExchangeRate) {
  return requests::WithRecord(*this, pQryExchangeRate, [this](Rate& query) {
    port::QryGapState& gap = qryGap_;
    KORVAAccountIDType noAccount = {};
    RequestPipeline req(*this, IdsOf(command::kQryExchangeRate), query.lRequestID, noAccount);
    req.queryRate()
        .textFits(query.fromCurrencyID, UNKNOWN_ERR)
        .textFits(query.toCurrencyID, UNKNOWN_ERR)
        .noSeparator("fromCurrencyID", query.fromCurrencyID)
        .noSeparator("toCurrencyID", query.toCurrencyID)
        .cleanWireText(kExchangeRateLine, query)
        .queryGap(
            gap.m_dExchangeRateQryTime, GapShare::kHalf, [&] { return SamePair(gap, query); },
            [&] { RememberPair(gap, query); });
    return req.send(kExchangeRateLine, query);
  });
}

// The rate line names the instrument; the separator lines name none.
int CKORVATraderApiEx::ReqQryDepthMarketData(KORVAQryDepthMarketDataField* pQryDepthMarketData) {
  return requests::WithRecord(*this, pQryDepthMarketData, [this](MarketData& query) {
    const requests::RequestIds ids = IdsOf(command::kQryDepthMarketData);
    KORVAAccountIDType noAccount = {};
    RequestPipeline req(*this, ids, query.lRequestID, noAccount, {kNoOrderNumber, kNoOrderNumber, query.instrumentID});
    req.queryRate()
        .require(NamesInstrumentOrExchange(query), INVAL_CONTRACT,
                 [&] {
                   requests::PushErrorLine(port_, ids.answerId, query.lRequestID, port_->sessionId(), {},
                                           INVAL_CONTRACT, kNoOrderNumber, kNoOrderNumber, {});
                 })
        .textFits(query.exchangeID, INVAL_EXCHG)
        .textFits(query.instrumentID, INVAL_CONTRACT)
        .noSeparator("exchangeID", query.exchangeID, requests::LineText())
        .noSeparator("instrumentID", query.instrumentID, requests::LineText())
        .cleanWireText(kDepthMarketDataLine, query, {});
    return req.send(kDepthMarketDataLine, query);
  });
}
