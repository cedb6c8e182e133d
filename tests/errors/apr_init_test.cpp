/*
 * Checks SharedRuntime through fake start and stop hooks that count their calls and flag any start
 * while running or stop while stopped. The tests expect the start hook on the first retain and the
 * stop hook on the last release, with starts and stops alternating even under concurrent use; the
 * last test uses the real APR runtime.
 */
#include "errors/apr_init.h"

#include <apr_pools.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;
constexpr int kRoundsPerThread = 2000;

std::atomic<int> starts{0};
std::atomic<int> stops{0};
std::atomic<bool> running{false};
std::atomic<int> misorderedHooks{0};

// exchange returns the previous state, so a start while already running, or a stop while stopped,
// counts as misordered.
void fakeStart() {
  if (running.exchange(true)) {
    ++misorderedHooks;
  }
  ++starts;
}

void fakeStop() {
  if (!running.exchange(false)) {
    ++misorderedHooks;
  }
  ++stops;
}

class SharedRuntimeTest : public ::testing::Test {
 protected:
  // The counters are globals shared by every test, so each test resets them.
  void SetUp() override {
    starts = 0;
    stops = 0;
    running = false;
    misorderedHooks = 0;
  }

  SharedRuntime runtime_{fakeStart, fakeStop};
};

TEST_F(SharedRuntimeTest, UnloadingWithALiveSessionLeavesTheRuntimeUp) {
  runtime_.retain();   // load-time holder
  runtime_.retain();   // live session
  runtime_.release();  // unload
  EXPECT_EQ(stops, 0);
  runtime_.release();  // the session ends last
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 1);
}

TEST_F(SharedRuntimeTest, StartsAgainAfterTheLastUserLeft) {
  runtime_.retain();
  runtime_.release();
  runtime_.retain();
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(running);
}

// A release with no holder must run no stop hook and must leave the count able to start on the
// next retain.
TEST_F(SharedRuntimeTest, UnmatchedReleaseDoesNotBlockTheNextStart) {
  runtime_.release();
  EXPECT_EQ(stops, 0);
  runtime_.retain();
  EXPECT_EQ(starts, 1);
}

// 8 threads × 2000 rounds make 16000 retain/release pairs; equal starts and stops with no
// misordered hook require the hooks to run one at a time.
TEST_F(SharedRuntimeTest, ConcurrentUsersStartAndStopInTurn) {
  std::vector<std::thread> users;
  for (int t = 0; t < kThreads; ++t) {
    users.emplace_back([this] {
      for (int round = 0; round < kRoundsPerThread; ++round) {
        runtime_.retain();
        runtime_.release();
      }
    });
  }
  for (std::thread& user : users) {
    user.join();
  }
  EXPECT_EQ(misorderedHooks, 0);
  EXPECT_EQ(starts, stops);
  EXPECT_FALSE(running);
}

TEST(AprRuntime, PoolsWorkWhileRetained) {
  korva_apr_retain();
  apr_pool_t* pool = nullptr;
  ASSERT_EQ(apr_pool_create(&pool, nullptr), APR_SUCCESS);
  EXPECT_NE(apr_palloc(pool, 1), nullptr);
  apr_pool_destroy(pool);
  korva_apr_release();
}

}  // namespace
