#pragma once

#include <apr_network_io.h>

#include "runtime/thread_pool.h"
#include "session/session_handle.h"

class MonitorPolicy;

// Keeps the connection alive: sends a heartbeat after three quiet waits and, once a
// heartbeat cannot be sent, reconnects every few seconds through Init. The reconnect goes
// on only once the callback thread has handled every chunk read, so that the check-connect
// verdict it goes by is that of the last answer read; it decides that under the session
// mutex, in one step with the connect.
class CMonitorTask : public KORVAAPI::CAbstractTask {
 public:
  explicit CMonitorTask(CSessionHandle* sh) : m_sh(sh) {}

  void run(void* arg) override;
  int HeartBeat(apr_socket_t* s, const char* buf, unsigned long len);

 private:
  // The heartbeat could not be sent, or a reconnect held before is due again.
  void reconnect(MonitorPolicy& policy, MonitorClock& clock);

  CSessionHandle* m_sh;
};
