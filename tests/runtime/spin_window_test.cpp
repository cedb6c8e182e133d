/*
 * Tests the spin-or-sleep decision. SpinWindow stays open for a while after a send or a receipt.
 * SpinSuspension is shared by windows and holds a doubling back-off after descheduling, plus a
 * sampled count of runnable threads. Spinner and spinFor drive repeated looks against a clock. The
 * fakes stand in for the machine: countRunnable is the load sampler, countYield is the processor
 * yield, and FakeClock is the time source. The fixture resets these globals in SetUp so that each
 * test starts with one runnable thread and no samples or yields.
 */
#include "runtime/spin_window.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using KORVAAPI::SpinNanos;
using KORVAAPI::Spinner;
using KORVAAPI::SpinSuspension;
using KORVAAPI::SpinWindow;

constexpr SpinNanos kReplyWait = 500;
constexpr SpinNanos kAfterReceive = 50;
constexpr SpinNanos kPreemptedGap = 100;
constexpr SpinNanos kYieldEvery = 20;
// The back-off doubles from here, 10000 then 20000 then 40000, and stays at kMaxBackOff after
// that.
constexpr SpinNanos kFirstBackOff = 10000;
constexpr SpinNanos kMaxBackOff = 40000;
constexpr SpinNanos kSamplePeriod = 100;  // shorter than the reply wait
// With 4 processors, 2 runnable threads still leave room for both spinners, while 3 do not.
constexpr int kProcessors = 4;
constexpr SpinNanos kStart = 1000000;

// The machine as the tests set it: runnable threads, and how often they were counted.
int g_runnable = 1;
int g_samples = 0;
// Counts its calls so that tests can check how often the load is sampled; −1 stands for an unknown
// load.
int countRunnable() {
  ++g_samples;
  return g_runnable;
}

// The processor as the tests set it: what runs when a spinner yields it.
int g_yields = 0;
// A no-op by default; tests replace it to make or take something while the spinner yields.
void (*g_othersRun)() = [] {};
void countYield() {
  ++g_yields;
  g_othersRun();
}

// A clock that the test moves; each read may advance it by a fixed step.
struct FakeClock {
  SpinNanos now = kStart;
  SpinNanos step = 0;
  int reads = 0;
  // Returns the current time and then moves it by step, so with step 1 the reads are kStart,
  // kStart + 1, and so on.
  SpinNanos operator()() {
    ++reads;
    const SpinNanos read = now;
    now += step;
    return read;
  }
};

class Spin : public ::testing::Test {
 protected:
  void SetUp() override {
    g_runnable = 1;
    g_samples = 0;
    g_yields = 0;
    g_othersRun = [] {};
  }

  // Declared before the window because the window is built from it, and members are initialized in
  // declaration order.
  SpinSuspension suspension{{kFirstBackOff, kMaxBackOff, kSamplePeriod, kProcessors}, countRunnable};
  SpinWindow window{{kReplyWait, kAfterReceive, kPreemptedGap, kYieldEvery}, suspension};
};

TEST_F(Spin, NothingSentOrReceivedMeansSleep) { EXPECT_FALSE(window.open(kStart)); }

TEST_F(Spin, SendOpensTheWindowForTheReplyWait) {
  window.noteSent(kStart);
  EXPECT_TRUE(window.open(kStart));
  EXPECT_TRUE(window.open(kStart + kReplyWait - 1));
  // The end is exclusive: open at kStart + 499 and closed at kStart + 500.
  EXPECT_FALSE(window.open(kStart + kReplyWait));
}

TEST_F(Spin, AReceiptAfterTheSendShortensTheWindowToTheRestOfTheReply) {
  window.noteSent(kStart);
  window.noteReceived(kStart + 10);
  // A receipt at +10 closes the window at +60, well before the +500 the send alone would give.
  EXPECT_TRUE(window.open(kStart + 10 + kAfterReceive - 1));
  EXPECT_FALSE(window.open(kStart + 10 + kAfterReceive));
}

