// The relayed terminal report (4000): a relay application forwards the sealed terminal
// report of a remote user. The library opens the collector's local layer and sends the
// inner text, which it checks as strictly as its own: the local key is exported, so the
// sealed text may hold anything. Texts from the relay reach the log bounded and escaped.

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "KORVAApiStruct.h"
#include "requests/login_line.h"
#include "requests/request_pipeline.h"
#include "runtime/log_escape.h"
#include "validate/checkip.h"

using command::IdsOf;
using KORVASTRADOAPI::KORVASubmitUserSystemInfoField;
using requests::RequestPipeline;
using requests::SeparatorLine;

namespace {

using Submit = KORVASubmitUserSystemInfoField;

constexpr int kCheckLogLevel = 6;
constexpr int kReportLogLevel = 8;
constexpr std::size_t kSealedInfoSize = sizeof(Submit::systemInfo);
// The opened text is shorter than its Base64 form.
constexpr std::size_t kOpenedInfoSize = kSealedInfoSize + 16;
// The app id lines carry local order number 0.
constexpr long kAppIdLineLocalOrder = 0;
// A logged text shows at most this many bytes, each control byte as "\xNN".
constexpr std::size_t kLoggedChars = 256;

// The line as it travels: the record's fields in wire order, then the opened text.
struct SystemInfoLine {
  long lRequestID = 0;
  char accountID[sizeof(Submit::accountID)] = {};
  char appID[sizeof(Submit::appID)] = {};
  char remoteIP[sizeof(Submit::remoteIP)] = {};
  int remotePort = 0;
  char loginTime[sizeof(Submit::loginTime)] = {};
  char relayAppID[sizeof(Submit::relayAppID)] = {};
  char terminalText[kOpenedInfoSize] = {};

  SystemInfoLine() = default;
  SystemInfoLine(const SystemInfoLine&) = delete;
  SystemInfoLine& operator=(const SystemInfoLine&) = delete;
  ~SystemInfoLine() { OPENSSL_cleanse(terminalText, sizeof terminalText); }
};

// clang-format off
constexpr auto kSystemInfoLine = requests::MakeWireLine<SystemInfoLine>(
    KORVA_WIRE_FIELD(SystemInfoLine, lRequestID),     // 1
    KORVA_WIRE_FIELD(SystemInfoLine, accountID),      // 2
    KORVA_WIRE_FIELD(SystemInfoLine, appID),          // 3
    KORVA_WIRE_FIELD(SystemInfoLine, remoteIP),       // 4
    KORVA_WIRE_FIELD(SystemInfoLine, remotePort),     // 5
    KORVA_WIRE_FIELD(SystemInfoLine, loginTime),      // 6
    KORVA_WIRE_FIELD(SystemInfoLine, relayAppID),     // 7
    KORVA_WIRE_FIELD(SystemInfoLine, terminalText));  // 8
// clang-format on

template <std::size_t N>
std::string TextOf(const char (&member)[N]) {
  return std::string(requests::wire_rows::MemberText(member));
}

// A text for the log: at most kLoggedChars bytes, control bytes escaped.
class LoggedText {
 public:
  LoggedText(const char* text, std::size_t length) {
    KORVAAPI::EscapeForLog(text, std::min(length, kLoggedChars), text_, sizeof text_ - 1);
  }
  template <std::size_t N>
  explicit LoggedText(const char (&member)[N]) : LoggedText(member, strnlen(member, N)) {}
  const char* c_str() const { return text_; }

