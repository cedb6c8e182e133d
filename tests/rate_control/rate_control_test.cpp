#include "runtime/rate_control.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::int64_t g_nowUs = 0;
std::int64_t testClock() { return g_nowUs; }

class TestRule : public KORVAAPI::CRateControl {
 public:
  TestRule() : CRateControl(&testClock) {}
  void RateError(const char*, KORVASTRADOAPI::KORVATraderSpi*, int) override {}
};

constexpr long kSecondUs = 1000000;

std::vector<bool> queryVerdicts(TestRule& rule, int requests) {
  std::vector<bool> verdicts;
  for (int i = 0; i < requests; ++i) verdicts.push_back(rule.RateCtrlQry());
  return verdicts;
}

TEST(RateControl, WithoutLimitsEverythingPasses) {
  TestRule rule;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(rule.RateCtrlOrd() && rule.RateCtrlQry());
}

TEST(RateControl, CountPerWindowAndANewWindowAtItsEnd) {
  struct Case {
    int count;
    std::vector<bool> firstWindow;
  };
  const Case cases[] = {
      {5, {true, true, true, true, true, false, false}},
      {0, {true, false, false}},       // zero lets only the opening request through
      {-1, {true, true, true, true}},  // negative, read unsigned, never refuses
  };
  for (const Case& c : cases) {
    g_nowUs = 50 * kSecondUs;
    TestRule rule;
    rule.setLimits({c.count, 0, kSecondUs, 0});
    EXPECT_EQ(queryVerdicts(rule, static_cast<int>(c.firstWindow.size())), c.firstWindow) << "count " << c.count;
    g_nowUs += kSecondUs;  // at the window's end exactly: a new window opens
    EXPECT_TRUE(rule.RateCtrlQry());
    EXPECT_TRUE(rule.RateCtrlOrd());  // the order window has no limit
  }
}

TEST(RateControl, NewLimitsApplyAtOnceButKeepTheWindowEnd) {
  g_nowUs = 0;
  TestRule rule;
  rule.setLimits({0, 3, 0, kSecondUs});
  EXPECT_EQ((std::vector<bool>{rule.RateCtrlOrd(), rule.RateCtrlOrd(), rule.RateCtrlOrd(), rule.RateCtrlOrd()}),
            (std::vector<bool>{true, true, true, false}));
  rule.setLimits({0, 10, 0, 5 * kSecondUs});
  EXPECT_TRUE(rule.RateCtrlOrd());
  g_nowUs = kSecondUs;  // the old window ends on time, the next one is five seconds
  EXPECT_TRUE(rule.RateCtrlOrd());
  g_nowUs = 4 * kSecondUs;
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(rule.RateCtrlOrd());
  EXPECT_FALSE(rule.RateCtrlOrd());
}

}  // namespace