TEST_F(Spin, EachReceiptKeepsTheWindowOpenBriefly) {
  window.noteReceived(kStart);
  EXPECT_TRUE(window.open(kStart + kAfterReceive - 1));
  EXPECT_FALSE(window.open(kStart + kAfterReceive));
  // The window is closed at +50, and a receipt at +100 reopens it until +150.
  window.noteReceived(kStart + 2 * kAfterReceive);
  EXPECT_TRUE(window.open(kStart + 2 * kAfterReceive + 1));
}

TEST_F(Spin, ANewSendAfterAReceiptWaitsForItsOwnReply) {
  window.noteSent(kStart);
  window.noteReceived(kStart + 10);
  // The send at +20 gives a window until +520, whatever the receipt at +10 allowed.
  window.noteSent(kStart + 20);
  EXPECT_TRUE(window.open(kStart + 20 + kReplyWait - 1));
  EXPECT_FALSE(window.open(kStart + 20 + kReplyWait));
}

TEST_F(Spin, ShortPausesBetweenLooksKeepTheSpinGoing) {
  window.noteSent(kStart);
  // A gap of 99 between looks is not descheduling, so no suspension follows.
  EXPECT_TRUE(window.keepSpinning(kStart, kStart + kPreemptedGap - 1));
  EXPECT_FALSE(suspension.suspended(kStart + kPreemptedGap));
}

TEST_F(Spin, DeschedulingStopsTheSpinAndSuspendsSpinningForTheBackOff) {
  window.noteSent(kStart);
  const SpinNanos late = kStart + kPreemptedGap;
  // A gap of exactly kPreemptedGap counts as descheduling, and spinning is then suspended for
  // 10000 from the late look, even with a fresh send.
  EXPECT_FALSE(window.keepSpinning(kStart, late));
  window.noteSent(late);
  EXPECT_FALSE(window.open(late + kFirstBackOff - 1));
  window.noteSent(late + kFirstBackOff);
  EXPECT_TRUE(window.open(late + kFirstBackOff));
}

TEST_F(Spin, RepeatedDeschedulingDoublesTheBackOffUpToItsBound) {
  SpinNanos at = kStart;
  // Each descheduling happens just as the previous back-off ends: 10000, 20000, 40000, then capped
  // at 40000 twice.
  const SpinNanos expected[] = {kFirstBackOff, 2 * kFirstBackOff, 4 * kFirstBackOff, kMaxBackOff, kMaxBackOff};
  for (SpinNanos backOff : expected) {
    suspension.descheduled(at);
    EXPECT_TRUE(suspension.suspended(at + backOff - 1));
    EXPECT_FALSE(suspension.suspended(at + backOff));
    at += backOff;
  }
}

TEST_F(Spin, ASuccessfulSpinBringsTheBackOffBackToTheShortest) {
  suspension.descheduled(kStart);
  suspension.descheduled(kStart + kFirstBackOff);
  // Success on the window resets the shared suspension, so the next descheduling suspends for only
  // 10000 again.
  window.spinSucceeded();
  const SpinNanos at = kStart + 10 * kMaxBackOff;
  suspension.descheduled(at);
  EXPECT_FALSE(suspension.suspended(at + kFirstBackOff));
}

TEST_F(Spin, SuspensionIsSharedByEveryWindowOfIt) {
  SpinWindow other{{kReplyWait, kAfterReceive, kPreemptedGap, kYieldEvery}, suspension};
  other.noteSent(kStart);
  window.noteSent(kStart);
  // Descheduling seen through one window also suspends every other window built on the same
  // suspension.
  EXPECT_FALSE(window.keepSpinning(kStart, kStart + kPreemptedGap));
  EXPECT_FALSE(other.open(kStart + 1));
}

// The sampler counts itself, and a session has a second spinner.
TEST_F(Spin, AMachineWithoutProcessorsForBothSpinnersSuspendsSpinning) {
  g_runnable = kProcessors - 1;
  window.noteSent(kStart);
  EXPECT_FALSE(window.open(kStart));
}

