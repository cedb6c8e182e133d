// The gap check of concurrent queries of one kind, and its refusal line queued with no
// lock held.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "gap_queries.h"
#include "unconnected_api.h"

using namespace std::chrono_literals;
using KORVASTRADOAPI::KORVACapitalField;
using requests_test::UnconnectedApi;

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 200;

KORVACapitalField Query() {
  KORVACapitalField query{};
  query.lRequestID = 5;
  std::strcpy(query.accountID, "000000001001");
  return query;
}

TEST(QueryGapLock, OneOfManySimultaneousQueriesPassesAGapMeantForOne) {
  UnconnectedApi api;
  api.api().qryGap_.clock = &requests_test::FakeNow;
  for (int round = 0; round < kRounds; ++round) {
    api.api().qryGap_.m_dCapitaLastQryTime = 0;
    api.api().qryGap_.m_capitaLastAccountID = "000000001001";
    std::atomic<int> ready{0};
    std::atomic<int> passed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&] {
        KORVACapitalField query = Query();
        ++ready;
        while (ready.load() < kThreads) std::this_thread::yield();
        if (requests_test::CapitalQuery(api.api(), query) == requests_test::kPassedButNotSent) ++passed;
      });
    }
    for (std::thread& thread : threads) thread.join();
    ASSERT_EQ(passed.load(), 1) << "round " << round;
    api.takeLines();
  }
}

// With the data queue full, queueing a refusal waits for the callback thread. Meanwhile
// the gap lock must be free, since that thread may need it for a query of its own.
TEST(QueryGapLock, RefusalWaitingForRoomHoldsNoLock) {
  UnconnectedApi api;
  api.api().qryGap_.clock = &requests_test::FakeNow;
  const char filler[] = "1028|0|0||0|0|0|||err\r\n";
  while (api.sh()->m_queue.size() < CSessionHandle::kDataQueueSlots - 1) {
    api.sh()->pushLine(filler, sizeof filler - 1);
  }
  KORVACapitalField query = Query();
  requests_test::CapitalQuery(api.api(), query);
  requests_test::CapitalQuery(api.api(), query);  // stores the time
  auto refused = std::async(std::launch::async, [&] {
    KORVACapitalField again = Query();
    return requests_test::CapitalQuery(api.api(), again);
  });
  EXPECT_EQ(refused.wait_for(100ms), std::future_status::timeout);  // waiting for room
  std::unique_lock<std::mutex> gapLock(api.api().qryGap_.lock, std::defer_lock);
  EXPECT_TRUE(gapLock.try_lock());
  if (gapLock.owns_lock()) gapLock.unlock();
  api.sh()->releaseDataObject(api.sh()->popData());
  EXPECT_EQ(refused.get(), -11);
}

}  // namespace
