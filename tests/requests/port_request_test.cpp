// A request method run against a fake session port: no front, socket or thread.
#include <gtest/gtest.h>

#include "KORVAApiStruct.h"
#include "requests/api_ex.h"
#include "support/orders.h"
#include "support/port_api.h"

using KORVASTRADOAPI::KORVAInsertOrderField;

namespace {

class PortRequest : public ::testing::Test {
 protected:
  korva_test::PortApi on;
  korva_test::FakePort& port = on.port;
  CKORVATraderApiEx& api = on.api;
  KORVAInsertOrderField order = korva_test::ValidOrder();
};

TEST_F(PortRequest, SendsTheLineThroughThePort) {
  ASSERT_EQ(api.ReqInsertOrder(&order), 0);
  ASSERT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(port.sent[0], "1021|000000001001|7|IF2301|4012.2000|2|1|0|0|1|0|0|0|5||0|0|0.0000\r\n");
  EXPECT_TRUE(port.queued.empty());
}

TEST_F(PortRequest, QueuesTheRefusalLineThroughThePort) {
  port.logins = 0;
  EXPECT_EQ(api.ReqInsertOrder(&order), -31);
  EXPECT_TRUE(port.sent.empty());
  ASSERT_EQ(port.queued.size(), 1u);
  EXPECT_EQ(port.queued[0].rfind("1023|5|77|000000001001|-31|7|", 0), 0u) << port.queued[0];
}

TEST_F(PortRequest, WritesTheRecordBlockToThePortLog) {
  port.level = 3;
  ASSERT_EQ(api.ReqInsertOrder(&order), 0);
  ASSERT_EQ(port.logged.size(), 1u);
  EXPECT_NE(port.logged[0].find("KORVAInsertOrderField"), std::string::npos) << port.logged[0];
}

}  // namespace
