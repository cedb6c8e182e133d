// The monitor's reconnect rests on the check-connect verdict, which the callback thread
// sets, while the receive thread marks a loss as soon as it reads it. Behind a callback
// thread held in an application callback, the monitor reconnects only once every chunk
// read has been handled, and it reads the verdict in the same step as it connects, under
// the session mutex: a refusal still queued stops the reconnect, whichever Init read it,
// and an acceptance read after a refusal lets it go on. Heartbeats keep their schedule
// meanwhile. The monitor's clock moves only when the test moves it.
#include <apr_portable.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "KORVAApiError.h"
#include "KORVATraderApi.h"
#include "session/monitor_policy.h"
#include "session/session_handle.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/manual_clock_session.h"
#include "support/recording_spi.h"
#include "support/temp_dir.h"

using korva_sim::SimFront;
using korva_test::Eventually;
using korva_test::SessionOf;
using KORVASTRADOAPI::KORVAErrorRtnField;
using KORVASTRADOAPI::KORVAApiError::LOW_API;

namespace {

// Init gives up an answer that waits behind the held callback thread: no machine handles
// it in time, however fast.
constexpr long kGivenUpCheckConnectWaitUs = 300000;
// Each of them would end in a connect, were the monitor to act on a stale verdict.
constexpr std::size_t kMonitorWaits = 3;

const korva_sim::CheckConnectAnswer kRefusal = korva_test::NewerApiWantedAnswer();

// Lets the callback thread through the calls of one callback one at a time: each waits in
// the callback for a pass of its own. The gate opens when it goes, so that Release can end
// the callback thread.
class CallbackGate {
 public:
  CallbackGate(korva_test::RecordingSpi& spi, const std::string& callback) : state_(std::make_shared<State>()) {
    spi.setHook(callback, [state = state_](const korva_test::RecordedCall&) { state->enter(); });
  }
  ~CallbackGate() { open(); }
  CallbackGate(const CallbackGate&) = delete;
  CallbackGate& operator=(const CallbackGate&) = delete;

  // True once `count` calls have come to the gate, the last of them waiting in it.
  bool waitForArrivals(std::size_t count, std::chrono::seconds timeout) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [&] { return state_->arrived >= count; });
  }
  void passOne() {
    state_->change([](State& state) { ++state.passes; });
  }
  void open() {
    state_->change([](State& state) { state.open = true; });
  }

 private:
  struct State {
    void enter() {
      std::unique_lock<std::mutex> lock(mutex);
      ++arrived;
      changed.notify_all();
      changed.wait(lock, [this] { return open || passes > 0; });
      if (!open) --passes;
    }
    template <class Change>
    void change(Change apply) {
      std::lock_guard<std::mutex> lock(mutex);
      apply(*this);
      changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t arrived = 0;
    std::size_t passes = 0;
    bool open = false;
  };
  std::shared_ptr<State> state_;
};

