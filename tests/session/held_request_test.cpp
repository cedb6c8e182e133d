// A request that needs a login passes its login check on the application's thread and
// sends its line later, under the session mutex. Meanwhile Init may end the connection the
// check found logged in and connect anew (after a refusal or a loss, called by the
// application or by the monitor's reconnect). The login ended with that connection: the
// request is refused at its send as the check would have refused it, and nothing reaches
// the new connection before a login there. The test's port holds the request between its
// check and its send while the connection changes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "KORVAApiError.h"
#include "KORVAApiStruct.h"
#include "KORVATraderApi.h"
#include "requests/api_ex.h"
#include "session/session_handle.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/held_line_session.h"
#include "support/held_send_port.h"
#include "support/orders.h"

using korva_test::HeldSendPort;
using korva_test::SessionOf;
using KORVASTRADOAPI::KORVAOrderRspDataRtnField;
using KORVASTRADOAPI::KORVAApiError::NOT_LOGIN;

namespace {

constexpr char kOrderPrefix[] = "1021|";
// The front numbers its connections from 1.
constexpr std::uint64_t kFirstConnection = 1;
constexpr std::uint64_t kSecondConnection = 2;

// How the connection that the held request's check found logged in ends, and who
// connects anew.
enum class End { kRefusedThenInit, kLostThenInit, kLostThenMonitorReconnects };

struct Ending {
  const char* name;
  End how;
  // The new connection logs in before the held request goes on: its login is not the one
  // the request's check found.
  bool loggedInAgain;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class HeldRequest : public korva_test::HeldLineSession {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeldLineSession::SetUp());
    ASSERT_NO_FATAL_FAILURE(connectAndHold(HeldSendPort::Kind::kNeedsLogin, [this] { logIn(); }));
  }

  void logIn() { korva_test::LogIn(front, spi, kPatience); }

  // An order on a thread of its own, held once its login check has passed.
  void startHeldOrder() {
    startRequest([this] {
      auto order = korva_test::ValidOrder();
      return api->ReqInsertOrder(&order);
    });
    ASSERT_TRUE(held->waitForHeld(kPatience));
  }

  std::size_t ordersOn(std::uint64_t connection) const { return linesOn(kOrderPrefix, connection); }
};

class ConnectionEnded : public HeldRequest, public ::testing::WithParamInterface<Ending> {
 protected:
  // Ends the first connection as `how` says, and returns once the second one is accepted.
  void endAndConnectAgain(End how) {
    if (how == End::kRefusedThenInit) {
      ASSERT_TRUE(front.send(korva_test::AnotherModuleAnswer().line()));
      ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 1, kPatience));
      ASSERT_EQ(init(), 0);
    } else {
      front.closeConnection();
      ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, kPatience));
      if (how == End::kLostThenInit) {
        ASSERT_EQ(init(), 0);
      } else {
        // The loss woke the monitor into its reconnect wait; when that runs out, the
        // monitor calls Init.
        const std::optional<std::int64_t> deadline = clock.waitForWait(2, kPatience);
        ASSERT_TRUE(deadline);
        ASSERT_EQ(*deadline, kClockStartUs + kReconnectWaitUs);
        clock.advanceTo(*deadline);
      }
    }
    ASSERT_TRUE(spi.waitFor("OnFrontConnected", 2, kPatience));
    ASSERT_EQ(front.connectionCount(), 2u);
  }
};

TEST_P(ConnectionEnded, RequestHeldSinceItsLoginCheckIsRefusedAndNeverSent) {
  const Ending& ending = GetParam();
  ASSERT_NO_FATAL_FAILURE(startHeldOrder());
  ASSERT_NO_FATAL_FAILURE(endAndConnectAgain(ending.how));
  if (ending.loggedInAgain) {
    ASSERT_NO_FATAL_FAILURE(logIn());
  }
  EXPECT_EQ(releaseRequest(), NOT_LOGIN);

  // A login on the new connection lets an order through. A connection's lines reach the
  // front in the order sent, so a held order sent after all would stand before this one.
  if (!ending.loggedInAgain) {
    ASSERT_NO_FATAL_FAILURE(logIn());
  }
  auto order = korva_test::ValidOrder();
  EXPECT_EQ(api->ReqInsertOrder(&order), 0);
  ASSERT_TRUE(korva_test::FrontHasReadTheLinesSent(front, api.get()));
  EXPECT_EQ(ordersOn(kSecondConnection), 1u);
  EXPECT_EQ(ordersOn(kFirstConnection), 0u);

  // The refusal comes once, with the login check's error: a login answer sent after it
  // was queued is delivered behind it.
  ASSERT_TRUE(spi.waitFor("OnRspInsertOrder", 1, kPatience));
  ASSERT_NO_FATAL_FAILURE(logIn());
  EXPECT_EQ(spi.count("OnRspInsertOrder"), 1u);
  const auto error = spi.error("OnRspInsertOrder");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->nErrorID, NOT_LOGIN);
  const auto refused = spi.record<KORVAOrderRspDataRtnField>("OnRspInsertOrder");
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->localOrderID, korva_test::ValidOrder().localOrderID);
}

