// The queries end to end against the simulated front's order and query desks: after a
// filled and a resting order, each query's multi-line answer reaches its callback with
// the last line marked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "KORVATraderApi.h"
#include "sim/order_desk.h"
#include "sim/query_desk.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using namespace KORVASTRADOAPI;

namespace {

// Upper bound on every wait for callbacks. A wait that runs out fails its assertion instead of
// hanging the test.
constexpr auto kWait = 5s;
// Handed to the order desk as restFromAmount. With it, the 10-lot order stays unfilled while the
// 2- and 3-lot orders fill, as the queries below find.
constexpr long kRestingLots = 10;

class QueryFlow : public ::testing::Test {
 protected:
  // The query desk reads from the order desk, so the order desk is built first, and both attach
  // before the front starts. The three inserts leave two filled orders (IF2412 and cu2502) and one
  // resting. Waiting for the three insert answers keeps every query from running before the desks
  // hold all three orders.
  void SetUp() override {
    korva_sim::OrderDesk::Settings trading;
    trading.restFromAmount = kRestingLots;
    orders = std::make_unique<korva_sim::OrderDesk>(trading);
    orders->attach(front);
    queries = std::make_unique<korva_sim::QueryDesk>(*orders);
    queries->attach(front);
    ASSERT_TRUE(front.start());
    // Connect asserts inside a helper, where a failed ASSERT returns only from that helper. This
    // wrapper makes the failure stop SetUp as well.
    ASSERT_NO_FATAL_FAILURE(korva_test::Connect(front, spi, api));
    korva_test::MarkLoggedInWithoutQueryGap(api.get());
    ASSERT_EQ(insert(1, 2, "IF2412"), 0);
    ASSERT_EQ(insert(2, 3, "cu2502"), 0);
    ASSERT_EQ(insert(3, kRestingLots, "IF2412"), 0);
    ASSERT_TRUE(spi.waitFor("OnRspInsertOrder", 3, kWait));
  }

  // The local id doubles as the request id. Every order is a buy at the same price, and SetUp
  // expects the call to return 0.
  int insert(long local, long lots, const char* instrument) {
    KORVAInsertOrderField order{};
    std::strcpy(order.accountID, "1001");
    order.localOrderID = local;
    std::strcpy(order.instrumentID, instrument);
    order.insertPrice = 3925.4;
    order.orderAmount = lots;
    order.buySellType = 1;
    order.lRequestID = local;
    return api->ReqInsertOrder(&order);
  }

  // Waits for `count` lines of `callback` and checks that only the last is marked.
  void expectAnswer(const char* callback, std::size_t count) {
    // Waits until `count` lines have arrived, then pauses so that a surplus line would show up in
    // the exact count. For count 3 the flags must read false, false, true, and no line may carry
    // an error.
    ASSERT_TRUE(spi.waitFor(callback, count, kWait)) << callback;
    std::this_thread::sleep_for(50ms);  // nothing more arrives
    ASSERT_EQ(spi.count(callback), count) << callback;
    for (std::size_t i = 0; i < count; ++i) {
      const auto call = spi.call(callback, i);
      EXPECT_FALSE(call->hasError) << callback << " " << i;
      EXPECT_EQ(call->endFlag, i + 1 == count) << callback << " " << i;
    }
  }

