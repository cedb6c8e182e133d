#pragma once

#include <apr_network_io.h>

#include <cstdint>
#include <vector>

#include "channel/tcp_channel.h"
#include "common/korva_export.h"
#include "runtime/lock.h"

namespace KORVAAPI {

// A disconnected channel is reused once it has rested this long, or at once while
// more than kMaxRestingChannels wait, so that the free list stays short.
constexpr std::int64_t kChannelRestSeconds = 30;
constexpr std::size_t kMaxRestingChannels = 30;

struct ChannelLists;

// Hands out channels for new sockets and takes them back after a disconnect. A reused
// channel closes its old socket and destroys that socket's pool, so every socket given
// to the factory lives in a pool of its own (as TCPAcceptor_start makes them).
class KORVA_EXPORT ChannelFactory {
 public:
  using Clock = std::int64_t (*)();  // seconds since the Unix epoch

  ChannelFactory();
  explicit ChannelFactory(Clock clock);
  ~ChannelFactory();
  ChannelFactory(const ChannelFactory&) = delete;
  ChannelFactory& operator=(const ChannelFactory&) = delete;

  TcpChannel* GetTcpChannel(apr_socket_t* sock);
  void RemoveTcpChannel(TcpChannel* channel);
  std::size_t GetAllChannels(std::vector<TcpChannel*>& channels, bool withFree) const;
  unsigned GetChannelCount() const;

 private:
  TcpChannel* TakeRestedChannel(apr_socket_t* sock);

  ChannelLists* lists_;  // busy and free channels, oldest first
  MutexLock mutex_;
  unsigned channelCount_;
  Clock clock_;
};

}  // namespace KORVAAPI
