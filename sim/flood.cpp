#include "sim/flood.h"

#include <algorithm>
#include <utility>

namespace korva_sim {

namespace {

// Bytes gathered into one send(): large enough that system calls do not bound the rate.
constexpr std::size_t kBatchBytes = 64 * 1024;
// Longest nap of a paced flood, so that stop() is seen promptly.
constexpr std::chrono::milliseconds kMaxPacingNap{10};

const char kLineEnd[] = "\r\n";

std::vector<std::string> frame(const std::vector<std::string>& lines) {
  std::vector<std::string> framed;
  framed.reserve(lines.size());
  for (const std::string& line : lines) framed.push_back(line + kLineEnd);
  return framed;
}

}  // namespace

void Flood::start(std::shared_ptr<Connection> connection, FloodPlan plan) {
  stop();
  cancel_ = false;
  sent_ = 0;
  {
    std::lock_guard<std::mutex> lock(doneMutex_);
    done_ = false;
  }
  thread_ = std::thread(&Flood::run, this, std::move(connection), std::move(plan));
}

void Flood::stop() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

bool Flood::waitDone(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(doneMutex_);
  return doneChanged_.wait_for(lock, timeout, [this] { return done_; });
}

void Flood::run(std::shared_ptr<Connection> connection, FloodPlan plan) {
  const std::vector<std::string> framed = frame(plan.lines);
  const auto startedAt = std::chrono::steady_clock::now();
  while (connection && !framed.empty() && !cancel_ && sent_ < plan.count) {
    const std::size_t due = linesDue(plan, startedAt);
    if (due <= sent_) {
      napUntil(lineDueAt(plan, startedAt, sent_));
      continue;
    }
    if (!sendBatch(*connection, framed, due - sent_)) break;
  }
  finish();
}

std::size_t Flood::linesDue(const FloodPlan& plan, std::chrono::steady_clock::time_point startedAt) const {
  if (plan.linesPerSecond <= 0) return plan.count;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - startedAt;
  // The first line is due at once, the next one 1/rate later, and so on.
  const auto due = static_cast<std::size_t>(elapsed.count() * plan.linesPerSecond) + 1;
  return std::min(due, plan.count);
}

std::chrono::steady_clock::time_point Flood::lineDueAt(const FloodPlan& plan,
                                                       std::chrono::steady_clock::time_point startedAt,
                                                       std::size_t index) {
  const std::chrono::duration<double> offset(static_cast<double>(index) / plan.linesPerSecond);
  return startedAt + std::chrono::duration_cast<std::chrono::steady_clock::duration>(offset);
}

void Flood::napUntil(std::chrono::steady_clock::time_point due) {
  std::this_thread::sleep_until(std::min(due, std::chrono::steady_clock::now() + kMaxPacingNap));
}

// Sends up to `lines` lines, as many as fit in one batch; false when the send failed.
bool Flood::sendBatch(Connection& connection, const std::vector<std::string>& framed, std::size_t lines) {
  batch_.clear();
  std::size_t taken = 0;
  std::size_t next = sent_;
  while (taken < lines && (taken == 0 || batch_.size() + framed[next % framed.size()].size() <= kBatchBytes)) {
    batch_ += framed[next % framed.size()];
    ++taken;
    ++next;
  }
  if (!connection.sendAll(batch_.data(), batch_.size(), &cancel_)) {
    // Stopped while the peer was not reading: the stream may end inside a line, so
    // nothing could follow it cleanly.
    if (cancel_) connection.shutdownBoth();
    return false;
  }
  sent_ += taken;
  return true;
}

void Flood::finish() {
  std::lock_guard<std::mutex> lock(doneMutex_);
  done_ = true;
  doneChanged_.notify_all();
}

}  // namespace korva_sim
