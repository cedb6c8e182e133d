#pragma once

#include <cstdint>

// The monitor's decisions, apart from its thread and its clock: fed the time and what
// happened, it says how long to wait and when to send a heartbeat or reconnect.
//
// While connected, a heartbeat goes out after every third wait that ran out; a wake-up
// (a heartbeat from the front) starts a new wait but leaves the count as it was. Once a
// heartbeat cannot be sent the monitor reconnects, and while disconnected it waits the
// shorter reconnect length between attempts. A reconnect that is due while the callback
// thread is behind stays due: the monitor looks again a reconnect length later and then
// reconnects, without a heartbeat first. Heartbeats keep their schedule whatever the
// callback thread does.
class MonitorPolicy {
 public:
  static constexpr int kQuietWaitsPerHeartbeat = 3;

  // What the monitor does once a wait has run out.
  enum class Action { kWait, kHeartBeat, kReconnect };

  // Times in microseconds of a monotonic clock.
  MonitorPolicy(std::int64_t connectedWaitUs, std::int64_t reconnectWaitUs, std::int64_t nowUs);

  // When the current wait runs out.
  std::int64_t deadline() const { return deadline_; }
  // The wait ended early: a heartbeat from the front, a disconnect notice, or teardown.
  void onWoken(std::int64_t nowUs, bool disconnected);
  // The wait ran out.
  Action onTimedOut(std::int64_t nowUs, bool connected);
  // The heartbeat went out, or nothing is to be sent or reconnected.
  void onHeartBeatSent(std::int64_t nowUs);
  // The reconnect that is due waits for the callback thread.
  void onReconnectHeld(std::int64_t nowUs);
  // The heartbeat could not be sent, and the reconnect goes on (nothing holds it). True the
  // first time since the last successful reconnect, when the loss is to be logged.
  bool onHeartBeatFailed();
  // A reconnect attempt ended at `nowUs`.
  void onReconnected(std::int64_t nowUs, bool succeeded, bool disconnected);

 private:
  void waitFrom(std::int64_t nowUs) { deadline_ = nowUs + waitUs_; }

  const std::int64_t connectedWaitUs_;
  const std::int64_t reconnectWaitUs_;
  std::int64_t waitUs_;
  std::int64_t deadline_;
  int countdown_ = kQuietWaitsPerHeartbeat;
  bool lossLogged_ = false;
  bool reconnectDue_ = false;  // held back by onReconnectHeld
};
