#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace korva_sim {

// One accepted client socket. Senders on any thread share it through a shared_ptr, so
// the descriptor is closed only when the last user lets go; shutdownBoth() ends the
// connection at once and makes every pending or later send fail.
class Connection {
 public:
  Connection(int fd, std::uint64_t id) : fd_(fd), id_(id) {}
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  int fd() const { return fd_; }
  std::uint64_t id() const { return id_; }

  // Writes all bytes as one unit with respect to other senders. False when the peer is
  // gone, the connection was shut down, or `cancel` became true while waiting for room.
  bool sendAll(const char* data, std::size_t size, const std::atomic<bool>* cancel = nullptr);

  void shutdownBoth();

 private:
  const int fd_;
  const std::uint64_t id_;
  std::mutex sendMutex_;
};

}  // namespace korva_sim
