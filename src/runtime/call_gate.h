#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace KORVAAPI {

// Admits calls into an object until the object is closed, and lets the closer wait until
// the calls admitted before have returned. One word holds the number of calls inside and
// a closed bit, so that entering is one atomic add that also reads the bit, and leaving
// one atomic subtract: no lock on the callers' road. The closer polls, since a wake-up
// sent by a leaving call would touch the gate after its last subtract, when the object
// may already be gone.
class CallGate {
 public:
  // One call, counted from construction to destruction whether admitted or not, so that
  // the object stays while a refused caller still looks at the gate.
  class Pass {
   public:
    explicit Pass(CallGate& gate)
        : gate_(gate), admitted_((gate.state_.fetch_add(1, std::memory_order_acquire) & kClosed) == 0) {}
    ~Pass() { gate_.state_.fetch_sub(1, std::memory_order_release); }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    bool admitted() const { return admitted_; }

   private:
    CallGate& gate_;
    const bool admitted_;
  };

  // Refuses every later call. True for the first closer only.
  bool close() { return (state_.fetch_or(kClosed, std::memory_order_acq_rel) & kClosed) == 0; }
  // Returns once no call is inside the gate.
  void awaitIdle() const {
    while ((state_.load(std::memory_order_acquire) & ~kClosed) != 0) std::this_thread::sleep_for(kIdlePoll);
  }

 private:
  static constexpr std::uint32_t kClosed = std::uint32_t{1} << 31;
  static constexpr std::chrono::microseconds kIdlePoll{100};

  std::atomic<std::uint32_t> state_{0};
};

}  // namespace KORVAAPI
