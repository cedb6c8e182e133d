/*
 * Keeps the newest lines received in a deque guarded by one mutex, and lets readers block until a
 * matching line arrives. add numbers each line from a running total, drops the oldest once the
 * deque holds more than capacity_, and wakes every waiter. waitFor scans under the lock and, after
 * each wake-up, resumes at the sequence where its last scan stopped.
 */
#include "sim/line_log.h"

#include <utility>

namespace korva_sim {

void LineLog::add(std::uint64_t connection, Clock::time_point at, std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back(CapturedLine{total_++, connection, at, std::move(text)});
  // Popping after the push keeps size at most capacity_: with capacity 3, the fourth add drops
  // sequence 0.
  if (lines_.size() > capacity_) lines_.pop_front();
  added_.notify_all();
}

std::vector<CapturedLine> LineLog::snapshot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::vector<CapturedLine>(lines_.begin(), lines_.end());
}

std::uint64_t LineLog::total() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return total_;
}

std::optional<CapturedLine> LineLog::waitFor(const Predicate& matches, std::chrono::milliseconds timeout,
                                             std::uint64_t fromSequence) const {
  const Clock::time_point deadline = Clock::now() + timeout;
  std::uint64_t nextToCheck = fromSequence;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (std::optional<CapturedLine> found = findLocked(matches, nextToCheck)) return found;
    if (added_.wait_until(lock, deadline) == std::cv_status::timeout) {
      // A final scan at the deadline still returns a line added before the timeout was seen.
      return findLocked(matches, nextToCheck);
    }
  }
}

// Checks each line once across wake-ups; lines already dropped from the front are skipped.
std::optional<CapturedLine> LineLog::findLocked(const Predicate& matches, std::uint64_t& nextToCheck) const {
  if (lines_.empty()) return std::nullopt;
  const std::uint64_t oldest = lines_.front().sequence;
  // Sequences dropped from the front cannot be checked any more and are skipped.
  if (nextToCheck < oldest) nextToCheck = oldest;
  for (; nextToCheck < total_; ++nextToCheck) {
    // Sequences map to deque indexes by offset: with oldest 5, sequence 7 sits at index 2.
    const CapturedLine& line = lines_[static_cast<std::size_t>(nextToCheck - oldest)];
    if (matches(line.text)) return line;
  }
  return std::nullopt;
}

}  // namespace korva_sim
