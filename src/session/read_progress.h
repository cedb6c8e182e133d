#pragma once

#include <atomic>
#include <cstdint>

// How far the callback thread has come through the chunks that the receive thread read
// and queued. The monitor's reconnect rests on what the callback thread learns from the
// lines (the check-connect verdict), so it waits until every chunk of the lost connection
// has been handled (ReconnectGate), however far behind the callback thread is; heartbeats
// do not wait. The callback thread counts a chunk once it has delivered every whole line
// of it, after what those lines set.
class ReadProgress {
 public:
  using Count = std::uint64_t;

  // The receive thread queued one more chunk.
  void noteQueued() { queued_.fetch_add(1, std::memory_order_release); }
  // The callback thread delivered the lines of one more received chunk.
  void noteHandled() { handled_.fetch_add(1, std::memory_order_release); }

  // Chunks queued so far: a mark to wait for.
  Count queued() const { return queued_.load(std::memory_order_acquire); }
  // True once every chunk queued up to `mark` has been handled; what its lines set is then
  // seen by the caller.
  bool handledUpTo(Count mark) const { return handled_.load(std::memory_order_acquire) >= mark; }

 private:
  std::atomic<Count> queued_{0};
  std::atomic<Count> handled_{0};
};
