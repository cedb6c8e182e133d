// The front's answers to login (1051) and logout (1052). They mark an error by a non-zero
// code in their third field, not by a last field "err", and they keep the session's login
// count and session id.
#include <atomic>
#include <cstring>

#include "KORVATraderApi.h"
#include "errors/error_table.h"
#include "responses/struct_formater.h"
#include "session/recv_task.h"
#include "wire/field_codec.h"

namespace {

constexpr unsigned kRecordLogAbove = 2;
constexpr int kRecordLogLevel = 4;
constexpr int kSuccess = 0;
constexpr int kFailed = 1;
constexpr char kLoginLogTag[] = "RspUserLogin";

// Stops at zero even when a lost connection clears the count between the look and the
// change, so the count never wraps to a huge number that would let requests pass.
void countLogout(std::atomic<unsigned>& logins) {
  unsigned seen = logins.load();
  while (seen != 0 && !logins.compare_exchange_weak(seen, seen - 1)) {
  }
}

// The account is logged in elsewhere already: count it once, so requests can go on.
void countDuplicateLogin(std::atomic<unsigned>& logins) {
  unsigned none = 0;
  logins.compare_exchange_strong(none, 1);
}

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
  data.sessionID = CSessionHandle::kStartSessionID;
  FieldDecoder decoder(cmd_buf, buf_len);
  decoder.DecodeEmptyField(1);
  decoder.DecodeField(data.lRequestID);
  decoder.DecodeField(data.accountID);
  decoder.DecodeField(data.nErrorID);
  const bool failed = data.nErrorID != 0;
  if (!failed) {
    data.loginResult = kSuccess;
    decodeLoginSuccess(decoder, data);
    m_sh->m_nLogined.fetch_add(1);
    m_sh->m_sessionID.store(data.sessionID);
    mspi_->OnRspUserLogin(&data, nullptr);
  } else {
    data.loginResult = kFailed;
    decoder.DecodeField(data.errorMsg);
    fillError(error, data);
    if (data.nErrorID == DUP_LOGIN.code()) countDuplicateLogin(m_sh->m_nLogined);
    mspi_->OnRspUserLogin(&data, &error);
  }
  if (m_sh->m_log.level() <= kRecordLogAbove) return;
  StructFormater block;
  if (failed) {
    block.Format(&error, kLoginLogTag);
  } else {
    block.Format(&data);
  }
  m_sh->TD_LOG2(kRecordLogLevel, block.ToString().c_str());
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
    countLogout(m_sh->m_nLogined);
    mspi_->OnRspUserLogout(&data, nullptr);
    return;
  }
  decoder.DecodeField(data.errorMsg);
  data.logoutResult = kFailed;
  fillError(error, data);
  mspi_->OnRspUserLogout(&data, &error);
}
