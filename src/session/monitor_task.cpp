#include "session/monitor_task.h"

#include <cerrno>

#include "KORVATraderApi.h"
#include "runtime/log.h"
#include "runtime/thread.h"

namespace {

constexpr char kHeartBeatLine[] = "1000\r\n";
constexpr unsigned long kHeartBeatLen = sizeof kHeartBeatLine - 1;
constexpr int kSigpipePlaceHeartBeat = 107;

}  // namespace

void CMonitorTask::run(void*) {
  m_sh->TD_LOG(5, "CMonitorTask: [%u] running %p.", static_cast<unsigned>(KORVAAPI::GetCurThrID()),
               static_cast<void*>(m_sh->m_connector));
  long waitUs = connectedWaitUs();
  int countdown = kQuietWaitsPerHeartbeat;
  bool reportedLoss = false;
  while (!m_sh->isQuit()) {
    // The quit flag is looked at under the condition's mutex, which teardown signals
    // under: a Release never waits out a whole wait.
    if (m_sh->m_semHeartBeat->await_unless(waitUs, [this] { return m_sh->isQuit(); }) != ETIMEDOUT) {
      if (m_sh->m_connectStatus.load() == EN_DISCONNECT) waitUs = reconnectWaitUs();
      continue;
    }
    if (m_sh->isQuit()) break;
    if (--countdown > 0 && m_sh->m_connectStatus.load() == EN_CONNECT) continue;
    countdown = kQuietWaitsPerHeartbeat;
    if (HeartBeat(m_sh->m_connector, kHeartBeatLine, kHeartBeatLen) == 0) continue;
    reconnect(waitUs, reportedLoss);
  }
  m_sh->TD_LOG(5, "CMonitorTask: [%u] exit %p", static_cast<unsigned>(KORVAAPI::GetCurThrID()),
               static_cast<void*>(m_sh->m_connector));
}

void CMonitorTask::reconnect(long& waitUs, bool& reportedLoss) {
  if (!reportedLoss) {
    m_sh->TD_LOG(5, "CMonitorTask: send heart beat failed and ready to reconnect");
    reportedLoss = true;
  }
  waitUs = reconnectWaitUs();
  if (m_sh->m_pApi->Init(m_sh->m_addrStr, m_sh->m_pSpi.load()) == 0) {
    waitUs = connectedWaitUs();
    reportedLoss = false;
  }
  if (m_sh->m_connectStatus.load() == EN_DISCONNECT) waitUs = reconnectWaitUs();
}

int CMonitorTask::HeartBeat(apr_socket_t* s, const char* buf, unsigned long len) {
  if (m_sh->m_enValidAPI.load() != CSessionHandle::VALID_API_VERSION) return 0;
  if (s == nullptr) return -1;
  const int rv = send_order(m_sh, buf, len);
  if (rv != 0) ignore_sigpipe_and_log(kSigpipePlaceHeartBeat);
  return rv;
}
