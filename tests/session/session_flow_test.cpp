// The session against the simulated front: connect, deliver in order under a flood,
// lose the connection, release at awkward moments.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "KORVATraderApi.h"
#include "runtime/log.h"
#include "session/session_handle.h"
#include "session/topic_master.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using korva_sim::CheckConnectAnswer;
using korva_sim::SimFront;
using korva_test::ApiPtr;
using korva_test::Connect;
using korva_test::RecordedCall;
using korva_test::RecordingSpi;
using KORVASTRADOAPI::KORVAErrorRtnField;
using KORVASTRADOAPI::KORVATraderApi;

namespace {

// Each test gets a freshly started front and this one recording spi; tests that need a second API
// object or a fresh spi per round make their own.
class SessionFlow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(front.start()); }

  // An error report carrying `n` as its request id.
  static std::string errorReport(long n) {
    // The second field is what comes back as requestID, so a run of reports numbered 0, 1, 2… lets
    // a test check that nothing was lost or reordered; LinesSplitAnywhereArriveWhole shows the
    // rest decoding to instrumentID cu2401 and qdoOrderID -1.
    return "1028|" + std::to_string(n) + "|7|000000000001|-11|5|-00000001|too fast|cu2401|err";
  }

  // Reads every recorded OnRtnErrorMsg in the order the spi recorded them, so the returned ids
  // follow delivery order; each record's bytes are copied whole into a KORVAErrorRtnField.
  std::vector<long> reportedRequestIds() const {
    std::vector<long> ids;
    for (const RecordedCall& call : spi.calls("OnRtnErrorMsg")) {
      KORVAErrorRtnField error{};
      std::memcpy(&error, call.recordBytes.data(), sizeof error);
      ids.push_back(error.requestID);
    }
    return ids;
  }

  SimFront front;
  RecordingSpi spi;
};

TEST_F(SessionFlow, InitSendsTheCheckConnectLineAndReportsTheConnection) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  auto line = front.waitForLine("1002|", 1s);
  ASSERT_TRUE(line);
  // The exact text of the first line Init sends to the front.
  EXPECT_EQ(line->text, "1002|1.1.10|1|cpp|-1|0");
}

// An empty gap text and a three-character key, to see how the session fills both from the answer.
TEST_F(SessionFlow, AcceptedAnswerSetsKeyGapAndRateLimits) {
  CheckConnectAnswer answer;
  answer.key = "abc";
  answer.queryCount = 5;
  answer.queryWindowUs = 1000000;
  answer.minQryGapMs = "";
  front.setCheckConnectAnswer(answer);
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  CSessionHandle* session = korva_test::SessionOf(api.get());
  CSessionKey::Buffer key;
  session->m_key.copyTo(key);
  // The key is left-padded with '0' to 16 characters: "abc" gets 13 zeros in front.
  EXPECT_STREQ(key, "0000000000000abc");
  EXPECT_EQ(session->m_minQryGapTime.load(), 985);
  EXPECT_EQ(session->m_rateRule.limits().queryNum, 5);
  EXPECT_EQ(session->m_rateRule.limits().queryTimeUs, 1000000);
}

TEST_F(SessionFlow, TooNewFrontRequirementAndBadFrontVersionAreRejected) {
  struct Case {
    int minApiVersion;
    const char* frontVersion;
    int error;
    const char* messageEnd;
  };
  // Case one: the front asks for API version 2 and the error text ends in " v2", code -14; cases
  // two and three: an empty or "0" front version gives -15. Each round uses its own spi and API,
  // so the single recorded error belongs to that case.
  for (const Case& c : {Case{2, "1", -14, " v2"}, Case{1, "", -15, "version"}, Case{1, "0", -15, "version"}}) {
    RecordingSpi rejected;
    CheckConnectAnswer answer;
    answer.minApiVersion = c.minApiVersion;
    answer.frontVersion = c.frontVersion;
    front.setCheckConnectAnswer(answer);
    ApiPtr api(KORVATraderApi::CreateKORVATraderApi(nullptr));
    std::string address = front.frontAddress();
    EXPECT_EQ(api->Init(&address[0], &rejected), -1);
    ASSERT_TRUE(rejected.waitFor("OnRtnErrorMsg", 1, 1s));
    auto error = rejected.record<KORVAErrorRtnField>("OnRtnErrorMsg");
    EXPECT_EQ(error->nErrorID, c.error);
    const std::string message = error->errorMsg;
    EXPECT_NE(message.find(c.messageEnd), std::string::npos) << message;
  }
}

