#pragma once

#include <apr_pools.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/lock.h"
#include "runtime/lock_free_queue.h"
#include "runtime/thread.h"

namespace KORVAAPI {

class TcpChannel;
class ThreadPool;
class ThreadPoolManager;

// What a worker hands to every task it runs.
typedef struct tagTaskArgs {
  int thrNum;  // the worker's number
  void* arg1;  // what the pool's start hook gave the worker, as a pointer
  void* arg2;  // the pool's object for this worker's number
  void* arg3;  // the argument of the pool's exit hook
} TaskArgs;

// A unit of work for a pool worker. By default the worker deletes the task once
// run() has returned; a task whose auto-delete flag is cleared stays with its owner.
class CAbstractTask {
 public:
  CAbstractTask() = default;
  virtual ~CAbstractTask() = default;
  CAbstractTask(const CAbstractTask&) = delete;
  CAbstractTask& operator=(const CAbstractTask&) = delete;

  // `args` points to the worker's TaskArgs.
  virtual void run(void* args) = 0;
  virtual void setData(const char* data, apr_size_t len, TcpChannel* channel, int arg1, int arg2);

  void setAutoDelete(bool autoDelete) { bAutoDelete_ = autoDelete; }
  bool isAutoDelete() const { return bAutoDelete_; }
  void setHandler(ThreadPool* pool, ThreadPoolManager* manager) {
    pThrPool_ = pool;
    pManager_ = manager;
  }
  ThreadPoolManager* getManager() const { return pManager_; }

 protected:
  ThreadPool* pThrPool_ = nullptr;
  ThreadPoolManager* pManager_ = nullptr;
  bool bAutoDelete_ = true;
  // A spare value for the task itself: zero at construction, never read or written by
  // the pool.
  double m_d0_ = 0.0;
};

// Numbers the workers of every pool of the process in start order, from 1.
extern std::atomic<int> nthr_serial_num;

// Workers that take tasks from a lock-free ring and sleep on a condition while it is
// empty. A null task ends the worker that takes it.
class ThreadPool {
 public:
  static constexpr std::uint32_t kTaskQueueSlots = 0x40000;
  static constexpr long kDefaultMemArg1 = 1001;

  // Hooks that an owner may install before start_thread_pool; none is installed by
  // default, and the workers then pass their tasks {number, null, null, null}.
  using exit_func_t = bool (*)(void* arg);                 // called as each worker ends
  using mem_arg_func_t = long (*)(long arg1, void* arg2);  // called as each worker starts
  using get_obj_func_t = void* (*)(int thrNum);            // called as each worker starts

  explicit ThreadPool(const std::string& name);
  virtual ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Starts `n` workers and returns `n`; a worker that fails to start still counts.
  int start_thread_pool(std::size_t n);
  // Queues `task`; false (logged) when the ring is full, the task then stays with
  // the caller.
  bool post_job(CAbstractTask* task);
  // Sets the quit flag and posts one null task per worker, plus two.
  int stop_thread_pool();
  // Waits for every worker to end.
  void join();

  // The exit hook: each worker calls fn(arg) after it has taken its null task; its
  // result is not used. Tasks get `arg` as arg3.
  void setCbFunc(exit_func_t fn, void* arg) {
    cbFunc_ = fn;
    cbArg_ = arg;
  }
  // The start hook: each worker calls fn(arg1, arg2) once as it starts, and its tasks
  // get the result as arg1; arg1 is 1001 unless the owner names another.
  void setMemTrdFunc(mem_arg_func_t fn, long arg1 = kDefaultMemArg1, void* arg2 = nullptr) {
    pMemGetArgFuc_ = fn;
    lMemArg1_ = arg1;
    pMemArg2_ = arg2;
  }
  // The object hook: each worker calls fn with its number once as it starts, and its
  // tasks get the result as arg2.
  void setGetObjFunc(get_obj_func_t fn) { pGetObjFunc_ = fn; }

  bool is_quit() const { return bquit_.load(std::memory_order_acquire) != 0; }
  void set_quit() { bquit_.exchange(1); }
  int getQueNumber() const { return queNum_.load(); }
  const std::string& getName() const { return name_; }

  // The loop of one worker; `arg` points to its number.
  void workThreadRun(void* arg);

 private:
  using TPTaskQueue = LOCK_FREE::ArrayLockFreeQueue<CAbstractTask*>;
  class WorkThread;

  CAbstractTask* takeTask();
  TaskArgs workerArgs(int number) const;

  std::atomic<int> queNum_{0};
  std::atomic<int> bquit_{0};
  std::atomic<std::uint64_t> thrNum_{0};
  apr_pool_t* mpool_ = nullptr;
  CCondition cond_;
  TPTaskQueue taskQue_{kTaskQueueSlots};
  std::vector<Thread*> thrsVec_;
  const std::string name_;
  exit_func_t cbFunc_ = nullptr;
  void* cbArg_ = nullptr;
  mem_arg_func_t pMemGetArgFuc_ = nullptr;
  long lMemArg1_ = kDefaultMemArg1;
  void* pMemArg2_ = nullptr;
  get_obj_func_t pGetObjFunc_ = nullptr;
};

}  // namespace KORVAAPI
