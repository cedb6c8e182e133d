// The front's answers to login (1051) and logout (1052). They mark an error by a non-zero
// code in their third field, not by a last field "err", and they keep the session's login
// count and session id. Each table lists the line's fields after the command id in wire
// order; the head decides which of the two forms follows.

#include <cstring>

#include "KORVATraderApi.h"
#include "errors/error_table.h"
#include "port/session_port.h"
#include "records/record_log.h"
#include "records/struct_formater.h"
#include "responses/line_delivery.h"
#include "responses/recv_task.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

// Values written to loginResult and logoutResult: kSuccess when field 3 held 0, kFailed for any
// other code.
constexpr int kSuccess = 0;
constexpr int kFailed = 1;
// Tag of the error record in the record log of a refused login; an accepted login is logged by the
// record's plain overload instead.
constexpr char kLoginLogTag[] = "RspUserLogin";

using Login = KORVAUserLoginInfoRtnField;

// Reads only up to the error code so that DecodeAnswer can choose the full form; the full tables
// repeat these three rows because the second pass decodes the line from its first field again.
constexpr WireField<Login> kLoginHead[] = {
    field<&Login::lRequestID>,  // 1
    field<&Login::accountID>,   // 2
    field<&Login::nErrorID>,    // 3
};

// Fields 6 and 12 are read and dropped; the sessionID from field 5 goes to countLogin before the
// callback.
constexpr WireField<Login> kLoginAccepted[] = {
    field<&Login::lRequestID>,        // 1
    field<&Login::accountID>,         // 2
    field<&Login::nErrorID>,          // 3
    field<&Login::initLocalOrderID>,  // 4
    field<&Login::sessionID>,         // 5
    skipped<Login>,                   // 6
    field<&Login::DCEtime>,           // 7
    field<&Login::SHFETime>,          // 8
    field<&Login::CFFEXTime>,         // 9
    field<&Login::CZCETime>,          // 10
    field<&Login::INETime>,           // 11
    skipped<Login>,                   // 12
    field<&Login::tradingDay>,        // 13
};

// Field 4 holds the error text that fillError copies into the error record.
constexpr WireField<Login> kLoginRefused[] = {
    field<&Login::lRequestID>,  // 1
    field<&Login::accountID>,   // 2
    field<&Login::nErrorID>,    // 3
    field<&Login::errorMsg>,    // 4
};

using Logout = KORVAUserLogoutInfoRtnField;

// Also serves as the accepted form, since an accepted logout carries nothing past its error code.
constexpr WireField<Logout> kLogoutHead[] = {
    field<&Logout::lRequestID>,  // 1
    field<&Logout::accountID>,   // 2
    field<&Logout::nErrorID>,    // 3
};

constexpr WireField<Logout> kLogoutRefused[] = {
    field<&Logout::lRequestID>,  // 1
    field<&Logout::accountID>,   // 2
    field<&Logout::nErrorID>,    // 3
    field<&Logout::errorMsg>,    // 4
};

// Decodes the head, then the whole line in the form that the head's error code names.
template <const auto& Head, const auto& Accepted, const auto& Refused, class Record>
void DecodeAnswer(const char* line, int length, Record& record) {
  LineExtras extras;
  DecodeLine<Head>(line, length, record, extras);
  // A line with 0 in field 3 is decoded as accepted; any other code, such as the duplicate-login
  // code, takes the refused form.
  if (record.nErrorID == 0) {
    DecodeLine<Accepted>(line, length, record, extras);
  } else {
    DecodeLine<Refused>(line, length, record, extras);
  }
}

// Builds the error record from the answer itself, copying the text members at the width of the
// error record's own members.
template <class Answer>
void fillError(KORVAErrorRtnField& error, const Answer& data) {
  error.nErrorID = data.nErrorID;
  error.requestID = data.lRequestID;
  std::memcpy(error.errorMsg, data.errorMsg, sizeof error.errorMsg);
  std::memcpy(error.accountID, data.accountID, sizeof error.accountID);
}

}  // namespace

void CRecvTask::RspUserLogin(const char* cmd_buf, int buf_len) {
  Login data{};
  KORVAErrorRtnField error{};
  // Preset before decoding so that an accepted line that ends before field 5 reports no session
  // rather than session 0.
  data.sessionID = SessionPort::kNoSessionId;
  DecodeAnswer<kLoginHead, kLoginAccepted, kLoginRefused>(cmd_buf, buf_len, data);
  const bool failed = data.nErrorID != 0;
  if (!failed) {
    data.loginResult = kSuccess;
    port_->countLogin(lineConnection_, data.sessionID);
    mspi_->OnRspUserLogin(&data, nullptr);
  } else {
    data.loginResult = kFailed;
    fillError(error, data);
    // Only the duplicate-login code is counted apart; the callback gets the error record in every
    // refused case.
    if (data.nErrorID == DUP_LOGIN.code()) port_->countDuplicateLogin(lineConnection_);
    mspi_->OnRspUserLogin(&data, &error);
  }
  // The record log is written after the callback, and only when the port wants one.
  if (!records::RecordLogWanted(*port_)) return;
  StructFormater block;
  if (failed) {
    block.Format(&error, kLoginLogTag);
  } else {
    block.Format(&data);
  }
  records::WriteRecordBlock(*port_, block);
}

// No record log is written for logout; a success is counted before the callback.
void CRecvTask::RspUserLogout(const char* cmd_buf, int buf_len) {
  Logout data{};
  KORVAErrorRtnField error{};
  DecodeAnswer<kLogoutHead, kLogoutHead, kLogoutRefused>(cmd_buf, buf_len, data);
  if (data.nErrorID == 0) {
    data.logoutResult = kSuccess;
    port_->countLogout(lineConnection_);
    mspi_->OnRspUserLogout(&data, nullptr);
    return;
  }
  data.logoutResult = kFailed;
  fillError(error, data);
  mspi_->OnRspUserLogout(&data, &error);
}
