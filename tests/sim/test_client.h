#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/line_splitter.h"

namespace korva_sim_test {

// A plain blocking client socket on 127.0.0.1, to drive the front from a test.
class TestClient {
 public:
  explicit TestClient(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~TestClient() { close(); }
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  bool connected() const { return connected_; }

  bool send(const std::string& bytes) {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

  // Ends the stream toward the front (a TCP half-close); reading goes on.
  bool shutdownSending() { return ::shutdown(fd_, SHUT_WR) == 0; }

  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // Reads until `count` lines came, the stream ended or `timeout` passed.
  std::vector<std::string> readLines(std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (lines_.size() < count && readSome(deadline)) {
    }
    std::vector<std::string> taken(lines_.begin(), lines_.begin() + static_cast<long>(std::min(count, lines_.size())));
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(taken.size()));
    return taken;
  }

  // Reads every byte until the peer ends the stream; false when it did not end in time.
  bool readToEnd(std::string& bytes, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (readSome(deadline)) {
    }
    bytes = raw_;
    return ended_;
  }

 private:
  static constexpr std::size_t kReadChunkBytes = 4096;

  // One read of what is there; false at end of stream, on error or at the deadline.
  bool readSome(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{fd_, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[kReadChunkBytes];
    const ssize_t received = ::recv(fd_, chunk, sizeof(chunk), 0);
    if (received <= 0) {
      ended_ = true;
      return false;
    }
    raw_.append(chunk, static_cast<std::size_t>(received));
    splitter_.feed(chunk, static_cast<std::size_t>(received),
                   [this](std::string line) { lines_.push_back(std::move(line)); });
    return true;
  }

  int fd_ = -1;
  bool connected_ = false;
  bool ended_ = false;
  std::string raw_;
  std::vector<std::string> lines_;
  korva_sim::LineSplitter splitter_;
};

}  // namespace korva_sim_test
