// The data queue's full-queue rules, on a session that never connects.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "KORVATraderApi.h"
#include "runtime/thread.h"
#include "session/session_handle.h"

namespace {

// The queue holds one line fewer than its slot count, so fill leaves it exactly full.
constexpr unsigned kQueueCapacity = CSessionHandle::kDataQueueSlots - 1;

void fill(CSessionHandle& session) {
  static const char kLine[] = "1000\r\n";
  // sizeof kLine - 1 leaves out the closing NUL, so each push carries the six bytes of "1000\r\n".
  for (unsigned i = 0; i < kQueueCapacity; ++i) ASSERT_EQ(session.pushLine(kLine, sizeof kLine - 1), 0);
  ASSERT_EQ(session.m_queue.size(), kQueueCapacity);
}

TEST(DataQueue, FullQueueDropsAtOnceOnTheCallbackThread) {
  CSessionHandle session;
  fill(session);
  // Marking this thread as the callback thread makes push drop at once, because it cannot wait on
  // the thread that would pop.
  session.m_cbThrId.store(KORVAAPI::GetCurThrID());
  const auto before = std::chrono::steady_clock::now();
  // push returns 0 for a dropped node as well as a queued one.
  EXPECT_EQ(session.push(CSessionHandle::getNewDataObj()), 0);  // freed, not queued
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  EXPECT_EQ(session.m_queue.size(), kQueueCapacity);
}

// Takes every callback and does nothing.
struct SilentSpi : KORVASTRADOAPI::KORVATraderSpi {};

TEST(DataQueue, FullQueueWaitsOnOtherThreadsUntilThereIsRoom) {
  SilentSpi spi;
  CSessionHandle session;
  session.m_pSpi.store(&spi);  // connected once: a callback thread makes room
  fill(session);
  std::atomic<bool> pushed{false};
  std::thread producer([&] {
    session.push(CSessionHandle::getNewDataObj());
    pushed = true;
  });
  // The 50 ms give the producer time to reach the full queue and block there.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(pushed.load());
  // Freeing one node makes room for the producer's node, so the size comes back to capacity.
  session.releaseDataObject(session.popData());
  producer.join();
  EXPECT_TRUE(pushed.load());
  EXPECT_EQ(session.m_queue.size(), kQueueCapacity);
}

TEST(DataQueue, FullQueueDropsAtOnceBeforeTheFirstConnect) {
  CSessionHandle session;
  fill(session);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(session.push(CSessionHandle::getNewDataObj()), 0);  // freed, not queued
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  EXPECT_EQ(session.m_queue.size(), kQueueCapacity);
}

TEST(DataQueue, NodesLeftInTheQueueAreFreedAtTeardown) {
  CSessionHandle session;  // LeakSanitizer reports the nodes if teardown forgets them
  fill(session);
}

}  // namespace
