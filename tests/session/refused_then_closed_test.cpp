// A front that turns the library away in a check-connect answer often closes the
// connection at once, and the receive thread then finds the connection ended before the
// callback thread takes the answer. The refusal counts all the same: the application
// hears of it once, and the monitor neither sends heartbeats nor reconnects to a front
// that refused the library. With a list of fronts, Init moves on, and a later front that
// accepts the library stands over the refusal.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>

#include "KORVAApiError.h"
#include "KORVATraderApi.h"
#include "session/session_handle.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/manual_clock_session.h"

using korva_sim::CheckConnectAnswer;
using korva_sim::SimFront;
using korva_test::SessionOf;
using KORVASTRADOAPI::KORVAErrorRtnField;
using KORVASTRADOAPI::KORVAApiError::INVAL_TD_FRONT;
using KORVASTRADOAPI::KORVAApiError::LOW_API;
using KORVASTRADOAPI::KORVAApiError::LOW_FRONT;

namespace {

// Each of them would end in a reconnect, were the refusal forgotten.
constexpr std::size_t kMonitorWaits = 3;

struct Refusal {
  const char* name;
  CheckConnectAnswer answer;
  int code;
  CSessionHandle::EN_VALID_API state;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

const Refusal kRefusals[] = {
    {"AnotherModule", korva_test::AnotherModuleAnswer(), INVAL_TD_FRONT, CSessionHandle::CONN_INVALID_MODULE},
    {"NewerApiWanted", korva_test::NewerApiWantedAnswer(), LOW_API, CSessionHandle::INVALID_API_VERSION},
    {"FrontVersionZero", korva_test::FrontVersionZeroAnswer(), LOW_FRONT, CSessionHandle::INVALID_FRONT_VER},
};

// Where the front refuses: in its answer to Init's check-connect, or unasked on a
// connection that it had accepted and answered a login on.
enum class Refused { kAtInit, kWhenLoggedIn };

void PrintTo(Refused when, std::ostream* out) { *out << (when == Refused::kAtInit ? "AtInit" : "WhenLoggedIn"); }

class RefusingFront : public korva_test::ManualClockSession {
 protected:
  // The first call of `earlier` came before the first call of `later`.
  bool calledBefore(const std::string& earlier, const std::string& later) const {
    const std::optional<korva_test::RecordedCall> first = spi.call(earlier);
    const std::optional<korva_test::RecordedCall> second = spi.call(later);
    return first && second && first->sequence < second->sequence;
  }