  korva_sim::SimFront front;
  std::unique_ptr<korva_sim::OrderDesk> orders;
  std::unique_ptr<korva_sim::QueryDesk> queries;
  korva_test::RecordingSpi spi;
  korva_test::ApiPtr api;
};

// Only the filled 2- and 3-lot orders hold positions, so two lines come back with IF2412 first.
// The capital answer is a single line covering those 5 lots.
TEST_F(QueryFlow, PositionsAndCapitalOfTheFilledOrders) {
  KORVAPositionField position{};
  position.lRequestID = 40;
  std::strcpy(position.accountID, "1001");
  ASSERT_EQ(api->ReqQryPosition(&position), 0);
  expectAnswer("OnRspQryPosition", 2);
  const auto first = spi.record<KORVAPositionInfoRtnField>("OnRspQryPosition", 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->lRequestID, 40);
  EXPECT_STREQ(first->instrumentID, "IF2412");
  EXPECT_EQ(first->positionAmount, 2);
  EXPECT_STREQ(first->exchangeID, "CFFEX");

  KORVACapitalField capital{};
  capital.lRequestID = 41;
  std::strcpy(capital.accountID, "1001");
  ASSERT_EQ(api->ReqQryCustomerCapital(&capital), 0);
  expectAnswer("OnRspCustomerCapital", 1);
  const auto money = spi.record<KORVACapitalInfoRtnField>("OnRspCustomerCapital");
  ASSERT_TRUE(money);
  EXPECT_EQ(money->requestID, 41);
  EXPECT_DOUBLE_EQ(money->fee, 2.5);      // 5 lots filled at 0.5 a lot
  EXPECT_DOUBLE_EQ(money->margin, 5000);  // 1000 a lot
  EXPECT_STREQ(money->currencyID, "CNY");
}

// The order query returns all three orders, with the unfilled resting one at index 2. The trade
// query returns one line per filled order; the second is the 3-lot cu2502 fill. Position details
// also come back as two lines, and the combine detail as one line echoing request id 45.
TEST_F(QueryFlow, OrdersTradesAndDetails) {
  KORVAOrderField orderQuery{};
  orderQuery.lRequestID = 42;
  std::strcpy(orderQuery.accountID, "1001");
  ASSERT_EQ(api->ReqQryOrderInfo(&orderQuery), 0);
  expectAnswer("OnRspQryOrderInfo", 3);
  const auto resting = spi.record<KORVAOrderCommRtnField>("OnRspQryOrderInfo", 2);
  ASSERT_TRUE(resting);
  EXPECT_EQ(resting->localOrderID, 3);
  EXPECT_EQ(resting->orderAmount, kRestingLots);
  EXPECT_EQ(resting->matchedAmount, 0);

  KORVAMatchField tradeQuery{};
  tradeQuery.lRequestID = 43;
  std::strcpy(tradeQuery.accountID, "1001");
  ASSERT_EQ(api->ReqQryMatchInfo(&tradeQuery), 0);
  expectAnswer("OnRspQryMatchInfo", 2);
  EXPECT_EQ(spi.record<KORVAMatchedRtnField>("OnRspQryMatchInfo", 1)->matchedAmount, 3);

  KORVAPositionDetailField detailQuery{};
  detailQuery.lRequestID = 44;
  std::strcpy(detailQuery.accountID, "1001");
  ASSERT_EQ(api->ReqQryPositionDetail(&detailQuery), 0);
  expectAnswer("OnRspQryPositionDetail", 2);

  KORVAArbitrageCombineDetailField combineQuery{};
  combineQuery.lRequestID = 45;
  std::strcpy(combineQuery.accountID, "1001");
  ASSERT_EQ(api->ReqQryArbitrageCombineDetail(&combineQuery), 0);
  expectAnswer("OnRspQryArbitrageCombineDetail", 1);
  EXPECT_EQ(spi.record<KORVAArbitrageCombineDetailRtnField>("OnRspQryArbitrageCombineDetail")->lRequestID, 45);
}

// The known instrument comes back as one line with multiplier 300. XX9999 gets an error line
// instead, so a plain wait replaces expectAnswer, which requires error-free lines. The record
// still names the instrument asked for.
TEST_F(QueryFlow, InstrumentsAndTradeCodes) {
  KORVASpecificInstrumentField instrument{};
  instrument.lRequestID = 46;
  std::strcpy(instrument.accountID, "1001");
  std::strcpy(instrument.InstrumentID, "IF2412");
  ASSERT_EQ(api->ReqQrySpecifyInstrument(&instrument), 0);
  expectAnswer("OnRspQrySpecifyInstrument", 1);
  EXPECT_DOUBLE_EQ(spi.record<KORVAInstrumentRtnField>("OnRspQrySpecifyInstrument")->contractMultiplier, 300);

  std::strcpy(instrument.InstrumentID, "XX9999");
  ASSERT_EQ(api->ReqQrySpecifyInstrument(&instrument), 0);
  ASSERT_TRUE(spi.waitFor("OnRspQrySpecifyInstrument", 2, kWait));
  const auto unknown = spi.call("OnRspQrySpecifyInstrument", 1);
  EXPECT_TRUE(unknown->hasError);
  EXPECT_STREQ(spi.record<KORVAInstrumentRtnField>("OnRspQrySpecifyInstrument", 1)->instrumentID, "XX9999");

  KORVAExchangeInstrumentField exchange{};
  exchange.lRequestID = 47;
  std::strcpy(exchange.accountID, "1001");
  std::strcpy(exchange.exchangeID, "CFFEX");
  ASSERT_EQ(api->ReqQryExchangeInstrument(&exchange), 0);
  expectAnswer("OnRspQryExchangeInstrument", 2);

  KORVAAbiInstrumentField spreads{};
  spreads.lRequestID = 48;
  std::strcpy(spreads.accountID, "1001");
  ASSERT_EQ(api->ReqQryArbitrageInstrument(&spreads), 0);
  expectAnswer("OnRspArbitrageInstrument", 1);

  KORVAQryTradeCodeField codes{};
  codes.lRequestID = 49;
  std::strcpy(codes.accountID, "1001");
  ASSERT_EQ(api->ReqQryTradeCode(&codes), 0);
  expectAnswer("OnRspQryTradeCode", 2);
  EXPECT_STREQ(spi.record<KORVAQryTradeCodeRtnField>("OnRspQryTradeCode", 0)->exchangeCode, "CFFEX");
}

}  // namespace
