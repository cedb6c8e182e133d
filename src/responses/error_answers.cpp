// The front's error report (1028): any error that answers no request of its own.

#include "KORVATraderApi.h"
#include "port/session_port.h"
#include "records/error_line.h"
#include "session/recv_task.h"

void CRecvTask::RtnErrorMsg(const char* cmd_buf, int buf_len) {
  KORVASTRADOAPI::KORVAErrorRtnField error{};
  CErrMsgRsp::SpiFromFront(error, cmd_buf, buf_len, m_port->frontVersion());
  mspi_->OnRtnErrorMsg(&error);
}
