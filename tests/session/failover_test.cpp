// Init against fronts that misbehave: one that drops the check-connect, silent ones
// while the application releases the object, one that leaves a line unfinished, a
// disconnect line sent by a front, and the memory that connect attempts leave behind.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KORVATraderApi.h"
#include "session/session_handle.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/recording_spi.h"
#include "support/temp_dir.h"

using namespace std::chrono_literals;
using korva_sim::SimFront;
using korva_test::ApiPtr;
using korva_test::RecordingSpi;
using korva_test::SessionOf;
using korva_test::TempDir;
using KORVASTRADOAPI::KORVATraderApi;

namespace {

// Long enough that a wait run out would show plainly in the test's time.
constexpr long kLongCheckConnectWaitUs = 60000000;
constexpr auto kFarBelowTheLongWait = 30s;
constexpr char kMarkerLine[] = "1028|1|7|000000000001|-11|0|-00000001|marker|cu2401|err";

ApiPtr createApi(long checkConnectWaitUs) {
  ApiPtr api(KORVATraderApi::CreateKORVATraderApi(nullptr));
  SessionOf(api.get())->timing_.checkConnectWaitUs = checkConnectWaitUs;
  return api;
}

int initWith(KORVATraderApi* api, const std::vector<const SimFront*>& fronts, RecordingSpi* spi) {
  std::string list;
  for (const SimFront* front : fronts) list += (list.empty() ? "" : ";") + front->frontAddress();
  return api->Init(&list[0], spi);
}

long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 10, '\n');
  }
  return -1;
}

// A front that takes the connection, reads the check-connect line and resets the
// connection (RST, not an orderly close) without answering.
class ResettingFront {
 public:
  ResettingFront() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    server_ = std::thread([this] { serveOne(); });
  }
  ~ResettingFront() {
    ::shutdown(listener_, SHUT_RDWR);
    if (server_.joinable()) server_.join();
    ::close(listener_);
  }
  std::string frontAddress() const { return "tcp://127.0.0.1:" + std::to_string(port_); }
  bool ready() const { return port_ != 0; }

 private:
  void serveOne() {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    char line[256];
    ::recv(client, line, sizeof line, 0);
    const linger reset{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(client);
  }

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread server_;
};

// Init over `first` (which drops the check-connect) and a front that answers: the
// second is connected without waiting out the first one's answer, and the first one's
// loss is nobody's news, since it was never connected.
void expectFailover(const std::string& first) {
  SimFront answers;
  ASSERT_TRUE(answers.start());
  RecordingSpi spi;
  ApiPtr api = createApi(kLongCheckConnectWaitUs);
  std::string list = first + ";" + answers.frontAddress();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(api->Init(&list[0], &spi), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, kFarBelowTheLongWait);
  EXPECT_EQ(answers.connectionCount(), 1u);
  ASSERT_TRUE(answers.send(kMarkerLine));
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 1, 5s));
  EXPECT_EQ(spi.callNames(), (std::vector<std::string>{"OnFrontConnected", "OnRtnErrorMsg"}));
}

TEST(Failover, FrontThatClosesOnTheCheckIsLeftForTheNextAtOnce) {
  SimFront closes;
  ASSERT_TRUE(closes.start());
  closes.disableCheckConnectAnswer();
  closes.onLine(SimFront::kCheckConnectPrefix, [](const std::string&, SimFront& front) { front.closeConnection(); });
  expectFailover(closes.frontAddress());
}

TEST(Failover, FrontThatResetsOnTheCheckIsLeftForTheNextAtOnce) {
  ResettingFront resets;
  ASSERT_TRUE(resets.ready());
  expectFailover(resets.frontAddress());
}

// How the first front of the list gives up a line it began: it falls silent, or it
// closes the connection.
enum class Abandoned { kSilent, kCloses };

struct UnfinishedLine {
  const char* name;
  Abandoned how;
  const char* tail;  // what the first front sends of its line, without the line end
};

