#include "session/monitor_policy.h"

MonitorPolicy::MonitorPolicy(std::int64_t connectedWaitUs, std::int64_t reconnectWaitUs, std::int64_t nowUs)
    : m_connectedWaitUs(connectedWaitUs), m_reconnectWaitUs(reconnectWaitUs), m_waitUs(connectedWaitUs) {
  waitFrom(nowUs);
}

void MonitorPolicy::onWoken(std::int64_t nowUs, bool disconnected) {
  if (disconnected) m_waitUs = m_reconnectWaitUs;
  waitFrom(nowUs);
}

bool MonitorPolicy::onTimedOut(std::int64_t nowUs, bool connected) {
  if (--m_countdown > 0 && connected) {
    waitFrom(nowUs);
    return false;
  }
  m_countdown = kQuietWaitsPerHeartbeat;
  return true;
}

void MonitorPolicy::onHeartBeatSent(std::int64_t nowUs) { waitFrom(nowUs); }

bool MonitorPolicy::onHeartBeatFailed() {
  m_waitUs = m_reconnectWaitUs;
  const bool firstSinceReconnect = !m_lossLogged;
  m_lossLogged = true;
  return firstSinceReconnect;
}

void MonitorPolicy::onReconnected(std::int64_t nowUs, bool succeeded, bool disconnected) {
  if (succeeded) {
    m_waitUs = m_connectedWaitUs;
    m_lossLogged = false;
  }
  if (disconnected) m_waitUs = m_reconnectWaitUs;
  waitFrom(nowUs);
}
