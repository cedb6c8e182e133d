#pragma once

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace LOCK_FREE {

// Gives up the processor while another thread finishes a step we depend on.
inline void thread_yield() { sched_yield(); }

// Bounded ring of values (pointers in every use) for many producers and many
// consumers; push and pop take no lock and allocate nothing.
//
// Every slot carries a sequence number that says which lap of the ring it is ready
// for: a producer may fill the slot of position p only while its number is p, and
// a consumer may empty it only while its number is p + 1. Positions are 64-bit and
// never wrap in practice, so a consumer that is preempted while the ring laps can
// never take a slot of a later lap by mistake (the ABA of an index-only ring).
//
// One slot always stays free, so a ring of n slots holds at most n - 1 values.
// SingleIn and SingleOut are kept for source compatibility; every use has many
// producers and many consumers, and the ring is safe for both.
template <typename Ty, unsigned SingleIn = 0, unsigned SingleOut = 0>
class ArrayLockFreeQueue {
 public:
  using ElemType = Ty;

  explicit ArrayLockFreeQueue(std::uint32_t size)
      : slotCount_(std::max<std::uint32_t>(size, 1)),
        mask_(isPowerOfTwo(slotCount_) ? slotCount_ - 1 : 0),
        theQue_(new Slot[slotCount_]()),
        maxSize_(size) {
    for (std::uint64_t i = 0; i < slotCount_; ++i) {
      theQue_[i].seq.store(i, std::memory_order_relaxed);
    }
  }

  ArrayLockFreeQueue(const ArrayLockFreeQueue&) = delete;
  ArrayLockFreeQueue& operator=(const ArrayLockFreeQueue&) = delete;

  // Returns false, changing nothing, when the ring is full.
  bool push(const ElemType& value) {
    std::uint64_t pos = writeIndex_.load(std::memory_order_relaxed);
    for (;;) {
      Slot& slot = theQue_[slotOf(pos)];
      const std::int64_t lag = distance(slot.seq.load(std::memory_order_acquire), pos);
      if (lag < 0) {
        return false;  // the slot still holds the value of the previous lap
      }
      if (lag > 0) {
        pos = writeIndex_.load(std::memory_order_relaxed);  // another producer took it
        continue;
      }
      if (!nextSlotReleased(pos)) {
        return false;  // taking this slot would leave no slot free
      }
      if (writeIndex_.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
        slot.value = value;
        slot.seq.store(pos + 1, std::memory_order_release);
        return true;
      }
    }
  }

  // Returns false, leaving `out` untouched, when no slot is reserved. While the
  // oldest reserved slot is still being written, yields until its producer is done:
  // a consumer woken for a later value must not find the ring "empty" and go back
  // to sleep with that value in it.
  bool pop(ElemType& out) {
    std::uint64_t pos = readIndex_.load(std::memory_order_relaxed);
    for (;;) {
      Slot& slot = theQue_[slotOf(pos)];
      const std::int64_t lag = distance(slot.seq.load(std::memory_order_acquire), pos + 1);
      if (lag == 0) {
        if (readIndex_.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
          out = slot.value;
          slot.seq.store(pos + slotCount_, std::memory_order_release);
          return true;
        }
        continue;
      }
      const std::uint64_t head = readIndex_.load(std::memory_order_relaxed);
      if (lag < 0 && head == pos) {
        if (writeIndex_.load(std::memory_order_acquire) == pos) {
          return false;
        }
        thread_yield();
      }
      pos = head;
    }
  }

  // Slots reserved by producers and not yet taken by consumers, including values
  // still being written.
  std::uint32_t size() const {
    const std::uint64_t read = readIndex_.load(std::memory_order_acquire);
    const std::uint64_t write = writeIndex_.load(std::memory_order_acquire);
    const std::uint64_t capacity = maxSize_ > 0 ? maxSize_ - 1 : 0;
    return static_cast<std::uint32_t>(std::min(write - read, capacity));
  }

 private:
  struct Slot {
    std::atomic<std::uint64_t> seq;
    ElemType value;
  };

  // Keeps the two indices apart so producers and consumers do not share a line.
  static constexpr std::size_t kCacheLine = 64;

  static constexpr bool isPowerOfTwo(std::uint32_t n) { return (n & (n - 1)) == 0; }

  static std::int64_t distance(std::uint64_t seq, std::uint64_t pos) { return static_cast<std::int64_t>(seq - pos); }

  std::uint64_t slotOf(std::uint64_t pos) const { return mask_ != 0 ? (pos & mask_) : (pos % slotCount_); }

  // The slot after `pos` must have given up its value of the previous lap.
  bool nextSlotReleased(std::uint64_t pos) const {
    const Slot& next = theQue_[slotOf(pos + 1)];
    return distance(next.seq.load(std::memory_order_acquire), pos + 1) >= 0;
  }

  const std::uint64_t slotCount_;
  const std::uint64_t mask_;
  const std::unique_ptr<Slot[]> theQue_;
  const std::uint32_t maxSize_;
  alignas(kCacheLine) std::atomic<std::uint64_t> readIndex_{0};
  alignas(kCacheLine) std::atomic<std::uint64_t> writeIndex_{0};
};

}  // namespace LOCK_FREE
