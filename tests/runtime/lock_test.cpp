/*
 * Checks the runtime's waiting primitives: a condition that times out when no notify comes during
 * the wait, a semaphore whose units each satisfy one await, a mutex guard that keeps concurrent
 * increments whole, and a doorbell that lets a consumer sleep on a lock-free queue without missing
 * a ring. Time-outs are in microseconds. The short one ends the waits that are expected to time
 * out, and the long one only comes into play if a wake-up is lost.
 */
#include "runtime/lock.h"
#include "runtime/lock_free_queue.h"

#include <apr_errno.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <thread>
#include <vector>

namespace {

using KORVAAPI::CCondition;
using KORVAAPI::CSemaphore;

constexpr long kShortWaitUs = 15000;
constexpr long kNeverUs = 60L * 1000 * 1000;  // longer than any scheduling delay
// The time-out result is checked against both ETIMEDOUT and this literal, so both must hold.
constexpr int kTimedOut = 110;

class ConditionTimeout : public ::testing::TestWithParam<bool> {};

// The condition keeps no state: a notify given before the wait does not end it.
TEST_P(ConditionTimeout, AwaitWithoutNotifyReturnsTimedOut) {
  CCondition cond(nullptr);
  // When the parameter is true, both notifies come before the wait, and the wait still times out.
  if (GetParam()) {
    cond.notify();
    cond.notifyAll();
  }
  const int rc = cond.await(kShortWaitUs);
  EXPECT_EQ(rc, ETIMEDOUT);
  EXPECT_EQ(rc, kTimedOut);
}

INSTANTIATE_TEST_SUITE_P(NotifyBefore, ConditionTimeout, ::testing::Bool());

TEST(Condition, CreateTwiceReportsTheFirstAndDestroyTwiceIsHarmless) {
  CCondition cond;
  EXPECT_EQ(cond.create(nullptr), 0);
  // A second create on a condition that is already created returns 1, and two destroys in a row
  // must not crash.
  EXPECT_EQ(cond.create(nullptr), 1);
  cond.destroy();
  cond.destroy();
}

struct SemaphoreCase {
  int initial;
  int posts;
  std::vector<int> awaits;  // results of successive awaits with a short time-out
};

class SemaphoreUnits : public ::testing::TestWithParam<SemaphoreCase> {};

TEST_P(SemaphoreUnits, EachUnitIsTakenOnce) {
  CSemaphore sem(nullptr, GetParam().initial);
  for (int i = 0; i < GetParam().posts; ++i) {
    sem.sem_post();
  }
  for (int expected : GetParam().awaits) {
    EXPECT_EQ(sem.await(kShortWaitUs), expected);
  }
}

// With nothing to take, the await times out. One initial unit gives one success, two posts give
// two successes, and the await after the last unit times out.
INSTANTIATE_TEST_SUITE_P(Counts, SemaphoreUnits,
                         ::testing::Values(SemaphoreCase{0, 0, {APR_TIMEUP}},
                                           SemaphoreCase{1, 0, {APR_SUCCESS, APR_TIMEUP}},
                                           SemaphoreCase{0, 2, {APR_SUCCESS, APR_SUCCESS, APR_TIMEUP}}));

TEST(Semaphore, PostFromAnotherThreadWakesAnUnlimitedWait) {
  CSemaphore sem(nullptr, 0);
  std::thread poster([&] { sem.sem_post(); });
  // A time-out of -1 waits without limit, so this returns only after the other thread posts.
  EXPECT_EQ(sem.await(-1), APR_SUCCESS);
  poster.join();
}

TEST(MutexLockGuard, SerialisesWritersOfSharedData) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 10000;
  KORVAAPI::MutexLock lock;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        KORVAAPI::MutexLockGuard guard(lock);
        ++counter;
      }
    });
  }
  for (std::thread& t : threads) {
    t.join();
  }
  // Four threads times 10000 rounds gives 40000; a lost increment would leave the count lower.
  EXPECT_EQ(counter, long{kThreads} * kRounds);
}

TEST(Doorbell, RingWithNobodyAsleepIsHarmlessAndAReadyItemIsNotSleptOn) {
  KORVAAPI::CDoorbell bell;
  bell.ring();
  // A predicate that is already true makes sleepUnless return 0 at once instead of waiting out the
  // long time-out.
  EXPECT_EQ(bell.sleepUnless(kNeverUs, [] { return true; }), 0);
}

// The consumer sleeps whenever it finds the ring empty; a lost ring would leave it asleep
// until the long time-out, which is counted.
TEST(Doorbell, EveryItemRungForWakesASleepingConsumer) {
  constexpr long kItems = 100000;
  // The queue has room for 64 items only, so the producer often finds it full and yields until the
  // consumer pops.
  LOCK_FREE::ArrayLockFreeQueue<long> items(64);
  KORVAAPI::CDoorbell bell;
  std::thread producer([&] {
    for (long n = 0; n < kItems; ++n) {
      while (!items.push(n)) {
        std::this_thread::yield();
      }
      bell.ring();
    }
  });
  long expected = 0;
  int timeOuts = 0;
  while (expected < kItems) {
    long value = -1;
    if (items.pop(value)) {
      ASSERT_EQ(value, expected);
      ++expected;
      continue;
    }
    // The consumer sleeps only after a failed pop. The predicate lets it skip the sleep when an
    // item arrived in between, and a wait that ends by time-out is counted as a lost ring.
    if (bell.sleepUnless(kNeverUs, [&] { return items.size() > 0; }) == ETIMEDOUT) {
      ++timeOuts;
    }
  }
  producer.join();
  EXPECT_EQ(timeOuts, 0);
}

}  // namespace
