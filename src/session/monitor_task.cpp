#include "session/monitor_task.h"

#include <cstdio>

#include "KORVATraderApi.h"
#include "port/command_ids.h"
#include "runtime/log.h"
#include "runtime/thread.h"
#include "session/monitor_clock.h"
#include "session/monitor_policy.h"
#include "session/reconnect_gate.h"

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
  ReconnectGate reconnectGate(m_sh->readProgress_, [this] { return m_sh->connectionStands(); });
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
    // A reconnect waits until the lines of the lost connection are handled, and a refusal
    // among them stops it. A connection that still stands is kept, as Init would keep it;
    // Init is not called, for it could meet a loss declared after the look and reconnect
    // before the lines read up to that loss are handled.
    const ReconnectGate::Look look = reconnectGate.look();
    if (look == ReconnectGate::Look::kCallbackThreadBehind) {
      policy.onReconnectHeld(clock.nowUs());
      continue;
    }
    if (!validApi()) {  // as HeartBeat does after a refusal: nothing to send, nothing to reconnect
      policy.onHeartBeatSent(clock.nowUs());
      continue;
    }
    if (policy.onHeartBeatFailed()) m_sh->TD_LOG(5, "CMonitorTask: send heart beat failed and ready to reconnect");
    const bool reconnected =
        look == ReconnectGate::Look::kConnectionStands || m_sh->m_pApi->Init(m_sh->m_addrStr, m_sh->m_pSpi.load()) == 0;
    policy.onReconnected(clock.nowUs(), reconnected, m_sh->m_connectStatus.load() == EN_DISCONNECT);
  }
  m_sh->TD_LOG(5, "CMonitorTask: [%u] exit %p", KORVAAPI::LogThreadId(), static_cast<void*>(m_sh->m_connector));
}

bool CMonitorTask::validApi() const { return m_sh->m_enValidAPI.load() == CSessionHandle::VALID_API_VERSION; }

int CMonitorTask::HeartBeat(apr_socket_t* s, const char* buf, unsigned long len) {
  if (!validApi()) return 0;
  if (s == nullptr) return -1;
  const int rv = m_sh->sendLine(buf, len);
  if (rv != 0) ignore_sigpipe_and_log(kSigpipePlaceHeartBeat);
  return rv;
}
