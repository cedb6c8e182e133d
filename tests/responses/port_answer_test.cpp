// Answer handlers run against a fake session port: no front, socket or thread.
#include <gtest/gtest.h>

#include <string>

#include "port_handlers.h"
#include "support/fake_port.h"
#include "support/recording_spi.h"

using korva_test::RecordingSpi;
using responses_test::PortHandlers;

namespace {

// The last field, 42, is stored through the port as the topic of the account at place 15. The
// order report still reaches its callback exactly once.
TEST(PortAnswer, ReportStoresItsTopicThroughThePort) {
  korva_test::FakePort port;
  RecordingSpi spi;
  PortHandlers handlers(port, spi);
  const std::string line =
      "25|7|9001|a|77|09:30|S1|IF2301|CFFEX|1|0|0|0|1|4012.5|000000001001|x|0|2|ok|0|0|desk|0|0|0|C1|0|0|42";
  handlers.RtnOrder(line.data(), static_cast<int>(line.size()));
  ASSERT_EQ(spi.calls("OnRtnOrder").size(), 1u);
  EXPECT_EQ(port.topics["000000001001"], 42);
}

TEST(PortAnswer, LoginAnswerCountsTheLoginThroughThePort) {
  korva_test::FakePort port;
  // Starting from zero means the expected count of one comes from this answer alone. The session
  // id 314 is taken from place 5 of the line.
  port.logins = 0;
  RecordingSpi spi;
  PortHandlers handlers(port, spi);
  const std::string line = "1051|5|000000001001|0|1000|314|x|09:00:00|09:00:01|09:00:02|09:00:03|09:00:04|y|20240102";
  handlers.RspUserLogin(line.data(), static_cast<int>(line.size()));
  EXPECT_EQ(port.logins, 1u);
  EXPECT_EQ(port.sessionId(), 314);
}

}  // namespace
