/*
 * Simulates a front's login desk. attach registers handlers for lines starting with 1051| and
 * 1052|, and those handlers share one State through a shared_ptr. A login line is split on '|'.
 * Its password, IP, MAC and auth code are opened with Base64 and SM4-CBC under the session key,
 * and its terminal record with Base64 and RSA; the result is kept in a LoginSeen. The answer is,
 * in priority order, an unreadable-login error, a scripted error, a wrong-password error or
 * success with a fresh session id. Scripted errors, passwords and the recorded logins and logouts
 * share State's mutex with the handlers.
 */
#include "sim/login_desk.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <utility>

#include "sim/front_errors.h"
#include "sim/terminal_test_key.h"

namespace korva_sim {

namespace {

constexpr char kLoginPrefix[] = "1051|";
constexpr char kLogoutPrefix[] = "1052|";
constexpr char kFieldSeparator = '|';
constexpr char kTerminalSeparator = '@';
constexpr std::size_t kSessionKeyLength = 16;
constexpr std::size_t kSm4Block = 16;
constexpr int kRsaBlock = 256;
constexpr std::size_t kTerminalTextParts = 4;
constexpr std::size_t kTerminalRecordFields = 11;
constexpr char kNoRecordFlags[] = "56";  // RSA or Base64 of the record failed: no record sent
constexpr char kWrongPasswordText[] = "wrong password";

// Wire positions of the login line's fields.
enum LoginField : std::size_t {
  kRequestId = 1,
  kAccount = 4,
  kPassword = 5,
  kCompanyId = 6,
  kLocalIp = 7,
  kMac = 8,
  kTopicId = 10,
  kCipherType = 11,
  kCipherVersion = 12,
  kAppId = 13,
  kAuthCode = 14,
  kSysInfoResult = 15,
  kSysInfoText = 16,
  // A readable login splits into exactly 17 pieces, index 0 holding the command "1051".
  kLoginFieldCount = 17
};

// Wire positions of the logout line's fields.
enum LogoutField : std::size_t {
  kLogoutRequestId = 1,
  kLogoutSessionId = 2,
  kLogoutAccount = 3,
  // A logout line splits into four pieces, index 0 being "1052".
  kLogoutFieldCount = 4
};

// Positions within the terminal text "<key version>@<record>@<flag>@<error>".
enum TerminalPart : std::size_t { kRecordPart = 1, kFlagPart = 2 };

// Keeps empty pieces: "a||b" gives three parts and an empty text gives one empty part. The part
// count is therefore always the separator count plus one, which the field-count checks rely on.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type begin = 0;
  for (;;) {
    const std::string::size_type end = text.find(separator, begin);
    parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return parts;
    begin = end + 1;
  }
}

// Stops at the first NUL, or takes every byte when there is none.
std::string uptoNul(const std::vector<unsigned char>& bytes) {
  const auto nul = std::find(bytes.begin(), bytes.end(), '\0');
  return std::string(bytes.begin(), nul);
}

// EVP_DecodeBlock reports 3 bytes per 4 characters, including zero bytes standing in for '='
// padding. The padding counted in the last two characters is therefore removed: "QUI=" decodes to
// 3 and is trimmed to 2. Empty text, or text whose length is not a multiple of 4, is refused
// before decoding.
std::optional<std::vector<unsigned char>> base64Decode(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> bytes(text.size() / 4 * 3);
  const int decoded =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (decoded < 0) return std::nullopt;
  // The size check above guarantees at least four characters, so end() - 2 is in range.
  const std::size_t padding = static_cast<std::size_t>(std::count(text.end() - 2, text.end(), '='));
  bytes.resize(static_cast<std::size_t>(decoded) - padding);
  return bytes;
}

// Whole blocks with padding off: any pad bytes stay behind the text's NUL.
std::optional<std::vector<unsigned char>> sm4CbcDecrypt(const std::vector<unsigned char>& cipher,
                                                        const unsigned char* key) {
  if (cipher.empty() || cipher.size() % kSm4Block != 0) return std::nullopt;
  const unsigned char iv[kSm4Block] = {};
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // One spare block of room, because the update and final calls together may write up to a block
  // beyond the input.
  std::vector<unsigned char> plain(cipher.size() + kSm4Block);
  int written = 0;
  int tail = 0;
  const bool ok =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_sm4_cbc(), nullptr, key, iv) == 1 &&
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
      EVP_DecryptUpdate(ctx.get(), plain.data(), &written, cipher.data(), static_cast<int>(cipher.size())) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), plain.data() + written, &tail) == 1;
  if (!ok) return std::nullopt;
  plain.resize(static_cast<std::size_t>(written + tail));
  return plain;
}