class BehindCallback : public korva_test::ManualClockSession {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ManualClockSession::SetUp());
    session = SessionOf(api.get());
  }

  // A test that fails with the callback thread held lets it go, so that Release ends it;
  // the API object goes before the second front that it may be connected to.
  void TearDown() override {
    spi.release();
    api.reset();
  }

  bool lost() const { return session->m_connectStatus.load() == EN_DISCONNECT; }

  // The callback thread is held in the first of two reports, the second queued behind it.
  ::testing::AssertionResult holdWithALineBehind() {
    spi.hold();
    const std::string report = std::string(korva_test::kHoldingReport) + "\r\n";
    if (!front.sendRaw({report + report})) return ::testing::AssertionFailure() << "the front could not send";
    if (!spi.waitForHeld(1, kPatience)) return ::testing::AssertionFailure() << "no callback was held";
    return ::testing::AssertionSuccess();
  }

  bool caughtUp() const { return korva_test::CallbackCaughtUp(api.get()); }

  // Moves the clock to the deadline of the monitor's latest wait, and returns once the
  // monitor has begun another one: what it decided at that deadline is done.
  ::testing::AssertionResult passWait() {
    const std::size_t latest = std::max<std::size_t>(clock.waitsBegun(), 1);
    const std::optional<std::int64_t> deadline = clock.waitForWait(latest, kPatience);
    if (!deadline) return ::testing::AssertionFailure() << "the monitor never began wait " << latest;
    clock.advanceTo(*deadline);
    if (!clock.waitForWait(latest + 1, kPatience)) {
      return ::testing::AssertionFailure() << "the monitor did not wait again after wait " << latest;
    }
    return ::testing::AssertionSuccess();
  }

  // Several of the monitor's waits run out, and it connects to none of `fronts`. Use with
  // ASSERT_NO_FATAL_FAILURE.
  void expectNoConnectOverWaits(std::initializer_list<const SimFront*> fronts) {
    std::vector<std::uint64_t> before;
    for (const SimFront* each : fronts) before.push_back(each->connectionCount());
    for (std::size_t i = 0; i < kMonitorWaits; ++i) {
      ASSERT_TRUE(passWait());
      std::size_t index = 0;
      for (const SimFront* each : fronts) {
        ASSERT_EQ(each->connectionCount(), before[index]) << "front " << index << ", wait " << clock.waitsBegun() - 1;
        ++index;
      }
    }
  }

  void expectTheRefusalHeard(std::size_t times) {
    EXPECT_EQ(spi.count("OnRtnErrorMsg"), times);
    const std::optional<KORVAErrorRtnField> error = spi.record<KORVAErrorRtnField>("OnRtnErrorMsg");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->nErrorID, LOW_API);
  }

  // Lets the callback thread go on (`release`) while the monitor sleeps in its latest
  // wait, and returns once the loss has been reported and its notice has ended that wait:
  // a wait passed from here on is one that ran out, not one that the notice cut short.
  // Use with ASSERT_NO_FATAL_FAILURE.
  void releaseUntilTheLossNoticeWakesTheMonitor(const std::function<void()>& release) {
    const std::size_t asleepIn = clock.waitsBegun();
    release();
    ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, kPatience));
    ASSERT_TRUE(clock.waitForWait(asleepIn + 1, kPatience)) << "the loss notice woke no wait";
  }

  // With a refusal read but not yet handled, the monitor connects to the front over its
  // waits no more than it calls OnRtnErrorMsg. Use with ASSERT_NO_FATAL_FAILURE.
  void expectNothingWhileTheRefusalWaits() {
    ASSERT_NO_FATAL_FAILURE(expectNoConnectOverWaits({&front}));
    EXPECT_EQ(spi.count("OnRtnErrorMsg"), 0u);
  }

  // Once the callback thread has caught up, the refusal has been heard once, and the
  // monitor does not connect to the front over its waits. Use with ASSERT_NO_FATAL_FAILURE.
  void expectTheRefusalStopsTheMonitor() {
    ASSERT_TRUE(Eventually([this] { return caughtUp(); }));
    ASSERT_NO_FATAL_FAILURE(expectNoConnectOverWaits({&front}));
    expectTheRefusalHeard(1);
  }

  // The refusal waits behind a call held in `gate`: nothing is connected meanwhile, and
  // once the gate opens, the refusal is heard once and stops the monitor. Use with
  // ASSERT_NO_FATAL_FAILURE.
  void expectTheRefusalToWaitBehind(CallbackGate& gate) {
    ASSERT_NO_FATAL_FAILURE(expectNothingWhileTheRefusalWaits());
    ASSERT_NO_FATAL_FAILURE(releaseUntilTheLossNoticeWakesTheMonitor([&gate] { gate.open(); }));
    ASSERT_NO_FATAL_FAILURE(expectTheRefusalStopsTheMonitor());
  }

  SimFront second;
  CSessionHandle* session = nullptr;
};

