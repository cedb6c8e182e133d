#include "runtime/thread.h"

#include <apr_signal.h>
#include <apr_time.h>
#include <openssl/crypto.h>
#include <pthread.h>

#include <csignal>

namespace KORVAAPI {

namespace {

// Lets the new thread begin, so that workers usually take their numbers in start order;
// a yield, not a wait: nothing after start relies on the thread having run.
constexpr apr_interval_time_t kStartPauseUs = 1;

// Far deeper than the frames of the session's tasks.
constexpr std::size_t kStackScrubBytes = 64 * 1024;

// Worker threads handle the session key; the stack of an ended thread stays mapped for
// reuse, so what its frames (spilled registers included) left there is wiped.
__attribute__((noinline)) void scrubStack() {
  unsigned char frames[kStackScrubBytes];
  OPENSSL_cleanse(frames, sizeof frames);
}

}  // namespace

unsigned long GetCurThrID() { return static_cast<unsigned long>(pthread_self()); }

int Thread::start(apr_pool_t* mp) {
  apr_signal(SIGPIPE, SIG_IGN);
  apr_threadattr_t* attr = nullptr;
  apr_status_t rv = apr_threadattr_create(&attr, mp);
  if (rv == APR_SUCCESS) {
    rv = apr_thread_create(&thr_, attr, thread_entry, this, mp);
  }
  if (rv != APR_SUCCESS) {
    thr_ = nullptr;
    return rv;
  }
  apr_sleep(kStartPauseUs);
  return 0;
}

void* APR_THREAD_FUNC Thread::thread_entry(apr_thread_t* thread, void* data) {
  if (data == nullptr) {
    return nullptr;
  }
  Thread* self = static_cast<Thread*>(data);
  self->thrID_.store(static_cast<std::uint32_t>(GetCurThrID()), std::memory_order_release);
  if (self->cbFunc_ != nullptr) {
    self->cbFunc_(self->cbData_);
    self->cbFunc_ = nullptr;
    self->cbData_ = nullptr;
  } else {
    self->run();
  }
  scrubStack();
  apr_thread_exit(thread, APR_SUCCESS);
  return nullptr;
}

int Thread::join() {
  if (thr_ == nullptr) {
    return -1;
  }
  apr_status_t exitStatus = APR_SUCCESS;
  const apr_status_t rv = apr_thread_join(&exitStatus, thr_);
  thr_ = nullptr;
  return rv;
}

}  // namespace KORVAAPI