TEST_F(SessionFlow, RejectedModuleGivesAnErrorAndInitFails) {
  CheckConnectAnswer answer;
  answer.module = "FRONT_MD";
  front.setCheckConnectAnswer(answer);
  ApiPtr api(KORVATraderApi::CreateKORVATraderApi(nullptr));
  std::string address = front.frontAddress();
  EXPECT_EQ(api->Init(&address[0], &spi), -1);
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 1, 1s));
  // A refused module fails Init with -16 and never reports a connection.
  EXPECT_EQ(spi.record<KORVAErrorRtnField>("OnRtnErrorMsg")->nErrorID, -16);
  EXPECT_EQ(spi.count("OnFrontConnected"), 0u);
}

TEST_F(SessionFlow, EntriesOfOtherProtocolsAndDeadPortsAreSkipped) {
  SimFront dead;
  ASSERT_TRUE(dead.start());
  const std::string deadAddress = dead.frontAddress();
  dead.stop();
  ApiPtr api(KORVATraderApi::CreateKORVATraderApi(nullptr));
  // The udp entry points at the live front's port, so had it been taken, the front would count one
  // more connection; the dead address refuses, and only the third entry connects.
  std::string list = "udp://127.0.0.1:" + std::to_string(front.port()) + ";" + deadAddress + ";" + front.frontAddress();
  EXPECT_EQ(api->Init(&list[0], &spi), 0);
  EXPECT_EQ(front.connectionCount(), 1u);
}

TEST_F(SessionFlow, FloodBeyondTheQueueWithABlockedCallbackLosesAndReordersNothing) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  // One batch of 40000 reports sent at once while the callback thread is held, so the receive side
  // must keep reading while the queue is full.
  constexpr long kLines = 40000;  // well past the 16383 nodes the data queue holds
  spi.hold();
  std::string batch;
  for (long n = 0; n < kLines; ++n) batch += errorReport(n) + "\r\n";
  ASSERT_TRUE(front.sendRaw({batch}));
  // The first callback is now blocked inside the spi; the sleep gives the receive thread time to
  // fill the queue behind it.
  ASSERT_TRUE(spi.waitForHeld(1, 5s));
  std::this_thread::sleep_for(200ms);
  spi.release();
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", kLines, 30s));
  const std::vector<long> ids = reportedRequestIds();
  ASSERT_EQ(ids.size(), static_cast<std::size_t>(kLines));
  // ASSERT rather than EXPECT, so the first out-of-place id stops the test instead of printing
  // thousands of failures.
  for (long n = 0; n < kLines; ++n) ASSERT_EQ(ids[static_cast<std::size_t>(n)], n);
}

// Each request opens a spin of the receive and callback threads for its answer; answers
// that come in two pieces, or together with the next, arrive whole and in order.
TEST_F(SessionFlow, AnswersToRequestsSentOneAfterAnotherArriveInOrder) {
  constexpr long kRounds = 2000;
  // A command the library never sends by itself (a heartbeat would get an answer too),
  // carrying the number its answer reports.
  static const std::string kRequest = "9001|";
  front.onLine(kRequest, [](const std::string& line, SimFront& f) {
    // The number after the prefix is echoed back as the report's request id.
    const long n = std::stol(line.substr(kRequest.size()));
    const std::string answer = errorReport(n) + "\r\n";
    // The cut point moves by one each round and wraps at the answer's length: for n = 0 the first
    // piece is just "1", and when n + 1 is a multiple of the length the first piece is empty and
    // the whole answer goes in one send.
    const std::size_t cut = static_cast<std::size_t>(n + 1) % answer.size();
    f.sendRaw({answer.substr(0, cut), answer.substr(cut)});
  });
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  CSessionHandle* session = korva_test::SessionOf(api.get());
  for (long n = 0; n < kRounds; ++n) {
    const std::string request = kRequest + std::to_string(n) + "\r\n";
    // The next request goes out only once this round's answer has arrived, so every answer opens a
    // fresh round of the receive and callback threads.
    ASSERT_EQ(session->sendLine(request.data(), request.size()), 0);
    ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", static_cast<std::size_t>(n + 1), 10s));
  }
  const std::vector<long> ids = reportedRequestIds();
  ASSERT_EQ(ids.size(), static_cast<std::size_t>(kRounds));
  for (long n = 0; n < kRounds; ++n) ASSERT_EQ(ids[static_cast<std::size_t>(n)], n);
}