// Where the front refuses: in its answer to Init's check-connect, or unasked on a
// connection that it had accepted and answered a login on. Either way it closes at once.
enum class Refused { kAtInit, kWhenLoggedIn };

void PrintTo(Refused when, std::ostream* out) { *out << (when == Refused::kAtInit ? "AtInit" : "WhenLoggedIn"); }

class RefusalBehindHeldCallback : public BehindCallback, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusalBehindHeldCallback, FrontIsNotConnectedAgainWhileHeldNorAfter) {
  if (GetParam() == Refused::kAtInit) {
    korva_test::RefuseAndClose(front, kRefusal);
    spi.hold();
    // Only the loss, marked by the receive thread, ends Init's wait short of its time-out.
    ASSERT_EQ(init(front.frontAddress()), -1);
  } else {
    ASSERT_EQ(init(front.frontAddress()), 0);
    ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
    ASSERT_NO_FATAL_FAILURE(korva_test::LogIn(front, spi, kPatience));
    spi.hold();
    ASSERT_TRUE(front.sendRaw({korva_test::RefusalBetweenReports(kRefusal)}));
    front.closeConnection();
    ASSERT_TRUE(Eventually([this] { return lost(); }));
  }
  ASSERT_TRUE(spi.waitForHeld(1, kPatience));
  // Disconnected, with the refusal read but not handled.
  ASSERT_NO_FATAL_FAILURE(expectNothingWhileTheRefusalWaits());

  spi.release();
  ASSERT_TRUE(spi.waitFor("OnRtnTradingDay", 2, kPatience));
  ASSERT_NO_FATAL_FAILURE(expectTheRefusalStopsTheMonitor());
  EXPECT_EQ(session->m_enValidAPI.load(), CSessionHandle::INVALID_API_VERSION);
}

INSTANTIATE_TEST_SUITE_P(BehindCallback, RefusalBehindHeldCallback,
                         ::testing::Values(Refused::kAtInit, Refused::kWhenLoggedIn),
                         [](const ::testing::TestParamInfo<Refused>& info) {
                           return std::string(info.param == Refused::kAtInit ? "AtInit" : "WhenLoggedIn");
                         });

// The list "first;second": the first front accepts the library at the start, then turns
// it away at every check-connect (and closes); the second accepts it.
struct Rescue {
  const char* name;
  // While the callback thread is held after the first front's loss, the application's
  // Init tries both fronts and gives up both: neither answer is handled in time.
  bool applicationInitWhileHeld;
  // Once the session is connected again.
  std::uint64_t firstConnections;
  std::uint64_t secondConnections;
  std::size_t refusalsHeard;
};

void PrintTo(const Rescue& rescue, std::ostream* out) { *out << rescue.name; }

const Rescue kRescues[] = {
    {"MonitorMeetsTheRefusal", false, 2, 1, 1},
    {"ApplicationInitGaveUpBoth", true, 3, 2, 2},
};

class ListWithARefusingFront : public BehindCallback, public ::testing::WithParamInterface<Rescue> {};

