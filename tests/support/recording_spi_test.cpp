/*
 * Checks RecordingSpi by calling it through its KORVATraderSpi base, as the library would. The
 * tests cover each slot being recorded under its own name in table order, arguments being copied
 * at the call, held callbacks blocking until release, hooks running before the call is counted,
 * and calls past the store limit being counted but not stored. Callbacks run on the test thread,
 * except in the latch test, which needs a second thread to block.
 */
#include "support/recording_spi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using korva_test::RecordedCall;
using korva_test::RecordingSpi;
using namespace KORVASTRADOAPI;
using namespace std::chrono_literals;

// Upper bound for every wait; a passing test returns as soon as its condition holds.
constexpr std::chrono::milliseconds kWait = 5s;

// Makes every callback once through the base class, as the library does.
void callEverySlot(KORVATraderSpi& spi) {
// Each macro emits the statement for its row's argument shape; the braces give each record its own
// scope, so the same local name serves every row.
#define CALL_NOARG(name) spi.name();
#define CALL_REASON(name) spi.name(0);
#define CALL_RTN(name, Record) \
  {                            \
    Record record{};           \
    spi.name(&record);         \
  }
#define CALL_RSP(name, Record)  \
  {                             \
    Record record{};            \
    spi.name(&record, nullptr); \
  }
#define CALL_QRY(name, Record)        \
  {                                   \
    Record record{};                  \
    spi.name(&record, nullptr, true); \
  }
  // Expands to one call per table row in table order, each with a zeroed local record and a null
  // error, so the recorded names must match kSpiCallbackNames exactly.
  KORVA_SPI_CALLBACKS(CALL_NOARG, CALL_REASON, CALL_RTN, CALL_RSP, CALL_QRY)
#undef CALL_NOARG
#undef CALL_REASON
#undef CALL_RTN
#undef CALL_RSP
#undef CALL_QRY
}

TEST(RecordingSpi, RecordsEveryCallbackUnderItsOwnName) {
  RecordingSpi spi;
  callEverySlot(spi);
  const std::vector<std::string> expected(std::begin(korva_test::kSpiCallbackNames),
                                          std::end(korva_test::kSpiCallbackNames));
  // Comparing the whole sequence catches a callback recorded under another name, a missed one, or
  // one out of slot order.
  EXPECT_EQ(spi.callNames(), expected);
}

TEST(RecordingSpi, KeepsACopyOfEachArgument) {
  RecordingSpi spi;
  KORVAOrderRtnField order{};
  order.localOrderID = 42;
  std::strcpy(order.instrumentID, "cu2401");
  KORVAErrorRtnField error{};
  error.nErrorID = -14;
  KORVATraderSpi& base = spi;
  base.OnRtnOrder(&order);
  // Changed after the call, so the recorded copy must still read 42.
  order.localOrderID = 0;  // the library reuses its records after the call
  base.OnRspQryOrderInfo(nullptr, &error, true);
  base.OnRspInsertOrder(nullptr, nullptr);
  base.OnFrontDisconnected(4097);

  const auto recorded = spi.record<KORVAOrderRtnField>("OnRtnOrder");
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->localOrderID, 42);
  EXPECT_STREQ(recorded->instrumentID, "cu2401");
  // The size check refuses to read the order's bytes as an error record, and index 1 does not
  // exist because OnRtnOrder was called once.
  EXPECT_FALSE(spi.record<KORVAErrorRtnField>("OnRtnOrder"));
  EXPECT_FALSE(spi.record<KORVAOrderRtnField>("OnRtnOrder", 1));

  const auto query = spi.call("OnRspQryOrderInfo");
  ASSERT_TRUE(query);
  EXPECT_FALSE(query->hasRecord);
  EXPECT_TRUE(query->endFlag);
  ASSERT_TRUE(spi.error("OnRspQryOrderInfo"));
  EXPECT_EQ(spi.error("OnRspQryOrderInfo")->nErrorID, -14);
  EXPECT_FALSE(spi.error("OnRspInsertOrder"));
  EXPECT_EQ(spi.call("OnFrontDisconnected")->reason, 4097);
}

TEST(RecordingSpi, HeldCallbacksWaitForRelease) {
  RecordingSpi spi;
  spi.hold();
  std::thread callbackThread([&spi] {
    KORVATraderSpi& base = spi;
    base.OnFrontConnected();
    base.OnFrontConnected();
  });
  // One blocked callback proves the thread reached the latch, and the count of 0 then shows that
  // nothing is counted before the latch opens.
  EXPECT_TRUE(spi.waitForHeld(1, kWait));
  EXPECT_EQ(spi.count("OnFrontConnected"), 0u);
  spi.release();
  EXPECT_TRUE(spi.waitFor("OnFrontConnected", 2, kWait));
  callbackThread.join();
}

TEST(RecordingSpi, HookRunsInsideTheCallbackBeforeTheCallIsSeen) {
  RecordingSpi spi;
  std::vector<long> seenByHook;
  // Starts at 1, so a 0 can only come from the hook reading the count.
  std::size_t storedWhenHookRan = 1;
  spi.setHook("OnRtnOrder", [&](const RecordedCall& call) {
    KORVAOrderRtnField order;
    std::memcpy(&order, call.recordBytes.data(), sizeof(order));
    seenByHook.push_back(order.localOrderID);
    storedWhenHookRan = spi.count("OnRtnOrder");
  });
  KORVAOrderRtnField order{};
  order.localOrderID = 7;
  static_cast<KORVATraderSpi&>(spi).OnRtnOrder(&order);
  EXPECT_EQ(seenByHook, std::vector<long>{7});
  // 0 shows the hook ran before store counted the call.
  EXPECT_EQ(storedWhenHookRan, 0u);
  EXPECT_EQ(spi.count("OnRtnOrder"), 1u);
}

TEST(RecordingSpi, CountsPastTheStoreLimit) {
  RecordingSpi spi;
  spi.setStoreLimit(1);
  KORVATraderSpi& base = spi;
  base.OnFrontConnected();
  base.OnFrontConnected();
  EXPECT_EQ(spi.count("OnFrontConnected"), 2u);
  // Both calls are counted, but with a limit of 1 only the first is stored.
  EXPECT_EQ(spi.calls().size(), 1u);
}

}  // namespace