// Joined with the second front's check-connect answer, the error report's tail made a
// callback of its own, and the order report's made an order report whose topic number
// was the answer's last field.
constexpr char kErrorReportTail[] = "1028|7|8|";
constexpr char kOrderReportTail[] = "25|7|8|1|8001|||cu2401|SHFE|1|1|0|0|0|100.5|000000012345||0|1|ok|";
constexpr char kAccountFlowFile[] = "KTRADE_000000012345.dat";
const std::vector<char> kStoredTopicFive = {1, 0, 5, 0, 0, 0};
// Init gives every front of a list the same wait: with a silent front in the list, it
// is as short as a front that answers may be given on a busy machine.
constexpr long kSilentFrontWaitUs = 2000000;
constexpr long kAnsweringFrontWaitUs = 5000000;

std::vector<char> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PrintTo(const UnfinishedLine& unfinished, std::ostream* out) { *out << unfinished.name; }

class UnfinishedLineOfAnAbandonedFront : public ::testing::TestWithParam<UnfinishedLine> {};

// The first front begins a line on the check-connect and never ends it; the second one
// answers. Its answer reaches the session whole, so Init returns 0 through it, and the
// first front's bytes make no callback and touch no flow file.
TEST_P(UnfinishedLineOfAnAbandonedFront, IsDroppedAndTheNextFrontIsConnected) {
  const UnfinishedLine& unfinished = GetParam();
  TempDir flowDir;
  const std::string flowFile = flowDir.path() + "/" + kAccountFlowFile;
  std::ofstream(flowFile, std::ios::binary).write(kStoredTopicFive.data(), static_cast<long>(kStoredTopicFive.size()));
  SimFront abandoned;
  SimFront answers;
  ASSERT_TRUE(abandoned.start());
  ASSERT_TRUE(answers.start());
  RecordingSpi spi;
  ApiPtr api(KORVATraderApi::CreateKORVATraderApi(flowDir.path().c_str()));
  SessionOf(api.get())->timing_.checkConnectWaitUs =
      unfinished.how == Abandoned::kSilent ? kSilentFrontWaitUs : kAnsweringFrontWaitUs;
  abandoned.disableCheckConnectAnswer();
  abandoned.onLine(SimFront::kCheckConnectPrefix, [&unfinished](const std::string&, SimFront& front) {
    front.sendRaw({unfinished.tail});
    if (unfinished.how == Abandoned::kCloses) front.closeConnection();
  });
  ASSERT_EQ(initWith(api.get(), {&abandoned, &answers}, &spi), 0);
  EXPECT_EQ(answers.connectionCount(), 1u);
  ASSERT_TRUE(answers.send(kMarkerLine));
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 1, 5s));
  EXPECT_EQ(spi.callNames(), (std::vector<std::string>{"OnFrontConnected", "OnRtnErrorMsg"}));
  const auto marker = spi.record<KORVASTRADOAPI::KORVAErrorRtnField>("OnRtnErrorMsg");
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->requestID, 1);
  api.reset();
  EXPECT_EQ(fileBytes(flowFile), kStoredTopicFive);
}

INSTANTIATE_TEST_SUITE_P(Failover, UnfinishedLineOfAnAbandonedFront,
                         ::testing::Values(UnfinishedLine{"SilentErrorReport", Abandoned::kSilent, kErrorReportTail},
                                           UnfinishedLine{"ClosingErrorReport", Abandoned::kCloses, kErrorReportTail},
                                           UnfinishedLine{"SilentOrderReport", Abandoned::kSilent, kOrderReportTail},
                                           UnfinishedLine{"ClosingOrderReport", Abandoned::kCloses, kOrderReportTail}),
                         [](const ::testing::TestParamInfo<UnfinishedLine>& info) {
                           return std::string(info.param.name);
                         });

