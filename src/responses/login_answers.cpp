// The front's answers to login (1051) and logout (1052). They mark an error by a non-zero
// code in their third field, not by a last field "err", and they keep the session's login
// count and session id.
#include <cstring>

#include "KORVATraderApi.h"
#include "errors/error_table.h"
#include "port/session_port.h"
#include "records/record_log.h"
#include "records/struct_formater.h"
#include "session/recv_task.h"
#include "wire/field_codec.h"

namespace {

constexpr int kSuccess = 0;
constexpr int kFailed = 1;
constexpr char kLoginLogTag[] = "RspUserLogin";

void decodeLoginSuccess(FieldDecoder& decoder, KORVASTRADOAPI::KORVAUserLoginInfoRtnField& data) {
  decoder.DecodeField(data.initLocalOrderID);
  decoder.DecodeField(data.sessionID);
  decoder.DecodeEmptyField(1);
  decoder.DecodeField(data.DCEtime);
  decoder.DecodeField(data.SHFETime);
  decoder.DecodeField(data.CFFEXTime);
  decoder.DecodeField(data.CZCETime);
  decoder.DecodeField(data.INETime);
  decoder.DecodeEmptyField(1);
  decoder.DecodeField(data.tradingDay);
}

template <class Answer>
void fillError(KORVASTRADOAPI::KORVAErrorRtnField& error, const Answer& data) {
  error.nErrorID = data.nErrorID;
  error.requestID = data.lRequestID;
  std::memcpy(error.errorMsg, data.errorMsg, sizeof error.errorMsg);
  std::memcpy(error.accountID, data.accountID, sizeof error.accountID);
}

}  // namespace

void CRecvTask::RspUserLogin(const char* cmd_buf, int buf_len) {
  KORVASTRADOAPI::KORVAUserLoginInfoRtnField data{};
  KORVASTRADOAPI::KORVAErrorRtnField error{};
  data.sessionID = SessionPort::kNoSessionId;
  FieldDecoder decoder(cmd_buf, buf_len);
  decoder.DecodeEmptyField(1);
  decoder.DecodeField(data.lRequestID);
  decoder.DecodeField(data.accountID);
  decoder.DecodeField(data.nErrorID);
  const bool failed = data.nErrorID != 0;
  if (!failed) {
    data.loginResult = kSuccess;
    decodeLoginSuccess(decoder, data);
    m_port->countLogin(data.sessionID);
    mspi_->OnRspUserLogin(&data, nullptr);
  } else {
    data.loginResult = kFailed;
    decoder.DecodeField(data.errorMsg);
    fillError(error, data);
    if (data.nErrorID == DUP_LOGIN.code()) m_port->countDuplicateLogin();
    mspi_->OnRspUserLogin(&data, &error);
  }
  if (!records::RecordLogWanted(*m_port)) return;
  StructFormater block;
  if (failed) {
    block.Format(&error, kLoginLogTag);
  } else {
    block.Format(&data);
  }
  records::WriteRecordBlock(*m_port, block);
}

void CRecvTask::RspUserLogout(const char* cmd_buf, int buf_len) {
  KORVASTRADOAPI::KORVAUserLogoutInfoRtnField data{};
  KORVASTRADOAPI::KORVAErrorRtnField error{};
  FieldDecoder decoder(cmd_buf, buf_len);
  decoder.DecodeEmptyField(1);
  decoder.DecodeField(data.lRequestID);
  decoder.DecodeField(data.accountID);
  decoder.DecodeField(data.nErrorID);
  if (data.nErrorID == 0) {
    data.logoutResult = kSuccess;
    m_port->countLogout();
    mspi_->OnRspUserLogout(&data, nullptr);
    return;
  }
  decoder.DecodeField(data.errorMsg);
  data.logoutResult = kFailed;
  fillError(error, data);
  mspi_->OnRspUserLogout(&data, &error);
}