std::optional<std::string> rsaDecrypt(const std::vector<unsigned char>& cipher, const std::string& privateKeyPem) {
  // Cipher text is read as consecutive 256-byte blocks. Each block is opened with PKCS#1 v1.5
  // padding and the plaintexts are concatenated in order. A length that is not a whole number of
  // blocks, an unreadable PEM or any failing block yields nullopt.
  if (cipher.empty() || cipher.size() % kRsaBlock != 0) return std::nullopt;
  std::unique_ptr<BIO, decltype(&BIO_free)> source(
      BIO_new_mem_buf(privateKeyPem.data(), static_cast<int>(privateKeyPem.size())), BIO_free);
  if (!source) return std::nullopt;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      PEM_read_bio_PrivateKey(source.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
  if (!key) return std::nullopt;
  std::string plain;
  for (std::size_t at = 0; at < cipher.size(); at += kRsaBlock) {
    // A fresh context per block; a failure on any block discards the text opened so far.
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                    EVP_PKEY_CTX_free);
    unsigned char block[kRsaBlock];
    std::size_t length = sizeof block;
    const bool ok = ctx && EVP_PKEY_decrypt_init(ctx.get()) == 1 &&
                    EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) == 1 &&
                    EVP_PKEY_decrypt(ctx.get(), block, &length, cipher.data() + at, kRsaBlock) == 1;
    if (!ok) return std::nullopt;
    plain.append(reinterpret_cast<const char*>(block), length);
  }
  return plain;
}

// Text that is not a number reads as 0 with no error, so malformed numeric fields surface as zeros
// in LoginSeen.
long toLong(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

}  // namespace

struct LoginDesk::State {
  // Session ids count up from firstSessionId. An empty PEM is replaced by the project's test key,
  // so the desk can always attempt the RSA step.
  explicit State(Settings given) : settings(std::move(given)), nextSessionId(settings.firstSessionId) {
    if (settings.terminalPrivateKeyPem.empty()) settings.terminalPrivateKeyPem = testTerminalPrivateKey();
  }

  void onLogin(const std::string& line, SimFront& front);
  void onLogout(const std::string& line, SimFront& front);
  LoginSeen read(const std::vector<std::string>& fields) const;
  void openTerminalText(LoginSeen& seen) const;
  // Called with the mutex held.
  bool passwordMatches(const std::string& account, const std::string& password) const {
    const auto known = settings.passwords.find(account);
    // Accounts absent from the map accept any password.
    return known == settings.passwords.end() || known->second == password;
  }

  Settings settings;
  mutable std::mutex mutex;
  long nextSessionId;
  std::optional<DeskError> loginError;
  std::optional<DeskError> logoutError;
  std::vector<LoginSeen> logins;
  std::vector<LogoutSeen> logouts;
};

// Expects the 17 fields already checked. Plain fields are read first. The loop stops at the first
// encrypted field that does not open, leaving later ones empty and skipping the terminal text. The
// problem names the wire position, for instance "encrypted field 8 does not open" for the MAC.
LoginSeen LoginDesk::State::read(const std::vector<std::string>& fields) const {
  LoginSeen seen;
  seen.requestId = toLong(fields[kRequestId]);
  seen.account = fields[kAccount];
  seen.companyId = static_cast<int>(toLong(fields[kCompanyId]));
  seen.topicId = toLong(fields[kTopicId]);
  seen.cipherType = static_cast<int>(toLong(fields[kCipherType]));
  seen.cipherVersion = fields[kCipherVersion];
  seen.appId = fields[kAppId];
  seen.sysInfoResult = static_cast<int>(toLong(fields[kSysInfoResult]));
  seen.sysInfoText = fields[kSysInfoText];
  const std::pair<LoginField, std::string*> encrypted[] = {
      {kPassword, &seen.password}, {kLocalIp, &seen.localIp}, {kMac, &seen.mac}, {kAuthCode, &seen.authCode}};
  for (const auto& [position, target] : encrypted) {
    std::optional<std::string> opened = openField(fields[position], settings.sessionKey);
    if (!opened) {
      seen.problem = "encrypted field " + std::to_string(position) + " does not open";
      return seen;
    }
    *target = *opened;
  }
  openTerminalText(seen);
  return seen;
}

// The text must split on '@' into four parts. The problem reports separators as parts minus one,
// so "a@b" reports 1.
void LoginDesk::State::openTerminalText(LoginSeen& seen) const {
  const std::vector<std::string> parts = split(seen.sysInfoText, kTerminalSeparator);
  if (parts.size() != kTerminalTextParts) {
    seen.problem = "terminal text has " + std::to_string(parts.size() - 1) + " separators";
    return;
  }
  const std::string& flag = parts[kFlagPart];
  // A one-character flag of '5' or '6' means no record was sent, and the login stays readable
  // without one.
  if (flag.size() == 1 && std::string(kNoRecordFlags).find(flag[0]) != std::string::npos) return;
  std::optional<std::vector<unsigned char>> cipher = base64Decode(parts[kRecordPart]);
  std::optional<std::string> record = cipher ? rsaDecrypt(*cipher, settings.terminalPrivateKeyPem) : std::nullopt;
  if (!record) {
    seen.problem = "terminal record does not open";
    return;
  }
  // The record fields are kept even when their count is wrong, so tests can inspect them alongside
  // the problem.
  seen.terminalRecord = split(*record, kTerminalSeparator);
  if (seen.terminalRecord.size() != kTerminalRecordFields) seen.problem = "terminal record has the wrong field count";
}

