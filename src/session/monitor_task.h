#pragma once

#include <apr_network_io.h>

#include "runtime/thread_pool.h"
#include "session/session_handle.h"

// Keeps the connection alive: sends a heartbeat after three quiet waits and, once a
// heartbeat cannot be sent, reconnects every few seconds through Init. It reconnects only
// once the callback thread has handled every line of the lost connection, so that the
// check-connect verdict it goes by is that of the last answer read.
class CMonitorTask : public KORVAAPI::CAbstractTask {
 public:
  explicit CMonitorTask(CSessionHandle* sh) : m_sh(sh) {}

  void run(void* arg) override;
  int HeartBeat(apr_socket_t* s, const char* buf, unsigned long len);

 private:
  // The last check-connect answer handled accepted the library.
  bool validApi() const;

  CSessionHandle* m_sh;
};
