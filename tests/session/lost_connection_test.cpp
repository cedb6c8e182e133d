// Lines read before a connection was lost are handled after the receive thread found it
// broken. Whatever they say (a check-connect answer, a login answer), the loss has the
// last word: the session is reconnected, and counts as logged out until a login on the
// new connection is answered.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "KORVAApiError.h"
#include "KORVATraderApi.h"
#include "runtime/lock.h"
#include "session/connection.h"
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
using KORVASTRADOAPI::KORVAApiError::NOT_LOGIN;

namespace {

constexpr char kReport[] = "1028|3|7|000000000001|-11|5|-00000001|report|cu2401|err";
constexpr long kQuickReconnectUs = 20000;
// A reconnect's check-connect answer waits behind the lost connection's reports: Init
// waits as long as a busy machine may need, so that it never gives up a front that
// answers and connects again (the front serves one connection, the newest).
constexpr long kCheckConnectWaitUs = 60000000;
constexpr auto kPatience = 30s;

enum class LateAnswer { kCheckConnect, kLogin };
// Whether the callback thread is held in the first report until the receive thread has
// found the connection broken (so the answer is surely handled after the loss), or runs
// freely (every interleaving the scheduler makes).
enum class CallbackThread { kHeldUntilTheLoss, kFree };

struct Case {
  const char* name;
  LateAnswer answer;
  std::size_t reports;  // sent before the answer
  CallbackThread callbackThread;
  int rounds;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string lineOf(LateAnswer answer) {
  return answer == LateAnswer::kCheckConnect ? CheckConnectAnswer().line() : korva_test::kLoginAnswer;
}

bool eventually(const std::function<bool()>& holds) { return korva_test::Eventually(holds, kPatience); }

// How many OnFrontConnected came before the first OnFrontDisconnected, between each two,
// and after the last.
std::vector<int> connectsBetweenLosses(const RecordingSpi& spi) {
  std::vector<int> connects(1, 0);
  for (const std::string& name : spi.callNames()) {
    if (name == "OnFrontConnected") ++connects.back();
    if (name == "OnFrontDisconnected") connects.push_back(0);
  }
  return connects;
}

// After every loss the first OnFrontConnected is the new connection's, and the last
// loss is followed by that one alone. Before a loss there may be a second one: an
// unasked check-connect answer that the callback thread handled while its connection
// was still live (the answer of a live connection is acted on).
void expectOneConnectPerConnection(const RecordingSpi& spi, int losses, bool unaskedConnectsMayCount) {
  const std::vector<int> connects = connectsBetweenLosses(spi);
  ASSERT_EQ(connects.size(), static_cast<std::size_t>(losses) + 1);
  for (std::size_t i = 0; i < connects.size(); ++i) {
    const bool mayHaveTwo = unaskedConnectsMayCount && i + 1 < connects.size();
    EXPECT_TRUE(connects[i] == 1 || (mayHaveTwo && connects[i] == 2))
        << connects[i] << " OnFrontConnected before loss " << i + 1;
  }
}

class AnswersReadBeforeALoss : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(front.start());
    api.reset(KORVASTRADOAPI::KORVATraderApi::CreateKORVATraderApi(nullptr));
    SessionOf(api.get())->timing_.reconnectWaitUs = kQuickReconnectUs;  // before the monitor starts
    SessionOf(api.get())->timing_.checkConnectWaitUs = kCheckConnectWaitUs;
    std::string address = front.frontAddress();
    ASSERT_EQ(api->Init(&address[0], &spi), 0);
    ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
  }

  // The front sends the reports and the answer at once, and ends the connection.
  void sendAndClose(const Case& c) {
    std::string lines;
    for (std::size_t i = 0; i < c.reports; ++i) lines += std::string(kReport) + "\r\n";
    lines += lineOf(c.answer) + "\r\n";
    if (c.callbackThread == CallbackThread::kFree) {
      ASSERT_TRUE(front.sendRaw({lines}));
      front.closeConnection();
      return;
    }
    spi.hold();
    const bool sent = front.sendRaw({lines});
    front.closeConnection();
    const bool held = spi.waitForHeld(1, kPatience);
    CSessionHandle* session = SessionOf(api.get());
    const bool lost = eventually([session] { return session->m_connectStatus.load() == EN_DISCONNECT; });
    spi.release();
    ASSERT_TRUE(sent && held && lost) << "sent " << sent << ", held " << held << ", lost " << lost;
  }

  // The monitor connects anew, and the application hears of the loss and then of the new
  // connection.
  void expectReconnected(std::size_t connections) {
    ASSERT_TRUE(front.waitForConnection(kPatience, connections)) << "no reconnect";
    ASSERT_TRUE(eventually([&] {
      const std::vector<int> connects = connectsBetweenLosses(spi);
      return connects.size() == connections && connects.back() >= 1;
    }));
  }

  SimFront front;
  RecordingSpi spi;
  ApiPtr api;
};

