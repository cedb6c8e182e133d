/*
 * Reads the front's error line. SpiFromFront first checks the last field for the error mark and
 * only then decodes the fields after the command id into the error record. RtnErrorMsg hands that
 * record to OnRtnErrorMsg.
 */
#include "responses/error_reader.h"

#include <cstring>

#include "KORVATraderApi.h"
#include "session/recv_task.h"
#include "wire/field_codec.h"

namespace {
constexpr char kErrorMark[] = "err";
}

int CErrMsgRsp::SpiFromFront(KORVASTRADOAPI::KORVAErrorRtnField& data, const char* cmd_buf, int buf_len, int) {
  FieldDecoder decoder(cmd_buf, buf_len);
  BString256 last;
  decoder.DecodeLastField(last);
  if (last != kErrorMark) return 0;
  decoder.DecodeEmptyField(1);
  decoder.DecodeField(data.requestID);
  decoder.DecodeField(data.sessionID);
  decoder.DecodeField(data.accountID);
  decoder.DecodeField(data.nErrorID);
  decoder.DecodeField(data.localOrderID);
  decoder.DecodeField(data.qdoOrderID);
  decoder.DecodeField(data.errorMsg);
  decoder.DecodeField(data.instrumentID);
  // A line that ends straight after the message puts the mark in the instrument slot, so the mark
  // is cleared here.
  if (std::strcmp(data.instrumentID, kErrorMark) == 0) data.instrumentID[0] = '\0';
  return 1;
}

void CRecvTask::RtnErrorMsg(const char* cmd_buf, int buf_len) {
  KORVASTRADOAPI::KORVAErrorRtnField error{};
  CErrMsgRsp::SpiFromFront(error, cmd_buf, buf_len, m_sh->m_connFrontVer.load());
  mspi_->OnRtnErrorMsg(&error);
}
