#pragma once

#include <condition_variable>
#include <mutex>

// A one-way signal (the session's workers have ended, the API object is gone); shared,
// so that a waiting thread may outlive the object that signals it.
class DoneSignal {
 public:
  void signal() {
    std::lock_guard<std::mutex> guard(mutex_);
    done_ = true;
    cond_.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    cond_.wait(lock, [this] { return done_; });
  }
  template <typename Duration>
  bool waitFor(Duration timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cond_.wait_for(lock, timeout, [this] { return done_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cond_;
  bool done_ = false;
};