TEST_F(SessionFlow, LinesSplitAnywhereArriveWhole) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  const std::string stream = errorReport(1) + "\r\n" + errorReport(2) + "\r\n";
  std::vector<std::string> pieces;
  // Three-character pieces cut both reports and the line end between them at every offset; the 200
  // microsecond pause makes separate reads likely.
  for (std::size_t at = 0; at < stream.size(); at += 3) pieces.push_back(stream.substr(at, 3));
  ASSERT_TRUE(front.sendRaw(pieces, 200us));
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 2, 5s));
  EXPECT_EQ(reportedRequestIds(), (std::vector<long>{1, 2}));
  auto error = spi.record<KORVAErrorRtnField>("OnRtnErrorMsg", 1);
  EXPECT_STREQ(error->instrumentID, "cu2401");
  EXPECT_EQ(error->qdoOrderID, -1);
}

TEST_F(SessionFlow, FrontClosingMidLineGivesTheDisconnectAndACleanNextConnection) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  // The second piece is the start of a line that never ends; it must not be joined to anything the
  // next connection sends.
  ASSERT_TRUE(front.sendRaw({errorReport(1) + "\r\n", "1028|999|half a li"}));
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 1, 5s));
  // Gives the receive thread time to read the half line before the front closes.
  std::this_thread::sleep_for(50ms);
  front.closeConnection();
  ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, 5s));
  EXPECT_EQ(spi.call("OnFrontDisconnected")->reason, 4097);
  // The monitor reconnects on its own; the first line of the new connection is whole.
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 2, 10s));
  ASSERT_TRUE(front.send(errorReport(2)));
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 2, 5s));
  // Report 2 comes through whole on the new connection, so the half line left from the old one was
  // dropped.
  EXPECT_EQ(reportedRequestIds(), (std::vector<long>{1, 2}));
}

// A capital query (needs a login) and an exchange-instrument query (needs none) of a
// logged-in session whose front has gone, inside OnFrontDisconnected and after it: both
// send nothing; the first gets -31 with an error answer, the second -1 without one.
TEST_F(SessionFlow, RequestsAfterALostConnectionGetNotLoginOrMinusOne) {
  constexpr int kNotLogin = -31;
  constexpr int kNotSent = -1;
  ApiPtr api(KORVATraderApi::CreateKORVATraderApi(nullptr));
  constexpr long kMinuteUs = 60000000;  // no reconnect while the test looks
  korva_test::SessionOf(api.get())->timing_.reconnectWaitUs = kMinuteUs;
  std::string address = front.frontAddress();
  ASSERT_EQ(api->Init(&address[0], &spi), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, 5s));
  // Counts the session as logged in, so the capital query passes the login check while the
  // connection stands.
  korva_test::MarkLoggedInWithoutQueryGap(api.get());
  KORVASTRADOAPI::KORVACapitalField capital{};
  std::strcpy(capital.accountID, "1001");
  KORVASTRADOAPI::KORVAExchangeInstrumentField instruments{};
  std::strcpy(instruments.exchangeID, "CFFEX");
  int capitalInCallback = 0;
  int instrumentsInCallback = 0;
  // Runs both requests on the callback thread, inside OnFrontDisconnected itself.
  spi.setHook("OnFrontDisconnected", [&](const RecordedCall&) {
    capitalInCallback = api->ReqQryCustomerCapital(&capital);
    instrumentsInCallback = api->ReqQryExchangeInstrument(&instruments);
  });
  front.closeConnection();
  ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, 5s));
  // The loss cleared the login count before its line was queued.
  EXPECT_EQ(capitalInCallback, kNotLogin);
  EXPECT_EQ(instrumentsInCallback, kNotSent);
  EXPECT_EQ(api->ReqQryExchangeInstrument(&instruments), kNotSent);
  EXPECT_EQ(api->ReqQryCustomerCapital(&capital), kNotLogin);
  // The last answer was queued after everything else: once it is in, nothing more comes.
  const std::size_t answered = 2;
  ASSERT_TRUE(spi.waitFor("OnRspCustomerCapital", answered, 5s));
  // Two -31 answers: one for the request inside the callback and one for the request after it.
  for (std::size_t i = 0; i < answered; ++i) EXPECT_EQ(spi.error("OnRspCustomerCapital", i)->nErrorID, kNotLogin);
  EXPECT_EQ(spi.count("OnRspCustomerCapital"), answered);
  EXPECT_EQ(spi.count("OnRspQryExchangeInstrument"), 0u);
}

