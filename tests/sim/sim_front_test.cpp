/*
 * Tests SimFront by driving it over loopback with TestClient sockets and checking both what the
 * front captured and what the client reads back. The fixture starts one front per test, and
 * connect() returns only once the front has counted the new client. The front keeps captured
 * lines, counts and sequence numbers across connections and restarts. So tests take lineCount() as
 * a mark before sending and wait or filter from that mark, to ignore lines an earlier client left.
 * Waits that expect silence use the short kQuiet; all others use kWait.
 */
#include "sim/sim_front.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/test_client.h"

namespace {

using korva_sim::CapturedLine;
using korva_sim::CheckConnectAnswer;
using korva_sim::SimFront;
using korva_sim_test::TestClient;
using namespace std::chrono_literals;

// Upper bound for anything that must arrive; passing tests return as soon as it does.
constexpr std::chrono::milliseconds kWait = 5s;
// How long to listen for something that must not come.
constexpr std::chrono::milliseconds kQuiet = 200ms;

// A check-connect request with its CRLF, which the front answers by default.
const std::string kCheckConnect = "1002|1.1.10|1|cpp|-1|0\r\n";

class SimFrontTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(front.start()); }

  // A client that the front has accepted.
  std::unique_ptr<TestClient> connect() {
    // Counted before connecting, so the wait below is for this client and not one accepted
    // earlier.
    const std::uint64_t before = front.connectionCount();
    auto client = std::make_unique<TestClient>(front.port());
    EXPECT_TRUE(client->connected());
    EXPECT_TRUE(front.waitForConnection(kWait, before + 1));
    return client;
  }

  SimFront front;
};

TEST_F(SimFrontTest, FramesLinesSplitAnywhereAcrossReads) {
  const std::string stream = "1000\r\n1051|acc|pw\r\n1009|-1||\r\n";
  // Cuts run from 1 to size - 1, so neither piece is empty. Each pass connects a new client, which
  // replaces the last one.
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    auto client = connect();
    const std::uint64_t mark = front.lineCount();
    ASSERT_TRUE(client->send(stream.substr(0, cut)));
    // Without the pause both sends could arrive in one read and the cut would go untested.
    std::this_thread::sleep_for(1ms);  // lets the front read the first piece on its own
    ASSERT_TRUE(client->send(stream.substr(cut)));
    // "1009|" is the last line, so once it is captured the two before it are too.
    ASSERT_TRUE(front.waitForLine("1009|", kWait, mark)) << "cut " << cut;
    std::vector<std::string> received;
    for (const CapturedLine& line : front.capturedLines()) {
      // The mark drops lines that earlier passes captured.
      if (line.sequence >= mark) received.push_back(line.text);
    }
    EXPECT_EQ(received, (std::vector<std::string>{"1000", "1051|acc|pw", "1009|-1||"})) << "cut " << cut;
  }
}

TEST_F(SimFrontTest, StampsEachLineWhenItIsRead) {
  auto client = connect();
  ASSERT_TRUE(client->send("1000\r\n"));
  const auto first = front.waitForLine("1000", kWait);
  ASSERT_TRUE(first);
  // Taken between the first line's capture and the second send, so the stamps fall on either side
  // of it only if each line is stamped when read.
  const auto beforeSecond = korva_sim::Clock::now();
  ASSERT_TRUE(client->send("1000\r\n"));
  const auto second = front.waitForLine("1000", kWait, first->sequence + 1);
  ASSERT_TRUE(second);
  EXPECT_LE(first->at, beforeSecond);
  EXPECT_GE(second->at, beforeSecond);
  EXPECT_EQ(second->sequence, first->sequence + 1);
  EXPECT_EQ(second->connection, first->connection);
}

TEST_F(SimFrontTest, SendsRawSegmentsByteForByte) {
  auto client = connect();
  // The segments split lines mid-field and between CR and LF; the client must still see whole
  // lines.
  const std::vector<std::string> segments = {"10", "00\r", "\n25|a", "bc\r", "\n"};
  ASSERT_TRUE(front.sendRaw(segments, 2ms));
  // send ends the line itself: the client reads "26|x" as a third line.
  ASSERT_TRUE(front.send("26|x"));
  EXPECT_EQ(client->readLines(3, kWait), (std::vector<std::string>{"1000", "25|abc", "26|x"}));
}