TEST_P(ListWithARefusingFront, MonitorConnectsThroughTheAcceptingFrontOnceCaughtUp) {
  const Rescue& rescue = GetParam();
  ASSERT_TRUE(second.start());
  const std::string list = front.frontAddress() + ";" + second.frontAddress();
  ASSERT_EQ(init(list), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
  korva_test::RefuseAndClose(front, kRefusal);
  spi.hold();
  ASSERT_TRUE(front.send(korva_test::kHoldingReport));
  ASSERT_TRUE(spi.waitForHeld(1, kPatience));
  front.closeConnection();
  ASSERT_TRUE(Eventually([this] { return lost(); }));
  if (rescue.applicationInitWhileHeld) {
    session->timing_.checkConnectWaitUs = kGivenUpCheckConnectWaitUs;
    ASSERT_EQ(init(list), -1);
    session->timing_.checkConnectWaitUs = kCheckConnectWaitUs;
    ASSERT_EQ(front.connectionCount(), 2u);
    // The second front may count the connection only after Init has closed it.
    ASSERT_TRUE(Eventually([this] { return second.connectionCount() == 1; }));
  }
  ASSERT_NO_FATAL_FAILURE(expectNoConnectOverWaits({&front, &second}));

  ASSERT_NO_FATAL_FAILURE(releaseUntilTheLossNoticeWakesTheMonitor([this] { spi.release(); }));
  ASSERT_TRUE(Eventually([this] { return caughtUp(); }));
  // The last verdict read accepts the library: the second front's answer, read after the
  // refusal, or the first front's own from the start.
  ASSERT_EQ(session->m_enValidAPI.load(), CSessionHandle::VALID_API_VERSION);
  ASSERT_TRUE(passWait());
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 2, kPatience));
  expectTheRefusalHeard(rescue.refusalsHeard);
  EXPECT_EQ(session->m_enValidAPI.load(), CSessionHandle::VALID_API_VERSION);
  EXPECT_EQ(session->m_connectStatus.load(), EN_CONNECT);
  EXPECT_EQ(front.connectionCount(), rescue.firstConnections);
  EXPECT_EQ(second.connectionCount(), rescue.secondConnections);
}

INSTANTIATE_TEST_SUITE_P(BehindCallback, ListWithARefusingFront, ::testing::ValuesIn(kRescues),
                         [](const ::testing::TestParamInfo<Rescue>& info) { return std::string(info.param.name); });

// A heartbeat rests on no line still queued: with the callback thread held and lines
// waiting behind it, the library sends one after every third wait, and every wait has the
// connected length.
TEST_F(BehindCallback, HeartbeatsKeepTheirScheduleWhileTheCallbackThreadIsHeld) {
  ASSERT_EQ(init(), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
  ASSERT_TRUE(holdWithALineBehind());
  constexpr std::size_t kWaits = 2 * MonitorPolicy::kQuietWaitsPerHeartbeat;
  for (std::size_t wait = 1; wait <= kWaits; ++wait) {
    const std::optional<std::int64_t> deadline = clock.waitForWait(wait, kPatience);
    ASSERT_TRUE(deadline) << "wait " << wait;
    ASSERT_EQ(*deadline, kClockStartUs + static_cast<std::int64_t>(wait) * kConnectedWaitUs) << "wait " << wait;
    clock.advanceTo(*deadline);
    // The monitor sent what it decided at the deadline before it began the next wait.
    ASSERT_TRUE(clock.waitForWait(wait + 1, kPatience)) << "wait " << wait;
    ASSERT_TRUE(korva_test::FrontHasReadTheLinesSent(front, api.get()));
    const std::vector<std::string> lines = front.lines();
    EXPECT_EQ(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), SimFront::kHeartbeat)),
              wait / MonitorPolicy::kQuietWaitsPerHeartbeat)
        << "after wait " << wait;
  }
  EXPECT_FALSE(caughtUp());
  EXPECT_EQ(session->m_connectStatus.load(), EN_CONNECT);

  spi.release();
  EXPECT_TRUE(spi.waitFor("OnRtnTradingDay", 2, kPatience));
}

// The front ends a connection that nothing refused while a callback is held with a line
// behind it: the loss is reported, and the front connected again, only once the callback
// returns.
TEST_F(BehindCallback, LossWhileHeldIsReconnectedOnceTheCallbackThreadIsReleased) {
  ASSERT_EQ(init(), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
  ASSERT_TRUE(holdWithALineBehind());
  front.closeConnection();
  ASSERT_TRUE(Eventually([this] { return lost(); }));
  ASSERT_NO_FATAL_FAILURE(expectNoConnectOverWaits({&front}));
  EXPECT_EQ(spi.count("OnFrontDisconnected"), 0u);

  ASSERT_NO_FATAL_FAILURE(releaseUntilTheLossNoticeWakesTheMonitor([this] { spi.release(); }));
  ASSERT_TRUE(Eventually([this] { return caughtUp(); }));
  ASSERT_TRUE(passWait());
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 2, kPatience));
  EXPECT_EQ(front.connectionCount(), 2u);
  EXPECT_EQ(session->m_connectStatus.load(), EN_CONNECT);
  EXPECT_EQ(spi.count("OnRtnTradingDay"), 2u);
}

