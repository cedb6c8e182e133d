#include "runtime/call_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace {

using KORVAAPI::CallGate;

TEST(CallGate, AdmitsUntilClosedAndTellsOnlyTheFirstCloser) {
  CallGate gate;
  {
    const CallGate::Pass before(gate);
    EXPECT_TRUE(before.admitted());
  }
  EXPECT_TRUE(gate.close());
  EXPECT_FALSE(gate.close());
  const CallGate::Pass after(gate);
  EXPECT_FALSE(after.admitted());
}

// The closer returns from its wait only after the call that was inside has left; a
// refused call in between does not end the wait either.
TEST(CallGate, CloserWaitsForTheCallsInside) {
  CallGate gate;
  std::optional<CallGate::Pass> inside(std::in_place, gate);
  std::atomic<bool> left{false};
  bool leftBeforeIdle = false;
  std::thread closer([&] {
    gate.close();
    gate.awaitIdle();
    leftBeforeIdle = left.load();
  });
  while (CallGate::Pass(gate).admitted()) std::this_thread::yield();
  left.store(true);
  inside.reset();
  closer.join();
  EXPECT_TRUE(leftBeforeIdle);
}

}  // namespace
