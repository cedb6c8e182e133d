// korva-sim-front --help lists the numbers of its answers and reports that are its own
// (statuses, results, error codes), one kind a line. The list is held to the desks'
// constants: each kind names exactly the numbers, with their meanings, that its desk uses.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sim/bank_desk.h"
#include "sim/front_errors.h"
#include "sim/option_desk.h"
#include "sim/order_desk.h"
#include "sim/quote_desk.h"
#include "sim/trigger_desk.h"
#include "support/sim_front_help.h"

namespace {

using namespace korva_sim;

// Number and meaning, in the order the line gives them.
using Meanings = std::vector<std::pair<long, std::string>>;
using ValueLines = std::map<std::string, Meanings>;

constexpr char kValuesHeading[] = "Values";

// The lines "  kind: number meaning, number meaning" of the section that starts with the
// "Values" line.
ValueLines ValuesOf(const std::string& help) {
  static const std::regex kindLine(R"(^  ([a-z /]+): (-?\d+ .*)$)");
  static const std::regex meaning(R"((-?\d+) ([^,]+))");
  ValueLines lines;
  std::istringstream in(help);
  std::string line;
  bool inValues = false;
  while (std::getline(in, line)) {
    if (line.rfind(kValuesHeading, 0) == 0) inValues = true;
    std::smatch found;
    if (!inValues || !std::regex_match(line, found, kindLine)) continue;
    const std::string listed = found[2];
    Meanings& meanings = lines[found[1]];
    for (std::sregex_iterator it(listed.begin(), listed.end(), meaning), end; it != end; ++it) {
      meanings.emplace_back(std::stol((*it)[1]), (*it)[2]);
    }
  }
  return lines;
}

TEST(SimFrontHelp, ListsTheDesksOwnValues) {
  const ValueLines expected = {
      {"order status",
       {{OrderDesk::kStatusAccepted, "accepted"},
        {OrderDesk::kStatusFilled, "filled"},
        {OrderDesk::kStatusCancelled, "cancelled"}}},
      {"quote status", {{QuoteDesk::kStatusAccepted, "accepted"}, {QuoteDesk::kStatusCancelled, "cancelled"}}},
      {"conditional order status",
       {{TriggerDesk::kStatusWaiting, "waiting"},
        {TriggerDesk::kStatusTriggered, "triggered"},
        {TriggerDesk::kStatusCancelled, "cancelled"}}},
      {"offset and abandonment report result",
       {{OptionDesk::kStatusOk, "done"}, {front_errors::kNothingToCancel, "nothing to cancel"}}},
      {"combination status", {{OptionDesk::kStatusAccepted, "accepted"}}},
      {"exchange status",
       {{MarketDesk::kOpenStatus, "open (the answer)"},
        {MarketDesk::kContinuousStatus, "continuous trading (the report after it)"}}},
      {"order cancel error", {{front_errors::kNoSuchOrder, "no such order resting"}}},
      {"quote cancel error", {{front_errors::kNoSuchOrder, "no such quote resting"}}},
      {"conditional order cancel error", {{front_errors::kNoSuchConditionalOrder, "no such conditional order"}}},
      {"login error",
       {{front_errors::kWrongPassword, "wrong password"}, {front_errors::kUnreadableLogin, "fields that do not open"}}},
      {"password change error", {{front_errors::kWrongPassword, "old password wrong"}}},
      {"instrument query error", {{front_errors::kNoSuchInstrument, "no such instrument"}}},
      {"bank transfer error",
       {{front_errors::kWrongBankPassword, "wrong password"}, {front_errors::kShortOfMoney, "insufficient funds"}}},
  };
  const std::string help = korva_test::SimFrontHelp(KORVA_SIM_FRONT_PROGRAM);
  ASSERT_NE(help.find(kValuesHeading), std::string::npos) << help;
  EXPECT_EQ(ValuesOf(help), expected) << help;
}

}  // namespace
