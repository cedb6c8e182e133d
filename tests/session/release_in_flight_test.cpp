// Release while other threads are inside request methods: nothing is freed under a call
// in progress, and a call that starts after Release began returns -1 at once (run under
// ASan and TSan).
//
// The callback thread is held inside a callback until every calling thread has stopped:
// Release joins that thread before it frees the object, so the callers cannot start a
// call on freed memory whatever the scheduler does. A caller stops after its first -1;
// a local refusal otherwise returns its own code, so its -1 comes from Release alone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "KORVATraderApi.h"
#include "requests/api_ex.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/orders.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using korva_sim::SimFront;
using korva_test::ApiExPtr;
using korva_test::RecordingSpi;
using KORVASTRADOAPI::KORVAInsertOrderField;

namespace {

constexpr int kCallers = 8;
constexpr int kRounds = 20;
constexpr int kReleasing = -1;
constexpr auto kMustArrive = 10s;
constexpr auto kCallersStopWait = 20s;
constexpr char kMarkerLine[] = "1028|9|7|000000000001|-11|0|-00000001|hold here|cu2401|err";

KORVAInsertOrderField RefusedOrder() {
  KORVAInsertOrderField order = korva_test::ValidOrder();
  std::strcpy(order.instrumentID, "IF|2301");
  return order;
}

// One request of each kind: an order and a query that are sent, and two local refusals,
// one of them by a method that only the library's own class has.
using Call = std::function<int(CKORVATraderApiEx&)>;
const std::vector<Call>& CallsOfEachKind() {
  static const std::vector<Call> calls = {
      [](CKORVATraderApiEx& api) {
        KORVAInsertOrderField order = korva_test::ValidOrder();
        return api.ReqInsertOrder(&order);
      },
      [](CKORVATraderApiEx& api) {
        KORVASTRADOAPI::KORVAPositionField query{};
        std::strcpy(query.accountID, "1001");
        return api.ReqQryPosition(&query);
      },
      [](CKORVATraderApiEx& api) {
        KORVAInsertOrderField order = RefusedOrder();
        return api.ReqInsertOrder(&order);
      },
      [](CKORVATraderApiEx& api) {
        KORVASTRADOAPI::KORVAMatchTriggerField trigger{};
        std::strcpy(trigger.accountID, "1001");
        std::strcpy(trigger.instrumentID, "IF|2301");
        return api.ReqMatchTrigger(&trigger);
      },
  };
  return calls;
}

template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

struct Round {
  std::atomic<int> calling{0};  // callers that have made a call
  std::atomic<int> stopped{0};  // callers that have seen a -1
  std::atomic<bool> held{false};
  bool callersStoppedInTime = false;
  int callbackResult = 0;
};

void CallUntilReleasing(CKORVATraderApiEx& api, const Call& call, Round& round) {
  bool counted = false;
  while (call(api) != kReleasing) {
    if (!counted) round.calling.fetch_add(1);
    counted = true;
  }
  round.stopped.fetch_add(1);
}

class ReleaseInFlight : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(front.start()); }

  void runRound() {
    RecordingSpi spi;
    spi.setStoreLimit(0);
    ApiExPtr owner;
    ASSERT_NO_FATAL_FAILURE(korva_test::Connect(front, spi, owner));
    korva_test::MarkLoggedInWithoutQueryGap(owner.get());
    CKORVATraderApiEx* api = owner.release();
    std::shared_ptr<DoneSignal> freed = api->released_;
    Round round;
    // Runs on the callback thread, which Release joins before it frees the object.
    spi.setHook("OnRtnErrorMsg", [&](const korva_test::RecordedCall&) {
      round.held.store(true);
      round.callersStoppedInTime = WaitUntil([&] { return round.stopped.load() == kCallers; }, kCallersStopWait);
      KORVAInsertOrderField order = RefusedOrder();
      round.callbackResult = api->ReqInsertOrder(&order);
    });
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; ++i) {
      const Call& call = CallsOfEachKind()[i % CallsOfEachKind().size()];
      callers.emplace_back([&, call] { CallUntilReleasing(*api, call, round); });
    }
    const bool allCalling = WaitUntil([&] { return round.calling.load() == kCallers; }, kMustArrive);
    const bool heldInCallback = front.send(kMarkerLine) && WaitUntil([&] { return round.held.load(); }, kMustArrive);
    api->Release();
    for (std::thread& caller : callers) caller.join();
    EXPECT_TRUE(allCalling);
    EXPECT_TRUE(heldInCallback);
    EXPECT_TRUE(round.callersStoppedInTime) << "a refusal kept its own code after Release began";
    EXPECT_EQ(round.callbackResult, kReleasing);
    EXPECT_TRUE(freed->waitFor(kMustArrive));
    ASSERT_TRUE(front.waitForDisconnect(kMustArrive));
  }

  SimFront front;
};

TEST_F(ReleaseInFlight, CallsInProgressFinishAndLaterCallsReturnMinusOne) {
  for (int i = 0; i < kRounds; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(runRound());
  }
}

// Before Release none of the calls returns -1, so the rounds above tell Release's -1 apart.
TEST_F(ReleaseInFlight, NoCallReturnsMinusOneBeforeRelease) {
  RecordingSpi spi;
  ApiExPtr api;
  ASSERT_NO_FATAL_FAILURE(korva_test::Connect(front, spi, api));
  korva_test::MarkLoggedInWithoutQueryGap(api.get());
  for (const Call& call : CallsOfEachKind()) EXPECT_NE(call(*api), kReleasing);
}

}  // namespace