// A front leaves a line unfinished and closes. Then come connections that deliver
// nothing (a proxy that takes them and closes at once), so many that a 16-bit number
// would come round to the lost connection's: the test advances the numbering as they
// would. The unfinished line must not join the next connection's first bytes.
TEST(Failover, UnfinishedLineOfALostConnectionNeverJoinsALaterOne) {
  static constexpr int kConnectionsThatDeliverNothing = 65534;
  static constexpr long kNoReconnectOfItsOwnUs = 3600000000;  // the test makes the next connection
  SimFront front;
  ASSERT_TRUE(front.start());
  RecordingSpi spi;
  ApiPtr api = createApi(kAnsweringFrontWaitUs);
  CSessionHandle* session = SessionOf(api.get());
  session->timing_.reconnectWaitUs = kNoReconnectOfItsOwnUs;
  ASSERT_EQ(initWith(api.get(), {&front}, &spi), 0);
  ASSERT_TRUE(front.sendRaw({"1051|"}));
  front.closeConnection();
  ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, 10s));
  {
    KORVAAPI::MutexLockGuard guard(session->m_locker);
    for (int i = 0; i < kConnectionsThatDeliverNothing; ++i) session->connections_.nextNumber();
  }
  ASSERT_EQ(initWith(api.get(), {&front}, &spi), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 2, 10s));
  EXPECT_EQ(spi.count("OnRspUserLogin"), 0u);
}

TEST(Failover, ReleaseDoesNotWaitForSilentFronts) {
  std::vector<std::unique_ptr<SimFront>> fronts;
  std::vector<const SimFront*> list;
  for (int i = 0; i < 3; ++i) {
    fronts.push_back(std::make_unique<SimFront>());
    ASSERT_TRUE(fronts.back()->start());
    fronts.back()->disableCheckConnectAnswer();
    list.push_back(fronts.back().get());
  }
  RecordingSpi spi;
  KORVATraderApi* api = createApi(kLongCheckConnectWaitUs).release();
  auto init = std::async(std::launch::async, [&] { return initWith(api, list, &spi); });
  ASSERT_TRUE(fronts[0]->waitForLine(SimFront::kCheckConnectPrefix, 5s));
  const auto released = std::chrono::steady_clock::now();
  api->Release();
  EXPECT_LT(std::chrono::steady_clock::now() - released, kFarBelowTheLongWait);
  EXPECT_EQ(init.get(), -1);
  EXPECT_EQ(fronts[1]->connectionCount(), 0u);
  EXPECT_EQ(spi.count("OnFrontConnected"), 0u);
}

TEST(Failover, DisconnectLineFromTheFrontIsNotBelieved) {
  SimFront front;
  ASSERT_TRUE(front.start());
  RecordingSpi spi;
  ApiPtr api = createApi(kLongCheckConnectWaitUs);
  ASSERT_EQ(initWith(api.get(), {&front}, &spi), 0);
  ASSERT_TRUE(front.send("1008|1"));
  ASSERT_TRUE(front.send(kMarkerLine));
  ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 1, 5s));
  EXPECT_EQ(spi.callNames(), (std::vector<std::string>{"OnFrontConnected", "OnRtnErrorMsg"}));
  EXPECT_EQ(SessionOf(api.get())->m_connectStatus.load(), EN_CONNECT);
}

TEST(Failover, ConnectAttemptsLeaveNoMemoryBehind) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer holds freed memory back; the plain build measures this";
#endif
  static constexpr int kWarmUpAttempts = 500;
  static constexpr int kAttempts = 5000;
  // Each attempt used to keep about 680 bytes until Release: over 3 MB here.
  static constexpr long kAllowedGrowthKb = 512;
  SimFront stopped;  // holds its port, where connections are refused
  ASSERT_TRUE(stopped.start());
  stopped.stop();
  std::string list = stopped.frontAddress();
  RecordingSpi spi;
  ApiPtr api = createApi(kLongCheckConnectWaitUs);
  for (int i = 0; i < kWarmUpAttempts; ++i) ASSERT_EQ(api->Init(&list[0], &spi), -1);
  const long before = residentKb();
  for (int i = 0; i < kAttempts; ++i) ASSERT_EQ(api->Init(&list[0], &spi), -1);
  EXPECT_LT(residentKb() - before, kAllowedGrowthKb);
}

}  // namespace