// Whether the callback thread runs free or is held in a callback with a line behind it.
enum class CallbackThread { kFree, kHeld };

const char* NameOf(CallbackThread thread) {
  return thread == CallbackThread::kFree ? "CallbackThreadFree" : "CallbackThreadHeld";
}

void PrintTo(CallbackThread thread, std::ostream* out) { *out << NameOf(thread); }

class RefusalWhileTheHeartbeatWaitsForTheSessionMutex : public BehindCallback,
                                                        public ::testing::WithParamInterface<CallbackThread> {};

// The monitor has read the verdict for its heartbeat and waits for the session mutex to
// send it; meanwhile the front refuses the library and closes. The send fails, and the
// refusal stops the reconnect that a failed heartbeat would bring: handled by then on a
// free callback thread, or read but not yet handled behind a held one, where only the
// reconnect's wait for the callback thread, and its reading of the verdict after it, keep
// the monitor away from the refusing front.
TEST_P(RefusalWhileTheHeartbeatWaitsForTheSessionMutex, StopsTheReconnect) {
  const bool held = GetParam() == CallbackThread::kHeld;
  ASSERT_EQ(init(front.frontAddress()), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
  constexpr std::size_t kHeartbeatWait = MonitorPolicy::kQuietWaitsPerHeartbeat;
  for (std::size_t wait = 1; wait < kHeartbeatWait; ++wait) ASSERT_TRUE(passWait());
  const std::optional<std::int64_t> deadline = clock.waitForWait(kHeartbeatWait, kPatience);
  ASSERT_TRUE(deadline);
  if (held) {
    ASSERT_TRUE(holdWithALineBehind());
  }
  {
    std::unique_lock<const KORVAAPI::MutexLock> sessionMutex(session->m_locker);
    clock.advanceTo(*deadline);
    // Between the end of its wait and the send, the monitor blocks on nothing but the mutex.
    ASSERT_TRUE(clock.waitForSleepAfterWait(kHeartbeatWait, kPatience));
    front.setCheckConnectAnswer(kRefusal);
    ASSERT_TRUE(front.send(kRefusal.line()));
    front.closeConnection();
    // Neither the refusal's callback nor the loss's mark needs the mutex; the loss is
    // marked once the receive thread has read past the refusal.
    if (!held) {
      ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 1, kPatience));
    }
    ASSERT_TRUE(Eventually([this] { return lost(); }));
  }
  if (held) {
    ASSERT_NO_FATAL_FAILURE(expectNothingWhileTheRefusalWaits());
    EXPECT_EQ(session->m_enValidAPI.load(), CSessionHandle::VALID_API_VERSION);
    ASSERT_NO_FATAL_FAILURE(releaseUntilTheLossNoticeWakesTheMonitor([this] { spi.release(); }));
  } else {
    ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, kPatience));
  }
  ASSERT_NO_FATAL_FAILURE(expectTheRefusalStopsTheMonitor());
  for (const std::string& line : front.lines()) EXPECT_NE(line, SimFront::kHeartbeat);
}

INSTANTIATE_TEST_SUITE_P(BehindCallback, RefusalWhileTheHeartbeatWaitsForTheSessionMutex,
                         ::testing::Values(CallbackThread::kFree, CallbackThread::kHeld),
                         [](const ::testing::TestParamInfo<CallbackThread>& info) {
                           return std::string(NameOf(info.param));
                         });