INSTANTIATE_TEST_SUITE_P(HeldRequest, ConnectionEnded,
                         ::testing::Values(Ending{"RefusedThenInit", End::kRefusedThenInit, false},
                                           Ending{"LostThenInit", End::kLostThenInit, false},
                                           Ending{"LostThenMonitorReconnects", End::kLostThenMonitorReconnects, false},
                                           Ending{"LostThenInitAndLoggedInAgain", End::kLostThenInit, true}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// The login that the held request's check found ends while its connection stays current:
// the front answers a logout, or the receive thread finds the connection lost and no Init
// follows. The send compares the login itself, not only its connection.
enum class LoginEnd { kLogoutAnswered, kLostWithoutInit };

void PrintTo(LoginEnd end, std::ostream* out) {
  *out << (end == LoginEnd::kLogoutAnswered ? "LogoutAnswered" : "LostWithoutInit");
}

class LoginEndedOnItsConnection : public HeldRequest, public ::testing::WithParamInterface<LoginEnd> {};

TEST_P(LoginEndedOnItsConnection, RequestHeldSinceItsLoginCheckIsRefusedAndNeverSent) {
  // A logout answer of the account that logged in (kLoginAnswer).
  static constexpr char kLogoutAnswer[] = "1052|10|000000001001|0";
  const bool lost = GetParam() == LoginEnd::kLostWithoutInit;
  ASSERT_NO_FATAL_FAILURE(startHeldOrder());
  if (lost) {
    front.closeConnection();
    ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, kPatience));
  } else {
    ASSERT_TRUE(front.send(kLogoutAnswer));
    ASSERT_TRUE(spi.waitFor("OnRspUserLogout", 1, kPatience));
  }
  ASSERT_EQ(SessionOf(api.get())->loginConnection(), SessionPort::kNoConnection);
  EXPECT_EQ(releaseRequest(), NOT_LOGIN);

  if (!lost) {
    ASSERT_TRUE(korva_test::FrontHasReadTheLinesSent(front, api.get()));
  }
  EXPECT_EQ(ordersOn(kFirstConnection), 0u);
  EXPECT_EQ(front.connectionCount(), 1u);
  // The refusal's line was queued before the held order returned; a logout refused now,
  // with nothing logged in, is delivered behind it.
  KORVASTRADOAPI::KORVAUserLogoutField logout{};
  std::strcpy(logout.accountID, "1001");
  EXPECT_EQ(api->ReqUserLogout(&logout), KORVASTRADOAPI::KORVAApiError::DUP_LOGOUT);
  ASSERT_TRUE(spi.waitFor("OnRspUserLogout", lost ? 1 : 2, kPatience));
  EXPECT_EQ(spi.count("OnRspInsertOrder"), 1u);
  const auto error = spi.error("OnRspInsertOrder");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->nErrorID, NOT_LOGIN);
}

INSTANTIATE_TEST_SUITE_P(HeldRequest, LoginEndedOnItsConnection,
                         ::testing::Values(LoginEnd::kLogoutAnswered, LoginEnd::kLostWithoutInit),
                         [](const ::testing::TestParamInfo<LoginEnd>& info) {
                           return info.param == LoginEnd::kLogoutAnswered ? "LogoutAnswered" : "LostWithoutInit";
                         });

// With the connection unchanged, holding the request changes nothing: it goes out.
TEST_F(HeldRequest, GoesOutWhileItsConnectionStands) {
  ASSERT_NO_FATAL_FAILURE(startHeldOrder());
  EXPECT_EQ(releaseRequest(), 0);
  ASSERT_TRUE(korva_test::FrontHasReadTheLinesSent(front, api.get()));
  EXPECT_EQ(ordersOn(kFirstConnection), 1u);
  EXPECT_EQ(front.connectionCount(), 1u);
  // A refusal would have been queued before this answer was sent.
  ASSERT_NO_FATAL_FAILURE(logIn());
  EXPECT_EQ(spi.count("OnRspInsertOrder"), 0u);
}

}  // namespace
