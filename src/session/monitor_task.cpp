#include "session/monitor_task.h"

#include <cstdio>

#include "KORVATraderApi.h"
#include "port/command_ids.h"
#include "runtime/log.h"
#include "runtime/thread.h"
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
  while (!m_sh->isQuit()) {
    if (clock.waitUntil(*m_sh->m_semHeartBeat, policy.deadline(), quit) == MonitorClock::Wake::kWoken) {
      policy.onWoken(clock.nowUs(), m_sh->m_connectStatus.load() == EN_DISCONNECT);
      continue;
    }
    if (m_sh->isQuit()) break;
    if (!policy.onTimedOut(clock.nowUs(), m_sh->m_connectStatus.load() == EN_CONNECT)) continue;
    char heartBeat[16];
    const int heartBeatLen = std::snprintf(heartBeat, sizeof heartBeat, "%d\r\n", command::kHeartBeat);
    if (HeartBeat(m_sh->m_connector, heartBeat, static_cast<unsigned long>(heartBeatLen)) == 0) {
      policy.onHeartBeatSent(clock.nowUs());
      continue;
    }
    if (policy.onHeartBeatFailed()) m_sh->TD_LOG(5, "CMonitorTask: send heart beat failed and ready to reconnect");
    const bool reconnected = m_sh->m_pApi->Init(m_sh->m_addrStr, m_sh->m_pSpi.load()) == 0;
    policy.onReconnected(clock.nowUs(), reconnected, m_sh->m_connectStatus.load() == EN_DISCONNECT);
  }
  m_sh->TD_LOG(5, "CMonitorTask: [%u] exit %p", KORVAAPI::LogThreadId(), static_cast<void*>(m_sh->m_connector));
}

int CMonitorTask::HeartBeat(apr_socket_t* s, const char* buf, unsigned long len) {
  if (m_sh->m_enValidAPI.load() != CSessionHandle::VALID_API_VERSION) return 0;
  if (s == nullptr) return -1;
  const int rv = m_sh->sendLine(buf, len, SessionPort::LineSecrecy::kPlain);
  if (rv != 0) ignore_sigpipe_and_log(kSigpipePlaceHeartBeat);
  return rv;
}
