#pragma once

// API objects for the tests that run against a simulated front: an owning pointer that
// releases the object, the session behind it, and the connect steps those tests share.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "KORVATraderApi.h"
#include "requests/api_ex.h"
#include "session/session_handle.h"
#include "sim/sim_front.h"
#include "support/recording_spi.h"

namespace korva_test {

struct ApiRelease {
  void operator()(KORVASTRADOAPI::KORVATraderApi* api) const { api->Release(); }
};
using ApiPtr = std::unique_ptr<KORVASTRADOAPI::KORVATraderApi, ApiRelease>;
// For tests that call the requests only the library's own class has.
using ApiExPtr = std::unique_ptr<CKORVATraderApiEx, ApiRelease>;

inline CSessionHandle* SessionOf(KORVASTRADOAPI::KORVATraderApi* api) {
  return static_cast<CKORVATraderApiEx*>(api)->m_sh;
}

// Creates `api` (flow files under `flowPath`), connects it to `front` with `spi` as its
// callback object and returns once the connection is reported and the front has counted
// the check-connect line: the front counts a line only after answering it, so a line
// count taken before that could still grow by it. Use with ASSERT_NO_FATAL_FAILURE.
// `Api` is KORVATraderApi (ApiPtr) or CKORVATraderApiEx (ApiExPtr).
template <class Api>
void Connect(korva_sim::SimFront& front, RecordingSpi& spi, std::unique_ptr<Api, ApiRelease>& api,
             const char* flowPath = nullptr) {
  using namespace std::chrono_literals;
  // Counted from here, so that a front or callback object used before does not answer
  // for this connection.
  const std::uint64_t linesBefore = front.lineCount();
  const std::size_t connectedBefore = spi.count("OnFrontConnected");
  api.reset(static_cast<Api*>(KORVASTRADOAPI::KORVATraderApi::CreateKORVATraderApi(flowPath)));
  ASSERT_TRUE(api);
  std::string address = front.frontAddress();
  ASSERT_EQ(api->Init(&address[0], &spi), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", connectedBefore + 1, 5s));
  ASSERT_TRUE(front.waitForLine(korva_sim::SimFront::kCheckConnectPrefix, 5s, linesBefore));
}

// A front's answer that accepts a login (request 9, account 1001, session 42); a session
// counts it when its connection is live.
inline constexpr char kLoginAnswer[] =
    "1051|9|000000001001|0|1|42||09:00:00|09:00:00|09:00:00|09:00:00|09:00:00||20261215";

// Login itself is tested on its own; elsewhere requests only need the session to count as
// logged in.
inline void MarkLoggedIn(KORVASTRADOAPI::KORVATraderApi* api) { SessionOf(api)->m_nLogined.store(1); }

// Logged in, and queries may follow each other at once (rows may repeat a query's key).
inline void MarkLoggedInWithoutQueryGap(KORVASTRADOAPI::KORVATraderApi* api) {
  MarkLoggedIn(api);
  SessionOf(api)->m_minQryGapTime.store(0);
}

}  // namespace korva_test
