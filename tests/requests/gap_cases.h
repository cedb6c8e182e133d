#pragma once

// The minimum query gap on a clock the test moves, over the fake port: an API object for
// it, a fixture, and tables of queries at given times, where each case starts on a fresh
// object and each step is one query and the result it must get; a refused query queues
// exactly one line, a passed one none.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gap_queries.h"
#include "support/port_api.h"

namespace requests_test {

constexpr int kGapRefusal = -11;
// The session's minimum gap until the front names another, in milliseconds.
constexpr int kDefaultGapMs = 985;

// An API object with the default gap, at the start of the test's clock.
class GapClockApi : public korva_test::PortApi {
 public:
  static constexpr long kStartUs = 1000000000000;

  GapClockApi() {
    port.queryGapMs = kDefaultGapMs;
    api.qryGap_.clock = &FakeNow;
    atUs(0);
  }
  // Moves the clock to the given time after the start.
  void atUs(long us) { gFakeNowUs = kStartUs + us; }
  void at(long ms) { atUs(ms * 1000); }
};

class GapTest : public ::testing::Test {
 protected:
  void at(long ms) { on.at(ms); }

  GapClockApi on;
};

using GapQuery = std::function<int(CKORVATraderApiEx&)>;

struct GapStep {
  long atUs;  // after the start
  const char* what;
  GapQuery query;
  int result;
};

struct GapCase {
  const char* name;
  std::vector<GapStep> steps;
};

inline void ExpectGapCases(const std::vector<GapCase>& cases) {
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.name);
    GapClockApi on;
    for (const GapStep& step : c.steps) {
      SCOPED_TRACE(step.what);
      on.atUs(step.atUs);
      EXPECT_EQ(step.query(on.api), step.result);
      EXPECT_EQ(on.takeLines().size(), step.result == kGapRefusal ? 1u : 0u);
    }
  }
}

}  // namespace requests_test
