/*
 * Records each callback as a RecordedCall and lets test threads wait on it, read it and steer it.
 * A callback builds its call with makeCall, passes the latch in waitAtLatch, runs any hook, and
 * only then stores the call under the one mutex. Every reader takes the same mutex and returns
 * copies, so its results stay valid after the lock is dropped. One condition variable, changed_,
 * is notified on each store, on release and when a callback blocks at the latch. It serves all
 * three kinds of waiter: waitFor, waitForHeld and the latch itself.
 */
#include "support/recording_spi.h"

#include <utility>

namespace korva_test {

// Copies the record's bytes and the error record now, because the caller's storage may be reused
// once the callback returns. A null pointer leaves recordBytes empty and error zeroed, which
// hasRecord and hasError tell apart from a zero record. makeCall is evaluated as deliver's
// argument, before the latch, so a held call keeps the time it arrived.
RecordedCall RecordingSpi::makeCall(const char* name, const void* record, std::size_t recordSize,
                                    const KORVASTRADOAPI::KORVAErrorRtnField* error, bool endFlag, int reason) {
  RecordedCall call;
  call.name = name;
  call.at = Clock::now();
  call.hasRecord = record != nullptr;
  if (record != nullptr) call.recordBytes.assign(static_cast<const char*>(record), recordSize);
  call.hasError = error != nullptr;
  if (error != nullptr) call.error = *error;
  call.endFlag = endFlag;
  call.reason = reason;
  return call;
}

void RecordingSpi::deliver(RecordedCall call) {
  // The latch comes first, so a held callback has neither run its hook nor been counted; a test
  // that reads a count of 0 while held depends on this order.
  waitAtLatch();
  // The hook runs without our lock, so it may call request methods that lead to more
  // callbacks, or query this object.
  if (const Hook hook = hookFor(call.name)) hook(call);
  store(std::move(call));
}

void RecordingSpi::waitAtLatch() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!held_) return;
  // blockedNow_ counts the callbacks sleeping here at the same moment, and the notify lets
  // waitForHeld see the rise. Two callback threads held at once give 2, and each one leaving
  // lowers it again.
  ++blockedNow_;
  changed_.notify_all();
  // The predicate rechecks held_, so a notify from a store on another thread does not let this
  // callback through before release().
  changed_.wait(lock, [this] { return !held_; });
  --blockedNow_;
}

RecordingSpi::Hook RecordingSpi::hookFor(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = hooks_.find(name);
  // A copy is returned so the hook can run after the lock is dropped, even if setHook or
  // clearHooks replaces it meanwhile; an empty Hook tests false in deliver.
  return found == hooks_.end() ? Hook() : found->second;
}

void RecordingSpi::store(RecordedCall call) {
  std::lock_guard<std::mutex> lock(mutex_);
  // sequence numbers every call, stored or not: with a store limit of 1, the second call gets
  // sequence 1 and is then dropped. The counts rise whatever the limit.
  call.sequence = total_++;
  ++countsByName_[call.name];
  // Positions index into calls_, which only grows until clear() empties it together with
  // positionsByName_, so each recorded position stays valid.
  if (calls_.size() < storeLimit_) {
    positionsByName_[call.name].push_back(calls_.size());
    calls_.push_back(std::move(call));
  }
  // Notified even when the call was not stored, because waitFor looks at counts, not at stored
  // calls.
  changed_.notify_all();
}

std::size_t RecordingSpi::count(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = countsByName_.find(name);
  return found == countsByName_.end() ? 0 : found->second;
}

std::size_t RecordingSpi::totalCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return total_;
}

bool RecordingSpi::waitFor(const std::string& name, std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns true at once when the count is already reached, and false on timeout with the
  // predicate still unmet.
  return changed_.wait_for(lock, timeout, [&] {
    const auto found = countsByName_.find(name);
    return found != countsByName_.end() && found->second >= count;
  });
}

std::vector<RecordedCall> RecordingSpi::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<RecordedCall> RecordingSpi::calls(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<RecordedCall> selected;
  const auto found = positionsByName_.find(name);
  if (found == positionsByName_.end()) return selected;
  // Positions were appended in store order, so the selected calls come out in call order.
  for (const std::size_t position : found->second) selected.push_back(calls_[position]);
  return selected;
}

std::vector<std::string> RecordingSpi::callNames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> names;
  names.reserve(calls_.size());
  for (const RecordedCall& call : calls_) names.push_back(call.name);
  return names;
}

std::optional<RecordedCall> RecordingSpi::call(const std::string& name, std::size_t index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = positionsByName_.find(name);
  // index counts only the stored calls of this name, from 0; calls dropped past the store limit
  // have no index.
  if (found == positionsByName_.end() || index >= found->second.size()) return std::nullopt;
  return calls_[found->second[index]];
}

std::optional<KORVASTRADOAPI::KORVAErrorRtnField> RecordingSpi::error(const std::string& name,
                                                                      std::size_t index) const {
  // Goes through call(), which takes the lock itself, so this method must not hold it.
  const std::optional<RecordedCall> found = call(name, index);
  if (!found || !found->hasError) return std::nullopt;
  return found->error;
}

void RecordingSpi::setHook(const std::string& name, Hook hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  hooks_[name] = std::move(hook);
}

void RecordingSpi::clearHooks() {
  std::lock_guard<std::mutex> lock(mutex_);
  hooks_.clear();
}

void RecordingSpi::hold() {
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = true;
}

void RecordingSpi::release() {
  std::lock_guard<std::mutex> lock(mutex_);
  held_ = false;
  // notify_all, because several callback threads may be blocked at the latch at once, and
  // waitForHeld waiters share the same condition.
  changed_.notify_all();
}

bool RecordingSpi::waitForHeld(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return blockedNow_ >= count; });
}

void RecordingSpi::setStoreLimit(std::size_t limit) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Lowering the limit below the stored count keeps what is already stored; only later calls are
  // dropped.
  storeLimit_ = limit;
}

void RecordingSpi::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
  positionsByName_.clear();
  countsByName_.clear();
  // Hooks, the latch state and the store limit survive; only recorded calls and counts are reset,
  // so sequence numbering restarts at 0.
  total_ = 0;
}

}  // namespace korva_test
