// When the monitor's reconnect may go on: only once the callback thread has handled every
// chunk of the lost connection, counted from when the loss was known.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "session/read_progress.h"
#include "session/reconnect_gate.h"

namespace {

using Look = ReconnectGate::Look;

// What the receive and callback threads have done by a look of the monitor, and what the
// look must say.
struct Step {
  ReadProgress::Count queued;   // chunks queued so far
  ReadProgress::Count handled;  // chunks handled so far
  bool stands;                  // the current connection is connected and not lost
  Look expected;
};

struct Story {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const Story& story, std::ostream* out) { *out << story.name; }

const Story kStories[] = {
    // The heartbeat fails before the receive thread has read the refusal and the end
    // that follow it; the callback thread is held in an earlier chunk. Once it is past
    // that chunk the refusal is still unhandled, and so the reconnect still waits.
    {"LossReadAfterTheFailedHeartbeat",
     {{1, 0, true, Look::kConnectionStands},
      {3, 1, false, Look::kCallbackThreadBehind},
      {3, 2, false, Look::kCallbackThreadBehind},
      {3, 3, false, Look::kCaughtUp}}},
    // Chunks queued after the mark, on the next connection, do not put the reconnect off.
    {"MarkStaysUntilReached",
     {{2, 1, false, Look::kCallbackThreadBehind},
      {5, 1, false, Look::kCallbackThreadBehind},
      {5, 2, false, Look::kCaughtUp}}},
    // The application's Init connects while the reconnect waits; that connection is lost
    // in turn. The look after its loss marks anew rather than going by the old mark.
    {"StandingConnectionDropsTheMark",
     {{2, 1, false, Look::kCallbackThreadBehind},
      {3, 1, true, Look::kConnectionStands},
      {5, 2, false, Look::kCallbackThreadBehind},
      {5, 5, false, Look::kCaughtUp}}},
};

class ReconnectGateStory : public ::testing::TestWithParam<Story> {};

TEST_P(ReconnectGateStory, OpensOnlyOnceTheLinesOfTheLossAreHandled) {
  ReadProgress progress;
  bool stands = true;
  ReconnectGate gate(progress, [&stands] { return stands; });
  ReadProgress::Count queued = 0;
  ReadProgress::Count handled = 0;
  std::size_t index = 0;
  for (const Step& step : GetParam().steps) {
    for (; queued < step.queued; ++queued) progress.noteQueued();
    for (; handled < step.handled; ++handled) progress.noteHandled();
    stands = step.stands;
    EXPECT_EQ(gate.look(), step.expected) << "step " << index;
    ++index;
  }
}

INSTANTIATE_TEST_SUITE_P(ReconnectGate, ReconnectGateStory, ::testing::ValuesIn(kStories),
                         [](const ::testing::TestParamInfo<Story>& info) { return std::string(info.param.name); });

}  // namespace
