/*
 * Sends bytes without blocking the thread indefinitely. sendAll writes with MSG_DONTWAIT under the
 * connection's send mutex, and when the socket is full it polls for room in 50 ms slices, so a
 * raised cancel flag is seen within one slice. MSG_NOSIGNAL turns a vanished peer into an error
 * return instead of SIGPIPE.
 */
#include "sim/connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace korva_sim {

namespace {

// How long a blocked send waits before it looks at its cancel flag again.
constexpr int kSendPollSliceMs = 50;

bool waitWritable(int fd, const std::atomic<bool>* cancel) {
  pollfd entry{fd, POLLOUT, 0};
  for (;;) {
    if (cancel != nullptr && cancel->load()) return false;
    const int ready = ::poll(&entry, 1, kSendPollSliceMs);
    // A POLLERR or POLLHUP without POLLOUT ends the wait as a failure.
    if (ready > 0) return (entry.revents & POLLOUT) != 0;
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace

Connection::~Connection() { ::close(fd_); }

bool Connection::sendAll(const char* data, std::size_t size, const std::atomic<bool>* cancel) {
  std::lock_guard<std::mutex> lock(sendMutex_);
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t written = ::send(fd_, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitWritable(fd_, cancel)) return false;
    } else {
      return false;
    }
  }
  return true;
}

void Connection::shutdownBoth() { ::shutdown(fd_, SHUT_RDWR); }

}  // namespace korva_sim
