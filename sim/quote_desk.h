#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/sim_front.h"

namespace korva_sim {

// What the front read from one quote line (command 1121), fields as they came.
struct QuoteSeen {
  std::string account;
  long requestId = 0;
  long localOrderId = 0;
  std::string insertType;
  std::string instrument;
  std::string quoteId;
  std::string instrumentType;
  long buyAmount = 0;
  long sellAmount = 0;
  std::string buyPrice;
  std::string sellPrice;
  std::string buyOpenClose;
  std::string sellOpenClose;
  std::string buySpeculator;
  std::string sellSpeculator;
  std::string stayTime;
  std::string customCategory;
};

// The quote desk of a simulated front, for market makers: answers quotes (1121) with
// 1121 and the private report 121, quote cancels (1122) with 1122 and the private report
// 122 (or an error answer when it holds no such quote), requests for quote (1221) with
// 1221 and the report 223, and the quote queries 1136, 1137 and 1138 with one line per
// record, the last one flagged. A quote rests until it is cancelled; every request for
// quote becomes a quote notice of its instrument. Status numbers are the desk's own.
class QuoteDesk {
 public:
  static constexpr short kStatusAccepted = 1;
  static constexpr short kStatusCancelled = 5;

  struct Settings {
    long sessionId = 8001;         // the session the desk's login gave out
    long firstQdoOrderId = 70001;  // the front's numbers for quotes and requests for quote
    long firstTopicId = 5001;      // private-topic numbers of the reports
    std::string exchange = "CZCE";
    std::string clientId = "C0001";
    std::string seat = "S01";
    std::string teller = "T01";
    std::string time = "09:30:00";
    double feePerLot = 0.5;
    double marginPerLot = 1000.0;
  };

  QuoteDesk();
  explicit QuoteDesk(Settings settings);

  // Answers the quote lines on `front` from now on. The desk may be destroyed before the
  // front: the handlers keep what they need.
  void attach(SimFront& front);

  std::vector<QuoteSeen> quotes() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace korva_sim
