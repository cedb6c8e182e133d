// Login (1051) and logout (1052) requests. The login carries the password, the local IP,
// the MAC and the authentication code sealed with the session key, and the terminal
// report of the collector with its local layer removed; nothing secret travels or is
// logged in the clear.
#include <openssl/crypto.h>

#include <cstdio>
#include <cstring>

#include "KORVATraderApi.h"
#include "cipher/base_encrypt.h"
#include "collect/korva_collect.h"
#include "common/api_lan.h"
#include "errors/error_table.h"
#include "port/command_ids.h"
#include "port/session_port.h"
#include "records/line_text.h"
#include "records/record_log.h"
#include "records/struct_formater.h"
#include "requests/local_error_lines.h"
#include "requests/request_checks.h"
#include "requests/request_record.h"
#include "session/api_ex.h"

using KORVASTRADOAPI::KORVAUserLoginField;
using KORVASTRADOAPI::KORVAUserLogoutField;

namespace {

constexpr int kLoginCmd = command::kLogin;
constexpr int kLogoutCmd = command::kLogout;
constexpr unsigned long kAccountFieldSize = sizeof(KORVAUserLoginField::accountID);
constexpr char kNoInstrument[] = "";
constexpr long kNoLocalOrder = 0;
constexpr char kFixedLoginField[] = "123";
constexpr char kUnnamedAccount[] = "000000000000";
constexpr int kQuickStartTopic = -1;
constexpr std::size_t kLineSize = 2048;
constexpr int kSysInfoSize = 1024;
constexpr int kSysInfoCapacity = kSysInfoSize - 1;
constexpr int kTerminalSeparators = 3;
constexpr char kTerminalSeparator = '@';
constexpr std::size_t kPasswordChars = 40;
constexpr std::size_t kAddressSize = SessionPort::kAddressTextSize;
constexpr ENCRYPT_TYPE kFieldCipher = ENCRYPT_TYPE_OPENSSL_SM4_CBC;
constexpr std::size_t kCipherBlock = 16;
constexpr std::size_t kBase64Group = 3;
constexpr std::size_t kBase64GroupChars = 4;
constexpr int kFailureLogLevel = 5;
constexpr int kReportLogLevel = 8;

// Room for the Base64 text (and a NUL) of the SM4-CBC cipher text of `plainSize` bytes:
// whole blocks, a pad block only when the size is not a multiple of the block already.
constexpr std::size_t SealedRoom(std::size_t plainSize) {
  const std::size_t cipherSize = (plainSize + kCipherBlock - 1) / kCipherBlock * kCipherBlock;
  return (cipherSize + kBase64Group - 1) / kBase64Group * kBase64GroupChars + 1;
}

constexpr std::size_t kPasswordSize = kPasswordChars + 1;
constexpr std::size_t kAuthCodeSize = sizeof(KORVAUserLoginField::authCode);

// Everything the login line carries beyond the record itself.
struct LoginParts {
  int topicId = 0;
  char ip[kAddressSize] = {};
  char mac[kAddressSize] = {};
  char password[kPasswordSize] = {};
  char authCode[kAuthCodeSize] = {};
  int sysInfoResult = 0;
  char sysInfo[kSysInfoSize] = {};
  char sealedIp[SealedRoom(kAddressSize)] = {};
  char sealedMac[SealedRoom(kAddressSize)] = {};
  char sealedPassword[SealedRoom(kPasswordSize)] = {};
  char sealedAuthCode[SealedRoom(kAuthCodeSize)] = {};
  const char* cipherVersion = nullptr;

