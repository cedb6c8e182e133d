// Heartbeat and reconnection against the simulated front, with the monitor's waits
// shortened so that the cadence shows in a fraction of a second. The exact cadence is
// the policy's, tested on a clock of its own; these tests check the threads end to end
// with bounds that a busy machine keeps: a lower bound on time runs from a point that
// the test takes before the waits it bounds have begun, so a late thread only adds to it.
// The lengths of the monitor's waits are checked exactly on a clock that the test moves.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "KORVATraderApi.h"
#include "session/session_handle.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/manual_monitor_clock.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using korva_sim::CheckConnectAnswer;
using korva_sim::SimFront;
using korva_test::ApiPtr;
using korva_test::ManualMonitorClock;
using korva_test::RecordingSpi;
using korva_test::SessionOf;
using KORVASTRADOAPI::KORVATraderApi;

namespace {

constexpr long kConnectedWaitUs = 60000;
constexpr long kReconnectWaitUs = 40000;
// A front that answers is waited for as long as a busy machine may need; one that never
// answers is given up soon.
constexpr long kAnsweredCheckConnectWaitUs = 5000000;
constexpr long kCheckConnectWaitUs = 150000;
// Long enough for anything that a busy machine only delays.
constexpr auto kBusyMachineWait = 10s;
// Where a test's monitor clock starts; not 0, so that a wait counted from 0 shows.
constexpr std::int64_t kClockStartUs = 1000000;

// Whole microseconds from `from` to `to`, so that a failed bound prints readably.
long microsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(to - from).count());
}

class Monitor : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(front.start()); }

  ApiPtr create(long checkConnectWaitUs = kAnsweredCheckConnectWaitUs) {
    ApiPtr api(KORVATraderApi::CreateKORVATraderApi(nullptr));
    SessionTiming& timing = SessionOf(api.get())->timing_;
    timing.connectedWaitUs = kConnectedWaitUs;
    timing.reconnectWaitUs = kReconnectWaitUs;
    timing.checkConnectWaitUs = checkConnectWaitUs;
    return api;
  }

  // As create, with the monitor on `clock`, which outlives the API object.
  ApiPtr createOn(MonitorClock& clock) {
    ApiPtr api = create();
    SessionOf(api.get())->timing_.monitorClock = &clock;
    return api;
  }

  // Keeps the monitor from reconnecting on its own: only the test's Init calls connect.
  static void quietMonitor(KORVATraderApi* api) {
    static constexpr long kMinuteUs = 60000000;
    SessionOf(api)->timing_.connectedWaitUs = kMinuteUs;
    SessionOf(api)->timing_.reconnectWaitUs = kMinuteUs;
  }

  // The receive thread has seen the front go; its disconnect line may still wait behind
  // a held callback.
  static bool waitForLoss(KORVATraderApi* api) {
    const auto deadline = std::chrono::steady_clock::now() + kBusyMachineWait;
    while (SessionOf(api)->m_connectStatus.load() != EN_DISCONNECT) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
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
  // The monitor starts inside Init, so none of its waits runs out sooner than its length
  // after this.
  const auto beforeInit = std::chrono::steady_clock::now();
  ASSERT_EQ(init(api.get()), 0);
  const long initTookUs = microsBetween(beforeInit, std::chrono::steady_clock::now());
  const auto sent = front.waitForLine("1000", kBusyMachineWait);
  ASSERT_TRUE(sent);
  // A wait that runs out before the check-connect exchange ends sends a heartbeat as soon
  // as the session connects. An Init shorter than one wait leaves every wait quiet.
  if (initTookUs < kConnectedWaitUs) {
    EXPECT_GE(microsBetween(beforeInit, sent->at), 3 * kConnectedWaitUs);
  }
}

TEST_F(Monitor, QuietSessionWaitsTheSessionsWaitAndSendsAHeartbeatEveryThird) {
  static constexpr std::size_t kWaitsPerHeartbeat = 3;
  static constexpr std::size_t kWaits = 2 * kWaitsPerHeartbeat + 1;
  ManualMonitorClock clock(kClockStartUs);
  ApiPtr api = createOn(clock);
  ASSERT_EQ(init(api.get()), 0);
  std::int64_t waitFrom = kClockStartUs;
  for (std::size_t wait = 1; wait <= kWaits; ++wait) {
    const std::optional<std::int64_t> deadline = clock.waitForWait(wait, kBusyMachineWait);
    ASSERT_TRUE(deadline);
    ASSERT_EQ(*deadline, waitFrom + kConnectedWaitUs) << "wait " << wait;
    // Whatever the monitor sent after the waits that ran out so far was sent before it
    // began this one.
    ASSERT_TRUE(korva_test::FrontHasReadTheLinesSent(front, api.get()));
    EXPECT_EQ(heartbeatsSent(), (wait - 1) / kWaitsPerHeartbeat) << "wait " << wait;
    clock.advanceTo(*deadline);
    waitFrom = *deadline;
  }
}