TEST_P(AnswersReadBeforeALoss, AreDeliveredButTheLossStands) {
  const Case& c = GetParam();
  auto order = korva_test::ValidOrder();
  for (int round = 1; round <= c.rounds; ++round) {
    ASSERT_NO_FATAL_FAILURE(sendAndClose(c));
    ASSERT_NO_FATAL_FAILURE(expectReconnected(static_cast<std::size_t>(round) + 1)) << "round " << round;
    EXPECT_EQ(api->ReqInsertOrder(&order), NOT_LOGIN) << "round " << round;
  }
  ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", static_cast<std::size_t>(c.rounds), kPatience));
  // Every answer read reaches the application.
  EXPECT_EQ(spi.count("OnRtnErrorMsg"), c.reports * static_cast<std::size_t>(c.rounds));
  if (c.answer == LateAnswer::kLogin) {
    EXPECT_EQ(spi.count("OnRspUserLogin"), static_cast<std::size_t>(c.rounds));
  }
  const bool unaskedConnectsMayCount =
      c.answer == LateAnswer::kCheckConnect && c.callbackThread == CallbackThread::kFree;
  expectOneConnectPerConnection(spi, c.rounds, unaskedConnectsMayCount);
  EXPECT_EQ(front.connectionCount(), static_cast<std::uint64_t>(c.rounds) + 1);
  // A login answered on the live connection counts.
  const std::size_t loginAnswers = spi.count("OnRspUserLogin");
  ASSERT_TRUE(front.send(korva_test::kLoginAnswer));
  ASSERT_TRUE(spi.waitFor("OnRspUserLogin", loginAnswers + 1, kPatience));
  EXPECT_EQ(api->ReqInsertOrder(&order), 0);
}

INSTANTIATE_TEST_SUITE_P(
    LostConnection, AnswersReadBeforeALoss,
    ::testing::Values(
        Case{"CheckConnectAfterTenReportsHeld", LateAnswer::kCheckConnect, 10, CallbackThread::kHeldUntilTheLoss, 5},
        Case{"CheckConnectAfterManyReportsHeld", LateAnswer::kCheckConnect, 5000, CallbackThread::kHeldUntilTheLoss, 5},
        Case{"CheckConnectAlone", LateAnswer::kCheckConnect, 0, CallbackThread::kFree, 50},
        Case{"CheckConnectAfterTenReports", LateAnswer::kCheckConnect, 10, CallbackThread::kFree, 50},
        Case{"CheckConnectAfterManyReports", LateAnswer::kCheckConnect, 5000, CallbackThread::kFree, 20},
        Case{"LoginAfterTenReportsHeld", LateAnswer::kLogin, 10, CallbackThread::kHeldUntilTheLoss, 5},
        Case{"LoginAfterManyReportsHeld", LateAnswer::kLogin, 5000, CallbackThread::kHeldUntilTheLoss, 5},
        Case{"LoginAlone", LateAnswer::kLogin, 0, CallbackThread::kFree, 50},
        Case{"LoginAfterTenReports", LateAnswer::kLogin, 10, CallbackThread::kFree, 50}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A session connected to a front, for the steps of a loss one at a time.
class LostConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(front.start());
    ASSERT_NO_FATAL_FAILURE(korva_test::Connect(front, spi, api));
    session = SessionOf(api.get());
  }

  SimFront front;
  RecordingSpi spi;
  ApiPtr api;
  CSessionHandle* session = nullptr;
};

// Init's "already connected" holds only for a live connection: one found broken is
// replaced, whatever the session's status still says.
TEST_F(LostConnection, InitReplacesALostConnectionThatStillLooksConnected) {
  std::string address = front.frontAddress();
  ASSERT_EQ(api->Init(&address[0], &spi), 0);
  EXPECT_EQ(front.connectionCount(), 1u);  // live: kept
  {
    ConnectionBook::Locked book(session->connections_);
    book.markLost(session->connections_.current());
  }
  ASSERT_EQ(session->m_connectStatus.load(), EN_CONNECT);
  ASSERT_EQ(api->Init(&address[0], &spi), 0);
  EXPECT_EQ(front.connectionCount(), 2u);
  EXPECT_TRUE(session->connections_.currentIsLive());
}

// Init gave up a connection that the receive thread had found broken while Init held the
// session mutex (the receive thread takes the connection out of the poll set only under
// it): the session was connected through it, so the application still hears of the loss.
TEST_F(LostConnection, IsReportedWhenInitGaveTheConnectionUpFirst) {
  {
    KORVAAPI::MutexLockGuard initRunning(session->m_locker);
    front.closeConnection();
    ASSERT_TRUE(eventually([this] { return session->m_connectStatus.load() == EN_DISCONNECT; }));
    CloseSocket(session, session->m_connector.load());  // as Init does before it connects anew
  }
  ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, kPatience));
  EXPECT_EQ(spi.callNames().front(), "OnFrontConnected");
  EXPECT_EQ(spi.callNames().at(1), "OnFrontDisconnected");
}

}  // namespace
