#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/sim_front.h"

namespace korva_sim {

// What the front read from one transfer line (command 1063), the passwords opened.
struct TransferSeen {
  long requestId = 0;
  std::string account;
  std::string password;
  std::string bankId;
  std::string bankAccount;
  std::string bankPassword;
  std::string currency;
  int type = 0;
  double amount = 0;
};

// The bank desk of a simulated front: keeps one bank balance and the futures funds of
// the account, answers transfers both ways (1063) with the answer and the bank's result
// report 1066, or with a transfer error line when a password is wrong or the money is
// short, and answers the bank query (1064) and the transfer-record query (1065) with one
// line per record, the last one flagged. The passwords arrive sealed with the session
// key of the check-connect answer, and the desk opens them.
class BankDesk {
 public:
  struct Settings {
    std::string sessionKey = CheckConnectAnswer().key;
    long sessionId = 8001;
    std::string bankId = "B0102";
    std::string bankAccount = "6222000011112222";
    std::string bankPassword = "bank-pw";
    std::string fundPassword = "fund-pw";
    std::string currency = "CNY";
    std::string registDate = "20240102";
    double bankBalance = 1000000.0;
    double futuresFunds = 50000.0;
    int firstApplyNumber = 31;
    int firstBankSerial = 4001;
    std::string time = "09:31:00";
  };

  BankDesk();
  explicit BankDesk(Settings settings);

  // Answers the bank lines on `front` from now on; the handlers keep what they need.
  void attach(SimFront& front);

  std::vector<TransferSeen> transfers() const;
  double bankBalance() const;
  double futuresFunds() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The market desk of a simulated front: answers the exchange-status query (1005) and
// then reports the exchange's next status (1006), and answers the exchange-rate (1038)
// and depth-market-data (1019) queries from a small table, the last line flagged.
class MarketDesk {
 public:
  static constexpr int kOpenStatus = 2;
  static constexpr int kContinuousStatus = 3;

  // Answers the market lines on `front` from now on.
  void attach(SimFront& front);
};

}  // namespace korva_sim
