// Logins of several API objects may ask for reports at once: each report stays whole.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "report_fixture.h"

using namespace collect_test;

namespace {

constexpr int kThreads = 4;
constexpr int kReportsPerThread = 8;

TEST_F(SealedReportTest, ConcurrentReportsStayWhole) {
  std::vector<std::vector<Report>> reports(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&reports, t] {
      // Odd threads lack permission, so their error texts differ from the others'.
      FakeProbeSystem machine = healthyMachine();
      machine.root = t % 2 == 0;
      for (int i = 0; i < kReportsPerThread; ++i) reports[t].push_back(collect(machine));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (const Report& report : reports[t]) {
      const OpenedReport opened = open(report);
      ASSERT_TRUE(opened.recordOpened);
      EXPECT_EQ(opened.flag(), t % 2 == 0 ? "0" : "4");
      EXPECT_EQ(report.result, t % 2 == 0 ? 0 : -2);
      EXPECT_EQ(opened.fields.size(), 10u);
      // The error text is whichever report ran last, never a mix of two.
      const std::string& error = opened.error();
      EXPECT_TRUE(error.empty() || error == "get_biossn:[13][Permission denied]") << error;
    }
  }
}

}  // namespace
