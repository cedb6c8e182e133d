// Orders against the simulated front: the exact lines the front receives, its answers
// and reports reaching the callbacks, and local refusals reaching the answer callbacks
// without anything sent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "KORVATraderApi.h"
#include "session/session_handle.h"
#include "sim/order_desk.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/orders.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using korva_sim::OrderDesk;
using korva_sim::SimFront;
using korva_test::ApiPtr;
using korva_test::RecordingSpi;
using KORVASTRADOAPI::KORVACancelAllOrderField;
using KORVASTRADOAPI::KORVACancelAllOrderRspField;
using KORVASTRADOAPI::KORVACancelOrderField;
using KORVASTRADOAPI::KORVAInsertOrderField;
using KORVASTRADOAPI::KORVAMatchRtnField;
using KORVASTRADOAPI::KORVAOrderCanceledRtnField;
using KORVASTRADOAPI::KORVAOrderRspDataRtnField;
using KORVASTRADOAPI::KORVAOrderRtnField;
using KORVASTRADOAPI::KORVATraderApi;

namespace {

constexpr long kSessionID = 8001;

class OrderFlow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(front.start()); }

  // Connects as a logged-in session (login itself is tested elsewhere).
  void connect(OrderDesk::Settings settings = {}) {
    desk = std::make_unique<OrderDesk>(settings);
    desk->attach(front);
    ASSERT_NO_FATAL_FAILURE(korva_test::Connect(front, spi, api));
    korva_test::MarkLoggedIn(api.get());
    session()->m_sessionID.store(kSessionID);
  }
  CSessionHandle* session() { return korva_test::SessionOf(api.get()); }

  SimFront front;
  RecordingSpi spi;
  std::unique_ptr<OrderDesk> desk;
  ApiPtr api;
};

TEST_F(OrderFlow, InitProbesTheLocalAddressOfTheConnection) {
  ASSERT_NO_FATAL_FAILURE(connect());
  EXPECT_STREQ(session()->m_addr_conf.ipBuff, "127.0.0.1");
  EXPECT_STREQ(session()->m_addr_conf.macBuff, "000000000000");
}

TEST_F(OrderFlow, FilledOrderSendsItsLineAndGetsAnswerOrderAndTradeReports) {
  ASSERT_NO_FATAL_FAILURE(connect());
  KORVAInsertOrderField order = korva_test::ValidOrder();
  ASSERT_EQ(api->ReqInsertOrder(&order), 0);
  auto line = front.waitForLine("1021|", 5s);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, "1021|000000001001|7|IF2301|4012.2000|2|1|0|0|1|0|0|0|5||0|0|0.0000");
  ASSERT_TRUE(spi.waitFor("OnRtnOrder", 2, 5s));
  ASSERT_TRUE(spi.waitFor("OnRtnMatchedInfo", 1, 5s));
  EXPECT_EQ(spi.callNames(), (std::vector<std::string>{"OnFrontConnected", "OnRspInsertOrder", "OnRtnOrder",
                                                       "OnRtnMatchedInfo", "OnRtnOrder"}));
  EXPECT_FALSE(spi.error("OnRspInsertOrder"));
  const auto answer = spi.record<KORVAOrderRspDataRtnField>("OnRspInsertOrder");
  EXPECT_EQ(answer->lRequestID, 5);
  EXPECT_EQ(answer->qdoOrderID, 50001);
  EXPECT_STREQ(answer->accountID, "000000001001");
  const auto trade = spi.record<KORVAMatchRtnField>("OnRtnMatchedInfo");
  EXPECT_EQ(trade->matchedAmount, 2);
  EXPECT_DOUBLE_EQ(trade->matchedPrice, 4012.2);
  EXPECT_EQ(spi.record<KORVAOrderRtnField>("OnRtnOrder", 1)->orderStatus, OrderDesk::kStatusFilled);
}

TEST_F(OrderFlow, RestingOrderIsCancelledByItsFrontNumber) {
  OrderDesk::Settings resting;
  resting.fillOnArrival = false;
  ASSERT_NO_FATAL_FAILURE(connect(resting));
  KORVAInsertOrderField order = korva_test::ValidOrder();
  ASSERT_EQ(api->ReqInsertOrder(&order), 0);
  ASSERT_TRUE(spi.waitFor("OnRtnOrder", 1, 5s));
  KORVACancelOrderField cancel{};
  std::strcpy(cancel.accountID, "1001");
  cancel.qdoOrderID = spi.record<KORVAOrderRspDataRtnField>("OnRspInsertOrder")->qdoOrderID;
  cancel.localOrderID = 7;
  std::strcpy(cancel.instrumentID, "IF2301");
  cancel.lRequestID = 6;
  cancel.sessionID = kSessionID;
  ASSERT_EQ(api->ReqCancelOrder(&cancel), 0);
  auto line = front.waitForLine("1022|", 5s);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, "1022|000000001001|50001|7|IF2301|6|8001||");
  ASSERT_TRUE(spi.waitFor("OnRtnCancelOrder", 1, 5s));
  EXPECT_FALSE(spi.error("OnRspCancelOrder"));
  EXPECT_EQ(spi.record<KORVAOrderCanceledRtnField>("OnRtnCancelOrder")->cancelAmount, 2);
}

