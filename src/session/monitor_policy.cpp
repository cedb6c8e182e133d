/*
 * Holds the monitor's deadline and counters: each event sets the wait length, connected or
 * reconnect, and moves the deadline from the given now. Only onTimedOut chooses between waiting, a
 * heartbeat and a reconnect.
 */
#include "session/monitor_policy.h"

MonitorPolicy::MonitorPolicy(std::int64_t connectedWaitUs, std::int64_t reconnectWaitUs, std::int64_t nowUs)
    : connectedWaitUs_(connectedWaitUs), reconnectWaitUs_(reconnectWaitUs), waitUs_(connectedWaitUs) {
  waitFrom(nowUs);
}

void MonitorPolicy::onWoken(std::int64_t nowUs, bool disconnected) {
  if (disconnected) waitUs_ = reconnectWaitUs_;
  waitFrom(nowUs);
}

MonitorPolicy::Action MonitorPolicy::onTimedOut(std::int64_t nowUs, bool connected) {
  if (reconnectDue_) return Action::kReconnect;
  // Prefix decrement: with a countdown of 3, the first two timeouts only wait and the third sends
  // a heartbeat; while not connected, every timeout tries a heartbeat.
  if (--countdown_ > 0 && connected) {
    waitFrom(nowUs);
    return Action::kWait;
  }
  countdown_ = kQuietWaitsPerHeartbeat;
  return Action::kHeartBeat;
}

void MonitorPolicy::onHeartBeatSent(std::int64_t nowUs) {
  reconnectDue_ = false;
  waitFrom(nowUs);
}

void MonitorPolicy::onReconnectHeld(std::int64_t nowUs) {
  reconnectDue_ = true;
  deadline_ = nowUs + reconnectWaitUs_;
}

bool MonitorPolicy::onHeartBeatFailed() {
  reconnectDue_ = false;
  waitUs_ = reconnectWaitUs_;
  const bool firstSinceReconnect = !lossLogged_;
  lossLogged_ = true;
  return firstSinceReconnect;
}

void MonitorPolicy::onReconnected(std::int64_t nowUs, bool succeeded, bool disconnected) {
  if (succeeded) {
    waitUs_ = connectedWaitUs_;
    lossLogged_ = false;
  }
  if (disconnected) waitUs_ = reconnectWaitUs_;
  waitFrom(nowUs);
}
