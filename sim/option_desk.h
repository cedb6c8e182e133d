#pragma once

#include <memory>
#include <string>

#include "sim/sim_front.h"

namespace korva_sim {

// The option and combination desk of a simulated front. It keeps, per account, the option
// offsets of instruments (1185 sets, 1187 cancels, 1044 queries), the perform offsets of
// exchanges (1180, 1182, 1045) and the abandonment of automatic exercise (1190, 1192,
// 1047), answering each set and cancel with its answer and its report (1186, 1188, 1181,
// 1183, 1191, 1193). It combines positions (1150, answered with 1150 and the report
// 1151), lists the combined positions (1046) and the exchange's combination instruments
// (1048). Queries answer one line per record, the last one flagged; the perform offset
// query has no flag and answers one line per exchange. Its texts are its own; its error
// number is in front_errors.h.
class OptionDesk {
 public:
  static constexpr long kStatusAccepted = 1;
  static constexpr long kStatusOk = 0;

  struct Settings {
    long sessionId = 8001;      // the session the desk's login gave out
    long firstOrderId = 90001;  // the front's numbers for combination requests
    double marginPerLot = 1500.0;
    std::string combinationExchange = "DCE";
    std::string combinationInstrument = "SP m2409&m2501";
  };

  OptionDesk();
  explicit OptionDesk(Settings settings);

  // Answers the desk's lines on `front` from now on; the handlers keep what they need.
  void attach(SimFront& front);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace korva_sim
