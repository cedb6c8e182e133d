#pragma once

// Two queries with a gap step: the capital query, whose gap applies while its key equals
// the remembered one (a quarter of the gap), and one built on the request pipeline the
// way the query methods use its gap step, whose gap applies while nothing is remembered
// or the key equals (half the gap).

#include <atomic>
#include <cstdint>

#include "KORVAApiStruct.h"
#include "requests/request_pipeline.h"

namespace requests_test {

constexpr int kCombInstrumentQuery = 1048;

// The result of a query that passed every check on a session that never connects.
constexpr int kPassedButNotSent = -1;

// The capital query itself.
inline int CapitalQuery(CKORVATraderApiEx& api, KORVASTRADOAPI::KORVACapitalField& query) {
  return api.ReqQryCustomerCapital(&query);
}

inline int CombInstrumentQuery(CKORVATraderApiEx& api, KORVASTRADOAPI::KORVAQryCombInstrumentField& query) {
  port::QryGapState& gap = api.m_qryGap;
  requests::RequestPipeline req(api, command::IdsOf(kCombInstrumentQuery), query.lRequestID, query.accountID);
  req.fillAccount().queryGap(
      gap.m_dCombExchgLastQryTime, requests::GapShare::kHalf,
      [&] { return gap.m_lastCombExchange.empty() || gap.m_lastCombExchange == query.exchangeID; },
      [&] { gap.m_lastCombExchange = query.exchangeID; });
  return req.result();
}

// A clock that tests move by hand.
inline std::atomic<std::int64_t> gFakeNowUs{1000000000000};
inline std::int64_t FakeNow() { return gFakeNowUs.load(); }

}  // namespace requests_test
