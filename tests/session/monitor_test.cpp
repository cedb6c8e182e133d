// Heartbeat and reconnection against the simulated front, with the monitor's waits
// shortened so that the cadence shows in a fraction of a second.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "KORVATraderApi.h"
#include "session/api_ex.h"
#include "session/session_handle.h"
#include "sim/sim_front.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using KORVASTRADOAPI::KORVATraderApi;
using korva_sim::CheckConnectAnswer;
using korva_sim::SimFront;
using korva_test::RecordingSpi;

namespace {

constexpr long kConnectedWaitUs = 60000;
constexpr long kReconnectWaitUs = 40000;
constexpr long kCheckConnectWaitUs = 150000;

struct ApiDeleter {
  void operator()(KORVATraderApi* api) const { api->Release(); }
};
using ApiPtr = std::unique_ptr<KORVATraderApi, ApiDeleter>;

class Monitor : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(front.start()); }

  ApiPtr create() {
    ApiPtr api(KORVATraderApi::CreateKORVATraderApi(nullptr));
    SessionTiming& timing = static_cast<CKORVATraderApiEx*>(api.get())->m_sh->m_timing;
    timing.connectedWaitUs = kConnectedWaitUs;
    timing.reconnectWaitUs = kReconnectWaitUs;
    timing.checkConnectWaitUs = kCheckConnectWaitUs;
    return api;
  }

  int init(KORVATraderApi* api) {
    std::string address = front.frontAddress();
    return api->Init(&address[0], &spi);
  }

  std::size_t heartbeatsSent() const {
    std::size_t count = 0;
    for (const std::string& line : front.lines()) count += line == "1000" ? 1 : 0;
    return count;
  }

  SimFront front;
  RecordingSpi spi;
};

TEST_F(Monitor, QuietSessionSendsAHeartbeatAfterThreeWaits) {
  ApiPtr api = create();
  ASSERT_EQ(init(api.get()), 0);
  const auto sent = front.waitForLine("1000", 2s);
  ASSERT_TRUE(sent);
  const auto checkConnect = front.waitForLine("1002|", 0s);
  // The monitor starts waiting just before the check-connect line goes out.
  EXPECT_GE(sent->at - checkConnect->at, std::chrono::microseconds(5 * kConnectedWaitUs / 2));
}

TEST_F(Monitor, FrontHeartbeatsKeepTheLibraryQuiet) {
  ApiPtr api = create();
  ASSERT_EQ(init(api.get()), 0);
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(front.send("1000"));
    std::this_thread::sleep_for(std::chrono::microseconds(kConnectedWaitUs / 6));
  }
  EXPECT_EQ(heartbeatsSent(), 0u);
  EXPECT_EQ(spi.totalCount(), 1u);  // heartbeats reach no callback
}

TEST_F(Monitor, LostFrontIsReconnectedWhenItReturns) {
  ApiPtr api = create();
  ASSERT_EQ(init(api.get()), 0);
  const std::uint16_t port = front.port();
  front.stop();
  ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, 2s));
  EXPECT_EQ(spi.call("OnFrontDisconnected")->reason, 4097);
  std::this_thread::sleep_for(std::chrono::microseconds(5 * kReconnectWaitUs));  // several failed attempts
  ASSERT_TRUE(front.start(port));
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 2, 5s));
  EXPECT_EQ(spi.callNames(),
            (std::vector<std::string>{"OnFrontConnected", "OnFrontDisconnected", "OnFrontConnected"}));
}

TEST_F(Monitor, NoHeartbeatAndNoReconnectAfterAVersionRejection) {
  CheckConnectAnswer answer;
  answer.minApiVersion = 2;
  front.setCheckConnectAnswer(answer);
  ApiPtr api = create();
  ASSERT_EQ(init(api.get()), -1);
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 1, 1s));
  front.closeConnection();
  ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, 2s));
  std::this_thread::sleep_for(std::chrono::microseconds(10 * kReconnectWaitUs));
  EXPECT_EQ(front.connectionCount(), 1u);
  EXPECT_EQ(heartbeatsSent(), 0u);
}

