#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/login_desk.h"
#include "sim/sim_front.h"

namespace korva_sim {

// One trading notice the desk publishes.
struct DeskNotice {
  std::string sendTime;
  short type = 0;
  std::string text;  // a line break is written as two line feeds, as the front does
};

// What the front read from one relayed terminal report (command 4000).
struct RelayedReportSeen {
  long requestId = 0;
  std::string account;
  std::string appId;
  std::string remoteIp;
  long remotePort = 0;
  std::string loginTime;
  std::string relayAppId;
  std::string terminalText;
};

// The account desk of a simulated front: answers the trading day (1003), the product
// confirmation (1004), the notice query (1058, one line per notice), the password change
// (1050: the sealed passwords opened with the session key, and the login desk's password
// really changed, followed by a 1060 notice), the bill (1092, in parts of at most 1000
// characters, the last flagged), the bill confirmation (1091) and its query (1093), the
// equity computation mode (1081) and the relayed terminal report (4000).
class AccountDesk {
 public:
  static constexpr std::size_t kBillPartChars = 1000;

  struct Settings {
    std::string sessionKey = CheckConnectAnswer().key;
    long sessionId = 8001;
    std::string tradingDay = "20240102";
    std::string broker = "Korva Futures";
    int frontId = 3;
    long capitalControlMode = 1;
    int priceNote = 2;
    std::string confirmTime = "15:35:00";
    std::vector<DeskNotice> notices = {
        {"2024-01-02 08:30:00", 1, "Trading hours today:\n\n09:00-11:30 and 13:30-15:00"},
        {"2024-01-02 08:45:00", 2, "Margin ratio of cu2502 raised to 12%\n\nfrom the night session on"},
    };
  };

  AccountDesk(LoginDesk& logins, Settings settings);
  explicit AccountDesk(LoginDesk& logins);

  // Answers the account-service lines on `front` from now on. The desk may be destroyed
  // before the front, but not before the login desk it changes passwords on.
  void attach(SimFront& front);

  std::vector<RelayedReportSeen> relayedReports() const;

  // The bill of an account for a date, as the desk sends it in parts.
  static std::string billText(const std::string& account, const std::string& date);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace korva_sim