  ~LoginParts() {
    OPENSSL_cleanse(password, sizeof password);
    OPENSSL_cleanse(authCode, sizeof authCode);
  }
};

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

int refuseField(SessionPort* sh, const KORVAUserLoginField& p, const char* field) {
  DoErrorRsp(sh, kLoginCmd, kNoLocalOrder, p.lRequestID, field, p.accountID, kNoInstrument);
  return INVAL_FEILD.code();
}

// The record checks, in the order the front expects their codes; ends the app id and the
// authentication code in the caller's record.
int checkLoginRecord(SessionPort* sh, KORVAUserLoginField& p) {
  if (AccountDisposs2(sh, p.accountID, kAccountFieldSize, p.lRequestID, kLoginCmd, kNoInstrument) == 0) {
    return LONG_ACCNTID.code();
  }
  if (breaksLine(p.accountID)) return refuseField(sh, p, "accountID");
  if (p.appID[0] == '\0') return INVAL_APPID.code();
  if (breaksLine(p.appID)) return refuseField(sh, p, "appID");
  if (breaksLine(p.authCode)) return refuseField(sh, p, "authCode");
  p.appID[sizeof p.appID - 1] = '\0';
  p.authCode[sizeof p.authCode - 1] = '\0';
  return 0;
}

int privateTopicStart(SessionPort* sh, const char* account) {
  switch (sh->resumeType()) {
    case KORVASTRADOAPI::KORVA_TERT_RESTART:
      return 0;
    case KORVASTRADOAPI::KORVA_TERT_RESUME: {
      int topicId = 0;
      if (std::strcmp(account, kUnnamedAccount) != 0) sh->readTopic(account, topicId);
      return topicId;
    }
    default:
      return kQuickStartTopic;
  }
}

void copyAddresses(SessionPort* sh, LoginParts& parts) {
  const SessionPort::LocalAddresses addresses = sh->localAddresses();
  copyText(parts.ip, addresses.ip, kAddressSize);
  copyText(parts.mac, addresses.mac, kAddressSize);
}

// The collector's report with its local layer removed: "<version>@<record>@<flag>@<error>".
int openTerminalReport(SessionPort* sh, const char* appID, LoginParts& parts) {
  char sealed[kSysInfoSize] = {};
  int sealedLength = 0;
  parts.sysInfoResult = KorvaGetSysInfo(sealed, kSysInfoCapacity, &sealedLength);
  if (parts.sysInfoResult == -1) {
    sh->log(kReportLogLevel, "[ReqUserLogin] appid:%s, KorvaGetSysInfo error:-1,invalid parameter.", appID);
    return GETSYSINFO_INVAL_PARAMETER.code();
  }
  // A positive result asks for more room and leaves the area untouched: nothing to open.
  if (parts.sysInfoResult > 0 || sealedLength < 0) sealedLength = 0;
  if (sealedLength > kSysInfoCapacity) sealedLength = kSysInfoCapacity;
  unsigned char localKey[SM4_D_KEY_LEN];
  std::memcpy(localKey, SM4_D_KEY, sizeof localKey);
  unsigned char opened[kSysInfoSize] = {};
  int openedLength = 0;
  const int rc = korvaEncrypt::CBaseEncrypt::DecryptWithBase64(
      kFieldCipher, localKey, reinterpret_cast<unsigned char*>(sealed), sealedLength, opened, &openedLength);
  if (rc < 0) {
    sh->log(kReportLogLevel, "[ReqUserLogin] appid:%s, Decrypt error:-1.", appID);
    return GETSYSINFO_DECRYPT_ERR.code();
  }
  if (openedLength > kSysInfoCapacity) {
    sh->log(kReportLogLevel, "[ReqUserLogin] appid:%s, system info real length:%d > need length:%d.", appID,
               openedLength, kSysInfoSize);
    openedLength = kSysInfoCapacity;
  }
  copyText(parts.sysInfo, reinterpret_cast<const char*>(opened), openedLength < 0 ? 0 : openedLength);
  return 0;
}

// The report travels as one field: exactly three '@', and nothing that ends a field or
// the line.
int checkTerminalReport(SessionPort* sh, const char* appID, const LoginParts& parts) {
  int separators = 0;
  for (const char* c = parts.sysInfo; *c != '\0'; ++c) separators += *c == kTerminalSeparator ? 1 : 0;
  if (separators != kTerminalSeparators) {
    sh->log(kReportLogLevel, "[ReqUserLogin] appid:%s, systeminfo:%s format failed,has:%d delimiter.", appID,
               parts.sysInfo, separators);
    return GETSYSINFO_FORMAT_ERR.code();
  }
  if (records::HoldsLineBreakingChar(parts.sysInfo)) {
    sh->log(kReportLogLevel, "[ReqUserLogin] appid:%s, systeminfo holds a field or line separator.", appID);
    return GETSYSINFO_FORMAT_ERR.code();
  }
  return 0;
}

// Seals one text with its NUL: SM4-CBC under the session key, then Base64. `room` is the
// size of `sealed`, at least SealedRoom of the text's buffer.
bool seal(unsigned char* key, const char* text, char* sealed, std::size_t room) {
  unsigned char plain[SealedRoom(kAddressSize)] = {};
  const std::size_t length = std::strlen(text) + 1;
  if (length > sizeof plain || SealedRoom(length) > room) return false;
  std::memcpy(plain, text, length);
  int sealedLength = 0;
  const int rc = korvaEncrypt::CBaseEncrypt::EncryptWithBase64(kFieldCipher, key, plain, static_cast<int>(length),
                                                               reinterpret_cast<unsigned char*>(sealed), &sealedLength);
  OPENSSL_cleanse(plain, sizeof plain);
  if (rc < 0 || sealedLength < 0 || static_cast<std::size_t>(sealedLength) >= room) return false;
  sealed[sealedLength] = '\0';
  return true;
}

int sealFields(SessionPort* sh, LoginParts& parts) {
  CSessionKey::Buffer key;
  sh->copySessionKey(key);
  auto* keyBytes = reinterpret_cast<unsigned char*>(key);
  parts.cipherVersion = korvaEncrypt::CBaseEncrypt::GetCurrentVersion();
  int rc = 0;
  if (!seal(keyBytes, parts.ip, parts.sealedIp, sizeof parts.sealedIp)) {
    sh->log(kFailureLogLevel, "ReqUserLogin: Encrypt IP[%s] faild", parts.ip);
    rc = ENCRYPT_IP_ERROR.code();
  } else if (!seal(keyBytes, parts.mac, parts.sealedMac, sizeof parts.sealedMac)) {
    sh->log(kFailureLogLevel, "ReqUserLogin: Encrypt MAC[%s] faild", parts.mac);
    rc = ENCRYPT_MAC_ERROR.code();
  } else if (!seal(keyBytes, parts.password, parts.sealedPassword, sizeof parts.sealedPassword)) {
    sh->log(kFailureLogLevel, "ReqUserLogin: Encrypt password faild");
    rc = ENCRYPT_PWD_ERROR.code();
  } else if (parts.cipherVersion == nullptr || parts.cipherVersion[0] == '\0') {
    sh->log(kFailureLogLevel, "ReqUserLogin: Encrypt version is empty");
    rc = ENCRYPT_VERSION_ERROR.code();
  } else if (!seal(keyBytes, parts.authCode, parts.sealedAuthCode, sizeof parts.sealedAuthCode)) {
    sh->log(kFailureLogLevel, "ReqUserLogin: Encrypt auth code faild");
    rc = ENCRYPT_AUTHCODE_ERROR.code();
  }
  OPENSSL_cleanse(key, sizeof key);
  return rc;
}

int sendLoginLine(SessionPort* sh, const KORVAUserLoginField& p, const LoginParts& parts) {
  char line[kLineSize];
  const int length = std::snprintf(
      line, sizeof line, "%d|%ld|%s|%s|%s|%s|%d|%s|%s||%d|%d|%s|%s|%s|%d|%s\r\n", kLoginCmd, p.lRequestID,
      kFixedLoginField, kFixedLoginField, p.accountID, parts.sealedPassword, static_cast<int>(p.companyID),
      parts.sealedIp, parts.sealedMac, parts.topicId, static_cast<int>(kFieldCipher), parts.cipherVersion, p.appID,
      parts.sealedAuthCode, parts.sysInfoResult, parts.sysInfo);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof line) return -1;
  return sh->sendLine(line, static_cast<std::size_t>(length));
}