// Request id and account come from seen, so a line with the wrong field count is answered with 0
// and an empty account.
void LoginDesk::State::onLogin(const std::string& line, SimFront& front) {
  const std::vector<std::string> fields = split(line, kFieldSeparator);
  LoginSeen seen;
  if (fields.size() != kLoginFieldCount) {
    seen.problem = "login line has " + std::to_string(fields.size()) + " fields";
  } else {
    seen = read(fields);
  }
  std::ostringstream answer;
  answer << kLoginPrefix << seen.requestId << kFieldSeparator << seen.account << kFieldSeparator;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Precedence: unreadable fields, then a scripted error, then the password check, then success.
    if (!seen.problem.empty()) {
      answer << front_errors::kUnreadableLogin << kFieldSeparator << seen.problem;
    } else if (loginError) {
      answer << loginError->code << kFieldSeparator << loginError->message;
    } else if (!passwordMatches(seen.account, seen.password)) {
      answer << front_errors::kWrongPassword << kFieldSeparator << kWrongPasswordText;
    } else {
      const std::string& time = settings.exchangeTime;
      // Success answer: status 0, the initial local order id and a new session id, then an empty
      // field, the exchange time five times, another empty field and the trading day. The session
      // id advances only on success.
      answer << 0 << kFieldSeparator << settings.initLocalOrderId << kFieldSeparator << nextSessionId++ << "||" << time
             << kFieldSeparator << time << kFieldSeparator << time << kFieldSeparator << time << kFieldSeparator << time
             << "||" << settings.tradingDay;
    }
    // Every login is recorded, refused ones included.
    logins.push_back(seen);
  }
  // Sent after the lock is released, so the front's send never runs under the desk's mutex.
  front.send(answer.str());
}

void LoginDesk::State::onLogout(const std::string& line, SimFront& front) {
  const std::vector<std::string> fields = split(line, kFieldSeparator);
  LogoutSeen seen;
  // Any other field count leaves zeros and an empty account, yet the logout is still answered and
  // recorded.
  if (fields.size() == kLogoutFieldCount) {
    seen.requestId = toLong(fields[kLogoutRequestId]);
    seen.sessionId = toLong(fields[kLogoutSessionId]);
    seen.account = fields[kLogoutAccount];
  }
  std::ostringstream answer;
  answer << kLogoutPrefix << seen.requestId << kFieldSeparator << seen.account << kFieldSeparator;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (logoutError) {
      answer << logoutError->code << kFieldSeparator << logoutError->message;
    } else {
      answer << 0;
    }
    logouts.push_back(seen);
  }
  front.send(answer.str());
}

LoginDesk::LoginDesk() : LoginDesk(Settings()) {}

LoginDesk::LoginDesk(Settings settings) : state_(std::make_shared<State>(std::move(settings))) {}

void LoginDesk::attach(SimFront& front) {
  // Each handler holds its own shared_ptr copy, keeping State alive after the desk is destroyed.
  std::shared_ptr<State> state = state_;
  front.onLine(kLoginPrefix, [state](const std::string& line, SimFront& on) { state->onLogin(line, on); });
  front.onLine(kLogoutPrefix, [state](const std::string& line, SimFront& on) { state->onLogout(line, on); });
}

void LoginDesk::scriptLoginError(DeskError error) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->loginError = std::move(error);
}

void LoginDesk::scriptLogoutError(DeskError error) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->logoutError = std::move(error);
}

void LoginDesk::clearScript() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->loginError.reset();
  state_->logoutError.reset();
}

// For an account without a stored password any old password passes, and the account is added, so
// later logins are checked against the new password.
bool LoginDesk::changePassword(const std::string& account, const std::string& oldPassword,
                               const std::string& newPassword) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (!state_->passwordMatches(account, oldPassword)) return false;
  state_->settings.passwords[account] = newPassword;
  return true;
}

// Returns a copy taken under the lock, so callers never see a vector being appended to.
std::vector<LoginSeen> LoginDesk::logins() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->logins;
}

std::vector<LogoutSeen> LoginDesk::logouts() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->logouts;
}

std::string LoginDesk::testTerminalPrivateKey() { return kTestTerminalPrivateKeyPem; }

std::optional<std::string> LoginDesk::openField(const std::string& base64, const std::string& sessionKey) {
  // Truncated to 16 characters, then left-padded with '0': "abc" becomes thirteen '0's followed by
  // "abc".
  std::string key = sessionKey.substr(0, kSessionKeyLength);
  key.insert(0, kSessionKeyLength - key.size(), '0');
  std::optional<std::vector<unsigned char>> cipher = base64Decode(base64);
  if (!cipher) return std::nullopt;
  std::optional<std::vector<unsigned char>> plain =
      sm4CbcDecrypt(*cipher, reinterpret_cast<const unsigned char*>(key.data()));
  if (!plain) return std::nullopt;
  // Decryption runs with padding off, so any pad bytes after the text's NUL are cut here.
  return uptoNul(*plain);
}

}  // namespace korva_sim
