/*
 * Wraps POSIX threads in three primitives: a mutex, a condition with its own mutex, and a counting
 * semaphore built from a mutex, a condition and a count. Both condition-based types create their
 * condition on the monotonic clock and turn a time-out in microseconds into an absolute deadline
 * with one shared helper. Each create() and destroy() checks a flag first, so a repeated call is a
 * no-op and the destructor may follow an explicit destroy(). The apr_pool_t argument is ignored;
 * only APR status codes appear, as CSemaphore's results.
 */
#include "runtime/lock.h"

#include <apr_errno.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace KORVAAPI {

namespace {

constexpr long kMicrosPerSecond = 1000000;
constexpr long kNanosPerMicro = 1000;
constexpr long kNanosPerSecond = 1000000000;

// Adaptive mutexes are a glibc extension that spin briefly before sleeping. The attribute may be
// destroyed as soon as the mutex is initialized.
void initAdaptiveMutex(pthread_mutex_t* mutex) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
  pthread_mutex_init(mutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

// Time-outs are measured on the monotonic clock so that a step of the wall clock
// neither stretches nor cuts them.
void initMonotonicCond(pthread_cond_t* cond) {
  pthread_condattr_t attr;
  pthread_condattr_init(&attr);
  pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  pthread_cond_init(cond, &attr);
  pthread_condattr_destroy(&attr);
}

// Example: now is 5 s and 900000000 ns, and us is 1500000. Seconds become 6 and nanoseconds
// 900000000 + 500000000 = 1400000000, which carries to 7 s and 400000000 ns. One carry is enough
// because both parts stay below a second, so their sum stays below two.
timespec monotonicDeadline(long us) {
  us = std::max(us, 0L);  // a negative wait ends at once
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += us / kMicrosPerSecond;
  deadline.tv_nsec += (us % kMicrosPerSecond) * kNanosPerMicro;
  if (deadline.tv_nsec >= kNanosPerSecond) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= kNanosPerSecond;
  }
  return deadline;
}

}  // namespace

// Unlike the helper above, keeps its attribute object in mattr_ until destroy().
MutexLock::MutexLock() {
  pthread_mutexattr_init(&mattr_);
  pthread_mutexattr_settype(&mattr_, PTHREAD_MUTEX_ADAPTIVE_NP);
  pthread_mutex_init(&mutex_, &mattr_);
}

MutexLock::~MutexLock() { destroy(); }

void MutexLock::lock() const { pthread_mutex_lock(&mutex_); }

void MutexLock::unlock() const { pthread_mutex_unlock(&mutex_); }

bool MutexLock::try_lock() const { return pthread_mutex_trylock(&mutex_) == 0; }

// isDelete_ makes a second destroy() a no-op, so the destructor may follow an explicit call.
void MutexLock::destroy() {
  if (isDelete_) {
    return;
  }
  pthread_mutexattr_destroy(&mattr_);
  pthread_mutex_destroy(&mutex_);
  isDelete_ = true;
}

CCondition::CCondition(apr_pool_t* pool) { create(pool); }

CCondition::~CCondition() { destroy(); }

// Returns 1 when the condition already exists and 0 after the first creation.
int CCondition::create(apr_pool_t* /*pool*/) {
  if (m_bCreated) {
    return 1;
  }
  initAdaptiveMutex(&m_mutex);
  initMonotonicCond(&m_cond);
  m_bCreated = 1;
  return 0;
}

void CCondition::destroy() {
  if (!m_bCreated) {
    return;
  }
  pthread_cond_broadcast(&m_cond);
  pthread_cond_destroy(&m_cond);
  pthread_mutex_destroy(&m_mutex);
  m_bCreated = 0;
}

timespec CCondition::deadlineAfter(long us) { return monotonicDeadline(us); }

// Returns the pthread code, 0 or ETIMEDOUT. There is no predicate, so a wake-up only says
// something may have changed, and a signal sent while no thread waits is not kept.
int CCondition::await(long us) {
  const timespec deadline = monotonicDeadline(us);
  pthread_mutex_lock(&m_mutex);
  const int rc = pthread_cond_timedwait(&m_cond, &m_mutex, &deadline);
  pthread_mutex_unlock(&m_mutex);
  return rc;
}

int CCondition::wait() {
  pthread_mutex_lock(&m_mutex);
  const int rc = pthread_cond_wait(&m_cond, &m_mutex);
  pthread_mutex_unlock(&m_mutex);
  return rc;
}

void CCondition::notify() { pthread_cond_signal(&m_cond); }

void CCondition::notifyAll() { pthread_cond_broadcast(&m_cond); }

void CCondition::notify_locked() {
  // Passing through the mutex orders this notify after any waiter's last look; the
  // signal itself comes after the unlock, so the woken thread does not block on it.
  pthread_mutex_lock(&m_mutex);
  pthread_mutex_unlock(&m_mutex);
  pthread_cond_signal(&m_cond);
}

CSemaphore::CSemaphore(apr_pool_t* pool, int value) { create(pool, value); }

CSemaphore::~CSemaphore() { destroy(); }

int CSemaphore::create(apr_pool_t* /*pool*/, int value) {
  if (m_createFlag) {
    return 1;
  }
  m_cond_count = static_cast<std::uint32_t>(value);
  initAdaptiveMutex(&m_mutex);
  initMonotonicCond(&m_cond);
  m_createFlag = true;
  return APR_SUCCESS;
}

// A negative timeout waits without limit. Example: timeout 0 with a count of 0 gives a deadline of
// now, so the first timed wait returns ETIMEDOUT and the call returns APR_TIMEUP.
int CSemaphore::await(long timeout) {
  const bool unlimited = timeout < 0;
  const timespec deadline = monotonicDeadline(unlimited ? 0 : timeout);
  pthread_mutex_lock(&m_mutex);
  int rc = 0;
  // Loops over spurious wake-ups and over units taken by another waiter first, so
  // that success always means a unit was taken.
  while (m_cond_count == 0 && rc != ETIMEDOUT) {
    rc = unlimited ? pthread_cond_wait(&m_cond, &m_mutex) : pthread_cond_timedwait(&m_cond, &m_mutex, &deadline);
  }
  // The count decides, not rc: a unit posted just as the wait timed out is still taken.
  const bool taken = m_cond_count > 0;
  if (taken) {
    --m_cond_count;
  }
  pthread_mutex_unlock(&m_mutex);
  return taken ? APR_SUCCESS : APR_TIMEUP;
}

// Each post adds one unit and wakes at most one waiter, matching the one unit that waiter takes.
void CSemaphore::sem_post() {
  pthread_mutex_lock(&m_mutex);
  ++m_cond_count;
  pthread_cond_signal(&m_cond);
  pthread_mutex_unlock(&m_mutex);
}

// The count is zeroed, so a later create() starts from its own value.
void CSemaphore::destroy() {
  if (!m_createFlag) {
    return;
  }
  pthread_cond_broadcast(&m_cond);
  pthread_cond_destroy(&m_cond);
  pthread_mutex_destroy(&m_mutex);
  m_cond_count = 0;
  m_createFlag = false;
}

}  // namespace KORVAAPI
