/*
 * Keeps the global logger's output lines in one process-wide store, guarded by a single mutex, for
 * tests to read back or search. Install empties the store and routes output to a static callback
 * that appends each line. HoldWhile lets a test set a predicate: a matching line blocks the
 * logging thread inside Add until Release, and WaitForHeld tells the test such a line has arrived.
 */
#pragma once

#include <apr_general.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/log.h"

namespace channel_test {

// Collects every line of the global logger's output; one capture per process.
class LogCapture {
 public:
  static LogCapture& Instance() {
    static LogCapture capture;
    return capture;
  }

  void Install() {
    Clear();
    // Emptied first so that lines from an earlier install do not count.
    set_log_out_func(0, &LogCapture::Output);
  }
  void Uninstall() { set_log_out_func(0, nullptr); }

  void Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    lines_.clear();
  }

  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> guard(lock_);
    return lines_;
  }

  bool Contains(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& line : lines_) {
      if (line.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  // Holds back the lines for which `hold` is true until Release.
  void HoldWhile(std::function<bool(const std::string&)> hold) {
    std::lock_guard<std::mutex> guard(lock_);
    hold_ = std::move(hold);
  }
  void Release() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      hold_ = nullptr;
    }
    released_.notify_all();
  }
  bool WaitForHeld(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(lock_);
    return heldArrived_.wait_for(lock, limit, [this] { return holding_; });
  }

 private:
  // A static function is what the logger is handed, so it forwards to the single instance.
  static void Output(char* line) { Instance().Add(line); }

  void Add(const char* line) {
    std::unique_lock<std::mutex> lock(lock_);
    // A held line is not yet in lines_, so Lines and Contains miss it until Release; the wait
    // frees lock_ so that Release and WaitForHeld can run meanwhile.
    if (hold_ && hold_(line)) {
      holding_ = true;
      heldArrived_.notify_all();
      released_.wait(lock, [this] { return !hold_; });
      holding_ = false;
    }
    lines_.emplace_back(line);
  }

  std::mutex lock_;
  std::condition_variable released_;
  std::condition_variable heldArrived_;
  std::function<bool(const std::string&)> hold_;
  bool holding_ = false;
  std::vector<std::string> lines_;
};

// True when `text` starts with "YYYY/MM/DD hh:mm:ss:uuuuuu ".
inline bool StartsWithLogStamp(const std::string& text) {
  static const std::string shape = "dddd/dd/dd dd:dd:dd:dddddd ";
  if (text.size() < shape.size()) {
    return false;
  }
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A 'd' in the shape takes any digit; every other character must match exactly.
    if (shape[i] == 'd' ? !digit : text[i] != shape[i]) {
      return false;
    }
  }
  return true;
}

// APR must be started once per process before pools and sockets are made.
inline void StartApr() {
  // A function-local static runs apr_initialize only on the first call; its result is not checked.
  static const bool started = (apr_initialize() == APR_SUCCESS);
  (void)started;
}

}  // namespace channel_test
