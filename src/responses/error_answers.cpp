// The front's error report (1028): any error that answers no request of its own.

#include "KORVATraderApi.h"
#include "port/session_port.h"
#include "records/error_line.h"
#include "records/record_log.h"
#include "records/struct_formater.h"
#include "responses/recv_task.h"

namespace {

constexpr char kErrorReportTag[] = "RtnErrorMsg";

}  // namespace

void CRecvTask::RtnErrorMsg(const char* cmd_buf, int buf_len) {
  KORVASTRADOAPI::KORVAErrorRtnField error{};
  CErrMsgRsp::SpiFromFront(error, cmd_buf, buf_len, port_->frontVersion());
  mspi_->OnRtnErrorMsg(&error);
  if (!records::RecordLogWanted(*port_)) return;
  StructFormater block;
  block.Format(&error, kErrorReportTag);
  records::WriteRecordBlock(*port_, block);
}