TEST_F(Spin, ProcessorsToSpareForBothSpinnersAllowSpinning) {
  g_runnable = kProcessors - 2;
  window.noteSent(kStart);
  EXPECT_TRUE(window.open(kStart));
}

TEST_F(Spin, AnUnknownLoadAllowsSpinning) {
  g_runnable = -1;
  window.noteSent(kStart);
  EXPECT_TRUE(window.open(kStart));
}

TEST_F(Spin, LoadIsNotCountedWhileNothingIsExpected) {
  EXPECT_FALSE(window.open(kStart));
  EXPECT_EQ(g_samples, 0);
}

// Trace: sample one at kStart sees 1 runnable and opens the window; at +99 that result is reused;
// at +100 sample two sees 4 and closes it; at +101 the closed result holds even though the load
// dropped; at +200 sample three opens it again.
TEST_F(Spin, LoadIsCountedOncePerSamplePeriod) {
  window.noteSent(kStart);
  EXPECT_TRUE(window.open(kStart));
  g_runnable = kProcessors;
  EXPECT_TRUE(window.open(kStart + kSamplePeriod - 1));  // the last count still stands
  EXPECT_EQ(g_samples, 1);
  EXPECT_FALSE(window.open(kStart + kSamplePeriod));
  EXPECT_EQ(g_samples, 2);
  g_runnable = 1;
  EXPECT_FALSE(window.open(kStart + kSamplePeriod + 1));
  EXPECT_TRUE(window.open(kStart + 2 * kSamplePeriod));
  EXPECT_EQ(g_samples, 3);
}

TEST_F(Spin, SpinnerSleepsAfterAPauseWithoutCountingItAsDescheduling) {
  Spinner spinner(window);
  window.noteReceived(kStart);
  EXPECT_TRUE(spinner.spin(kStart));
  EXPECT_FALSE(spinner.spin(kStart + kAfterReceive));  // window closed: this look sleeps
  window.noteSent(kStart + 10 * kPreemptedGap);        // a sleep later, a new request
  EXPECT_TRUE(spinner.spin(kStart + 10 * kPreemptedGap));
}

TEST_F(Spin, SpinnerThatFoundSomethingStartsAFreshSpin) {
  Spinner spinner(window);
  window.noteSent(kStart);
  EXPECT_TRUE(spinner.spin(kStart));
  // After found(), the next look starts a fresh spin, so the 200 ns spent on work is not measured
  // as a gap.
  spinner.found();
  // Work between two spins is no descheduling.
  window.noteReceived(kStart + 2 * kPreemptedGap);
  EXPECT_TRUE(spinner.spin(kStart + 2 * kPreemptedGap));
  EXPECT_FALSE(suspension.suspended(kStart + 2 * kPreemptedGap));
}

TEST_F(Spin, SpinForReturnsOnceReady) {
  window.noteSent(kStart);
  FakeClock clock;
  clock.step = 1;
  int looks = 0;
  // spinFor keeps looking until the predicate returns true; here that happens on the seventh look.
  EXPECT_TRUE(KORVAAPI::spinFor(window, std::ref(clock), [&] { return ++looks == 7; }));
  EXPECT_EQ(looks, 7);
}

TEST_F(Spin, SpinForGivesUpWhenTheWindowCloses) {
  window.noteSent(kStart);
  FakeClock clock;
  clock.step = 10;
  int looks = 0;
  EXPECT_FALSE(KORVAAPI::spinFor(window, std::ref(clock), [&] {
    ++looks;
    return false;
  }));
  // With step 10 the looks fall at kStart, +10, and so on up to +490, which is 500 / 10 = 50
  // looks.
  EXPECT_EQ(looks, kReplyWait / clock.step);
  // Looks only 10 apart never reach kPreemptedGap, so closing the window leaves no suspension.
  EXPECT_FALSE(suspension.suspended(clock.now));
}

TEST_F(Spin, SpinForSleepsAtOnceWhenNothingIsExpected) {
  FakeClock clock;
  int looks = 0;
  // spinFor returns false without calling the predicate at all.
  EXPECT_FALSE(KORVAAPI::spinFor(window, std::ref(clock), [&] { return ++looks > 0; }));
  EXPECT_EQ(looks, 0);
}

