#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/order_desk.h"
#include "sim/sim_front.h"

namespace korva_sim {

// One instrument the desk knows, with the parameters its answers carry.
struct DeskInstrument {
  std::string exchange;
  std::string instrument;
  std::string product;
  double multiplier = 0;
  double tick = 0;
  double lastSettlement = 0;
  double marginRatio = 0;
  double feePerLot = 0;
  long maxLots = 0;
};

// The query desk of a simulated front: answers the position, position-detail,
// arbitrage-detail, capital, order, trade, instrument, arbitrage-instrument,
// exchange-instrument and trade-code queries (1030 to 1036, 1041, 1043, 1071) with
// multi-line answers built from what the order desk booked and from its instrument list.
// An answer with nothing to report is one line with the request id and the last-line
// flag alone.
class QueryDesk {
 public:
  struct Settings {
    double startingEquity = 1000000.0;
    std::string currency = "CNY";
    std::string clientId = "C0001";
    std::vector<DeskInstrument> instruments = {
        {"CFFEX", "IF2412", "CSI 300 index futures", 300, 0.2, 3910.6, 0.12, 0.5, 20},
        {"CFFEX", "IF2503", "CSI 300 index futures", 300, 0.2, 3902.2, 0.12, 0.5, 20},
        {"SHFE", "cu2502", "copper", 5, 10, 74210, 0.1, 3, 500},
    };
    // Arbitrage instruments and their exchange.
    std::vector<std::pair<std::string, std::string>> spreads = {{"CFFEX", "SP IF2412&IF2503"}};
  };

  QueryDesk(std::function<std::vector<BookedOrder>()> book, Settings settings);
  explicit QueryDesk(const OrderDesk& orders);

  // Answers the queries on `front` from now on; the desk may go before the front.
  void attach(SimFront& front);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace korva_sim