// The library's socket sends no more, while the front can still send to it: the next
// heartbeat fails, and nothing that the receive thread reads ends the connection.
::testing::AssertionResult EndTheLibrarysSending(CSessionHandle* session) {
  apr_os_sock_t fd = -1;
  if (apr_os_sock_get(&fd, session->m_connector.load()) != APR_SUCCESS || ::shutdown(fd, SHUT_WR) != 0) {
    return ::testing::AssertionFailure() << "the library's socket could not be shut for sending";
  }
  return ::testing::AssertionSuccess();
}

// A heartbeat fails while the connection still stands, the callback thread held in a
// report. Then the front refuses the library behind a second report and closes. The
// monitor keeps the standing connection as Init would: once the callback thread is past
// the first report, the refusal, read after the failed heartbeat, is still unhandled, and
// no reconnect may come before it is.
TEST_F(BehindCallback, RefusalReadAfterAHeartbeatFailedOnAStandingConnectionStopsTheReconnect) {
  front.setKeepHalfClosed(true);
  ASSERT_EQ(init(), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
  CallbackGate gate(spi, "OnRtnTradingDay");
  ASSERT_TRUE(front.send(korva_test::kHoldingReport));
  ASSERT_TRUE(gate.waitForArrivals(1, kPatience));
  ASSERT_TRUE(EndTheLibrarysSending(session));
  constexpr std::size_t kHeartbeatWait = MonitorPolicy::kQuietWaitsPerHeartbeat;
  for (std::size_t wait = 1; wait <= kHeartbeatWait; ++wait) ASSERT_TRUE(passWait());
  // Kept: the next wait is a connected one, and the front was not connected again.
  const std::optional<std::int64_t> heartbeatDeadline = clock.waitForWait(kHeartbeatWait, kPatience);
  const std::optional<std::int64_t> nextDeadline = clock.waitForWait(kHeartbeatWait + 1, kPatience);
  ASSERT_TRUE(heartbeatDeadline && nextDeadline);
  EXPECT_EQ(*nextDeadline, *heartbeatDeadline + kConnectedWaitUs);
  EXPECT_EQ(session->m_connectStatus.load(), EN_CONNECT);

  ASSERT_TRUE(front.sendRaw({korva_test::RefusalBetweenReports(kRefusal)}));
  front.closeConnection();
  ASSERT_TRUE(Eventually([this] { return lost(); }));
  gate.passOne();
  ASSERT_TRUE(gate.waitForArrivals(2, kPatience));
  ASSERT_NO_FATAL_FAILURE(expectTheRefusalToWaitBehind(gate));
  EXPECT_EQ(front.connectionCount(), 1u);
}

// The application's Init on a thread of its own, held where it makes its new connection
// current: the test holds the connection book, which Init locks then. Until finish(), that
// Init holds the session mutex, having connected.
class PinnedInit {
 public:
  PinnedInit(CSessionHandle& session, std::function<int()> init)
      : book_(std::in_place, session.connections_), thread_([this, init = std::move(init)] { result_ = init(); }) {}
  ~PinnedInit() { finish(); }
  PinnedInit(const PinnedInit&) = delete;
  PinnedInit& operator=(const PinnedInit&) = delete;

  // Lets the Init go on; its result once it has returned.
  int finish() {
    book_.reset();
    if (thread_.joinable()) thread_.join();
    return result_;
  }

 private:
  std::optional<ConnectionBook::Locked> book_;
  int result_ = 0;
  std::thread thread_;
};

class RefusalMetByTheApplicationsInit : public BehindCallback, public ::testing::WithParamInterface<CallbackThread> {};

// After a loss, a heartbeat of the monitor fails while the application's Init holds the
// session mutex, and the reconnect waits for the mutex. That Init meets the front's
// refusal: handled at once on a free callback thread, or read behind one held in the
// loss's OnFrontDisconnected. The reconnect decides once it has the mutex, and does not
// connect to the refusing front.
TEST_P(RefusalMetByTheApplicationsInit, KeepsTheReconnectThatWaitedForTheSessionMutexAwayFromTheFront) {
  const bool held = GetParam() == CallbackThread::kHeld;
  ASSERT_EQ(init(), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
  CallbackGate lossNotice(spi, "OnFrontDisconnected");
  if (!held) lossNotice.open();
  ASSERT_TRUE(clock.waitForWait(1, kPatience));
  front.closeConnection();
  ASSERT_TRUE(lossNotice.waitForArrivals(1, kPatience));
  if (!held) {
    ASSERT_TRUE(clock.waitForWait(2, kPatience)) << "the loss notice woke no wait";
  }
  // A first Init of the application finds no front, having closed the lost connection's
  // socket: the heartbeat fails without waiting for the session mutex.
  ASSERT_TRUE(second.start());
  second.stop();
  ASSERT_EQ(init(second.frontAddress()), -1);

  korva_test::RefuseAndClose(front, kRefusal);
  PinnedInit applicationInit(*session, [this] { return init(); });
  ASSERT_TRUE(front.waitForConnection(kPatience, 2));
  const std::size_t heartbeatWait = clock.waitsBegun();
  const std::optional<std::int64_t> deadline = clock.waitForWait(heartbeatWait, kPatience);
  ASSERT_TRUE(deadline);
  clock.advanceTo(*deadline);
  ASSERT_TRUE(clock.waitForSleepAfterWait(heartbeatWait, kPatience)) << "the reconnect does not wait for the mutex";
  EXPECT_EQ(applicationInit.finish(), -1);

  if (held) {
    ASSERT_NO_FATAL_FAILURE(expectTheRefusalToWaitBehind(lossNotice));
  } else {
    ASSERT_NO_FATAL_FAILURE(expectTheRefusalStopsTheMonitor());
  }
  EXPECT_EQ(front.connectionCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(BehindCallback, RefusalMetByTheApplicationsInit,
                         ::testing::Values(CallbackThread::kFree, CallbackThread::kHeld),
                         [](const ::testing::TestParamInfo<CallbackThread>& info) {
                           return std::string(NameOf(info.param));
                         });

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// The reconnect is held behind a report whose callback blocks, the connection lost.
// Meanwhile the application's Init reads the front's refusal, which waits behind that
// report. Once the callback thread is past the report, held in the loss's
// OnFrontDisconnected, every chunk read before the reconnect was first held has been
// handled, but not the refusal: the reconnect stays held, and logs nothing that says a
// reconnect is under way.
TEST_F(BehindCallback, RefusalReadByTheApplicationsInitWhileTheReconnectIsHeldKeepsItHeld) {
  const korva_test::TempDir dir;
  const std::string log = dir.path() + "/api.log";
  ASSERT_EQ(api->OpenApiLog(log.c_str()), 0);
  ASSERT_EQ(init(), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
  CallbackGate lossNotice(spi, "OnFrontDisconnected");
  spi.hold();
  ASSERT_TRUE(front.send(korva_test::kHoldingReport));
  ASSERT_TRUE(spi.waitForHeld(1, kPatience));
  front.closeConnection();
  ASSERT_TRUE(Eventually([this] { return lost(); }));
  ASSERT_TRUE(passWait());  // the heartbeat fails, and the reconnect is held

  korva_test::RefuseAndClose(front, kRefusal);
  ASSERT_EQ(init(), -1);
  spi.release();
  ASSERT_TRUE(lossNotice.waitForArrivals(1, kPatience));
  ASSERT_NO_FATAL_FAILURE(expectTheRefusalToWaitBehind(lossNotice));
  EXPECT_EQ(front.connectionCount(), 2u);
  api.reset();
  const std::string text = ReadFile(log);
  EXPECT_EQ(CountOf(text, "ready to reconnect"), 0u);
  EXPECT_EQ(CountOf(text, "TradeInit: "), 2u) << "only the application's two";
}

}  // namespace