TEST_F(Monitor, LostSessionWaitsTheSessionsReconnectWaitBeforeItReconnects) {
  ManualMonitorClock clock(kClockStartUs);
  ApiPtr api = createOn(clock);
  ASSERT_EQ(init(api.get()), 0);
  const std::optional<std::int64_t> connectedDeadline = clock.waitForWait(1, kBusyMachineWait);
  ASSERT_TRUE(connectedDeadline);
  ASSERT_EQ(*connectedDeadline, kClockStartUs + kConnectedWaitUs);
  // The disconnect notice wakes the monitor with the time unmoved.
  front.closeConnection();
  const std::optional<std::int64_t> reconnectDeadline = clock.waitForWait(2, kBusyMachineWait);
  ASSERT_TRUE(reconnectDeadline);
  ASSERT_EQ(*reconnectDeadline, kClockStartUs + kReconnectWaitUs);
  EXPECT_EQ(front.connectionCount(), 1u);
  clock.advanceTo(*reconnectDeadline);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 2, kBusyMachineWait));
  EXPECT_EQ(front.connectionCount(), 2u);
  // Reconnected: the connected wait again.
  const std::optional<std::int64_t> nextDeadline = clock.waitForWait(3, kBusyMachineWait);
  ASSERT_TRUE(nextDeadline);
  EXPECT_EQ(*nextDeadline, *reconnectDeadline + kConnectedWaitUs);
}

TEST_F(Monitor, FrontHeartbeatsKeepTheLibraryQuiet) {
  ApiPtr api = create();
  // Three late front heartbeats would make the library send one, and so would an Init
  // that outlasts a wait (its first wait runs out before the session is connected): waits
  // of a second, so that only a machine stalled for that long could.
  static constexpr long kLongWaitUs = 1000000;
  SessionOf(api.get())->timing_.connectedWaitUs = kLongWaitUs;
  ASSERT_EQ(init(api.get()), 0);
  for (int i = 0; i < 60; ++i) {  // well past three quiet waits
    ASSERT_TRUE(front.send("1000"));
    std::this_thread::sleep_for(std::chrono::microseconds(kLongWaitUs / 16));
  }
  EXPECT_EQ(heartbeatsSent(), 0u);
  EXPECT_EQ(spi.totalCount(), 1u);  // heartbeats reach no callback
}

TEST_F(Monitor, LostFrontIsReconnectedWhenItReturns) {
  ApiPtr api = create();
  ASSERT_EQ(init(api.get()), 0);
  const std::uint16_t port = front.port();
  front.stop();
  ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, kBusyMachineWait));
  EXPECT_EQ(spi.call("OnFrontDisconnected")->reason, 4097);
  std::this_thread::sleep_for(std::chrono::microseconds(5 * kReconnectWaitUs));  // several failed attempts
  ASSERT_TRUE(front.start(port));
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 2, kBusyMachineWait));
  EXPECT_EQ(spi.callNames(), (std::vector<std::string>{"OnFrontConnected", "OnFrontDisconnected", "OnFrontConnected"}));
}

TEST_F(Monitor, NoHeartbeatAndNoReconnectAfterAVersionRejection) {
  CheckConnectAnswer answer;
  answer.minApiVersion = 2;
  front.setCheckConnectAnswer(answer);
  ApiPtr api = create();
  ASSERT_EQ(init(api.get()), -1);
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 1, kBusyMachineWait));
  front.closeConnection();
  ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, kBusyMachineWait));
  std::this_thread::sleep_for(std::chrono::microseconds(10 * kReconnectWaitUs));
  EXPECT_EQ(front.connectionCount(), 1u);
  EXPECT_EQ(heartbeatsSent(), 0u);
}

TEST_F(Monitor, LateAnswerOfAnAbandonedFrontDoesNotCheckTheNextOne) {
  ApiPtr api = create();
  ASSERT_EQ(init(api.get()), 0);
  // The first front of the next Init is given up soon: its answer waits behind the hold.
  SessionOf(api.get())->timing_.checkConnectWaitUs = kCheckConnectWaitUs;
  // Hold the callback thread, so that the first front's answer waits in the queue until
  // Init has given that front up and turned to the second.
  spi.hold();
  ASSERT_TRUE(front.send("1028|1|7|000000000001|-11|0|-00000001|busy|cu2401|err"));
  ASSERT_TRUE(spi.waitForHeld(1, kBusyMachineWait));
  front.closeConnection();
  ASSERT_TRUE(waitForLoss(api.get()));  // else Init would find the session connected
  SimFront answersLate;
  SimFront neverAnswers;
  ASSERT_TRUE(answersLate.start());
  ASSERT_TRUE(neverAnswers.start());
  neverAnswers.disableCheckConnectAnswer();
  std::thread releaser([&] {
    neverAnswers.waitForLine("1002|", kBusyMachineWait);  // Init now waits for the second front
    spi.release();
  });
  std::string list = answersLate.frontAddress() + ";" + neverAnswers.frontAddress();
  EXPECT_EQ(api->Init(&list[0], &spi), -1);
  releaser.join();
}

