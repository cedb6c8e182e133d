// A null record pointer, the careless application's most common slip: every request
// method refuses it with "not sent" before it reads anything, and counts, sends and
// queues nothing.
#include <gtest/gtest.h>

#include "support/request_rows.h"

using korva_test::PortApi;

namespace {

constexpr int kNotSent = -1;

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
  PortApi on;
  // One order and one query left: a null record that reached a rate rule would take it.
  korva_test::AdmitOneOfEach(on);
  for (const NullRecordCase& c : kNullRecordCases) {
    EXPECT_EQ(c.call(on.api), kNotSent) << c.method;
    EXPECT_TRUE(on.takeLines().empty()) << c.method;
  }
  EXPECT_EQ(on.port.ordersLeft, 1) << "a null record was counted";
  EXPECT_EQ(on.port.queriesLeft, 1) << "a null record was counted";
  EXPECT_TRUE(on.port.sent.empty());
}

}  // namespace
