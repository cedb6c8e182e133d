// The monitor's cadence on a clock the test moves: heartbeats, wake-ups and reconnects
// at exact times.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "session/monitor_policy.h"

namespace {

constexpr std::int64_t kSecond = 1000000;
constexpr std::int64_t kConnectedWait = 10 * kSecond;
constexpr std::int64_t kReconnectWait = 3 * kSecond;

// A front as the monitor sees it: up or down over time, heartbeats and disconnect
// notices that wake the monitor, and how long a reconnect attempt takes.
struct FrontScript {
  std::vector<std::int64_t> wakes;           // ascending
  bool connectedAtStart = true;              // false: the check-connect of the first connect timed out
  std::int64_t downFrom = INT64_MAX;         // the connection is lost then, its notice a wake
  std::int64_t backFrom = INT64_MAX;         // a reconnect attempt from then on succeeds
  std::int64_t attemptLength = 5 * kSecond;  // a failed attempt waits out the answer
  std::int64_t successLength = kSecond / 10;
  std::int64_t behindUntil = 0;  // the callback thread has not handled what was read before then
};

struct Outcome {
  std::vector<std::int64_t> heartbeats;
  std::vector<std::int64_t> attempts;
  std::vector<bool> lossLogged;
};

// Runs the policy as the monitor thread does, up to `until`.
Outcome drive(const FrontScript& front, std::int64_t until) {
  MonitorPolicy policy(kConnectedWait, kReconnectWait, 0);
  Outcome outcome;
  bool connected = front.connectedAtStart;
  std::size_t nextWake = 0;
  std::vector<std::int64_t> wakes = front.wakes;
  if (front.downFrom != INT64_MAX) {
    wakes.push_back(front.downFrom);
    std::sort(wakes.begin(), wakes.end());
  }
  while (true) {
    const bool woken = nextWake < wakes.size() && wakes[nextWake] < policy.deadline();
    const std::int64_t now = woken ? wakes[nextWake++] : policy.deadline();
    if (now > until) return outcome;
    if (now >= front.downFrom && now < front.backFrom) connected = false;
    if (woken) {
      policy.onWoken(now, !connected);
      continue;
    }
    const MonitorPolicy::Action action = policy.onTimedOut(now, connected);
    if (action == MonitorPolicy::Action::kWait) continue;
    if (action == MonitorPolicy::Action::kHeartBeat && connected) {
      outcome.heartbeats.push_back(now);
      policy.onHeartBeatSent(now);
      continue;
    }
    if (now < front.behindUntil) {
      policy.onReconnectHeld(now);
      continue;
    }
    outcome.lossLogged.push_back(policy.onHeartBeatFailed());
    outcome.attempts.push_back(now);
    const bool back = now >= front.backFrom;
    const std::int64_t end = now + (back ? front.successLength : front.attemptLength);
    connected = back;
    policy.onReconnected(end, back, !back);
  }
}

TEST(MonitorPolicy, QuietSessionBeatsAfterEveryThirdWait) {
  const Outcome outcome = drive(FrontScript{}, 100 * kSecond);
  EXPECT_EQ(outcome.heartbeats, (std::vector<std::int64_t>{30 * kSecond, 60 * kSecond, 90 * kSecond}));
  EXPECT_TRUE(outcome.attempts.empty());
}

TEST(MonitorPolicy, FrontHeartbeatsEveryFiveSecondsKeepItQuiet) {
  FrontScript front;
  for (std::int64_t at = 5 * kSecond; at <= 200 * kSecond; at += 5 * kSecond) front.wakes.push_back(at);
  EXPECT_TRUE(drive(front, 200 * kSecond).heartbeats.empty());
}

TEST(MonitorPolicy, FrontHeartbeatRestartsTheWaitButKeepsTheCount) {
  FrontScript front;
  front.wakes = {25 * kSecond};  // after two quiet waits (10 s, 20 s)
  const Outcome outcome = drive(front, 70 * kSecond);
  // the third quiet wait runs from 25 s to 35 s and ends the count
  EXPECT_EQ(outcome.heartbeats, (std::vector<std::int64_t>{35 * kSecond, 65 * kSecond}));
}

TEST(MonitorPolicy, LostConnectionIsRetriedAfterEachReconnectWait) {
  FrontScript front;
  front.downFrom = 12 * kSecond;
  front.backFrom = 30 * kSecond;
  const Outcome outcome = drive(front, 100 * kSecond);
  // 3 s after the notice, then 3 s after each failed attempt of 5 s
  EXPECT_EQ(outcome.attempts, (std::vector<std::int64_t>{15 * kSecond, 23 * kSecond, 31 * kSecond}));
  EXPECT_EQ(outcome.lossLogged, (std::vector<bool>{true, false, false}));
  // connected again at 31.1 s: heartbeats after three full waits each
  const std::int64_t back = 31 * kSecond + kSecond / 10;
  EXPECT_EQ(outcome.heartbeats, (std::vector<std::int64_t>{back + 30 * kSecond, back + 60 * kSecond}));
}

TEST(MonitorPolicy, CheckConnectTimeOutIsRetriedAfterTheFirstWaitThenEveryEightSeconds) {
  // The monitor starts at the first TCP connect; no notice wakes it when the answer fails
  // to come, so its first attempt waits for its first wait to run out.
  FrontScript front;
  front.connectedAtStart = false;
  const Outcome outcome = drive(front, 40 * kSecond);
  EXPECT_EQ(outcome.attempts, (std::vector<std::int64_t>{10 * kSecond, 18 * kSecond, 26 * kSecond, 34 * kSecond}));
  EXPECT_TRUE(outcome.heartbeats.empty());
}

// A heartbeat keeps its schedule while the callback thread is behind.
TEST(MonitorPolicy, HeartbeatsKeepTheirScheduleWhileTheCallbackThreadIsBehind) {
  FrontScript front;
  front.behindUntil = 35 * kSecond;
  const Outcome outcome = drive(front, 70 * kSecond);
  EXPECT_EQ(outcome.heartbeats, (std::vector<std::int64_t>{30 * kSecond, 60 * kSecond}));
}

// A reconnect due while the callback thread is behind stays due and is looked at again
// every reconnect wait.
TEST(MonitorPolicy, ReconnectDueWhileTheCallbackThreadIsBehindWaitsForIt) {
  FrontScript front;
  front.downFrom = 5 * kSecond;
  front.backFrom = 13 * kSecond;
  front.behindUntil = 12 * kSecond;
  const Outcome outcome = drive(front, 20 * kSecond);
  // due at 8 s (3 s after the notice), looked at again at 11 s and 14 s
  EXPECT_EQ(outcome.attempts, (std::vector<std::int64_t>{14 * kSecond}));
}

// Whatever the session's state by then, the look after a held reconnect reconnects (or
// keeps a connection that stands): no heartbeat comes first, and the count of quiet waits
// starts again only after it.
TEST(MonitorPolicy, HeldReconnectIsTakenUpWithoutAHeartbeat) {
  MonitorPolicy policy(kConnectedWait, kReconnectWait, 0);
  ASSERT_EQ(policy.onTimedOut(kConnectedWait, false), MonitorPolicy::Action::kHeartBeat);
  policy.onReconnectHeld(kConnectedWait);
  EXPECT_EQ(policy.deadline(), kConnectedWait + kReconnectWait);
  policy.onWoken(11 * kSecond, true);
  EXPECT_EQ(policy.deadline(), 11 * kSecond + kReconnectWait);
  for (const bool connected : {false, true}) {
    EXPECT_EQ(policy.onTimedOut(14 * kSecond, connected), MonitorPolicy::Action::kReconnect) << connected;
    policy.onReconnectHeld(14 * kSecond);
  }
  EXPECT_TRUE(policy.onHeartBeatFailed());
  policy.onReconnected(15 * kSecond, true, false);
  EXPECT_EQ(policy.deadline(), 15 * kSecond + kConnectedWait);
  for (int wait = 1; wait < MonitorPolicy::kQuietWaitsPerHeartbeat; ++wait) {
    EXPECT_EQ(policy.onTimedOut(policy.deadline(), true), MonitorPolicy::Action::kWait) << wait;
  }
  EXPECT_EQ(policy.onTimedOut(policy.deadline(), true), MonitorPolicy::Action::kHeartBeat);
}

TEST(MonitorPolicy, LossIsLoggedOnceUntilAReconnectSucceeds) {
  MonitorPolicy policy(kConnectedWait, kReconnectWait, 0);
  EXPECT_TRUE(policy.onHeartBeatFailed());
  policy.onReconnected(kSecond, false, true);
  EXPECT_FALSE(policy.onHeartBeatFailed());
  policy.onReconnected(2 * kSecond, true, false);
  EXPECT_EQ(policy.deadline(), 2 * kSecond + kConnectedWait);
  EXPECT_TRUE(policy.onHeartBeatFailed());
}

TEST(MonitorPolicy, DisconnectNoticeShortensTheWait) {
  MonitorPolicy policy(kConnectedWait, kReconnectWait, 0);
  policy.onWoken(4 * kSecond, false);
  EXPECT_EQ(policy.deadline(), 4 * kSecond + kConnectedWait);
  policy.onWoken(6 * kSecond, true);
  EXPECT_EQ(policy.deadline(), 6 * kSecond + kReconnectWait);
}

}  // namespace
