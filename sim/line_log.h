#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korva_sim {

using Clock = std::chrono::steady_clock;

// One line received from a client, without its "\r\n".
struct CapturedLine {
  std::uint64_t sequence = 0;    // position among all lines captured by the front, from 0
  std::uint64_t connection = 0;  // which accepted connection sent it, from 1
  Clock::time_point at;          // when the chunk holding its end was read
  std::string text;
};

// The received lines, the newest `capacity` of them, with a wait for a matching line.
class LineLog {
 public:
  using Predicate = std::function<bool(const std::string& line)>;

  explicit LineLog(std::size_t capacity) : capacity_(capacity) {}

  void add(std::uint64_t connection, Clock::time_point at, std::string text);

  std::vector<CapturedLine> snapshot() const;
  // Lines captured so far, the dropped ones included: the sequence of the next line.
  std::uint64_t total() const;

  // The first kept line at or after `fromSequence` that matches, waiting for one up to
  // `timeout`. The predicate runs under the log's lock and must not call the front.
  std::optional<CapturedLine> waitFor(const Predicate& matches, std::chrono::milliseconds timeout,
                                      std::uint64_t fromSequence) const;

 private:
  std::optional<CapturedLine> findLocked(const Predicate& matches, std::uint64_t& nextToCheck) const;

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  mutable std::condition_variable added_;
  std::deque<CapturedLine> lines_;
  std::uint64_t total_ = 0;
};

}  // namespace korva_sim
