#pragma once

// API objects for the tests that run against a simulated front: an owning pointer that
// releases the object, the session behind it, and the connect steps those tests share.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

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

// Before the first Init, which starts the monitor: the monitor of `api` waits on `clock`
// (which must outlive the object) with these waits, and Init waits as long as
// `checkConnectWaitUs` for a check-connect answer.
inline void UseWaits(KORVASTRADOAPI::KORVATraderApi* api, MonitorClock& clock, long connectedWaitUs,
                     long reconnectWaitUs, long checkConnectWaitUs) {
  SessionTiming& timing = SessionOf(api)->timing_;
  timing.monitorClock = &clock;
  timing.connectedWaitUs = connectedWaitUs;
  timing.reconnectWaitUs = reconnectWaitUs;
  timing.checkConnectWaitUs = checkConnectWaitUs;
}

// The front accepts a login (kLoginAnswer); the session has counted it once the callback
// has it. Use with ASSERT_NO_FATAL_FAILURE.
inline void LogIn(korva_sim::SimFront& front, RecordingSpi& spi,
                  std::chrono::milliseconds patience = std::chrono::seconds(30)) {
  const std::size_t answers = spi.count("OnRspUserLogin");
  ASSERT_TRUE(front.send(kLoginAnswer));
  ASSERT_TRUE(spi.waitFor("OnRspUserLogin", answers + 1, patience));
}

// Check-connect answers that refuse the library: of another module than a trade front,
// of a front that wants a newer library, of a front of version 0.
inline korva_sim::CheckConnectAnswer AnotherModuleAnswer() {
  korva_sim::CheckConnectAnswer answer;
  answer.module = "FRONT_QUOTE";
  return answer;
}

inline korva_sim::CheckConnectAnswer NewerApiWantedAnswer() {
  korva_sim::CheckConnectAnswer answer;
  answer.minApiVersion = 2;
  return answer;
}

inline korva_sim::CheckConnectAnswer FrontVersionZeroAnswer() {
  korva_sim::CheckConnectAnswer answer;
  answer.frontVersion = "0";
  return answer;
}

// A report whose callback (OnRtnTradingDay) is none of a connection's or an error's: a
// test holds the callback thread in it while the receive thread reads on.
inline constexpr char kHoldingReport[] = "1003|1|20261215";

// The refusal between two holding reports, to be sent at once: the report ahead holds the
// callback thread, and once the one behind has been delivered the refusal has been handled.
inline std::string RefusalBetweenReports(const korva_sim::CheckConnectAnswer& refusal) {
  const std::string report = std::string(kHoldingReport) + "\r\n";
  return report + refusal.line() + "\r\n" + report;
}

// `front` answers every check-connect with the refusal between two holding reports, and
// closes the connection at once, as a front that turns the library away often does.
inline void RefuseAndClose(korva_sim::SimFront& front, const korva_sim::CheckConnectAnswer& refusal) {
  front.disableCheckConnectAnswer();
  front.onLine(korva_sim::SimFront::kCheckConnectPrefix,
               [lines = RefusalBetweenReports(refusal)](const std::string&, korva_sim::SimFront& self) {
                 self.sendRaw({lines});
                 self.closeConnection();
               });
}

// True once `holds()` does; false when it still does not after `patience`. For a state
// that another thread reaches without telling anyone.
inline bool Eventually(const std::function<bool()>& holds,
                       std::chrono::milliseconds patience = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Every line that `api` has sent so far has reached `front`: a line of the test's own,
// sent after them on the same connection, has arrived.
inline bool FrontHasReadTheLinesSent(korva_sim::SimFront& front, KORVASTRADOAPI::KORVATraderApi* api,
                                     std::chrono::milliseconds patience = std::chrono::seconds(30)) {
  static const std::string kMarker = "9001|";  // a command the library never sends by itself
  const std::uint64_t linesBefore = front.lineCount();
  const std::string line = kMarker + "\r\n";
  if (SessionOf(api)->sendLine(line.data(), line.size()) != 0) return false;
  return front.waitForLine(kMarker, patience, linesBefore).has_value();
}

// The callback thread has handled every chunk that the receive thread read. The monitor
// reconnects only then: until then a reconnect that is due is put off by a reconnect wait.
inline bool CallbackCaughtUp(KORVASTRADOAPI::KORVATraderApi* api) { return SessionOf(api)->readProgress_.allHandled(); }

// Login itself is tested on its own; elsewhere requests only need the session to count as
// logged in.
inline void MarkLoggedIn(KORVASTRADOAPI::KORVATraderApi* api) { SessionOf(api)->m_nLogined.store(1); }

// Logged in, and queries may follow each other at once (rows may repeat a query's key).
inline void MarkLoggedInWithoutQueryGap(KORVASTRADOAPI::KORVATraderApi* api) {
  MarkLoggedIn(api);
  SessionOf(api)->m_minQryGapTime.store(0);
}

}  // namespace korva_test
