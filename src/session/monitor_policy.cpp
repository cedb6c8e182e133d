#include "session/monitor_policy.h"

MonitorPolicy::MonitorPolicy(std::int64_t connectedWaitUs, std::int64_t reconnectWaitUs, std::int64_t nowUs)
    : connectedWaitUs_(connectedWaitUs), reconnectWaitUs_(reconnectWaitUs), waitUs_(connectedWaitUs) {
  waitFrom(nowUs);
}

void MonitorPolicy::onWoken(std::int64_t nowUs, bool disconnected) {
  if (disconnected) waitUs_ = reconnectWaitUs_;
  waitFrom(nowUs);
}

bool MonitorPolicy::onTimedOut(std::int64_t nowUs, bool connected) {
  if (due_) return true;
  if (--countdown_ > 0 && connected) {
    waitFrom(nowUs);
    return false;
  }
  countdown_ = kQuietWaitsPerHeartbeat;
  return true;
}

void MonitorPolicy::onBehind(std::int64_t nowUs) {
  due_ = true;
  deadline_ = nowUs + reconnectWaitUs_;
}

void MonitorPolicy::onHeartBeatSent(std::int64_t nowUs) {
  due_ = false;
  waitFrom(nowUs);
}

bool MonitorPolicy::onHeartBeatFailed() {
  due_ = false;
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
