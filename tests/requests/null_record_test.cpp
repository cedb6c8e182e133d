// A null record pointer, the careless application's most common slip: every request
// method refuses it with "not sent" before it reads anything, and counts, sends and
// queues nothing.
#include <gtest/gtest.h>

#include "unconnected_api.h"

using requests_test::UnconnectedApi;

namespace {

constexpr int kNotSent = -1;
constexpr long kHourUs = 3600L * 1000000L;

struct NullRecordCase {
  const char* method;
  int (*call)(CKORVATraderApiEx&);
};

const NullRecordCase kNullRecordCases[] = {
    {"ReqUserLogin", [](CKORVATraderApiEx& api) { return api.ReqUserLogin(nullptr); }},
    {"ReqUserLogout", [](CKORVATraderApiEx& api) { return api.ReqUserLogout(nullptr); }},
    {"ReqInsertOrder", [](CKORVATraderApiEx& api) { return api.ReqInsertOrder(nullptr); }},
    {"ReqCancelOrder", [](CKORVATraderApiEx& api) { return api.ReqCancelOrder(nullptr); }},
    {"ReqCancelAllOrder", [](CKORVATraderApiEx& api) { return api.ReqCancelAllOrder(nullptr); }},
    {"ReqQuoteInsert", [](CKORVATraderApiEx& api) { return api.ReqQuoteInsert(nullptr); }},
    {"ReqQryPosition", [](CKORVATraderApiEx& api) { return api.ReqQryPosition(nullptr); }},
    {"ReqArbitrageModify", [](CKORVATraderApiEx& api) { return api.ReqArbitrageModify(nullptr); }},
};

TEST(NullRecord, EveryRequestMethodRefusesItAndLeavesNoTrace) {
  UnconnectedApi unconnected;
  // One order per hour: a null record that reached the rate rule would open the window.
  unconnected.sh()->m_rateRule.setLimits({0, 0, 0, kHourUs});
  for (const NullRecordCase& c : kNullRecordCases) {
    EXPECT_EQ(c.call(unconnected.api()), kNotSent) << c.method;
    EXPECT_TRUE(unconnected.takeLines().empty()) << c.method;
  }
  EXPECT_TRUE(unconnected.sh()->m_rateRule.RateCtrlOrd()) << "a null record was counted";
}

}  // namespace
