#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ostream>
#include <thread>
#include <vector>

#include "runtime/lock_free_queue.h"

namespace {

// Each value carries its producer in the high bits and its running number below.
constexpr int kProducerShift = 32;
constexpr std::uintptr_t kNumberMask = (std::uintptr_t{1} << kProducerShift) - 1;

struct StressCase {
  std::uint32_t slots;
  int producers;
  int consumers;
  std::uint32_t perProducer;
};

void PrintTo(const StressCase& c, std::ostream* os) {
  *os << c.slots << " slots, " << c.producers << " producers, " << c.consumers << " consumers";
}

class RingStress : public ::testing::TestWithParam<StressCase> {};

// A small ring laps thousands of times under many producers and consumers: every
// value must come out exactly once, and each consumer must see the values of any one
// producer in the order they were pushed.
TEST_P(RingStress, NoValueLostOrDuplicatedAndEachProducersOrderKept) {
  const StressCase c = GetParam();
  using Ring = LOCK_FREE::ArrayLockFreeQueue<void*>;
  Ring ring(c.slots);
  std::atomic<bool> producersDone{false};

  std::vector<std::thread> producers;
  for (int p = 0; p < c.producers; ++p) {
    producers.emplace_back([&ring, &c, p] {
      for (std::uintptr_t n = 1; n <= c.perProducer; ++n) {
        void* value = reinterpret_cast<void*>((static_cast<std::uintptr_t>(p) << kProducerShift) | n);
        while (!ring.push(value)) {
          LOCK_FREE::thread_yield();
        }
      }
    });
  }
  std::vector<std::vector<std::uintptr_t>> seen(c.consumers);
  std::vector<std::thread> consumers;
  for (int k = 0; k < c.consumers; ++k) {
    consumers.emplace_back([&, k] {
      for (;;) {
        // Read before the pop: an empty ring after the last push ends the consumer.
        const bool done = producersDone.load();
        void* value = nullptr;
        if (ring.pop(value)) {
          seen[k].push_back(reinterpret_cast<std::uintptr_t>(value));
        } else if (done) {
          return;
        } else {
          LOCK_FREE::thread_yield();
        }
      }
    });
  }
  for (std::thread& t : producers) {
    t.join();
  }
  producersDone.store(true);
  for (std::thread& t : consumers) {
    t.join();
  }

  std::vector<std::vector<int>> counts(c.producers, std::vector<int>(c.perProducer + 1, 0));
  for (const std::vector<std::uintptr_t>& stream : seen) {
    std::vector<std::uintptr_t> last(c.producers, 0);
    for (std::uintptr_t value : stream) {
      const auto producer = static_cast<std::size_t>(value >> kProducerShift);
      const std::uintptr_t number = value & kNumberMask;
      ASSERT_LT(producer, counts.size());
      ASSERT_GT(number, last[producer]) << "producer " << producer << " out of order";
      last[producer] = number;
      ++counts[producer][number];
    }
  }
  for (int p = 0; p < c.producers; ++p) {
    for (std::uint32_t n = 1; n <= c.perProducer; ++n) {
      ASSERT_EQ(counts[p][n], 1) << "producer " << p << " value " << n;
    }
  }
  EXPECT_EQ(ring.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RingStress,
                         ::testing::Values(StressCase{2, 2, 2, 20000}, StressCase{8, 4, 4, 20000},
                                           StressCase{6, 3, 5, 20000}, StressCase{64, 4, 2, 20000}));

}  // namespace
