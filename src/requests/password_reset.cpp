// The password change (1050): both passwords travel sealed with the session key (SM4-CBC,
// then Base64) beside the cipher type and the cipher library's version. No password, plain
// or sealed, reaches a log or a local line, and every local copy is wiped.

#include <openssl/crypto.h>

#include <cstring>

#include "KORVAApiStruct.h"
#include "requests/login_line.h"
#include "requests/request_pipeline.h"
#include "requests/request_record.h"

using command::IdsOf;
using KORVASTRADOAPI::KORVAResetPwdField;
using requests::GapShare;
using requests::RequestPipeline;
using requests::SealedRoom;

namespace {

// Longer passwords are refused: the front keeps at most this many characters.
constexpr std::size_t kLongestPassword = 16;
constexpr int kFailureLogLevel = 5;

using Reset = KORVAResetPwdField;

// The line as it travels; the plain passwords never enter it.
struct ResetPasswordLine {
  long requestId = 0;
  char accountID[sizeof(KORVASTRADOAPI::KORVAAccountIDType)] = {};
  char sealedOld[SealedRoom(requests::kPasswordSize)] = {};
  char sealedNew[SealedRoom(requests::kPasswordSize)] = {};
  int cipher = requests::kLoginFieldCipher;
  char cipherVersion[requests::kCipherVersionSize] = {};

  ResetPasswordLine() = default;
  ResetPasswordLine(const ResetPasswordLine&) = delete;
  ResetPasswordLine& operator=(const ResetPasswordLine&) = delete;
  ~ResetPasswordLine() { OPENSSL_cleanse(this, sizeof *this); }
};

// clang-format off
constexpr auto kResetPasswordLine = requests::MakeWireLine<ResetPasswordLine>(
    KORVA_WIRE_FIELD(ResetPasswordLine, requestId),         // 1
    KORVA_WIRE_FIELD(ResetPasswordLine, accountID),         // 2
    KORVA_WIRE_SEALED_FIELD(ResetPasswordLine, sealedOld),  // 3
    KORVA_WIRE_SEALED_FIELD(ResetPasswordLine, sealedNew),  // 4
    KORVA_WIRE_FIELD(ResetPasswordLine, cipher),            // 5
    KORVA_WIRE_FIELD(ResetPasswordLine, cipherVersion));    // 6
// clang-format on

template <std::size_t N>
bool IsEmpty(const char (&member)[N]) {
  return member[0] == '\0';
}

template <std::size_t N>
bool IsTooLong(const char (&member)[N]) {
  return strnlen(member, N) > kLongestPassword;
}

// Seals a password with the session key; the plain copy is wiped.
template <std::size_t N, std::size_t M>
bool SealPassword(requests::SealingKey& key, const char (&password)[N], char (&sealed)[M]) {
  char plain[requests::kPasswordSize] = {};
  std::memcpy(plain, password, strnlen(password, requests::kPasswordChars));
  const bool sealedOk = requests::SealText(key.bytes(), plain, sealed, M);
  OPENSSL_cleanse(plain, sizeof plain);
  return sealedOk;
}

}  // namespace

// No rate rule and no login check; the gap holds between any two changes, whatever the
// accounts.
int CKORVATraderApiEx::ReqResetPassword(KORVAResetPwdField* pResetPwd) {
  return requests::WithRecord(*this, pResetPwd, [this](Reset& request) {
    SessionPort& session = *port_;
    ResetPasswordLine line;
    requests::SealingKey key;
    RequestPipeline req(*this, IdsOf(command::kResetPassword), request.lRequestID, request.accountID);
    req.fillAccount()
        .require(!IsEmpty(request.oldpasswd) && !IsEmpty(request.newpasswd), INVAL_EMPTY_PWD, [] {})
        .require(!IsTooLong(request.oldpasswd) && !IsTooLong(request.newpasswd), INVAL_NEW_PWD, [] {})
        .noSeparator("accountID", request.accountID)
        .then([&] {
          line.requestId = request.lRequestID;
          std::memcpy(line.accountID, request.accountID, strnlen(request.accountID, sizeof line.accountID - 1));
        })
        // Before the gap, which a refused change must leave as it was; the sealed texts
        // and the version that follow are Base64 and a constant. A change made with no
        // session key is not sent, so it leaves the gap as it was too.
        .cleanWireText(kResetPasswordLine, line)
        .sealWith(key)
        .queryGap(qryGap_.m_dRestPwdQryTime, GapShare::kFull)
        .require([&] { return SealPassword(key, request.oldpasswd, line.sealedOld); }, ENCRYPT_OLD_PWD_ERROR,
                 [&] { session.log(kFailureLogLevel, "ReqResetPassword: Encrypt old password faild"); })
        .require([&] { return SealPassword(key, request.newpasswd, line.sealedNew); }, ENCRYPT_NEW_PWD_ERROR,
                 [&] { session.log(kFailureLogLevel, "ReqResetPassword: Encrypt new password faild"); })
        .require([&] { return requests::CopyCipherVersion(line.cipherVersion, sizeof line.cipherVersion); },
                 ENCRYPT_VERSION_ERROR,
                 [&] { session.log(kFailureLogLevel, "ReqResetPassword: Encrypt version is empty"); });
    return req.send(kResetPasswordLine, line);
  });
}
