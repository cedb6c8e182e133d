#include "session/monitor_task.h"

#include <cstdio>

#include "port/command_ids.h"
#include "runtime/log.h"
#include "runtime/thread.h"
#include "session/connection.h"
#include "session/monitor_clock.h"
#include "session/monitor_policy.h"

namespace {

constexpr int kSigpipePlaceHeartBeat = 107;

}  // namespace

void CMonitorTask::run(void*) {
  m_sh->TD_LOG(5, "CMonitorTask: [%u] running %p.", KORVAAPI::LogThreadId(), static_cast<void*>(m_sh->m_connector));
  MonitorClock& clock = *m_sh->timing_.monitorClock.load();
  // The quit flag is looked at under the condition's mutex, which teardown signals
  // under: a Release never waits out a whole wait.
  const MonitorClock::Quit quit = [this] { return m_sh->isQuit(); };
  MonitorPolicy policy(m_sh->timing_.connectedWaitUs, m_sh->timing_.reconnectWaitUs, clock.nowUs());
  char heartBeat[16];
  const int heartBeatLen = std::snprintf(heartBeat, sizeof heartBeat, "%d\r\n", command::kHeartBeat);
  while (!m_sh->isQuit()) {
    if (clock.waitUntil(*m_sh->m_semHeartBeat, policy.deadline(), quit) == MonitorClock::Wake::kWoken) {
      policy.onWoken(clock.nowUs(), m_sh->m_connectStatus.load() == EN_DISCONNECT);
      continue;
    }
    if (m_sh->isQuit()) break;
    const MonitorPolicy::Action action = policy.onTimedOut(clock.nowUs(), m_sh->m_connectStatus.load() == EN_CONNECT);
    if (action == MonitorPolicy::Action::kWait) continue;
    // A heartbeat goes out on its schedule, however far behind the callback thread is: the
    // verdict it reads may be older than a line queued, but a heartbeat sent in vain harms
    // nothing.
    if (action == MonitorPolicy::Action::kHeartBeat &&
        HeartBeat(m_sh->m_connector, heartBeat, static_cast<unsigned long>(heartBeatLen)) == 0) {
      policy.onHeartBeatSent(clock.nowUs());
      continue;
    }
    reconnect(policy, clock);
  }
  m_sh->TD_LOG(5, "CMonitorTask: [%u] exit %p", KORVAAPI::LogThreadId(), static_cast<void*>(m_sh->m_connector));
}

void CMonitorTask::reconnect(MonitorPolicy& policy, MonitorClock& clock) {
  const Reconnect outcome = ReconnectSession(m_sh, [this, &policy] {
    if (policy.onHeartBeatFailed()) m_sh->TD_LOG(5, "CMonitorTask: send heart beat failed and ready to reconnect");
  });
  switch (outcome) {
    case Reconnect::kHeld:
      policy.onReconnectHeld(clock.nowUs());
      break;
    case Reconnect::kRefused:  // as HeartBeat does after a refusal: nothing to send, nothing to reconnect
      policy.onHeartBeatSent(clock.nowUs());
      break;
    case Reconnect::kConnected:
    case Reconnect::kFailed:
      policy.onReconnected(clock.nowUs(), outcome == Reconnect::kConnected,
                           m_sh->m_connectStatus.load() == EN_DISCONNECT);
      break;
  }
}

int CMonitorTask::HeartBeat(apr_socket_t* s, const char* buf, unsigned long len) {
  if (m_sh->m_enValidAPI.load() != CSessionHandle::VALID_API_VERSION) return 0;
  if (s == nullptr) return -1;
  const int rv = m_sh->sendLine(buf, len);
  if (rv != 0) ignore_sigpipe_and_log(kSigpipePlaceHeartBeat);
  return rv;
}
