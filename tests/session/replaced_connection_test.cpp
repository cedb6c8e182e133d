// A connection that Init replaces ends its logins, as a lost one does: whatever state Init
// found it in, the next connection refuses every request that needs a login, and sends
// none of them, until a login of that connection is answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "KORVAApiError.h"
#include "KORVATraderApi.h"
#include "session/session_handle.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/orders.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using korva_sim::CheckConnectAnswer;
using korva_sim::SimFront;
using korva_test::ApiPtr;
using korva_test::RecordingSpi;
using korva_test::SessionOf;
using KORVASTRADOAPI::KORVAApiError::INVAL_TD_FRONT;
using KORVASTRADOAPI::KORVAApiError::LOW_API;
using KORVASTRADOAPI::KORVAApiError::LOW_FRONT;
using KORVASTRADOAPI::KORVAApiError::NOT_LOGIN;

namespace {

constexpr char kOrderPrefix[] = "1021|";
constexpr long kMinuteUs = 60000000;
// A front that never answers is given up after this; one that answers is waited for as
// long as a busy machine may need.
constexpr long kUnansweredCheckConnectWaitUs = 1000000;
constexpr long kAnsweredCheckConnectWaitUs = 10000000;
constexpr auto kPatience = 10s;

// When the front refuses the library: on a connection it had accepted, in an answer that
// nobody asked for, or in the answer to Init's own check-connect.
enum class Refused { kLater, kAtInit };

struct Refusal {
  const char* name;
  CheckConnectAnswer answer;
  int code;
  Refused when;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class ReplacedConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(front.start());
    api.reset(KORVASTRADOAPI::KORVATraderApi::CreateKORVATraderApi(nullptr));
    // Only the test's Init connects.
    SessionTiming& timing = SessionOf(api.get())->timing_;
    timing.connectedWaitUs = kMinuteUs;
    timing.reconnectWaitUs = kMinuteUs;
    timing.checkConnectWaitUs = kAnsweredCheckConnectWaitUs;
  }

  int init() {
    std::string address = front.frontAddress();
    return api->Init(&address[0], &spi);
  }

  void logIn() { korva_test::LogIn(front, spi, kPatience); }

  void expectOrderSent() {
    const std::uint64_t before = front.lineCount();
    auto order = korva_test::ValidOrder();
    ASSERT_EQ(api->ReqInsertOrder(&order), 0);
    ASSERT_TRUE(front.waitForLine(kOrderPrefix, kPatience, before));
  }

  std::size_t ordersReceived() const {
    const std::vector<std::string> lines = front.lines();
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [](const std::string& line) { return line.rfind(kOrderPrefix, 0) == 0; }));
  }

  // Init has replaced the old connection with one that the front accepted: the old
  // connection's login is gone, and a login of the new one lets orders through again.
  void expectLoggedOutUntilTheNewLogin(std::size_t ordersBefore) {
    auto order = korva_test::ValidOrder();
    EXPECT_EQ(api->ReqInsertOrder(&order), NOT_LOGIN);
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(expectOrderSent());
    // The order refused before the login never reached the front; the front keeps the
    // order of the lines, so it would stand before the one just awaited.
    EXPECT_EQ(ordersReceived(), ordersBefore + 1);
  }

  SimFront front;
  RecordingSpi spi;
  ApiPtr api;
};

class RefusedConnection : public ReplacedConnection, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedConnection, LoggedInLoginEndsWhenInitReplacesIt) {
  const Refusal& refusal = GetParam();
  if (refusal.when == Refused::kAtInit) {
    front.setCheckConnectAnswer(refusal.answer);
    ASSERT_EQ(init(), -1);
  } else {
    ASSERT_EQ(init(), 0);
    ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
  }
  // A login answered on the connection, whether or not it was refused: it counts while the
  // connection is current.
  ASSERT_NO_FATAL_FAILURE(logIn());
  if (refusal.when == Refused::kLater) {
    ASSERT_NO_FATAL_FAILURE(expectOrderSent());
    ASSERT_TRUE(front.send(refusal.answer.line()));
  }
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 1, kPatience));
  const auto error = spi.record<KORVASTRADOAPI::KORVAErrorRtnField>("OnRtnErrorMsg");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->nErrorID, refusal.code);
  const std::size_t ordersBefore = ordersReceived();

  front.setCheckConnectAnswer(CheckConnectAnswer());
  const std::size_t connects = spi.count("OnFrontConnected");
  ASSERT_EQ(init(), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", connects + 1, kPatience));
  EXPECT_EQ(front.connectionCount(), 2u);
  expectLoggedOutUntilTheNewLogin(ordersBefore);
}

INSTANTIATE_TEST_SUITE_P(
    ReplacedConnection, RefusedConnection,
    ::testing::Values(
        Refusal{"AnotherModuleLater", korva_test::AnotherModuleAnswer(), INVAL_TD_FRONT, Refused::kLater},
        Refusal{"NewerApiWantedLater", korva_test::NewerApiWantedAnswer(), LOW_API, Refused::kLater},
        Refusal{"FrontVersionZeroLater", korva_test::FrontVersionZeroAnswer(), LOW_FRONT, Refused::kLater},
        Refusal{"AnotherModuleAtInit", korva_test::AnotherModuleAnswer(), INVAL_TD_FRONT, Refused::kAtInit},
        Refusal{"NewerApiWantedAtInit", korva_test::NewerApiWantedAnswer(), LOW_API, Refused::kAtInit},
        Refusal{"FrontVersionZeroAtInit", korva_test::FrontVersionZeroAnswer(), LOW_FRONT, Refused::kAtInit}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Init gives up a connection whose check-connect answer never came; a login answered on it
// meanwhile ends with it. (Should the callback thread take the login answer only after
// Init gave up, it counts nothing either way.)
TEST_F(ReplacedConnection, LoginOfAConnectionInitGaveUpEndsWithIt) {
  front.disableCheckConnectAnswer();
  front.onLine(SimFront::kCheckConnectPrefix,
               [](const std::string&, SimFront& self) { self.send(korva_test::kLoginAnswer); });
  SessionOf(api.get())->timing_.checkConnectWaitUs = kUnansweredCheckConnectWaitUs;
  ASSERT_EQ(init(), -1);
  ASSERT_TRUE(spi.waitFor("OnRspUserLogin", 1, kPatience));

  front.clearLineHandlers();
  front.setCheckConnectAnswer(CheckConnectAnswer());
  SessionOf(api.get())->timing_.checkConnectWaitUs = kAnsweredCheckConnectWaitUs;
  ASSERT_EQ(init(), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
  expectLoggedOutUntilTheNewLogin(0);
}

}  // namespace
