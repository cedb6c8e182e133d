#pragma once

#include <apr_general.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "runtime/log.h"

namespace runtime_test {

// Collects the global logger's lines while alive, then puts the logger back to its
// silent start state.
class LogCapture {
 public:
  explicit LogCapture(int minLevel) {
    std::lock_guard<std::mutex> guard(mutex());
    store().clear();
    set_log_out_func(minLevel, &LogCapture::collect);
  }
  ~LogCapture() { set_log_out_func(0, nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> guard(mutex());
    return store();
  }

  std::size_t countContaining(const std::string& text) const {
    std::size_t n = 0;
    for (const std::string& line : lines()) {
      n += line.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
  }

 private:
  static void collect(char* line) {
    std::lock_guard<std::mutex> guard(mutex());
    store().emplace_back(line);
  }
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& store() {
    static std::vector<std::string> s;
    return s;
  }
};

// APR must be up before pools, sockets or threads are made.
class AprEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { apr_initialize(); }
  void TearDown() override { apr_terminate(); }
};

// True when `text` has the form of `shape`, in which each '9' stands for any digit.
inline bool matchesShape(const std::string& text, const std::string& shape) {
  if (text.size() != shape.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (shape[i] == '9' ? !digit : text[i] != shape[i]) {
      return false;
    }
  }
  return true;
}

// The stamp that starts every line of the global logger.
constexpr const char* kStampShape = "9999/99/99 99:99:99:999999 ";

// True for a line of the global logger: the stamp, then exactly `text`.
inline bool isStamped(const std::string& line, const std::string& text) {
  const std::string stamp(kStampShape);
  return line.size() >= stamp.size() && matchesShape(line.substr(0, stamp.size()), stamp) &&
         line.substr(stamp.size()) == text;
}

}  // namespace runtime_test
