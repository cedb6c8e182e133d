#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/connection.h"

namespace korva_sim {

// What a flood sends: `count` lines taken from `lines` in turn ("\r\n" is appended),
// at `linesPerSecond`, or as fast as the socket takes them when that is 0.
struct FloodPlan {
  std::vector<std::string> lines;
  std::size_t count = 0;
  double linesPerSecond = 0;
};

// Sends one flood at a time from a thread of its own, many lines per send() so that it
// reaches several hundred thousand lines per second.
class Flood {
 public:
  Flood() = default;
  ~Flood() { stop(); }
  Flood(const Flood&) = delete;
  Flood& operator=(const Flood&) = delete;

  // Stops a running flood first. A flood stopped while the peer leaves no room in the
  // socket ends the connection, since its last batch may have been cut inside a line.
  void start(std::shared_ptr<Connection> connection, FloodPlan plan);
  void stop();
  // True once the flood has ended: all lines sent, the connection lost, or stopped.
  bool waitDone(std::chrono::milliseconds timeout) const;
  std::size_t sent() const { return sent_.load(); }

 private:
  void run(std::shared_ptr<Connection> connection, FloodPlan plan);
  std::size_t linesDue(const FloodPlan& plan, std::chrono::steady_clock::time_point startedAt) const;
  static std::chrono::steady_clock::time_point lineDueAt(const FloodPlan& plan,
                                                         std::chrono::steady_clock::time_point startedAt,
                                                         std::size_t index);
  static void napUntil(std::chrono::steady_clock::time_point due);
  bool sendBatch(Connection& connection, const std::vector<std::string>& framed, std::size_t lines);
  void finish();

  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::atomic<std::size_t> sent_{0};
  mutable std::mutex doneMutex_;
  mutable std::condition_variable doneChanged_;
  bool done_ = true;
  std::string batch_;
};

}  // namespace korva_sim