TEST_F(SimFrontTest, ClosingAfterHalfALineEndsTheStreamThere) {
  auto client = connect();
  // No line end is sent, so the client gets exactly these bytes and then the end of stream.
  ASSERT_TRUE(front.sendRaw({"25|1|half"}));
  front.closeConnection();
  std::string bytes;
  EXPECT_TRUE(client->readToEnd(bytes, kWait));
  EXPECT_EQ(bytes, "25|1|half");
  EXPECT_FALSE(front.connected());
  EXPECT_FALSE(front.send("25|more"));
}

TEST_F(SimFrontTest, AnswersCheckConnectAsScripted) {
  CheckConnectAnswer limits;
  limits.key = "abc";
  limits.queryCount = 5;
  limits.orderCount = 7;
  limits.queryWindowUs = 1000000;
  limits.orderWindowUs = 500000;
  // The empty gap gives the last field of the answer below as empty.
  limits.minQryGapMs = "";
  struct Case {
    const char* name;
    std::function<void(SimFront&)> script;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"default", [](SimFront&) {}, {"1002|FRONT_TRADE|1234567890abcdef|0|0|0|0|1|1|985"}},
      {"fields",
       [&](SimFront& f) { f.setCheckConnectAnswer(limits); },
       {"1002|FRONT_TRADE|abc|5|7|1000000|500000|1|1|"}},
      {"custom line", [](SimFront& f) { f.setCheckConnectLine("1002|FRONT_QUOTE|k"); }, {"1002|FRONT_QUOTE|k"}},
      {"disabled", [](SimFront& f) { f.disableCheckConnectAnswer(); }, {}},
      {"silent", [](SimFront& f) { f.setSilent(true); }, {}},
  };
  for (const Case& c : cases) {
    // A fresh front per case, so one case's script does not carry into the next.
    SimFront scripted;
    ASSERT_TRUE(scripted.start());
    c.script(scripted);
    TestClient client(scripted.port());
    ASSERT_TRUE(client.send(kCheckConnect));
    // The request is captured before reading, so an empty result means no answer came, not that
    // the request was still in flight.
    ASSERT_TRUE(scripted.waitForLine("1002|", kWait)) << c.name;
    // When no line is expected, only the short kQuiet is spent listening.
    EXPECT_EQ(client.readLines(1, c.expected.empty() ? kQuiet : kWait), c.expected) << c.name;
  }
}

TEST_F(SimFrontTest, AnswersHeartbeatsOnlyWhenAsked) {
  auto client = connect();
  ASSERT_TRUE(client->send("1000\r\n"));
  EXPECT_TRUE(front.waitForLine("1000", kWait));
  // By default a heartbeat is captured but not echoed.
  EXPECT_TRUE(client->readLines(1, kQuiet).empty());

  front.setAnswerHeartbeats(true);
  ASSERT_TRUE(client->send("1000\r\n"));
  EXPECT_EQ(client->readLines(1, kWait), std::vector<std::string>{"1000"});
}

TEST_F(SimFrontTest, RunsHandlersByPrefixBeforeCapturingTheLine) {
  front.onLine("1051|", [](const std::string& line, SimFront& f) { f.send("1051|answer to " + line.substr(5)); });
  // Both handlers share the prefix and run in the order they were added; "1052|other" matches
  // neither.
  front.onLine("1051|", [](const std::string&, SimFront& f) { f.send("25|report"); });
  auto client = connect();
  ASSERT_TRUE(client->send("1052|other\r\n1051|acc\r\n"));
  ASSERT_TRUE(front.waitForLine("1051|", kWait));
  // Sent only after the line was captured, yet read after both handler answers: the handlers ran
  // before capture.
  ASSERT_TRUE(front.send("26|after"));
  EXPECT_EQ(client->readLines(3, kWait), (std::vector<std::string>{"1051|answer to acc", "25|report", "26|after"}));
}

TEST_F(SimFrontTest, SurvivesClientsThatCloseAndServesTheNextOne) {
  auto first = connect();
  // "25|cut" has no line end, so closing drops it uncaptured; the check near the end holds it to
  // that.
  ASSERT_TRUE(first->send("1000\r\n25|cut"));
  first->close();
  EXPECT_TRUE(front.waitForDisconnect(kWait));
  EXPECT_FALSE(front.send("25|nobody"));

  auto second = connect();
  // Both clients are counted, the closed one included.
  EXPECT_EQ(front.connectionCount(), 2u);
  ASSERT_TRUE(second->send(kCheckConnect));
  EXPECT_EQ(second->readLines(1, kWait).size(), 1u);
  EXPECT_FALSE(front.waitForLine("25|cut", kQuiet));
}

