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

struct ApiDeleter {
  void operator()(KORVATraderApi* api) const { api->Release(); }
};
using ApiPtr = std::unique_ptr<KORVATraderApi, ApiDeleter>;

class Monitor : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(front.start()); }

  ApiPtr create() {
    ApiPtr api(KORVATraderApi::CreateKORVATraderApi(nullptr));
    MonitorTiming& timing = static_cast<CKORVATraderApiEx*>(api.get())->m_sh->m_monitorTiming;
    timing.connectedWaitUs = kConnectedWaitUs;
    timing.reconnectWaitUs = kReconnectWaitUs;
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
  EXPECT_GE(sent->at - checkConnect->at, std::chrono::microseconds(3 * kConnectedWaitUs));
}

TEST_F(Monitor, FrontHeartbeatsKeepTheLibraryQuiet) {
  ApiPtr api = create();
  ASSERT_EQ(init(api.get()), 0);
  for (int i = 0; i < 15; ++i) {
    ASSERT_TRUE(front.send("1000"));
    std::this_thread::sleep_for(std::chrono::microseconds(kConnectedWaitUs / 3));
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

}  // namespace
