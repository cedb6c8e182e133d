/*
 * Exercises ArrayLockFreeQueue from a single thread. A ring holds one value fewer than its slots.
 * A pop from an empty ring leaves its output alone. Values keep their order and size() stays right
 * when positions wrap past the end of the slot array. The helpers pushRun, popAll and range fill a
 * ring, drain it, and build the expected sequence to compare against.
 */
#include "runtime/lock_free_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Ring = LOCK_FREE::ArrayLockFreeQueue<std::uintptr_t>;

// Pushes `count` values numbered from `first`; all must fit.
void pushRun(Ring& ring, std::uintptr_t first, std::uintptr_t count) {
  for (std::uintptr_t v = first; v < first + count; ++v) {
    ASSERT_TRUE(ring.push(v)) << "value " << v;
  }
}

// Pops until the ring refuses, so the ring is empty afterwards.
std::vector<std::uintptr_t> popAll(Ring& ring) {
  std::vector<std::uintptr_t> out;
  std::uintptr_t v = 0;
  while (ring.pop(v)) {
    out.push_back(v);
  }
  return out;
}

// Gives first through first + count − 1; it is empty when count is zero.
std::vector<std::uintptr_t> range(std::uintptr_t first, std::uintptr_t count) {
  std::vector<std::uintptr_t> out;
  for (std::uintptr_t v = first; v < first + count; ++v) {
    out.push_back(v);
  }
  return out;
}

class RingCapacity : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RingCapacity, HoldsOneLessThanItsSlotsAndRefusesTheNextPushUnchanged) {
  const std::uint32_t slots = GetParam();
  Ring ring(slots);
  // For 1 slot this pushes nothing, and the push of 999 must still fail.
  pushRun(ring, 1, slots - 1);
  EXPECT_FALSE(ring.push(999));
  EXPECT_EQ(ring.size(), slots - 1);

  // Only a ring that holds something can free a slot; for 6 slots, popping 1 and pushing 6 refills
  // it exactly.
  if (slots > 1) {
    std::uintptr_t v = 0;
    ASSERT_TRUE(ring.pop(v));
    EXPECT_EQ(v, 1u);
    EXPECT_TRUE(ring.push(slots));
    EXPECT_FALSE(ring.push(999));
  }
  // For 6 slots the ring now holds 2 through 6, which is range(2, 5); for 1 slot both sides are
  // empty.
  EXPECT_EQ(popAll(ring), range(2, slots - 1));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RingCapacity, ::testing::Values(1u, 2u, 6u, 8u, 1024u));

TEST(Ring, PopOnEmptyReturnsFalseAndLeavesTheOutputAlone) {
  Ring ring(8);
  // The sentinel 77 shows whether a failed pop wrote to its output.
  std::uintptr_t v = 77;
  EXPECT_FALSE(ring.pop(v));
  EXPECT_EQ(v, 77u);
  ring.push(5);
  ASSERT_TRUE(ring.pop(v));
  EXPECT_FALSE(ring.pop(v));
  EXPECT_EQ(v, 5u);
}

// Starting from every offset of an 8-slot ring, a full load wraps past the end of
// the slot array: values keep their order and size() counts across the wrap.
class RingWrap : public ::testing::TestWithParam<std::uintptr_t> {};

TEST_P(RingWrap, KeepsOrderAndSizeAcrossTheEndOfTheSlots) {
  constexpr std::uint32_t kSlots = 8;
  Ring ring(kSlots);
  const std::uintptr_t offset = GetParam();
  // Paired push and pop moves both positions forward by `offset` while the ring stays empty.
  for (std::uintptr_t v = 0; v < offset; ++v) {
    std::uintptr_t out = 0;
    ASSERT_TRUE(ring.push(v));
    ASSERT_TRUE(ring.pop(out));
    ASSERT_EQ(out, v);
  }
  EXPECT_EQ(ring.size(), 0u);

  for (std::uint32_t n = 1; n < kSlots; ++n) {
    ASSERT_TRUE(ring.push(100 + n));
    EXPECT_EQ(ring.size(), n);
  }
  EXPECT_FALSE(ring.push(999));
  std::uintptr_t v = 0;
  for (std::uint32_t n = 1; n < kSlots; ++n) {
    ASSERT_TRUE(ring.pop(v));
    EXPECT_EQ(v, 100u + n);
    EXPECT_EQ(ring.size(), kSlots - 1 - n);
  }
  EXPECT_FALSE(ring.pop(v));
}

// Offsets 0 through 15 cover two full laps of the 8 slots.
INSTANTIATE_TEST_SUITE_P(Offsets, RingWrap, ::testing::Range<std::uintptr_t>(0, 16));

}  // namespace
