#pragma once

#include <atomic>
#include <cstdint>

// How far the callback thread has come through the chunks that the receive thread read.
// The monitor's reconnect rests on what the callback thread learns from the lines (the
// check-connect verdict), so it goes on only once every chunk read has been handled,
// however far behind the callback thread is; heartbeats do not wait.
//
// The receive thread counts a chunk with the connection book locked, before it queues the
// chunk: a connection seen ended (lost, or closed by Init, both under that lock) has every
// chunk read from it counted. The callback thread counts a chunk once it has delivered
// every whole line of it, after what those lines set.
class ReadProgress {
 public:
  using Count = std::uint64_t;

  // The receive thread read one more chunk, which it is about to queue.
  void noteRead() { read_.fetch_add(1, std::memory_order_release); }
  // The callback thread delivered the lines of one more chunk read.
  void noteHandled() { handled_.fetch_add(1, std::memory_order_release); }
  // A chunk read was dropped instead of queued (the queue was full, with nobody left to
  // empty it): nobody handles it, and nothing waits for it.
  void noteDropped() { noteHandled(); }

  // True when every chunk read so far has been handled; what their lines set is then seen
  // by the caller.
  bool allHandled() const {
    const Count read = read_.load(std::memory_order_acquire);
    return handled_.load(std::memory_order_acquire) >= read;
  }

 private:
  std::atomic<Count> read_{0};
  std::atomic<Count> handled_{0};
};
