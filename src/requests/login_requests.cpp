// Login (1051) and logout (1052) requests: the record checks, then the line. The login
// seals its secrets (login_seal.cpp) and carries the terminal report (login_terminal.cpp);
// nothing secret travels or is logged in the clear.

#include <cstring>

#include "KORVATraderApi.h"
#include "common/api_lan.h"
#include "errors/error_table.h"
#include "port/command_ids.h"
#include "port/session_port.h"
#include "records/line_text.h"
#include "records/record_log.h"
#include "records/struct_formater.h"
#include "requests/api_ex.h"
#include "requests/local_error_lines.h"
#include "requests/login_line.h"
#include "requests/request_checks.h"
#include "requests/request_record.h"
#include "requests/session_lines.h"

using KORVASTRADOAPI::KORVAUserLoginField;
using KORVASTRADOAPI::KORVAUserLogoutField;
using requests::LoginLine;
using requests::LoginSecrets;

namespace {

constexpr unsigned long kAccountFieldSize = sizeof(KORVAUserLoginField::accountID);
constexpr char kNoInstrument[] = "";
constexpr long kNoLocalOrder = 0;
constexpr char kUnnamedAccount[] = "000000000000";
constexpr int kQuickStartTopic = -1;

template <std::size_t N>
bool breaksLine(const char (&member)[N]) {
  return records::HoldsLineBreakingChar(records::LineText(member).view());
}

template <std::size_t N>
void copyText(char (&to)[N], const char* from, std::size_t limit) {
  const std::size_t length = strnlen(from, limit < N - 1 ? limit : N - 1);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

int refuseField(SessionPort& session, int command, long requestId, const char* account, const char* field) {
  DoErrorRsp(&session, command, kNoLocalOrder, requestId, field, account, kNoInstrument);
  return INVAL_FEILD.code();
}

// The account checks of both requests: padded, and free of separators.
template <class Record>
int checkAccount(SessionPort& session, int command, Record& p) {
  if (AccountDisposs2(&session, p.accountID, kAccountFieldSize, p.lRequestID, command, kNoInstrument) == 0) {
    return LONG_ACCNTID.code();
  }
  if (breaksLine(p.accountID)) return refuseField(session, command, p.lRequestID, p.accountID, "accountID");
  return 0;
}

// The record checks, in the order the front expects their codes; ends the app id and the
// authentication code in the caller's record.
int checkLoginRecord(SessionPort& session, KORVAUserLoginField& p) {
  if (const int refused = checkAccount(session, command::kLogin, p)) return refused;
  if (p.appID[0] == '\0') return INVAL_APPID.code();
  if (breaksLine(p.appID)) return refuseField(session, command::kLogin, p.lRequestID, p.accountID, "appID");
  if (breaksLine(p.authCode)) return refuseField(session, command::kLogin, p.lRequestID, p.accountID, "authCode");
  p.appID[sizeof p.appID - 1] = '\0';
  p.authCode[sizeof p.authCode - 1] = '\0';
  return 0;
}

int privateTopicStart(SessionPort& session, const char* account) {
  switch (session.resumeType()) {
    case KORVASTRADOAPI::KORVA_TERT_RESTART:
      return 0;
    case KORVASTRADOAPI::KORVA_TERT_RESUME: {
      int topicId = 0;
      if (std::strcmp(account, kUnnamedAccount) != 0) session.readTopic(account, topicId);
      return topicId;
    }
    default:
      return kQuickStartTopic;
  }
}

void collectSecrets(SessionPort& session, const KORVAUserLoginField& p, LoginSecrets& secrets) {
  const SessionPort::LocalAddresses addresses = session.localAddresses();
  copyText(secrets.ip, addresses.ip, requests::kAddressSize);
  copyText(secrets.mac, addresses.mac, requests::kAddressSize);
  copyText(secrets.password, p.passwd, requests::kPasswordChars);
  copyText(secrets.authCode, p.authCode, requests::kAuthCodeSize - 1);
}

void fillPlainFields(SessionPort& session, const KORVAUserLoginField& p, LoginLine& line) {
  line.requestId = p.lRequestID;
  copyText(line.fixedA, LoginLine::kFixedField, sizeof line.fixedA);
  copyText(line.fixedB, LoginLine::kFixedField, sizeof line.fixedB);
  copyText(line.accountID, p.accountID, sizeof line.accountID);
  line.companyID = p.companyID;
  line.topicId = privateTopicStart(session, p.accountID);
  copyText(line.appID, p.appID, sizeof line.appID);
}

// Sends the line on the terms that it relies on (SessionPort::SendTerms).
template <class Record, class... Rows>
int sendLine(SessionPort& session, int command, const requests::WireLine<Record, Rows...>& table, const Record& record,
             SessionPort::SendTerms terms) {
  using Line = requests::WireLine<Record, Rows...>;
  typename Line::Encoder encoder;
  table.encodeLine(command, record, encoder);
  terms.secrecy = Line::kSecrecy;
  return session.send(encoder.c_str(), static_cast<std::size_t>(encoder.size()), terms);
}

// With no session key (a connection ended and the next one is not accepted yet) nothing
// is sealed, and the login is not sent, as with no connection. A sealed login goes out
// only on the connection whose key sealed it.
int userLogin(SessionPort& session, KORVAUserLoginField& p) {
  if (const int refused = checkLoginRecord(session, p)) return refused;
  LoginLine line;
  fillPlainFields(session, p, line);
  LoginSecrets secrets;
  collectSecrets(session, p, secrets);
  if (const int rc = requests::FillTerminalReport(session, p.appID, line)) return rc;
  requests::SealingKey key;
  int sent = SessionPort::kNotSent;
  if (key.take(session)) {
    if (const int rc = requests::SealLoginFields(session, key, secrets, line)) return rc;
    SessionPort::SendTerms terms;
    terms.sealedOn = key.connection();
    sent = sendLine(session, command::kLogin, requests::kLoginLine, line, terms);
  }
  if (records::RecordLogWanted(session)) {
    StructFormater block;
    block.Format(&p, sent, line.topicId);
    records::WriteRecordBlock(session, block);
  }
  return sent;
}

int refuseLogout(SessionPort& session, const KORVAUserLogoutField& p) {
  requests::PushShortErrorLine(&session, command::kLogout, p.lRequestID, p.accountID, DUP_LOGOUT.code(),
                               DUP_LOGOUT.msg(g_api_lan));
  return DUP_LOGOUT.code();
}

// A logout goes out only on the connection whose login it ends.
int userLogout(SessionPort& session, KORVAUserLogoutField& p) {
  if (const int refused = checkAccount(session, command::kLogout, p)) return refused;
  const SessionPort::Connection loggedInOn = session.loginConnection();
  if (loggedInOn == SessionPort::kNoConnection) return refuseLogout(session, p);
  SessionPort::SendTerms terms;
  terms.loggedInOn = loggedInOn;
  const int sent = sendLine(session, command::kLogout, requests::kLogoutLine, requests::MakeLogout(p), terms);
  return sent == SessionPort::kLoginEnded ? refuseLogout(session, p) : sent;
}

}  // namespace

int CKORVATraderApiEx::ReqUserLogin(KORVAUserLoginField* p) {
  return requests::WithRecord(*this, p, [this](KORVAUserLoginField& login) { return userLogin(*port_, login); });
}

int CKORVATraderApiEx::ReqUserLogout(KORVAUserLogoutField* p) {
  return requests::WithRecord(*this, p, [this](KORVAUserLogoutField& logout) { return userLogout(*port_, logout); });
}