int userLogin(SessionPort* sh, KORVAUserLoginField& p) {
  const int refused = checkLoginRecord(sh, p);
  if (refused != 0) return refused;
  LoginParts parts;
  parts.topicId = privateTopicStart(sh, p.accountID);
  copyAddresses(sh, parts);
  copyText(parts.password, p.passwd, kPasswordChars);
  copyText(parts.authCode, p.authCode, kAuthCodeSize - 1);
  int rc = openTerminalReport(sh, p.appID, parts);
  if (rc == 0) rc = checkTerminalReport(sh, p.appID, parts);
  if (rc == 0) rc = sealFields(sh, parts);
  if (rc != 0) return rc;
  const int sent = sendLoginLine(sh, p, parts);
  if (records::RecordLogWanted(*sh)) {
    StructFormater block;
    block.Format(&p, sent, parts.topicId);
    records::WriteRecordBlock(*sh, block);
  }
  return sent;
}

int userLogout(SessionPort* sh, KORVAUserLogoutField& p) {
  if (AccountDisposs2(sh, p.accountID, kAccountFieldSize, p.lRequestID, kLogoutCmd, kNoInstrument) == 0) {
    return LONG_ACCNTID.code();
  }
  if (breaksLine(p.accountID)) {
    DoErrorRsp(sh, kLogoutCmd, kNoLocalOrder, p.lRequestID, "accountID", p.accountID, kNoInstrument);
    return INVAL_FEILD.code();
  }
  if (!sh->loggedIn()) {
    requests::PushShortErrorLine(sh, kLogoutCmd, p.lRequestID, p.accountID, DUP_LOGOUT.code(),
                                 DUP_LOGOUT.msg(g_api_lan));
    return DUP_LOGOUT.code();
  }
  char line[kLineSize];
  // The whole 64-bit session id: cutting it to 32 bits would name another session.
  const int length = std::snprintf(line, sizeof line, "%d|%ld|%ld|%s\r\n", kLogoutCmd, p.lRequestID, p.sessionID,
                                   p.accountID);
  return sh->sendLine(line, static_cast<std::size_t>(length));
}

}  // namespace

int CKORVATraderApiEx::ReqUserLogin(KORVAUserLoginField* p) {
  return requests::WithRecord(p, [this](KORVAUserLoginField& login) { return userLogin(m_port, login); });
}

int CKORVATraderApiEx::ReqUserLogout(KORVAUserLogoutField* p) {
  return requests::WithRecord(p, [this](KORVAUserLogoutField& logout) { return userLogout(m_port, logout); });
}
