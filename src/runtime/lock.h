#pragma once

#include <apr_pools.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace KORVAAPI {

// Adaptive (briefly spinning), non-recursive mutex: a thread that locks it twice
// deadlocks.
class MutexLock {
 public:
  MutexLock();
  ~MutexLock();
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  // Const so that a guard over a const reference can lock it.
  void lock() const;
  void unlock() const;
  // True when the mutex was free and is now held by the caller.
  bool try_lock() const;
  // Releases the mutex once; later calls do nothing.
  void destroy();

 private:
  mutable pthread_mutex_t mutex_;
  pthread_mutexattr_t mattr_;
  bool isDelete_ = false;
};

class MutexLockGuard {
 public:
  explicit MutexLockGuard(const MutexLock& mutex) : mutex_(mutex) { mutex_.lock(); }
  ~MutexLockGuard() { mutex_.unlock(); }
  MutexLockGuard(const MutexLockGuard&) = delete;
  MutexLockGuard& operator=(const MutexLockGuard&) = delete;

 private:
  const MutexLock& mutex_;
};

// Condition variable with a mutex of its own, held only around a wait. It keeps no
// state: a notify with nobody waiting is lost, and callers that need a predicate
// keep their own (see wait_unless). Time-outs run on the monotonic clock, so
// stepping the wall clock neither stalls a wait nor ends it early.
class CCondition {
 public:
  CCondition() = default;
  explicit CCondition(apr_pool_t* pool);
  ~CCondition();
  CCondition(const CCondition&) = delete;
  CCondition& operator=(const CCondition&) = delete;

  // 0 when made now, 1 when it already existed. The pool plays no part.
  int create(apr_pool_t* pool);
  // Wakes every waiter and releases the condition; nothing when not created.
  void destroy();

  // Waits at most `us` microseconds: 0 when woken, ETIMEDOUT when the time ran out.
  int await(long us);
  // Waits without a time limit.
  int wait();
  // Checks `ready` under the condition's mutex and sleeps only when it fails, so
  // that a notify_locked given after the caller's last look cannot be missed.
  template <typename Ready>
  int wait_unless(Ready ready);
  // As wait_unless, for at most `us` microseconds: 0 when ready or woken, else ETIMEDOUT.
  template <typename Ready>
  int await_unless(long us, Ready ready);

  // Neither takes the mutex.
  void notify();
  void notifyAll();
  // Notifies while holding the mutex; pairs with wait_unless.
  void notify_locked();

  pthread_mutex_t* get_mutex() { return &m_mutex; }

 private:
  static timespec deadlineAfter(long us);

  pthread_cond_t m_cond;
  pthread_mutex_t m_mutex;
  int m_bCreated = 0;
};

template <typename Ready>
int CCondition::wait_unless(Ready ready) {
  pthread_mutex_lock(&m_mutex);
  const int rc = ready() ? 0 : pthread_cond_wait(&m_cond, &m_mutex);
  pthread_mutex_unlock(&m_mutex);
  return rc;
}

template <typename Ready>
int CCondition::await_unless(long us, Ready ready) {
  const timespec deadline = deadlineAfter(us);
  pthread_mutex_lock(&m_mutex);
  const int rc = ready() ? 0 : pthread_cond_timedwait(&m_cond, &m_mutex, &deadline);
  pthread_mutex_unlock(&m_mutex);
  return rc;
}

// A condition on which consumers sleep until producers hand them something. A producer
// rings after each hand-off, and the ring signals only while a consumer sleeps or is about
// to: a hand-off to a consumer that is busy or spinning costs no lock and no system call.
class CDoorbell {
 public:
  CDoorbell() : cond_(nullptr) {}
  CDoorbell(const CDoorbell&) = delete;
  CDoorbell& operator=(const CDoorbell&) = delete;

  // Called after the item was made visible to `ready` of the consumers.
  void ring() {
    // A read-modify-write, like the sleeper's announcement: of the two, the later one
    // sees the other, so either this ring sees the sleeper or the sleeper's last look
    // sees the item.
    if (sleepers_.fetch_add(0, std::memory_order_acq_rel) != 0) {
      cond_.notify_locked();
    }
  }
  // Sleeps at most `us` microseconds unless `ready` holds: 0 when ready or rung,
  // else ETIMEDOUT.
  template <typename Ready>
  int sleepUnless(long us, Ready ready) {
    sleepers_.fetch_add(1, std::memory_order_acq_rel);
    const int rc = cond_.await_unless(us, ready);
    sleepers_.fetch_sub(1, std::memory_order_release);
    return rc;
  }

 private:
  CCondition cond_;
  std::atomic<int> sleepers_{0};
};

// Counting semaphore: each unit posted is taken by exactly one waiter. Its results
// are APR statuses, its time-outs run on the monotonic clock.
class CSemaphore {
 public:
  CSemaphore() = default;
  CSemaphore(apr_pool_t* pool, int value);
  ~CSemaphore();
  CSemaphore(const CSemaphore&) = delete;
  CSemaphore& operator=(const CSemaphore&) = delete;

  // 1 when already created, else APR_SUCCESS. The pool plays no part.
  int create(apr_pool_t* pool, int value);
  // Takes one unit, waiting for it without limit for a negative `timeout`, else at
  // most `timeout` microseconds: APR_SUCCESS with the unit taken, APR_TIMEUP without.
  int await(long timeout);
  void sem_post();
  // Wakes every waiter and releases the semaphore; nothing when not created.
  void destroy();

 private:
  pthread_cond_t m_cond;
  pthread_mutex_t m_mutex;
  std::uint32_t m_cond_count = 0;
  bool m_createFlag = false;
};

}  // namespace KORVAAPI
