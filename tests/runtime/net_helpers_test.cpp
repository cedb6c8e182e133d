/*
 * Checks the socket address helpers on a real TCP connection over loopback. The tests cover the
 * local and remote address and port of each end, how the address text is cut to the caller's
 * buffer, that an unconnected socket leaves the outputs as they were, and the line written for an
 * APR status.
 */
#include "runtime/net_helpers.h"

#include <apr_errno.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using runtime_test::LogCapture;

// Registered as a global gtest environment, so its set-up runs before any test in this program.
const auto* const kApr = ::testing::AddGlobalTestEnvironment(new runtime_test::AprEnvironment);

// A client connected to a listener on 127.0.0.1, on an ephemeral port.
class LoopbackConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(apr_pool_create(&pool_, nullptr), APR_SUCCESS);
    apr_sockaddr_t* any = nullptr;
    ASSERT_EQ(apr_sockaddr_info_get(&any, "127.0.0.1", APR_INET, 0, 0, pool_), APR_SUCCESS);
    ASSERT_EQ(apr_socket_create(&listener_, APR_INET, SOCK_STREAM, APR_PROTO_TCP, pool_), APR_SUCCESS);
    ASSERT_EQ(apr_socket_bind(listener_, any), APR_SUCCESS);
    ASSERT_EQ(apr_socket_listen(listener_, 1), APR_SUCCESS);
    apr_sockaddr_t* bound = nullptr;
    ASSERT_EQ(apr_socket_addr_get(&bound, APR_LOCAL, listener_), APR_SUCCESS);
    listenPort_ = bound->port;

    apr_sockaddr_t* target = nullptr;
    ASSERT_EQ(apr_sockaddr_info_get(&target, "127.0.0.1", APR_INET, listenPort_, 0, pool_), APR_SUCCESS);
    ASSERT_EQ(apr_socket_create(&client_, APR_INET, SOCK_STREAM, APR_PROTO_TCP, pool_), APR_SUCCESS);
    ASSERT_EQ(apr_socket_connect(client_, target), APR_SUCCESS);
    // Accept returns at once because the connect above has already queued the connection on the
    // listener.
    ASSERT_EQ(apr_socket_accept(&server_, listener_, pool_), APR_SUCCESS);
  }
  // All sockets were made in this pool, so destroying it releases them together.
  void TearDown() override { apr_pool_destroy(pool_); }

  apr_pool_t* pool_ = nullptr;
  apr_socket_t* listener_ = nullptr;
  apr_socket_t* client_ = nullptr;
  apr_socket_t* server_ = nullptr;
  int listenPort_ = 0;
};

TEST_F(LoopbackConnection, LocalAndRemoteAddressesOfBothEnds) {
  char clientLocal[32] = "";
  int clientLocalPort = 0;
  KORVAAPI::get_local_ip(client_, clientLocal, sizeof clientLocal, &clientLocalPort);
  EXPECT_STREQ(clientLocal, "127.0.0.1");
  EXPECT_NE(clientLocalPort, 0);

  char clientRemote[32] = "";
  int clientRemotePort = 0;
  KORVAAPI::get_remote_ip(client_, clientRemote, sizeof clientRemote, &clientRemotePort);
  EXPECT_STREQ(clientRemote, "127.0.0.1");
  EXPECT_EQ(clientRemotePort, listenPort_);

  char serverRemote[32] = "";
  int serverRemotePort = 0;
  KORVAAPI::get_remote_ip(server_, serverRemote, sizeof serverRemote, &serverRemotePort);
  // The accepted socket's peer port is the client's own local port, so the two ends agree.
  EXPECT_EQ(serverRemotePort, clientLocalPort);
}

struct CutCase {
  apr_size_t bufferLen;
  const char* text;
};

class AddressCut : public LoopbackConnection, public ::testing::WithParamInterface<CutCase> {};

TEST_P(AddressCut, TextFitsTheCallersBufferWithItsNul) {
  // The buffer has one extra slot filled with #, so the last check proves that nothing is written
  // past bufferLen.
  std::vector<char> buffer(GetParam().bufferLen + 1, '#');
  int port = 0;
  KORVAAPI::get_local_ip(client_, buffer.data(), GetParam().bufferLen, &port);
  EXPECT_STREQ(buffer.data(), GetParam().text);
  EXPECT_EQ(buffer[GetParam().bufferLen], '#');
}

INSTANTIATE_TEST_SUITE_P(Lengths, AddressCut,
                         ::testing::Values(CutCase{32, "127.0.0.1"}, CutCase{10, "127.0.0.1"}, CutCase{9, "127.0.0."},
                                           CutCase{5, "127."}));

TEST_F(LoopbackConnection, UnconnectedSocketLeavesBufferAndPortAlone) {
  apr_socket_t* loose = nullptr;
  ASSERT_EQ(apr_socket_create(&loose, APR_INET, SOCK_STREAM, APR_PROTO_TCP, pool_), APR_SUCCESS);
  char buffer[32] = "unchanged";
  int port = -7;
  // An unconnected socket has no peer, so the call must write neither the buffer nor the port.
  KORVAAPI::get_remote_ip(loose, buffer, sizeof buffer, &port);
  EXPECT_STREQ(buffer, "unchanged");
  EXPECT_EQ(port, -7);
}

TEST(AprErrPrint, NamesSocketMessageStatusAndItsText) {
  LogCapture capture(0);
  KORVAAPI::apr_err_print(3, nullptr, ECONNREFUSED, "connect");
  const std::vector<std::string> lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  // The line holds the message connect, the status as a number and its strerror text; 111 is the
  // number this test expects for ECONNREFUSED.
  EXPECT_NE(lines[0].find(": connect ->111 -- Connection refused\n"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("apr_strerror "), std::string::npos) << lines[0];
}

}  // namespace
