// Conditional orders against the simulated front: a price-trigger order entered, queried,
// modified, fired and cancelled, with the answers and reports reaching their callbacks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "KORVATraderApi.h"
#include "sim/front_errors.h"
#include "sim/sim_front.h"
#include "sim/trigger_desk.h"
#include "support/connected_api.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using namespace KORVASTRADOAPI;
using korva_sim::SimFront;
using korva_sim::TriggerDesk;
using korva_test::RecordingSpi;

namespace {

// Number the trigger desk is expected to give the first conditional order it takes. gtest builds a
// fresh fixture for each test, so each test's first entry expects this number again, and later
// requests name the order by it.
constexpr long kFirstExtOrder = 90001;

// A price trigger that rests until rb2405 is at or above 3490. Account "1001" comes back padded as
// "000000001001", and local number 7 and request id 11 are echoed in the answer.
KORVAPricesTriggerField RestingPriceTrigger() {
  KORVAPricesTriggerField o{};
  std::strcpy(o.accountID, "1001");
  o.localOrderID = 7;
  std::strcpy(o.instrumentID, "rb2405");
  o.insertPrice = 3500.5;
  o.comparePrice = 3490;
  o.orderAmount = 2;
  o.lRequestID = 11;
  o.compareFlag = TriggerDesk::kCompareAtOrAbove;
  return o;
}

class ConditionalFlow : public ::testing::Test {
 protected:
  // Order matters: the desk is attached before the API connects, so it is in place for the first
  // conditional line. The session is marked logged in because the query waits for login. A failed
  // ASSERT here ends the test before its body.
  void SetUp() override {
    ASSERT_TRUE(front.start());
    desk.attach(front);
    ASSERT_NO_FATAL_FAILURE(korva_test::Connect(front, spi, api));
    korva_test::MarkLoggedIn(api.get());
  }

  SimFront front;
  TriggerDesk desk;
  RecordingSpi spi;
  korva_test::ApiExPtr api;
};

TEST_F(ConditionalFlow, PriceTriggerOrderIsAnsweredQueriedFiredAndGone) {
  KORVAPricesTriggerField order = RestingPriceTrigger();
  ASSERT_EQ(api->ReqPricesTrigger(&order), 0);
  // An entry gives an answer and a first report; the reads below take the answer to be recorded
  // once the report has arrived.
  ASSERT_TRUE(spi.waitFor("OnRtnPricesTrigger", 1, 5s));
  const auto answer = spi.record<KORVAExtOrderRspDataField>("OnRspExtInsertOrder");
  ASSERT_TRUE(answer);
  EXPECT_FALSE(spi.call("OnRspExtInsertOrder")->hasError);
  EXPECT_EQ(answer->localOrderID, 7);
  EXPECT_EQ(answer->extQdoOrderID, kFirstExtOrder);
  EXPECT_EQ(answer->lRequestID, 11);
  EXPECT_STREQ(answer->accountID, "000000001001");

  KORVAQryExtOrderField query{};
  std::strcpy(query.accountID, "1001");
  query.lRequestID = 12;
  // Type 1 selects price triggers, whose rows arrive on OnRspQryPricesTrigger carrying this
  // query's request id 12, not the order's 11.
  query.extOrderType = 1;
  ASSERT_EQ(api->ReqQryExtOrder(&query), 0);
  ASSERT_TRUE(spi.waitFor("OnRspQryPricesTrigger", 1, 5s));
  const auto listed = spi.record<KORVAQryPricesTriggerField>("OnRspQryPricesTrigger");
  ASSERT_TRUE(listed);
  // With one order resting, its single row is also the last, so endFlag is set on it.
  EXPECT_TRUE(spi.call("OnRspQryPricesTrigger")->endFlag);
  EXPECT_EQ(listed->extQdoOrderID, kFirstExtOrder);
  EXPECT_EQ(listed->lRequestID, 12);
  EXPECT_DOUBLE_EQ(listed->comparePrice, 3490);

  KORVAPricesTriggerModifyField change{};
  std::strcpy(change.accountID, "1001");
  change.lRequestID = 13;
  change.localOrderID = 7;
  change.extQdoOrderID = kFirstExtOrder;
  change.comparePrice = 3495;
  ASSERT_EQ(api->ReqPricesTriggerModify(&change), 0);
  // The modification is reported as the second report, at index 1, with the new compare price.
  ASSERT_TRUE(spi.waitFor("OnRtnPricesTrigger", 2, 5s));
  EXPECT_DOUBLE_EQ(spi.record<KORVAPricesTriggerRtnField>("OnRtnPricesTrigger", 1)->comparePrice, 3495);

  desk.marketPrice(front, "rb2405", 3494);  // not yet
  // At-or-above against the modified 3495: 3494 fails and 3495 fires, giving the third report,
  // index 2, with a regular order number, and leaving the book empty.
  desk.marketPrice(front, "rb2405", 3495);
  ASSERT_TRUE(spi.waitFor("OnRtnPricesTrigger", 3, 5s));
  const auto fired = spi.record<KORVAPricesTriggerRtnField>("OnRtnPricesTrigger", 2);
  EXPECT_EQ(fired->orderStatus, TriggerDesk::kStatusTriggered);
  EXPECT_GT(fired->qdoOrderID, 0);
  EXPECT_STREQ(fired->statusMsg, "triggered");
  EXPECT_TRUE(desk.book().empty());

  // The fired order is no longer in the book, so this cancel is answered with an error that still
  // echoes request id 14.
  KORVACancelExtOrderField cancel{};
  std::strcpy(cancel.accountID, "1001");
  cancel.lRequestID = 14;
  cancel.extQdoOrderID = kFirstExtOrder;
  ASSERT_EQ(api->ReqCancelExtOrder(&cancel), 0);
  ASSERT_TRUE(spi.waitFor("OnRspExtCancelOrder", 1, 5s));
  const auto error = spi.error("OnRspExtCancelOrder");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->nErrorID, korva_sim::front_errors::kNoSuchConditionalOrder);
  EXPECT_EQ(spi.record<KORVAExtOrderRspDataField>("OnRspExtCancelOrder")->lRequestID, 14);
}