TEST_F(Spin, SpinForStopsAtTheFirstDeschedulingAndSuspends) {
  window.noteSent(kStart);
  FakeClock clock;
  // The second clock read lands exactly one kPreemptedGap after the first, so the first look is
  // followed by descheduling.
  clock.step = kPreemptedGap;
  int looks = 0;
  EXPECT_FALSE(KORVAAPI::spinFor(window, std::ref(clock), [&] {
    ++looks;
    return false;
  }));
  EXPECT_EQ(looks, 1);
  EXPECT_TRUE(suspension.suspended(clock.now));
}

// The spinner and the thread that makes what it waits for share one processor, and the
// scheduler lets the spinner run on: the item is made only when the spinner yields.
bool g_made = false;

TEST_F(Spin, ASpinnerLetsTheThreadQueuedForItsProcessorMakeTheItemLongBeforeTheWindowCloses) {
  g_made = false;
  // The predicate turns true only after the first yield, about kYieldEvery reads into the spin.
  g_othersRun = [] { g_made = true; };
  window.noteSent(kStart);
  FakeClock clock;
  clock.step = 1;
  EXPECT_TRUE(KORVAAPI::spinFor(
      window, std::ref(clock), [] { return g_made; }, countYield));
  EXPECT_EQ(g_yields, 1);
  EXPECT_LE(clock.now, kStart + kYieldEvery + 2 * clock.step);  // not at kStart + kReplyWait
}

TEST_F(Spin, ASpinnerYieldsOncePerYieldPeriodAndNotWhenItSleeps) {
  window.noteSent(kStart);
  FakeClock clock;
  clock.step = 1;
  EXPECT_FALSE(KORVAAPI::spinFor(
      window, std::ref(clock), [] { return false; }, countYield));
  // 500 / 20 − 1 = 24 yields.
  EXPECT_EQ(g_yields, kReplyWait / kYieldEvery - 1);  // the spin starts at kStart and ends before kStart + kReplyWait
  g_yields = 0;
  // The clock is now past the reply wait, so this call sleeps at once and never yields.
  EXPECT_FALSE(KORVAAPI::spinFor(
      window, std::ref(clock), [] { return false; }, countYield));
  EXPECT_EQ(g_yields, 0);
}

// Another thread that took the processor for long shows that the machine has none to spare.
FakeClock* g_clock = nullptr;

TEST_F(Spin, AYieldThatLetsAnotherThreadRunLongCountsAsDescheduling) {
  window.noteSent(kStart);
  FakeClock clock;
  clock.step = 1;
  g_clock = &clock;
  // Each yield moves the fake clock forward by one kPreemptedGap, so the look after the first
  // yield is late and stops the spin with a suspension.
  g_othersRun = [] { g_clock->now += kPreemptedGap; };
  EXPECT_FALSE(KORVAAPI::spinFor(
      window, std::ref(clock), [] { return false; }, countYield));
  EXPECT_EQ(g_yields, 1);
  EXPECT_TRUE(suspension.suspended(clock.now));
}

TEST(Loadavg, RunnableThreadsAreTheFirstHalfOfTheFourthField) {
  // The fourth field of /proc/loadavg is runnable/total, so "3/345" gives 3.
  EXPECT_EQ(KORVAAPI::runnableInLoadavg("0.52 0.41 0.30 3/345 12345\n"), 3);
  EXPECT_EQ(KORVAAPI::runnableInLoadavg("16.99 14.39 13.18 17/251 16298"), 17);
}

TEST(Loadavg, TextWithoutTheFieldGivesUnknown) {
  // An empty text, a missing fourth field or a non-numeric count all give −1.
  EXPECT_EQ(KORVAAPI::runnableInLoadavg(""), -1);
  EXPECT_EQ(KORVAAPI::runnableInLoadavg("0.52 0.41 0.30"), -1);
  EXPECT_EQ(KORVAAPI::runnableInLoadavg("0.52 0.41 0.30 x/345 1"), -1);
}

}  // namespace
