#pragma once

// The handlers as the callback thread runs them, with no session behind the port.

#include "KORVATraderApi.h"
#include "port/session_port.h"
#include "responses/recv_task.h"

namespace responses_test {

class PortHandlers : public CRecvTask {
 public:
  PortHandlers(SessionPort& port, KORVASTRADOAPI::KORVATraderSpi& spi) : CRecvTask(nullptr, &port) { mspi_ = &spi; }
};

}  // namespace responses_test