TEST_F(ConditionalFlow, CancelledOrderLeavesTheBookWithItsReport) {
  KORVAPricesTriggerField order = RestingPriceTrigger();
  ASSERT_EQ(api->ReqPricesTrigger(&order), 0);
  ASSERT_TRUE(spi.waitFor("OnRtnPricesTrigger", 1, 5s));
  KORVACancelExtOrderField cancel{};
  std::strcpy(cancel.accountID, "1001");
  cancel.lRequestID = 14;
  cancel.localOrderID = 7;
  cancel.extQdoOrderID = kFirstExtOrder;
  cancel.extOrderType = 1;
  ASSERT_EQ(api->ReqCancelExtOrder(&cancel), 0);
  ASSERT_TRUE(spi.waitFor("OnRtnPricesTrigger", 2, 5s));
  EXPECT_FALSE(spi.call("OnRspExtCancelOrder")->hasError);
  EXPECT_EQ(spi.record<KORVAPricesTriggerRtnField>("OnRtnPricesTrigger", 1)->orderStatus,
            TriggerDesk::kStatusCancelled);
  EXPECT_TRUE(desk.book().empty());
}

// The other kinds are answered on 1329, and a query of one of them is answered on a line
// that the library drops: no callback arrives for it.
TEST_F(ConditionalFlow, OtherKindsAreAnsweredAndTheirQueriesDropped) {
  KORVAArbitrageField arbitrage{};
  std::strcpy(arbitrage.accountID, "1001");
  arbitrage.lRequestID = 21;
  arbitrage.localOrderID = 8;
  std::strcpy(arbitrage.instrumentID, "m2409");
  std::strcpy(arbitrage.instrumentID2, "m2501");
  ASSERT_EQ(api->ReqArbitrage(&arbitrage), 0);
  ASSERT_TRUE(spi.waitFor("OnRspExtInsertOrder", 1, 5s));
  EXPECT_EQ(spi.record<KORVAExtOrderRspDataField>("OnRspExtInsertOrder")->extOrderType, 4);

  KORVAQryExtOrderField query{};
  std::strcpy(query.accountID, "1001");
  query.lRequestID = 22;
  query.extOrderType = 4;
  // The dropped answer gives no callback to wait for, so the test waits for a "1340|" line counted
  // after `before`.
  const std::uint64_t before = front.lineCount();
  ASSERT_EQ(api->ReqQryExtOrder(&query), 0);
  ASSERT_TRUE(front.waitForLine("1340|", 5s, before));
  // A price-trigger query after it: its answer arrives, and nothing came before it.
  query.extOrderType = 1;
  // The record is reused with request id 22. If the dropped answer had raised a callback, the
  // total would exceed the three counted below.
  query.extQdoOrderID = kFirstExtOrder;
  ASSERT_EQ(api->ReqQryExtOrder(&query), 0);
  ASSERT_TRUE(spi.waitFor("OnRspQryPricesTrigger", 1, 5s));
  EXPECT_EQ(spi.totalCount(), 3u);  // connected, the arbitrage answer and the query answer
}

}  // namespace