TEST_F(SessionFlow, ReleaseDuringAFloodEndsCleanly) {
  // Twenty rounds, each with its own spi and connection, to catch a release that races the receive
  // or callback thread.
  for (int round = 0; round < 20; ++round) {
    RecordingSpi floodSpi;
    ApiPtr api;
    ASSERT_NO_FATAL_FAILURE(Connect(front, floodSpi, api));
    ASSERT_TRUE(front.startFlood(errorReport(round), 1000000));
    // A hundred delivered reports prove the flood is running before the API is released in the
    // middle of it.
    ASSERT_TRUE(floodSpi.waitFor("OnRtnErrorMsg", 100, 5s));
    api.reset();
    front.stopFlood();
    // The front sees the library's socket close, so release shut the connection even with lines
    // still coming in.
    ASSERT_TRUE(front.waitForDisconnect(5s));
  }
}

// The directory iterator holds a descriptor of its own while listing, but it does so in every
// call, so counts taken the same way stay comparable.
std::size_t entriesIn(const char* dir) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    (void)entry;
    ++count;
  }
  return count;
}

TEST_F(SessionFlow, ConnectAndReleaseRepeatedlyLeavesNoThreadOrDescriptor) {
  {
    // The warm-up connection makes whatever is opened on first use part of the baseline.
    ApiPtr warmUp;
    ASSERT_NO_FATAL_FAILURE(Connect(front, spi, warmUp));
  }
  ASSERT_TRUE(front.waitForDisconnect(2s));
  const std::size_t threads = entriesIn("/proc/self/task");
  const std::size_t descriptors = entriesIn("/proc/self/fd");
  for (int round = 0; round < 10; ++round) {
    ApiPtr api;
    ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  }
  // The front notices each close on a thread of its own: give it a moment to settle.
  ASSERT_TRUE(front.waitForDisconnect(2s));
  // Waits at most 100 rounds of 10 ms for both counts to return to the baseline before asserting.
  for (int wait = 0;
       wait < 100 && (entriesIn("/proc/self/task") != threads || entriesIn("/proc/self/fd") != descriptors); ++wait) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(entriesIn("/proc/self/task"), threads);
  EXPECT_EQ(entriesIn("/proc/self/fd"), descriptors);
}

std::set<int> openDescriptors() {
  std::set<int> listed;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    listed.insert(std::stoi(entry.path().filename().string()));
  // The iterator's descriptor was in the listing but is closed now; fcntl returns -1 on it, so it
  // drops out here.
  std::set<int> open;  // without the listing's own descriptor, closed by now
  for (int fd : listed) {
    if (fcntl(fd, F_GETFD) != -1) open.insert(fd);
  }
  return open;
}

