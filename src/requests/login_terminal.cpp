// The terminal report of a login: the collector seals a record of the machine; the login
// removes the collector's local layer and sends the rest as one field.

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>

#include "cipher/base_encrypt.h"
#include "collect/korva_collect.h"
#include "errors/error_table.h"
#include "records/line_text.h"
#include "requests/login_line.h"

namespace requests {

namespace {

constexpr int kSysInfoCapacity = static_cast<int>(kSysInfoSize) - 1;
constexpr int kReportLogLevel = 8;
// The opened text is shorter than its Base64 form.
constexpr std::size_t kOpenedRoom = kSysInfoSize + 16;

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
  int openedLength = 0;
  if (!OpenLocalLayer(sealed, sealedLength, line.sysInfo, sizeof line.sysInfo, openedLength)) {
    session.log(kReportLogLevel, "[ReqUserLogin] appid:%s, Decrypt error:-1.", appID);
    return GETSYSINFO_DECRYPT_ERR.code();
  }
  if (openedLength > kSysInfoCapacity) {
    session.log(kReportLogLevel, "[ReqUserLogin] appid:%s, system info real length:%d > need length:%d.", appID,
                openedLength, static_cast<int>(kSysInfoSize));
  }
  return 0;
}

// The report travels as one field: exactly three '@', and nothing that ends a field or
// the line.
int CheckTerminalReport(SessionPort& session, const char* appID, const LoginLine& line) {
  const int separators = TerminalSeparatorCount(line.sysInfo);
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

bool OpenLocalLayer(const char* sealed, int sealedLength, char* out, std::size_t outSize, int& openedLength) {
  unsigned char localKey[SM4_D_KEY_LEN];
  std::memcpy(localKey, SM4_D_KEY, sizeof localKey);
  unsigned char opened[kOpenedRoom] = {};
  openedLength = 0;
  const int rc = korvaEncrypt::CBaseEncrypt::DecryptWithBase64(
      kLoginFieldCipher, localKey, reinterpret_cast<unsigned char*>(const_cast<char*>(sealed)), sealedLength, opened,
      &openedLength);
  OPENSSL_cleanse(localKey, sizeof localKey);
  const bool openedOk = rc >= 0;
  if (openedOk) {
    const std::size_t room = openedLength < 0 ? 0 : std::min(static_cast<std::size_t>(openedLength), outSize - 1);
    const std::size_t length = strnlen(reinterpret_cast<const char*>(opened), room);
    std::memcpy(out, opened, length);
    out[length] = '\0';
  }
  OPENSSL_cleanse(opened, sizeof opened);
  return openedOk;
}

int TerminalSeparatorCount(const char* text) {
  return static_cast<int>(std::count(text, text + std::strlen(text), kTerminalSeparator));
}

int FillTerminalReport(SessionPort& session, const char* appID, LoginLine& line) {
  const int rc = OpenTerminalReport(session, appID, line);
  return rc != 0 ? rc : CheckTerminalReport(session, appID, line);
}

}  // namespace requests
