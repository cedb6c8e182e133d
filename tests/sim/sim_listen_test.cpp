// korva-sim-front started on a port that another socket already listens on: it ends at
// once with code 1 and says why, in the system's words, so that a user knows what to
// change.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/sim_front_help.h"

namespace {

constexpr int kCannotListenExit = 1;

// A socket listening on 127.0.0.1 at a port the system chose; closed with the object.
class HeldPort {
 public:
  HeldPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    socklen_t length = sizeof(address);
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd_, 1) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~HeldPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;

  // 0 when the socket could not be made to listen.
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

TEST(SimFrontProgram, SaysWhyItCannotListen) {
  HeldPort held;
  ASSERT_NE(held.port(), 0);
  const std::string port = std::to_string(held.port());
  int exitCode = -1;
  const std::string said = korva_test::SimFrontOutput(KORVA_SIM_FRONT_PROGRAM, "--port " + port + " 2>&1", exitCode);
  EXPECT_EQ(exitCode, kCannotListenExit) << said;
  const std::string reason = std::string("cannot listen on 127.0.0.1:") + port + ": " + std::strerror(EADDRINUSE);
  EXPECT_NE(said.find(reason), std::string::npos) << said;
}

}  // namespace
