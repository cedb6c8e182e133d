#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/sim_front.h"

namespace korva_sim {

// What the front read from one order line (command 1021), fields as they came.
struct OrderSeen {
  std::string account;
  long localOrderId = 0;
  std::string instrument;
  std::string price;
  long amount = 0;
  std::string buySell;
  std::string openClose;
  std::string speculator;
  std::string insertType;
  std::string orderType;
  std::string orderProperty;
  std::string instrumentType;
  long requestId = 0;
  std::string customCategory;
  std::string minMatchAmount;
  std::string reserved;
  std::string profitLossPrice;
};

// What the front read from one cancel line (command 1022).
struct CancelSeen {
  std::string account;
  long qdoOrderId = 0;
  long localOrderId = 0;
  std::string instrument;
  long requestId = 0;
  long sessionId = 0;
  std::string exchange;
  std::string orderSysId;
};

// An order as the desk keeps it after answering it.
struct BookedOrder {
  OrderSeen order;
  long qdoOrderId = 0;
  std::string orderSysId;
  short status = 0;
  long filledAmount = 0;
  double fee = 0;
  double margin = 0;
};

// The order desk of a simulated front: answers orders (1021), cancels (1022) and mass
// cancels (1222) like a real front, with the answer lines 1023, 1024 and 1222 and the
// private-flow reports 25 (order), 26 (trade) and 27 (cancel). An order is filled in
// full at its own price on arrival, or rests until it is cancelled. A cancel of an order
// the desk does not hold (or holds no longer) gets an error answer. Status numbers are
// the desk's own (the library passes them through).
class OrderDesk {
 public:
  static constexpr short kStatusAccepted = 1;
  static constexpr short kStatusFilled = 2;
  static constexpr short kStatusCancelled = 5;

  struct Settings {
    long sessionId = 8001;         // the session the desk's login gave out
    long firstQdoOrderId = 50001;  // the front's numbers for orders
    long firstTopicId = 1;         // private-topic numbers of the reports
    bool fillOnArrival = true;     // false: orders rest until cancelled
    long restFromAmount = 0;       // orders of at least this many lots rest (0: none do)
    std::string exchange = "CFFEX";
    std::string clientId = "C0001";
    std::string time = "09:30:00";
    double feePerLot = 0.5;
    double marginPerLot = 1000.0;
  };

  OrderDesk();
  explicit OrderDesk(Settings settings);

  // Answers 1021, 1022 and 1222 lines on `front` from now on. The desk may be destroyed
  // before the front: the handlers keep what they need.
  void attach(SimFront& front);

  std::vector<OrderSeen> orders() const;
  std::vector<CancelSeen> cancels() const;
  // Every order the desk answered, with its state now; the view outlives the desk.
  std::function<std::vector<BookedOrder>()> bookView() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace korva_sim
