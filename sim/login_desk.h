#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/sim_front.h"

namespace korva_sim {

// What the front read from one login line (command 1051), its encrypted fields opened.
struct LoginSeen {
  long requestId = 0;
  std::string account;
  std::string password;
  int companyId = 0;
  std::string localIp;
  std::string mac;
  long topicId = 0;
  int cipherType = 0;
  std::string cipherVersion;
  std::string appId;
  std::string authCode;
  int sysInfoResult = 0;
  std::string sysInfoText;                  // the terminal text as the line carried it
  std::vector<std::string> terminalRecord;  // fields of the opened terminal record
  std::string problem;                      // why the login was refused; empty when it was readable
};

// What the front read from one logout line (command 1052).
struct LogoutSeen {
  long requestId = 0;
  long sessionId = 0;
  std::string account;
};

// A scripted error answer.
struct DeskError {
  int code = 0;
  std::string message;
};

// The login desk of a simulated front: answers logins and logouts like a real front.
// It opens the password, local IP, MAC and authentication code with the session key it
// handed out at check-connect (SM4-CBC with a zero IV, Base64) and the terminal record
// with the trading system's RSA private key, refuses a login whose fields do not open,
// and otherwise answers success or the scripted error. It shares nothing with the
// library's code, so that it checks the library rather than agreeing with it.
class LoginDesk {
 public:
  struct Settings {
    std::string sessionKey = CheckConnectAnswer().key;  // as sent in the check-connect answer
    std::string terminalPrivateKeyPem;                  // empty: the test key of this project
    long firstSessionId = 8001;
    long initLocalOrderId = 1;
    std::string tradingDay = "20240102";
    std::string exchangeTime = "09:00:00";
    // Accounts whose password the desk checks; any other account logs in with any password.
    std::map<std::string, std::string> passwords;
  };

  LoginDesk();
  explicit LoginDesk(Settings settings);

  // Answers 1051 and 1052 lines on `front` from now on. The desk may be destroyed
  // before the front: the handlers keep what they need.
  void attach(SimFront& front);

  // Logins (logouts) answer this error until cleared.
  void scriptLoginError(DeskError error);
  void scriptLogoutError(DeskError error);
  void clearScript();

  // Replaces the account's password when `oldPassword` is the one the desk checks (or
  // the desk checks none for the account); false otherwise.
  bool changePassword(const std::string& account, const std::string& oldPassword, const std::string& newPassword);

  std::vector<LoginSeen> logins() const;
  std::vector<LogoutSeen> logouts() const;

  // The PEM text of the project's test key.
  static std::string testTerminalPrivateKey();

  // Opens one encrypted login field: Base64, then SM4-CBC with a zero IV under the
  // session key (left-padded with '0' to 16 characters), read up to the first NUL.
  static std::optional<std::string> openField(const std::string& base64, const std::string& sessionKey);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace korva_sim