// A command the application runs must not inherit the library's logs, flow files or sockets.
TEST_F(SessionFlow, EveryDescriptorTheLibraryHoldsIsCloseOnExec) {
  std::string dir = (std::filesystem::temp_directory_path() / "korva_cloexec_XXXXXX").string();
  ASSERT_NE(mkdtemp(&dir[0]), nullptr);
  // Descriptors open before the library starts are not the library's and are skipped below.
  const std::set<int> before = openDescriptors();
  ApiPtr api(KORVATraderApi::CreateKORVATraderApi(dir.c_str()));
  ASSERT_EQ(api->OpenApiLog((dir + "/api.log").c_str()), 0);
  std::string address = front.frontAddress();
  ASSERT_EQ(api->Init(&address[0], &spi), 0);
  // Each of these steps makes the library open something of its own: the API log, the connection,
  // this topic, and the global log.
  korva_test::SessionOf(api.get())->m_topicMaster->SetPriTopicID(5, "000000000001");
  ASSERT_TRUE(out2_create((dir + "/global.log").c_str()));
  std::vector<std::string> inheritable;
  for (int fd : openDescriptors()) {
    if (before.count(fd) != 0 || (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0) continue;
    std::error_code ignored;
    // The path behind the descriptor names the offender in the failure message; a link that cannot
    // be read gives an empty path.
    inheritable.push_back(std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ignored).string());
  }
  out2_destroy();
  api.reset();
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(inheritable.empty()) << testing::PrintToString(inheritable);
}

TEST_F(SessionFlow, JoinReturnsOnceAnotherThreadReleases) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  std::shared_ptr<DoneSignal> done = korva_test::SessionOf(api.get())->workersDone();
  std::thread joiner([raw = api.get()] { EXPECT_EQ(raw->Join(), 0); });
  // The session, this test and the blocked Join each hold the flag.
  while (done.use_count() < 3) std::this_thread::sleep_for(1ms);
  api.reset();
  joiner.join();
}

TEST_F(SessionFlow, LocalLinesArriveExactAndLeaveAPendingLineAlone) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  CSessionHandle* session = korva_test::SessionOf(api.get());
  const std::string received = errorReport(1);
  ASSERT_TRUE(front.sendRaw({received.substr(0, 20)}));
  // The receive side now holds 20 characters of report 1 with no line end yet.
  std::this_thread::sleep_for(100ms);  // the first half of a line now waits in the carry
  const std::string withEnd = "1028|2|7|000000000001|-31|5|-00000001|Not login|IF2401|err\r\n";
  const std::string withoutEnd = "1028|3|7|000000000001|-31|5|-00000001|Not login|IF2402|err";
  session->pushLine(withEnd.data(), withEnd.size());
  session->pushLine(withoutEnd.data(), withoutEnd.size());
  ASSERT_TRUE(front.sendRaw({received.substr(20) + "\r\n"}));
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 3, 5s));
  // Lines pushed locally are delivered whole and before report 1 is completed, with or without a
  // line end of their own, and they are not merged with the half line the receive side holds.
  EXPECT_EQ(reportedRequestIds(), (std::vector<long>{2, 3, 1}));
  EXPECT_STREQ(spi.record<KORVAErrorRtnField>("OnRtnErrorMsg", 0)->instrumentID, "IF2401");
  EXPECT_STREQ(spi.record<KORVAErrorRtnField>("OnRtnErrorMsg", 1)->instrumentID, "IF2402");
  EXPECT_STREQ(spi.record<KORVAErrorRtnField>("OnRtnErrorMsg", 2)->instrumentID, "cu2401");
}

TEST_F(SessionFlow, SessionEndNoticeResetsNothingVisibleAndDropsUnknownIds) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  // The session end, an id 1042 line and an unknown id 7777 line each produce no callback; the
  // error report is sent after all three, so once it arrives the three before it have been
  // handled.
  ASSERT_TRUE(front.send("1009|5||"));
  ASSERT_TRUE(front.send("1042|x"));
  ASSERT_TRUE(front.send("7777|x"));
  ASSERT_TRUE(front.send(errorReport(3)));
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 1, 5s));
  EXPECT_EQ(spi.totalCount(), 2u);  // OnFrontConnected and the one error report
}

}  // namespace