  void expectTheRefusalHeard(int code) {
    EXPECT_EQ(spi.count("OnRtnErrorMsg"), 1u);
    const std::optional<KORVAErrorRtnField> error = spi.record<KORVAErrorRtnField>("OnRtnErrorMsg");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->nErrorID, code);
  }
};

class RefusalThenClose : public RefusingFront, public ::testing::WithParamInterface<std::tuple<Refusal, Refused>> {};

TEST_P(RefusalThenClose, IsHeardOnceAndTheFrontIsNotConnectedAgain) {
  const Refusal& refusal = std::get<0>(GetParam());
  const bool atInit = std::get<1>(GetParam()) == Refused::kAtInit;
  CSessionHandle* session = SessionOf(api.get());
  if (atInit) {
    korva_test::RefuseAndClose(front, refusal.answer);
    spi.hold();
    // Init waits holding the session mutex, and while the answer waits behind the held
    // report only the receive thread's lost mark ends that wait (short of its long
    // time-out): once Init has returned, the connection is surely marked lost.
    const int initResult = init(front.frontAddress());
    const bool held = spi.waitForHeld(1, kPatience);
    spi.release();
    ASSERT_EQ(initResult, -1);
    ASSERT_TRUE(held);
  } else {
    ASSERT_EQ(init(front.frontAddress()), 0);
    ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
    ASSERT_NO_FATAL_FAILURE(korva_test::LogIn(front, spi, kPatience));
    // The monitor sleeps in its first wait, so that the disconnect notice reaches it.
    ASSERT_TRUE(clock.waitForWait(1, kPatience));
    spi.hold();
    const bool sent = front.sendRaw({korva_test::RefusalBetweenReports(refusal.answer)});
    front.closeConnection();
    const bool held = spi.waitForHeld(1, kPatience);
    // The loss resets the status; the refusal, not handled yet, cannot.
    const bool lost = korva_test::Eventually([session] { return session->m_connectStatus.load() == EN_DISCONNECT; });
    spi.release();
    ASSERT_TRUE(sent && held && lost) << "sent " << sent << ", held " << held << ", lost " << lost;
    ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, kPatience));
  }
  ASSERT_TRUE(spi.waitFor("OnRtnTradingDay", 2, kPatience));
  expectTheRefusalHeard(refusal.code);
  EXPECT_EQ(session->m_enValidAPI.load(), refusal.state);
  if (!atInit) {
    EXPECT_TRUE(calledBefore("OnRtnErrorMsg", "OnFrontDisconnected"));
  }

  // The monitor waits in the connected wait it began in Init, or in the reconnect wait
  // that the loss woke it into. A reconnect would come inside its loop, before its next
  // wait begins.
  std::size_t wait = atInit ? 1 : 2;
  std::optional<std::int64_t> deadline = clock.waitForWait(wait, kPatience);
  ASSERT_TRUE(deadline);
  ASSERT_EQ(*deadline, kClockStartUs + (atInit ? kConnectedWaitUs : kReconnectWaitUs));
  for (std::size_t i = 0; i < kMonitorWaits; ++i, ++wait) {
    clock.advanceTo(*deadline);
    deadline = clock.waitForWait(wait + 1, kPatience);
    ASSERT_TRUE(deadline) << "after wait " << wait;
    EXPECT_EQ(front.connectionCount(), 1u) << "after wait " << wait;
  }
  EXPECT_EQ(spi.count("OnRtnErrorMsg"), 1u);
  EXPECT_EQ(spi.count("OnFrontConnected"), atInit ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(RefusedThenClosed, RefusalThenClose,
                         ::testing::Combine(::testing::ValuesIn(kRefusals),
                                            ::testing::Values(Refused::kAtInit, Refused::kWhenLoggedIn)),
                         [](const ::testing::TestParamInfo<RefusalThenClose::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Refused::kAtInit ? "AtInit" : "WhenLoggedIn");
                         });

// Init gives up the refusing front and connects to the next one of the list, whose
// answer accepts the library: the refusal is heard, and the acceptance stands.
TEST_F(RefusingFront, NextFrontThatAcceptsStandsOverTheRefusal) {
  SimFront second;
  ASSERT_TRUE(second.start());
  korva_test::RefuseAndClose(front, korva_test::NewerApiWantedAnswer());
  spi.hold();
  int initResult = 1;
  std::thread application([&] { initResult = init(front.frontAddress() + ";" + second.frontAddress()); });
  // Init connects to the second front only once it has given up the first one; the
  // second's answer waits behind the first's refusal.
  const bool turnedToSecond = second.waitForConnection(kPatience);
  spi.release();
  application.join();
  ASSERT_TRUE(turnedToSecond);
  ASSERT_EQ(initResult, 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
  expectTheRefusalHeard(LOW_API);
  EXPECT_TRUE(calledBefore("OnRtnErrorMsg", "OnFrontConnected"));
  CSessionHandle* session = SessionOf(api.get());
  EXPECT_EQ(session->m_enValidAPI.load(), CSessionHandle::VALID_API_VERSION);
  EXPECT_EQ(session->m_connectStatus.load(), EN_CONNECT);
  EXPECT_EQ(front.connectionCount(), 1u);
  EXPECT_EQ(second.connectionCount(), 1u);
}

}  // namespace
