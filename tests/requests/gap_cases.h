#pragma once

// Tables of queries at given times on a clock the test moves: each case starts on a fresh
// API object, each step is one query and the result it must get; a refused query queues
// exactly one line, a passed one none.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gap_queries.h"
#include "unconnected_api.h"

namespace requests_test {

constexpr int kGapRefusal = -11;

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

template <std::size_t N>
void ExpectGapCases(const GapCase (&cases)[N], long startUs) {
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.name);
    UnconnectedApi api;
    api.api().m_qryGap.clock = &FakeNow;
    for (const GapStep& step : c.steps) {
      SCOPED_TRACE(step.what);
      gFakeNowUs = startUs + step.atUs;
      EXPECT_EQ(step.query(api.api()), step.result);
      EXPECT_EQ(api.takeLines().size(), step.result == kGapRefusal ? 1u : 0u);
    }
  }
}

}  // namespace requests_test