TEST_F(SimFrontTest, KeepsAHalfClosedConnectionOpenOnlyWhenAsked) {
  // false first: the front closes on the client's half-close. Then true: the front stays open, can
  // still send, and ends only on closeConnection.
  for (const bool keep : {false, true}) {
    front.setKeepHalfClosed(keep);
    auto client = connect();
    const std::uint64_t mark = front.lineCount();
    ASSERT_TRUE(client->send("1000\r\n"));
    ASSERT_TRUE(client->shutdownSending());
    ASSERT_TRUE(front.waitForLine("1000", kWait, mark)) << keep;
    if (!keep) {
      EXPECT_TRUE(front.waitForDisconnect(kWait));
      continue;
    }
    EXPECT_FALSE(front.waitForDisconnect(kQuiet));
    ASSERT_TRUE(front.send("26|after"));
    EXPECT_EQ(client->readLines(1, kWait), std::vector<std::string>{"26|after"});
    front.closeConnection();
    std::string bytes;
    EXPECT_TRUE(client->readToEnd(bytes, kWait));
  }
}

// A client still dialing a stopped front must not reach a front that another process
// started meanwhile on the freed port: the stopped front holds it, refusing connections.
TEST_F(SimFrontTest, StoppedFrontHoldsItsPort) {
  // The port is read before stop, since the bind below needs it afterwards.
  const std::uint16_t port = front.port();
  front.stop();
  EXPECT_FALSE(TestClient(port).connected());
  const int other = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(other, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The bind must fail, because the stopped front still holds the port.
  EXPECT_NE(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(other);
}

TEST_F(SimFrontTest, NewClientReplacesTheCurrentOne) {
  auto first = connect();
  auto second = connect();
  std::string bytes;
  // Reaching end of stream shows the front closed the first client when the second came.
  EXPECT_TRUE(first->readToEnd(bytes, kWait));
  ASSERT_TRUE(front.send("1000"));
  EXPECT_EQ(second->readLines(1, kWait), std::vector<std::string>{"1000"});
}

TEST_F(SimFrontTest, RestartsOnTheSamePort) {
  auto client = connect();
  ASSERT_TRUE(client->send("1000\r\n"));
  ASSERT_TRUE(front.waitForLine("1000", kWait));
  const std::uint16_t port = front.port();
  front.stop();
  std::string bytes;
  EXPECT_TRUE(client->readToEnd(bytes, kWait));
  EXPECT_FALSE(TestClient(port).connected());

  // start is given the old port explicitly, so the restart cannot land on a new one.
  ASSERT_TRUE(front.start(port));
  EXPECT_EQ(front.port(), port);
  auto again = connect();
  ASSERT_TRUE(again->send(kCheckConnect));
  EXPECT_EQ(again->readLines(1, kWait).size(), 1u);
  // The first captured line is still the one from before stop: captures survive a restart.
  EXPECT_EQ(front.lines().front(), "1000");
}

TEST_F(SimFrontTest, FloodsLinesInTurn) {
  constexpr std::size_t kLines = 20000;
  auto client = connect();
  ASSERT_TRUE(front.startFlood(korva_sim::FloodPlan{{"25|a", "26|b"}, kLines, 0}));
  const std::vector<std::string> received = client->readLines(kLines, kWait);
  ASSERT_EQ(received.size(), kLines);
  // Lines go out in turn, even indexes "25|a" and odd ones "26|b".
  for (std::size_t i = 0; i < kLines; ++i) ASSERT_EQ(received[i], i % 2 == 0 ? "25|a" : "26|b") << i;
  EXPECT_TRUE(front.waitFloodDone(kWait));
  EXPECT_EQ(front.floodSent(), kLines);
}

TEST_F(SimFrontTest, PacedFloodSendsEveryLine) {
  constexpr std::size_t kLines = 50;
  constexpr double kRate = 1000;
  auto client = connect();
  // At kRate, 50 lines should arrive well inside kWait.
  ASSERT_TRUE(front.startFlood("25|paced", kLines, kRate));
  EXPECT_EQ(client->readLines(kLines, kWait).size(), kLines);
  EXPECT_TRUE(front.waitFloodDone(kWait));
}

TEST_F(SimFrontTest, StopsWhileFloodingAClientThatDoesNotRead) {
  auto client = connect();
  // The client never reads, so the sender stalls once the socket buffers fill. stop must still end
  // the flood, and fewer lines than asked are sent.
  ASSERT_TRUE(front.startFlood("25|never read", 10000000));
  std::this_thread::sleep_for(50ms);
  front.stop();
  EXPECT_TRUE(front.waitFloodDone(kWait));
  EXPECT_LT(front.floodSent(), 10000000u);
}

}  // namespace
