#pragma once

#include <apr_pools.h>
#include <apr_thread_proc.h>

#include <atomic>
#include <cstdint>

namespace KORVAAPI {

// The calling thread's POSIX thread id.
unsigned long GetCurThrID();
// The calling thread's id as the logs print it (its low 32 bits).
inline unsigned LogThreadId() { return static_cast<unsigned>(GetCurThrID()); }

// A thread that runs either a plain function or the virtual run() of a subclass.
class Thread {
 public:
  using callback_func_t = void (*)(void*);

  Thread() = default;
  Thread(callback_func_t fn, void* data) : cbFunc_(fn), cbData_(data) {}
  virtual ~Thread() = default;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts the thread in `mp`; 0 or the APR status of the failure. Ignores SIGPIPE
  // for the process first, so that a write to a closed socket fails instead of
  // ending the process.
  int start(apr_pool_t* mp);
  // Waits for the thread to end: the APR status of the join, -1 when not running.
  int join();
  // Low 32 bits of the thread's id, stored by the thread itself as it starts.
  std::uint32_t get_thread_id() const { return thrID_.load(std::memory_order_acquire); }

 protected:
  virtual void run() {}

 private:
  static void* APR_THREAD_FUNC thread_entry(apr_thread_t* thread, void* data);

  apr_thread_t* thr_ = nullptr;
  std::atomic<std::uint32_t> thrID_{0};
  callback_func_t cbFunc_ = nullptr;
  void* cbData_ = nullptr;
};

}  // namespace KORVAAPI
