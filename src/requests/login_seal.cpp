// Sealing the login's secrets: SM4-CBC under the session key, then Base64, each text with
// its NUL. A step of its own before the line is encoded.

#include <openssl/crypto.h>

#include <cstring>

#include "cipher/base_encrypt.h"
#include "errors/error_table.h"
#include "requests/login_line.h"

namespace requests {

// The plain scratch has room for SealedRoom(kAddressSize) bytes, so any longer text, counted with
// its NUL, is refused before anything is sealed.
bool SealText(unsigned char* key, const char* text, char* sealed, std::size_t room) {
  unsigned char plain[SealedRoom(kAddressSize)] = {};
  const std::size_t length = std::strlen(text) + 1;
  // The room check repeats the cipher arithmetic: a 41-byte password with its NUL pads to 48
  // cipher bytes, which is 16 Base64 groups, or 65 characters with the NUL.
  if (length > sizeof plain || SealedRoom(length) > room) return false;
  std::memcpy(plain, text, length);
  int sealedLength = 0;
  const int rc = korvaEncrypt::CBaseEncrypt::EncryptWithBase64(kLoginFieldCipher, key, plain, static_cast<int>(length),
                                                               reinterpret_cast<unsigned char*>(sealed), &sealedLength);
  // The wipe comes before the result is checked, so the plain copy is cleared on failure as well.
  OPENSSL_cleanse(plain, sizeof plain);
  // The test is `>= room` so that one byte always stays free for the NUL written next.
  if (rc < 0 || sealedLength < 0 || static_cast<std::size_t>(sealedLength) >= room) return false;
  sealed[sealedLength] = '\0';
  return true;
}

bool CopyCipherVersion(char* to, std::size_t size) {
  const char* version = korvaEncrypt::CBaseEncrypt::GetCurrentVersion();
  if (version == nullptr || version[0] == '\0') return false;
  // A longer version text is cut to `size - 1` characters, so `size` must not be zero.
  const std::size_t length = strnlen(version, size - 1);
  std::memcpy(to, version, length);
  to[length] = '\0';
  return true;
}

namespace {

constexpr int kFailureLogLevel = 5;

// The room comes from the array's own type, so it always matches the field being filled.
template <std::size_t N>
bool Seal(unsigned char* key, const char* text, char (&sealed)[N]) {
  return SealText(key, text, sealed, N);
}

// The first failure stops the sealing and decides the returned code, so any later fields stay
// empty.
int SealWithKey(SessionPort& session, unsigned char* key, const LoginSecrets& secrets, LoginLine& line) {
  if (!Seal(key, secrets.ip, line.sealedIp)) {
    session.log(kFailureLogLevel, "ReqUserLogin: Encrypt IP[%s] faild", secrets.ip);
    return ENCRYPT_IP_ERROR.code();
  }
  if (!Seal(key, secrets.mac, line.sealedMac)) {
    session.log(kFailureLogLevel, "ReqUserLogin: Encrypt MAC[%s] faild", secrets.mac);
    return ENCRYPT_MAC_ERROR.code();
  }
  if (!Seal(key, secrets.password, line.sealedPassword)) {
    session.log(kFailureLogLevel, "ReqUserLogin: Encrypt password faild");
    return ENCRYPT_PWD_ERROR.code();
  }
  // The version is checked between the password and the auth code, so an empty version is reported
  // before the auth code is tried.
  if (!CopyCipherVersion(line.cipherVersion, sizeof line.cipherVersion)) {
    session.log(kFailureLogLevel, "ReqUserLogin: Encrypt version is empty");
    return ENCRYPT_VERSION_ERROR.code();
  }
  if (!Seal(key, secrets.authCode, line.sealedAuthCode)) {
    session.log(kFailureLogLevel, "ReqUserLogin: Encrypt auth code faild");
    return ENCRYPT_AUTHCODE_ERROR.code();
  }
  return 0;
}

}  // namespace

int SealLoginFields(SessionPort& session, SealingKey& key, const LoginSecrets& secrets, LoginLine& line) {
  return SealWithKey(session, key.bytes(), secrets, line);
}

}  // namespace requests
