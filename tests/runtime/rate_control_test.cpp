/*
 * Checks the rate limiter against a clock the tests move by hand. TestRule hands the limiter
 * testClock, which reads the global g_nowUs, so each test sets that time before it builds a rule
 * and then moves it across window ends. Limits go in through setLimits as {queryNum, orderNum,
 * queryTimeUs, orderTimeUs}, the order the InitConfig cases confirm. The cases cover counts within
 * one window, a window renewing at its end, limits changed mid-window, extreme window lengths,
 * parsing and logging of the config texts, and freeing through the C-style call.
 */
#include "runtime/rate_control.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace {

// Shared by every test in this file; each test sets it before creating a rule, so the limiter sees
// a known start time.
std::int64_t g_nowUs = 0;
std::int64_t testClock() { return g_nowUs; }

class TestRule : public KORVAAPI::CRateControl {
 public:
  TestRule() : CRateControl(&testClock) {}
  // Refusals do nothing here, so the tests see them only through the false returned by RateCtrlQry
  // and RateCtrlOrd.
  void RateError(const char*, KORVASTRADOAPI::KORVATraderSpi*, int) override {}
};

constexpr long kSecondUs = 1000000;
// 86,400 × 1,000,000 = 86,400,000,000 microseconds.
constexpr long kDayUs = 86400 * kSecondUs;
using CRateControlLimits = KORVAAPI::CRateControl::Limits;

// All requests happen at the same clock time, so they all fall in one window; verdicts come back
// in request order.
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
    // Only the query limits are set; an order window length of zero means no order limit, as the
    // first test shows.
    rule.setLimits({c.count, 0, kSecondUs, 0});
    EXPECT_EQ(queryVerdicts(rule, static_cast<int>(c.firstWindow.size())), c.firstWindow) << "count " << c.count;
    // The window opened at 50 s and is 1 s long, so 51 s is its end.
    g_nowUs += kSecondUs;  // at the window's end exactly: a new window opens
    EXPECT_TRUE(rule.RateCtrlQry());
    EXPECT_TRUE(rule.RateCtrlOrd());  // the order window has no limit
  }
}

TEST(RateControl, NewLimitsApplyAtOnceButKeepTheWindowEnd) {
  g_nowUs = 0;
  TestRule rule;
  // Three orders are allowed per one-second window, so the fourth is refused.
  rule.setLimits({0, 3, 0, kSecondUs});
  EXPECT_EQ((std::vector<bool>{rule.RateCtrlOrd(), rule.RateCtrlOrd(), rule.RateCtrlOrd(), rule.RateCtrlOrd()}),
            (std::vector<bool>{true, true, true, false}));
  // The new count of 10 takes effect at once, so the next order passes even though the old window
  // had already refused one.
  rule.setLimits({0, 10, 0, 5 * kSecondUs});
  EXPECT_TRUE(rule.RateCtrlOrd());
  g_nowUs = kSecondUs;  // the old window ends on time, the next one is five seconds
  EXPECT_TRUE(rule.RateCtrlOrd());
  // The window that opened at 1 s runs to 6 s; the order at 1 s plus these nine makes ten, and the
  // eleventh is refused.
  g_nowUs = 4 * kSecondUs;
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(rule.RateCtrlOrd());
  EXPECT_FALSE(rule.RateCtrlOrd());
}

// The front names the window length: the largest never ends, the most negative ends at
// once, and neither wraps the window's end around.
TEST(RateControl, WindowLengthsAtTheEndsOfTheirRange) {
  struct Case {
    long lengthUs;
    std::vector<bool> verdicts;  // two requests, then one a day later
  };
  const Case cases[] = {
      {LONG_MAX, {true, false, false}},
      {LONG_MIN, {true, true, true}},
  };
  for (const Case& c : cases) {
    g_nowUs = 50 * kSecondUs;
    TestRule rule;
    // A count of zero lets one request through per window, so the request a day later passes only
    // if a new window has opened by then.
    rule.setLimits({0, 0, c.lengthUs, 0});
    std::vector<bool> verdicts = queryVerdicts(rule, 2);
    g_nowUs += kDayUs;
    verdicts.push_back(rule.RateCtrlQry());
    EXPECT_EQ(verdicts, c.verdicts) << "window " << c.lengthUs;
  }
}

// Entries 3 to 6 (counting from zero) give query count, order count, query time and order time.
// Entries after the seventh are ignored. With only six entries, the preset limits stay as they
// are.
TEST(RateControl, InitConfigTakesEntriesThreeToSixAndLogsTheLimits) {
  struct Case {
    const char* name;
    std::vector<BString1024> config;
    CRateControlLimits expected;
    const char* logged;
  };
  const Case cases[] = {
      {"seven texts",
       {"a", "b", "c", "5", "7", "1000000", "2000000"},
       {5, 7, 1000000, 2000000},
       "【限定报单时间=2000000】【限定报单次数=7】【限定查询时间=1000000】【限定查询次数=5】"},
      {"more texts, negative count",
       {"", "", "", "-1", "3", "10", "20", "x"},
       {-1, 3, 10, 20},
       "【限定报单时间=20】【限定报单次数=3】【限定查询时间=10】【限定查询次数=-1】"},
      {"six texts change nothing",
       {"", "", "", "5", "7", "1000000"},
       {1, 2, 3, 4},
       "【限定报单时间=4】【限定报单次数=2】【限定查询时间=3】【限定查询次数=1】"},
  };
  // One capture serves every case; it is cleared before each case and removed at the end.
  channel_test::LogCapture& capture = channel_test::LogCapture::Instance();
  capture.Install();
  for (const Case& c : cases) {
    capture.Clear();
    TestRule rule;
    // Preset limits, so the six-entry case shows that nothing was overwritten.
    rule.setLimits({1, 2, 3, 4});
    rule.InitConfig(c.config);
    const CRateControlLimits got = rule.limits();
    EXPECT_EQ(got.queryNum, c.expected.queryNum) << c.name;
    EXPECT_EQ(got.orderNum, c.expected.orderNum) << c.name;
    EXPECT_EQ(got.queryTimeUs, c.expected.queryTimeUs) << c.name;
    EXPECT_EQ(got.orderTimeUs, c.expected.orderTimeUs) << c.name;
    const std::vector<std::string> lines = capture.Lines();
    // Exactly one log line is expected, even when the limits did not change; it lists order time,
    // order count, query time and query count in that order.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << c.name << ": " << lines[0];
  }
  capture.Uninstall();
}

// Deletes through the base, so that the object's own destructor runs.
class CountedRule : public TestRule {
 public:
  explicit CountedRule(int& destroyed) : destroyed_(destroyed) {}
  // Counts through a reference, so the count survives the object's deletion.
  ~CountedRule() override { ++destroyed_; }

 private:
  int& destroyed_;
};

TEST(RateControl, FreeDeletesTheObjectAndAcceptsNull) {
  int destroyed = 0;
  KORVAAPI::c_rate_control_free(new CountedRule(destroyed));
  // A count of one shows that the derived destructor ran during the free.
  EXPECT_EQ(destroyed, 1);
  // A null pointer must be accepted without a crash.
  KORVAAPI::c_rate_control_free(nullptr);
}

}  // namespace
