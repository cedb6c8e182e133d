#pragma once

// Two queries with a gap step: the capital query, whose gap applies while its key equals
// the remembered one (a quarter of the gap), and the combination instrument query, whose
// gap applies while nothing is remembered or the key equals (half the gap).

#include <atomic>
#include <cstdint>

#include "KORVAApiStruct.h"
#include "requests/api_ex.h"

namespace requests_test {

// The capital query itself.
inline int CapitalQuery(CKORVATraderApiEx& api, KORVASTRADOAPI::KORVACapitalField& query) {
  return api.ReqQryCustomerCapital(&query);
}

inline int CombInstrumentQuery(CKORVATraderApiEx& api, KORVASTRADOAPI::KORVAQryCombInstrumentField& query) {
  return api.ReqQryCombInstrument(&query);
}

// A clock that tests move by hand.
inline std::atomic<std::int64_t> gFakeNowUs{1000000000000};
inline std::int64_t FakeNow() { return gFakeNowUs.load(); }

}  // namespace requests_test