 private:
  char text_[kLoggedChars * KORVAAPI::kEscapedByteWidth + 1] = {};
};

template <std::size_t To, std::size_t From>
void CopyMember(char (&to)[To], const char (&from)[From]) {
  static_assert(To >= From, "the line keeps the whole member");
  const std::string_view text = requests::wire_rows::MemberText(from);
  std::memcpy(to, text.data(), text.size());
}

void CopyRecord(const Submit& record, SystemInfoLine& line) {
  line.lRequestID = record.lRequestID;
  CopyMember(line.accountID, record.accountID);
  CopyMember(line.appID, record.appID);
  CopyMember(line.remoteIP, record.remoteIP);
  line.remotePort = record.remotePort;
  CopyMember(line.loginTime, record.loginTime);
  CopyMember(line.relayAppID, record.relayAppID);
}

// Removes the collector's local layer; false when the text does not open. The copy of
// the sealed text is wiped.
bool OpenReport(const Submit& record, SystemInfoLine& line) {
  char sealed[kSealedInfoSize];
  std::memcpy(sealed, record.systemInfo, sizeof sealed);
  int openedLength = 0;
  const bool openedOk = requests::OpenLocalLayer(sealed, record.systemInfoLen, line.terminalText,
                                                 sizeof line.terminalText, openedLength) &&
                        openedLength >= 0;
  OPENSSL_cleanse(sealed, sizeof sealed);
  return openedOk;
}

// Exactly three '@', and nothing that would end a field or the line.
bool IsWellFormedReport(const SystemInfoLine& line) {
  return requests::TerminalSeparatorCount(line.terminalText) == requests::kTerminalSeparators &&
         !records::HoldsLineBreakingChar(line.terminalText);
}

int SubmitSystemInfo(CKORVATraderApiEx& api, Submit& record) {
  SessionPort& session = *api.port_;
  SystemInfoLine line;
  const SeparatorLine appIdLine{kAppIdLineLocalOrder, record.accountID, {}};
  RequestPipeline req(api, IdsOf(command::kSubmitUserSystemInfo), record.lRequestID, record.accountID);
  req.require(record.appID[0] != '\0', INVAL_APPID, [] {})
      .require(record.relayAppID[0] != '\0', INVAL_RELAYAPPID, [] {})
      .noSeparator("appID", record.appID, appIdLine)
      .noSeparator("relayAppID", record.relayAppID, appIdLine)
      .fillAccount()
      .noSeparator("accountID", record.accountID)
      .loggedIn()
      .require(QUON_UTIL_SPACE::IsValidIP(TextOf(record.remoteIP)), INVAL_REMOTEIP,
               [&] {
                 session.log(kCheckLogLevel, "[ReqSubmitUserSystemInfo] ip:%s format is invalid.",
                             LoggedText(record.remoteIP).c_str());
               })
      .require(QUON_UTIL_SPACE::IsValidPort(record.remotePort), INVAL_REMOTEPORT,
               [&] {
                 session.log(kCheckLogLevel, "[ReqSubmitUserSystemInfo] port:%d format is invalid.", record.remotePort);
               })
      .require(QUON_UTIL_SPACE::IsValidDateTime(TextOf(record.loginTime)), INVAL_LOGIN_TIME,
               [&] {
                 session.log(kCheckLogLevel, "[ReqSubmitUserSystemInfo] logintime:%s format is invalid.",
                             LoggedText(record.loginTime).c_str());
               })
      .require(record.systemInfo[0] != '\0', GETSYSINFO_EMPTY, [] {})
      // A longer count would read past the record.
      .require(record.systemInfoLen <= static_cast<int>(kSealedInfoSize), INVAL_PARAMETER, [] {})
      .require([&] { return OpenReport(record, line); }, GETSYSINFO_DECRYPT_ERR,
               [&] {
                 session.log(kReportLogLevel, "[ReqSubmitUserSystemInfo] appid:%s, Dencryp str:%s failed.",
                             LoggedText(record.relayAppID).c_str(), LoggedText(record.systemInfo).c_str());
               })
      .require([&] { return IsWellFormedReport(line); }, GETSYSINFO_FORMAT_ERR,
               [&] {
                 session.log(kReportLogLevel,
                             "[ReqSubmitUserSystemInfo] appid:%s, systeminfo:%s format failed,has:%d delimiter.",
                             LoggedText(record.relayAppID).c_str(),
                             LoggedText(line.terminalText, std::strlen(line.terminalText)).c_str(),
                             requests::TerminalSeparatorCount(line.terminalText));
               })
      .then([&] { CopyRecord(record, line); });
  return req.send(kSystemInfoLine, line);
}

}  // namespace

// A null record is an invalid parameter here, not merely "not sent". No rate rule and no gap.
int CKORVATraderApiEx::ReqSubmitUserSystemInfo(KORVASubmitUserSystemInfoField* pSubmitUserSystemInfo) {
  return admitted([&] {
    if (pSubmitUserSystemInfo == nullptr) return INVAL_PARAMETER.code();
    return SubmitSystemInfo(*this, *pSubmitUserSystemInfo);
  });
}
