#pragma once

// The login line: its fields as they travel, one row per wire field in wire order. The
// password, the local IP, the MAC and the authentication code travel sealed (SM4-CBC under
// the session key, then Base64); the plain texts never enter this record.

#include <openssl/crypto.h>

#include <cstddef>

#include "KORVAApiCipher.h"
#include "KORVAApiStruct.h"
#include "port/session_port.h"
#include "requests/sealing_key.h"
#include "requests/wire_line.h"

namespace requests {

constexpr ENCRYPT_TYPE kLoginFieldCipher = ENCRYPT_TYPE_OPENSSL_SM4_CBC;
constexpr std::size_t kCipherBlock = 16;
constexpr std::size_t kBase64Group = 3;
constexpr std::size_t kBase64GroupChars = 4;
constexpr std::size_t kPasswordChars = 40;
constexpr std::size_t kPasswordSize = kPasswordChars + 1;
constexpr std::size_t kAddressSize = SessionPort::kAddressTextSize;
constexpr std::size_t kAuthCodeSize = sizeof(KORVASTRADOAPI::KORVAUserLoginField::authCode);
constexpr std::size_t kSysInfoSize = 1024;
constexpr std::size_t kCipherVersionSize = 32;

// Room for the Base64 text (and a NUL) of the SM4-CBC cipher text of `plainSize` bytes:
// whole blocks, a pad block only when the size is not a multiple of the block already.
constexpr std::size_t SealedRoom(std::size_t plainSize) {
  const std::size_t cipherSize = (plainSize + kCipherBlock - 1) / kCipherBlock * kCipherBlock;
  return (cipherSize + kBase64Group - 1) / kBase64Group * kBase64GroupChars + 1;
}

// The texts that a login seals; wiped when the login is done.
struct LoginSecrets {
  char ip[kAddressSize] = {};
  char mac[kAddressSize] = {};
  char password[kPasswordSize] = {};
  char authCode[kAuthCodeSize] = {};

  LoginSecrets() = default;
  LoginSecrets(const LoginSecrets&) = delete;
  LoginSecrets& operator=(const LoginSecrets&) = delete;
  ~LoginSecrets() { OPENSSL_cleanse(this, sizeof *this); }
};

struct LoginLine {
  // Two fields that the front expects to hold this text.
  static constexpr char kFixedField[] = "123";

  long requestId = 0;
  char fixedA[sizeof kFixedField] = {};
  char fixedB[sizeof kFixedField] = {};
  char accountID[sizeof(KORVASTRADOAPI::KORVAAccountIDType)] = {};
  char sealedPassword[SealedRoom(kPasswordSize)] = {};
  short companyID = 0;
  char sealedIp[SealedRoom(kAddressSize)] = {};
  char sealedMac[SealedRoom(kAddressSize)] = {};
  int topicId = 0;
  int cipher = kLoginFieldCipher;
  char cipherVersion[kCipherVersionSize] = {};
  char appID[sizeof(KORVASTRADOAPI::KORVAAppIDType)] = {};
  char sealedAuthCode[SealedRoom(kAuthCodeSize)] = {};
  int sysInfoResult = 0;
  char sysInfo[kSysInfoSize] = {};  // the terminal report, its local layer removed
};

// clang-format off
constexpr auto kLoginLine = MakeWireLine<LoginLine>(
    KORVA_WIRE_FIELD(LoginLine, requestId),              // 1
    KORVA_WIRE_FIELD(LoginLine, fixedA),                 // 2
    KORVA_WIRE_FIELD(LoginLine, fixedB),                 // 3
    KORVA_WIRE_FIELD(LoginLine, accountID),              // 4
    KORVA_WIRE_SEALED_FIELD(LoginLine, sealedPassword),  // 5
    KORVA_WIRE_FIELD(LoginLine, companyID),              // 6
    KORVA_WIRE_SEALED_FIELD(LoginLine, sealedIp),        // 7
    KORVA_WIRE_SEALED_FIELD(LoginLine, sealedMac),       // 8
    EmptyFields<1>{},                                    // 9
    KORVA_WIRE_FIELD(LoginLine, topicId),                // 10
    KORVA_WIRE_FIELD(LoginLine, cipher),                 // 11
    KORVA_WIRE_FIELD(LoginLine, cipherVersion),          // 12
    KORVA_WIRE_FIELD(LoginLine, appID),                  // 13
    KORVA_WIRE_SEALED_FIELD(LoginLine, sealedAuthCode),  // 14
    KORVA_WIRE_FIELD(LoginLine, sysInfoResult),          // 15
    KORVA_WIRE_FIELD(LoginLine, sysInfo));               // 16
// clang-format on

// Seals `text` with its NUL (SM4-CBC under `key`, then Base64) into `sealed`, whose size
// is `room`; false when it does not fit or the cipher fails. The plain copy is wiped.
bool SealText(unsigned char* key, const char* text, char* sealed, std::size_t room);

// The cipher library's version text, which travels beside sealed fields; false when empty.
bool CopyCipherVersion(char* to, std::size_t size);

// Seals the secrets into the line with `key`, the session key taken for the login; 0, or
// the code of the field that could not be sealed (logged).
int SealLoginFields(SessionPort& session, SealingKey& key, const LoginSecrets& secrets, LoginLine& line);

// A terminal report with its local layer removed: "<version>@<record>@<flag>@<error>".
constexpr int kTerminalSeparators = 3;
constexpr char kTerminalSeparator = '@';

// Removes the collector's local layer from `sealedLength` bytes of `sealed` and copies the
// opened text, up to its first NUL and at most `outSize - 1` characters, into `out`,
// ending it with a NUL. False when the text does not open. `openedLength` is the length
// the layer held. The copy of the local key and the opened scratch are wiped.
bool OpenLocalLayer(const char* sealed, int sealedLength, char* out, std::size_t outSize, int& openedLength);

// How many '@' separate the parts of a terminal report.
int TerminalSeparatorCount(const char* text);

// Reads the collector's terminal report into the line with its local layer removed,
// "<version>@<record>@<flag>@<error>", and checks that it travels as one field; 0 or the
// refusal's code (logged).
int FillTerminalReport(SessionPort& session, const char* appID, LoginLine& line);

}  // namespace requests