TEST_F(Monitor, LateAnswerOfAnAbandonedFrontDoesNotCheckTheNextOne) {
  ApiPtr api = create();
  ASSERT_EQ(init(api.get()), 0);
  // Hold the callback thread, so that the first front's answer waits in the queue until
  // Init has given that front up and turned to the second.
  spi.hold();
  ASSERT_TRUE(front.send("1028|1|7|000000000001|-11|0|-00000001|busy|cu2401|err"));
  ASSERT_TRUE(spi.waitForHeld(1, 2s));
  front.closeConnection();
  SimFront answersLate;
  SimFront neverAnswers;
  ASSERT_TRUE(answersLate.start());
  ASSERT_TRUE(neverAnswers.start());
  neverAnswers.disableCheckConnectAnswer();
  std::thread releaser([&] {
    neverAnswers.waitForLine("1002|", 2s);  // Init now waits for the second front
    spi.release();
  });
  std::string list = answersLate.frontAddress() + ";" + neverAnswers.frontAddress();
  EXPECT_EQ(api->Init(&list[0], &spi), -1);
  releaser.join();
}

TEST_F(Monitor, InitWithoutCallbackObjectStartsTheTasksOnce) {
  ApiPtr api = create();
  // Keep the monitor from reconnecting on its own meanwhile: only these Init calls post.
  SessionTiming& timing = static_cast<CKORVATraderApiEx*>(api.get())->m_sh->m_timing;
  timing.connectedWaitUs = timing.reconnectWaitUs = 60000000;
  std::string address = front.frontAddress();
  // Without a callback object every line is dropped, the check-connect answer included.
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(api->Init(&address[0], nullptr), -1);
  KORVAAPI::ThreadPool* pool = static_cast<CKORVATraderApiEx*>(api.get())->m_sh->m_taskMng;
  // one callback and one monitor task, and the three attempts' receive tasks
  EXPECT_EQ(pool->getQueNumber(), 5);
}

TEST_F(Monitor, AddressListFirstAnsweringFrontWins) {
  SimFront second;
  ASSERT_TRUE(second.start());
  ApiPtr api = create();
  std::string list = "tcp://127.0.0.1;" + front.frontAddress() + ";" + second.frontAddress();
  EXPECT_EQ(api->Init(&list[0], &spi), 0);
  EXPECT_EQ(front.connectionCount(), 1u);
  EXPECT_EQ(second.connectionCount(), 0u);
}

TEST_F(Monitor, NoFrontAnsweringGivesMinusOne) {
  front.disableCheckConnectAnswer();
  SimFront second;
  ASSERT_TRUE(second.start());
  second.disableCheckConnectAnswer();
  ApiPtr api = create();
  std::string list = front.frontAddress() + ";" + second.frontAddress();
  EXPECT_EQ(api->Init(&list[0], &spi), -1);
  EXPECT_EQ(front.connectionCount(), 1u);
  EXPECT_EQ(second.connectionCount(), 1u);
  EXPECT_EQ(spi.count("OnFrontConnected"), 0u);
}

TEST_F(Monitor, ReconnectAttemptsFollowTheCadence) {
  ApiPtr api = create();
  ASSERT_EQ(init(api.get()), 0);
  front.disableCheckConnectAnswer();  // later attempts connect but are never accepted
  front.closeConnection();
  ASSERT_TRUE(front.waitForConnection(2s, 4));
  std::vector<korva_sim::CapturedLine> attempts;
  for (const korva_sim::CapturedLine& line : front.capturedLines()) {
    if (line.text.rfind("1002|", 0) == 0) attempts.push_back(line);
  }
  ASSERT_GE(attempts.size(), 3u);
  for (std::size_t i = 2; i < attempts.size(); ++i) {
    // each failed attempt waits out the answer, then the reconnect wait (less the
    // jitter of when the front happened to read each line)
    EXPECT_GE(attempts[i].at - attempts[i - 1].at,
              std::chrono::microseconds(9 * (kCheckConnectWaitUs + kReconnectWaitUs) / 10));
  }
}

}  // namespace
