// The terminal report of a login: the collector seals a record of the machine; the login
// removes the collector's local layer and sends the rest as one field.

#include <cstring>

#include "cipher/base_encrypt.h"
#include "collect/korva_collect.h"
#include "errors/error_table.h"
#include "records/line_text.h"
#include "requests/login_line.h"

namespace requests {

namespace {

constexpr int kSysInfoCapacity = static_cast<int>(kSysInfoSize) - 1;
constexpr int kTerminalSeparators = 3;
constexpr char kTerminalSeparator = '@';
constexpr int kReportLogLevel = 8;

int OpenTerminalReport(SessionPort& session, const char* appID, LoginLine& line) {
  char sealed[kSysInfoSize] = {};
  int sealedLength = 0;
  line.sysInfoResult = KorvaGetSysInfo(sealed, kSysInfoCapacity, &sealedLength);
  if (line.sysInfoResult == -1) {
    session.log(kReportLogLevel, "[ReqUserLogin] appid:%s, KorvaGetSysInfo error:-1,invalid parameter.", appID);
    return GETSYSINFO_INVAL_PARAMETER.code();
  }
  // A positive result asks for more room and leaves the area untouched: nothing to open.
  if (line.sysInfoResult > 0 || sealedLength < 0) sealedLength = 0;
  if (sealedLength > kSysInfoCapacity) sealedLength = kSysInfoCapacity;
  unsigned char localKey[SM4_D_KEY_LEN];
  std::memcpy(localKey, SM4_D_KEY, sizeof localKey);
  unsigned char opened[kSysInfoSize] = {};
  int openedLength = 0;
  const int rc = korvaEncrypt::CBaseEncrypt::DecryptWithBase64(
      kLoginFieldCipher, localKey, reinterpret_cast<unsigned char*>(sealed), sealedLength, opened, &openedLength);
  if (rc < 0) {
    session.log(kReportLogLevel, "[ReqUserLogin] appid:%s, Decrypt error:-1.", appID);
    return GETSYSINFO_DECRYPT_ERR.code();
  }
  if (openedLength > kSysInfoCapacity) {
    session.log(kReportLogLevel, "[ReqUserLogin] appid:%s, system info real length:%d > need length:%d.", appID,
                openedLength, static_cast<int>(kSysInfoSize));
    openedLength = kSysInfoCapacity;
  }
  const std::size_t length = strnlen(reinterpret_cast<const char*>(opened), openedLength < 0 ? 0 : openedLength);
  std::memcpy(line.sysInfo, opened, length);
  line.sysInfo[length] = '\0';
  return 0;
}

// The report travels as one field: exactly three '@', and nothing that ends a field or
// the line.
int CheckTerminalReport(SessionPort& session, const char* appID, const LoginLine& line) {
  int separators = 0;
  for (const char* c = line.sysInfo; *c != '\0'; ++c) separators += *c == kTerminalSeparator ? 1 : 0;
  if (separators != kTerminalSeparators) {
    session.log(kReportLogLevel, "[ReqUserLogin] appid:%s, systeminfo:%s format failed,has:%d delimiter.", appID,
                line.sysInfo, separators);
    return GETSYSINFO_FORMAT_ERR.code();
  }
  if (records::HoldsLineBreakingChar(line.sysInfo)) {
    session.log(kReportLogLevel, "[ReqUserLogin] appid:%s, systeminfo holds a field or line separator.", appID);
    return GETSYSINFO_FORMAT_ERR.code();
  }
  return 0;
}

}  // namespace

int FillTerminalReport(SessionPort& session, const char* appID, LoginLine& line) {
  const int rc = OpenTerminalReport(session, appID, line);
  return rc != 0 ? rc : CheckTerminalReport(session, appID, line);
}

}  // namespace requests