TEST_F(Monitor, InitWithoutCallbackObjectStartsTheTasksOnce) {
  ApiPtr api = create(kCheckConnectWaitUs);
  quietMonitor(api.get());
  std::string address = front.frontAddress();
  // Without a callback object every line is dropped, the check-connect answer included.
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(api->Init(&address[0], nullptr), -1);
  KORVAAPI::ThreadPool* pool = SessionOf(api.get())->m_taskMng;
  // one callback and one monitor task, and one receive loop that reads each connection in turn
  EXPECT_EQ(pool->getQueNumber(), 3);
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
  ApiPtr api = create(kCheckConnectWaitUs);
  quietMonitor(api.get());
  std::string list = front.frontAddress() + ";" + second.frontAddress();
  EXPECT_EQ(api->Init(&list[0], &spi), -1);
  // A busy front may accept only after the library gave it up.
  const auto deadline = std::chrono::steady_clock::now() + kBusyMachineWait;
  while (second.connectionCount() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(front.connectionCount(), 1u);
  EXPECT_EQ(second.connectionCount(), 1u);
  EXPECT_EQ(spi.count("OnFrontConnected"), 0u);
}

TEST_F(Monitor, ReconnectAttemptsFollowTheCadence) {
  ApiPtr api = create();
  ASSERT_EQ(init(api.get()), 0);
  SessionOf(api.get())->timing_.checkConnectWaitUs = kCheckConnectWaitUs;
  front.disableCheckConnectAnswer();  // later attempts connect but are never accepted
  // the first connection and four reconnect attempts
  static constexpr std::uint64_t kConnections = 5;
  const auto beforeLoss = std::chrono::steady_clock::now();
  front.closeConnection();
  ASSERT_TRUE(front.waitForConnection(kBusyMachineWait, kConnections));
  std::vector<korva_sim::CapturedLine> attempts;
  for (const korva_sim::CapturedLine& line : front.capturedLines()) {
    if (line.connection > 1 && line.text.rfind("1002|", 0) == 0) attempts.push_back(line);
  }
  ASSERT_GE(attempts.size(), kConnections - 2);  // the last may not have sent its line yet
  // Each failed attempt waits out the answer, then the reconnect wait, before the next
  // one starts: the attempts after the first come no sooner than that many of these
  // after the loss.
  static constexpr long kAttemptCycleUs = kCheckConnectWaitUs + kReconnectWaitUs;
  for (std::size_t i = 1; i < attempts.size(); ++i) {
    EXPECT_GE(microsBetween(beforeLoss, attempts[i].at), kAttemptCycleUs * static_cast<long>(i));
  }
}

// The monitor reconnects with the list of the last connect while the application's Inits
// connect with another list and then Release comes. Each Init that connects rewrites
// the session's list, which the monitor's next reconnect then reads: often enough, the
// monitor's read comes just before such a rewrite (the monitor leaves the session's lock
// after its failed heartbeat while the application's Init waits for it). The reconnects
// must read that list whole: the ThreadSanitizer build checks it.
TEST_F(Monitor, ReconnectsOverlappedByApplicationInitsAndRelease) {
  static constexpr int kApplicationInits = 60;
  static constexpr long kSilentFrontWaitUs = 20000;
  ApiPtr api = create();
  ASSERT_EQ(api->OpenApiLog("/dev/null"), 0);
  ASSERT_EQ(init(api.get()), 0);
  SimFront silent;
  ASSERT_TRUE(silent.start());
  silent.disableCheckConnectAnswer();
  SessionOf(api.get())->timing_.checkConnectWaitUs = kSilentFrontWaitUs;
  std::string list = silent.frontAddress() + ";" + front.frontAddress();
  front.stop();  // from here on the monitor tries to reconnect every few waits
  ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, kBusyMachineWait));
  std::vector<int> results;
  std::thread application([&results, &list, released = api.release(), this] {
    for (int i = 0; i < kApplicationInits; ++i) {
      std::string text = list;
      results.push_back(released->Init(&text[0], &spi));
    }
    released->Release();
  });
  application.join();
  EXPECT_EQ(results, std::vector<int>(kApplicationInits, -1));  // connected, never answered
  EXPECT_GE(silent.connectionCount(), static_cast<std::uint64_t>(kApplicationInits));
}

}  // namespace
