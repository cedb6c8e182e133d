#include "runtime/thread_pool.h"

#include <apr_time.h>

#include "runtime/log.h"

namespace KORVAAPI {

std::atomic<int> nthr_serial_num{1};

namespace {

constexpr int kPostFailLevel = 9;
constexpr int kWorkerLogLevel = 7;
constexpr int kWorkerExitLevel = 8;
// Null tasks posted at stop beyond one per worker.
constexpr std::size_t kExtraStopTasks = 2;
// A moment for the workers to take their null tasks before stop returns; join, not this
// pause, waits for them to end.
constexpr apr_interval_time_t kStopPauseUs = 1000;

}  // namespace

void CAbstractTask::setData(const char* /*data*/, apr_size_t /*len*/, TcpChannel* /*channel*/, int /*arg1*/,
                            int /*arg2*/) {}

class ThreadPool::WorkThread : public Thread {
 public:
  explicit WorkThread(ThreadPool* pool) : thrPool_(pool) {}

 protected:
  void run() override {
    int number = nthr_serial_num.fetch_add(1);
    thrPool_->workThreadRun(&number);
  }

 private:
  ThreadPool* thrPool_;
};

ThreadPool::ThreadPool(const std::string& name) : name_(name) {
  apr_pool_create(&mpool_, nullptr);
  cond_.create(mpool_);
}

ThreadPool::~ThreadPool() {
  if (!is_quit()) {
    stop_thread_pool();
  }
  // Also after a stop without join: no worker may outlive the objects it uses.
  join();
  for (Thread*& worker : thrsVec_) {
    delete worker;
    worker = nullptr;
  }
  cond_.destroy();
  apr_pool_destroy(mpool_);
}

int ThreadPool::start_thread_pool(std::size_t n) {
  thrsVec_.reserve(thrsVec_.size() + n);
  for (std::size_t i = 0; i < n; ++i) {
    Thread* worker = new WorkThread(this);
    thrsVec_.push_back(worker);
    worker->start(mpool_);
  }
  thrNum_.store(n);
  return static_cast<int>(n);
}

bool ThreadPool::post_job(CAbstractTask* task) {
  if (!taskQue_.push(task)) {
    LOG(kPostFailLevel, "ThreadPool::post_job - FAIL [%s][%u] for [%p][%d]", name_.c_str(), LogThreadId(),
        static_cast<void*>(task), static_cast<int>(taskQue_.size()));
    return false;
  }
  // Signed, because a worker may already have run the task and counted it down.
  const long long before = queNum_.fetch_add(1);
  if (before < static_cast<long long>(thrNum_.load()) + 1) {
    cond_.notify_locked();
  }
  return true;
}

int ThreadPool::stop_thread_pool() {
  bquit_.exchange(1);
  cond_.notifyAll();
  const std::size_t nullTasks = thrsVec_.size() + kExtraStopTasks;
  for (std::size_t i = 0; i < nullTasks; ++i) {
    post_job(nullptr);
  }
  cond_.notify();
  apr_sleep(kStopPauseUs);
  return 0;
}

void ThreadPool::join() {
  for (Thread* worker : thrsVec_) {
    cond_.notify();
    worker->join();
  }
}

CAbstractTask* ThreadPool::takeTask() {
  CAbstractTask* task = nullptr;
  if (taskQue_.pop(task)) {
    return task;
  }
  // The last look happens under the condition's mutex, which post_job also holds
  // while it notifies, so a task posted after that look always wakes us.
  bool taken = false;
  while (!taken) {
    cond_.wait_unless([&] {
      taken = taskQue_.pop(task);
      return taken;
    });
  }
  return task;
}

TaskArgs ThreadPool::workerArgs(int number) const {
  TaskArgs args{number, nullptr, nullptr, cbArg_};
  if (pMemGetArgFuc_ != nullptr) {
    args.arg1 = reinterpret_cast<void*>(pMemGetArgFuc_(lMemArg1_, pMemArg2_));
  }
  if (pGetObjFunc_ != nullptr) {
    args.arg2 = pGetObjFunc_(number);
  }
  return args;
}

void ThreadPool::workThreadRun(void* arg) {
  const int number = *static_cast<int*>(arg);
  TaskArgs args = workerArgs(number);
  void* self = this;
  LOG(kWorkerLogLevel, "Workthread[%02d][%p->%s] [%ld,%p,%p,%p] running", number, self, name_.c_str(),
      reinterpret_cast<long>(args.arg1), args.arg1, args.arg2, args.arg3);
  for (;;) {
    CAbstractTask* task = takeTask();
    if (task == nullptr) {
      LOG(kWorkerLogLevel, "Workthread[%02d][%p->%s] get null task and break", number, self, name_.c_str());
      queNum_.fetch_sub(1);
      if (cbFunc_ != nullptr) {
        cbFunc_(cbArg_);
      }
      LOG(kWorkerExitLevel, "Workthread[%02d][%p->%s] exit", number, self, name_.c_str());
      return;
    }
    // Read before run: an owner that keeps its task may free it as soon as run returns.
    const bool autoDelete = task->isAutoDelete();
    task->run(&args);
    queNum_.fetch_sub(1);
    if (autoDelete) {
      delete task;
    }
  }
}

}  // namespace KORVAAPI