TEST_F(OrderFlow, MassCancelWithoutExchangeEndsInAnEmptyField) {
  ASSERT_NO_FATAL_FAILURE(connect());
  KORVACancelAllOrderField cancelAll{};
  cancelAll.lRequestID = 9;
  std::strcpy(cancelAll.accountID, "1001");
  ASSERT_EQ(api->ReqCancelAllOrder(&cancelAll), 0);
  auto line = front.waitForLine("1222|", 5s);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, "1222|9|000000001001|");
  ASSERT_TRUE(spi.waitFor("OnRspCancelAllOrder", 1, 5s));
  EXPECT_EQ(spi.record<KORVACancelAllOrderRspField>("OnRspCancelAllOrder")->lRequestID, 9);
}

TEST_F(OrderFlow, LocalRefusalsReachTheAnswerCallbacksAndSendNothing) {
  ASSERT_NO_FATAL_FAILURE(connect());
  const std::uint64_t linesBefore = front.lineCount();
  KORVAInsertOrderField smuggler = korva_test::ValidOrder();
  std::strcpy(smuggler.customCategory, "x\r\n1022|1001|1|1|IF2301|1|1||");
  EXPECT_EQ(api->ReqInsertOrder(&smuggler), -3);
  KORVACancelOrderField nameless{};
  std::strcpy(nameless.accountID, "1001");
  std::strcpy(nameless.instrumentID, "IF2301");
  nameless.lRequestID = 8;
  EXPECT_EQ(api->ReqCancelOrder(&nameless), -52);
  KORVACancelAllOrderField badExchange{};
  badExchange.lRequestID = 10;
  std::strcpy(badExchange.accountID, "1001");
  std::strcpy(badExchange.exchangeID, "C|F");
  EXPECT_EQ(api->ReqCancelAllOrder(&badExchange), -3);
  session()->m_nLogined.store(0);
  KORVAInsertOrderField loggedOut = korva_test::ValidOrder();
  loggedOut.lRequestID = 11;
  EXPECT_EQ(api->ReqInsertOrder(&loggedOut), -31);

  ASSERT_TRUE(spi.waitFor("OnRspInsertOrder", 2, 5s));
  ASSERT_TRUE(spi.waitFor("OnRspCancelOrder", 1, 5s));
  ASSERT_TRUE(spi.waitFor("OnRspCancelAllOrder", 1, 5s));
  struct Expected {
    const char* callback;
    std::size_t index;
    long requestID;
    int code;
  };
  const Expected expected[] = {{"OnRspInsertOrder", 0, 5, -3},
                               {"OnRspCancelOrder", 0, 8, -52},
                               {"OnRspCancelAllOrder", 0, 10, -3},
                               {"OnRspInsertOrder", 1, 11, -31}};
  for (const Expected& e : expected) {
    const auto error = spi.error(e.callback, e.index);
    ASSERT_TRUE(error) << e.callback;
    EXPECT_EQ(error->requestID, e.requestID) << e.callback;
    EXPECT_EQ(error->nErrorID, e.code) << e.callback;
    EXPECT_EQ(error->sessionID, kSessionID) << e.callback;
  }
  const auto loggedOutAnswer = spi.record<KORVAOrderRspDataRtnField>("OnRspInsertOrder", 1);
  EXPECT_EQ(loggedOutAnswer->localOrderID, 7);
  EXPECT_STREQ(loggedOutAnswer->instrumentID, "IF2301");
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(front.lineCount(), linesBefore);
}

// Before the first connect no callback object is known: a refusal's line waits in the
// queue and reaches the callback object that Init registers; the separator line is not
// made at all.
TEST_F(OrderFlow, RefusalsBeforeTheFirstConnectReachTheCallbackObjectOfInit) {
  desk = std::make_unique<OrderDesk>();
  desk->attach(front);
  api.reset(KORVATraderApi::CreateKORVATraderApi(nullptr));
  KORVAInsertOrderField loggedOut = korva_test::ValidOrder();
  loggedOut.lRequestID = 21;
  EXPECT_EQ(api->ReqInsertOrder(&loggedOut), -31);
  KORVAInsertOrderField badInstrument = korva_test::ValidOrder();
  badInstrument.lRequestID = 22;
  std::strcpy(badInstrument.instrumentID, "IF|2301");
  EXPECT_EQ(api->ReqInsertOrder(&badInstrument), -3);

  std::string address = front.frontAddress();
  ASSERT_EQ(api->Init(&address[0], &spi), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, 5s));
  // Queued before the check-connect answer came in, so delivered before it.
  EXPECT_EQ(spi.callNames(), (std::vector<std::string>{"OnRspInsertOrder", "OnFrontConnected"}));
  const auto error = spi.error("OnRspInsertOrder");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->requestID, 21);
  EXPECT_EQ(error->nErrorID, -31);
}

TEST_F(OrderFlow, RequestFromInsideACallbackIsSent) {
  OrderDesk::Settings resting;
  resting.fillOnArrival = false;
  ASSERT_NO_FATAL_FAILURE(connect(resting));
  spi.setHook("OnRspInsertOrder", [this](const korva_test::RecordedCall&) {
    KORVACancelAllOrderField cancelAll{};
    cancelAll.lRequestID = 12;
    std::strcpy(cancelAll.accountID, "1001");
    api->ReqCancelAllOrder(&cancelAll);
  });
  KORVAInsertOrderField order = korva_test::ValidOrder();
  ASSERT_EQ(api->ReqInsertOrder(&order), 0);
  ASSERT_TRUE(spi.waitFor("OnRtnCancelOrder", 1, 5s));
  EXPECT_TRUE(front.waitForLine("1222|12|000000001001|", 1s));
}

}  // namespace
