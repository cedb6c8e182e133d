// Order answers and reports end to end: the simulated front sends lines, the callback
// thread delivers them, reports keep the flow file, and the record log shows blocks at
// log level 3 only. Each test runs in a scratch working directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "KORVATraderApi.h"
#include "session/session_handle.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using namespace KORVASTRADOAPI;
using korva_sim::SimFront;
using korva_test::ApiPtr;
using korva_test::Connect;
using korva_test::RecordedCall;
using korva_test::RecordingSpi;

namespace fs = std::filesystem;

namespace {

constexpr char kAccount[] = "000000001001";

const std::string kInsertAnswer =
    "1023|7|9000000000123|3|17|0.5|100|mine|000000001001|IF2301|-4|CFFEX|1|0|2|1|3850.2|0|1|2|1|0|1|C001";
const std::string kInsertError = "1023|18|3|000000001001|-31|8|-00000001|Not login|IF2301|err";

// An order report of 29 fields for kAccount whose private-topic number is `topic`.
std::string orderReport(long localOrderID, const std::string& topic) {
  return "25|" + std::to_string(localOrderID) +
         "|9000000000123|3|-4|09:15:00|SYS1|IF2301|CFFEX|1|0|2|1|1|3850.2|000000001001|x|0|2|accepted|0|1|mine|0|1|"
         "1|C001|0|0|" +
         topic;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The private-topic number a flow file holds, or -1 when it holds none.
long storedTopic(const fs::path& file) {
  const std::string bytes = readFile(file);
  if (bytes.size() < 6 || bytes[0] != 1) return -1;
  std::int32_t number = 0;
  std::memcpy(&number, bytes.data() + 2, sizeof number);
  return number;
}

class ResponsesFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korva_responses_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(dir_);
    ASSERT_TRUE(front.start());
  }
  void TearDown() override {
    front.stop();
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  // Text of the daily logs in the working directory.
  std::string dailyLogs() const {
    std::string text;
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
      if (entry.path().filename().string().rfind("trade_api_v1_", 0) == 0) text += readFile(entry.path());
    }
    return text;
  }

  fs::path dir_;
  fs::path previous_;
  SimFront front;
};

}  // namespace

// Answer form: a front answer, a front error answer and a local error line pushed by the
// library take the same road to OnRspInsertOrder.
TEST_F(ResponsesFlow, AnswersAndErrorAnswersReachTheirCallback) {
  RecordingSpi spi;
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  ASSERT_TRUE(front.send(kInsertAnswer));
  ASSERT_TRUE(front.send(kInsertError));
  ASSERT_TRUE(spi.waitFor("OnRspInsertOrder", 2, 5s));
  const std::string local = "1023|19|3|000000001001|-41|9|000000000|bad price|IF2301|err\r\n";
  korva_test::SessionOf(api.get())->pushLine(local.data(), local.size());
  ASSERT_TRUE(spi.waitFor("OnRspInsertOrder", 3, 5s));

  const auto answer = spi.record<KORVAOrderRspDataRtnField>("OnRspInsertOrder", 0);
  EXPECT_FALSE(spi.call("OnRspInsertOrder", 0)->hasError);
  EXPECT_EQ(answer->qdoOrderID, 9000000000123L);
  EXPECT_EQ(answer->margin, 100);
  EXPECT_STREQ(answer->clientID, "C001");

  for (std::size_t i : {1u, 2u}) {
    const auto error = spi.error("OnRspInsertOrder", i);
    ASSERT_TRUE(error);
    const auto record = spi.record<KORVAOrderRspDataRtnField>("OnRspInsertOrder", i);
    EXPECT_EQ(record->lRequestID, error->requestID);
    EXPECT_EQ(record->localOrderID, error->localOrderID);
    EXPECT_STREQ(record->accountID, kAccount);
    EXPECT_EQ(record->orderProperty, '0');
  }
  EXPECT_EQ(spi.error("OnRspInsertOrder", 1)->nErrorID, -31);
  EXPECT_EQ(spi.error("OnRspInsertOrder", 2)->nErrorID, -41);
}

// Report form: the callback comes first, then the flow file holds the number; numbers of
// 0 or less leave the file alone.
TEST_F(ResponsesFlow, OrderReportStoresItsTopicNumberAfterTheCallback) {
  RecordingSpi spi;
  const fs::path flowFile = dir_ / "flow" / (std::string("KTRADE_") + kAccount + ".dat");
  long storedDuringCallback = -2;
  spi.setHook("OnRtnOrder", [&](const RecordedCall& call) {
    KORVAOrderRtnField order;
    std::memcpy(&order, call.recordBytes.data(), sizeof order);
    if (order.localOrderID == 1) storedDuringCallback = storedTopic(flowFile);
  });
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api, (dir_ / "flow").c_str()));
  ASSERT_TRUE(front.send(orderReport(1, "1234")));
  ASSERT_TRUE(front.send(orderReport(2, "0")));
  ASSERT_TRUE(front.send(orderReport(3, "-5")));
  ASSERT_TRUE(front.send("27|4|IF2301"));  // ends early: no number
  ASSERT_TRUE(spi.waitFor("OnRtnCancelOrder", 1, 5s));
  EXPECT_EQ(spi.count("OnRtnOrder"), 3u);
  EXPECT_NE(storedDuringCallback, 1234);
  EXPECT_EQ(storedTopic(flowFile), 1234);
  EXPECT_EQ(spi.record<KORVAOrderRtnField>("OnRtnOrder", 0)->qdoOrderID, 9000000000123L);
  EXPECT_EQ(spi.record<KORVAOrderCanceledRtnField>("OnRtnCancelOrder")->orderProperty, '0');
}

TEST_F(ResponsesFlow, RecordBlocksOnlyAtLogLevelThree) {
  for (unsigned level : {2u, 3u, 4u}) {
    const fs::path run = dir_ / ("level" + std::to_string(level));
    fs::create_directory(run);
    fs::current_path(run);
    std::ofstream("korva_api.conf") << "loglevel=" << level << "\n";
    RecordingSpi spi;
    {
      ApiPtr api;
      ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
      ASSERT_TRUE(front.send(kInsertAnswer));
      ASSERT_TRUE(front.send(kInsertError));
      ASSERT_TRUE(front.send(orderReport(1, "77")));
      ASSERT_TRUE(spi.waitFor("OnRtnOrder", 1, 5s));
    }  // Release joins the callback thread: every block is written
    const std::string text = dailyLogs();
    if (level != 3) {
      EXPECT_EQ(text.find("#####"), std::string::npos) << level;
      continue;
    }
    EXPECT_NE(text.find("\r\n##### KORVAOrderRspDataRtnField begin #####\r\nlocalOrderID=[7]\r\n"
                        "qdoOrderID=[9000000000123]\r\norderStatus=[3]\r\nlRequestID=[17]\r\nfee=[0.5]\r\n"
                        "margin=[100]\r\ncustomCategory=[mine]\r\naccountID=[000000001001]\r\n"
                        "instrumentID=[IF2301]\r\nsessionID=[-4]\r\n##### KORVAOrderRspDataRtnField end   #####\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("##### KORVAErrorRtnField begin #####\r\nRspInsertOrderrequestID=[18]\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\niTopicID=[77]\r\n##### KORVAOrderRtnField end   #####\r\n"), std::string::npos);
  }
}
