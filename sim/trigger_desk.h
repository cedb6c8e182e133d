#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/sim_front.h"

namespace korva_sim {

// A price-trigger order the desk holds, as its entry line gave it (prices as they came).
struct TriggerOrderHeld {
  std::string account;
  long localOrderId = 0;
  long requestId = 0;
  long extQdoOrderId = 0;
  std::string instrument;
  std::string insertPrice;
  std::string comparePrice;
  long amount = 0;
  int compareFlag = 0;
  std::string validate;
};

// The conditional-order desk of a simulated front. It answers every entry (1321 to 1324)
// and modification (1331 to 1334) on 1329, cancels (1342) on 1342 and queries (1340) on
// 1350 to 1353 by kind, and keeps the price-trigger orders on a book: each entry,
// modification and cancel of one is followed by its report 131, and a market price that
// reaches an order's trigger price fires it with a last 131. A trigger fires when the
// price is at or above the trigger price for compare flag 1, at or below it otherwise.
// Status numbers and texts are the desk's own (the library passes them through).
class TriggerDesk {
 public:
  static constexpr short kStatusWaiting = 1;
  static constexpr short kStatusTriggered = 2;
  static constexpr short kStatusCancelled = 5;
  static constexpr int kCompareAtOrAbove = 1;

  struct Settings {
    long sessionId = 8001;
    long firstExtQdoOrderId = 90001;  // the front's numbers for conditional orders
    long firstQdoOrderId = 70001;     // the numbers of the orders that triggers place
    std::string time = "09:31:00";
    std::string date = "20240613";
    double marginPerLot = 1000.0;
  };

  TriggerDesk();
  explicit TriggerDesk(Settings settings);

  // Answers the conditional-order lines on `front` from now on. The desk may be destroyed
  // before the front: the handlers keep what they need.
  void attach(SimFront& front);

  // The market trades `instrument` at `price`: every price-trigger order of it whose
  // trigger price is reached fires, with its report sent on `front`.
  void marketPrice(SimFront& front, const std::string& instrument, double price);

  std::vector<TriggerOrderHeld> book() const;
  // Every conditional-order line the desk read, in order.
  std::vector<std::string> linesSeen() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace korva_sim
