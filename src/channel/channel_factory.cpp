/*
 * Pools TcpChannel objects for accepted sockets. GetTcpChannel either revives the oldest free
 * channel or allocates a new one; reviving closes the channel's previous socket and destroys that
 * socket's pool. Either way the channel is filed as busy. RemoveTcpChannel moves a busy channel to
 * the end of the free list, so the free list runs oldest first. Every list operation holds mutex_,
 * and the destructor deletes every channel, busy or free.
 */
#include "channel/channel_factory.h"

#include <apr_pools.h>
#include <apr_time.h>

#include <algorithm>
#include <list>

#include "runtime/log.h"

namespace KORVAAPI {

namespace {

constexpr int kFactoryLogLevel = 8;

// A type of this file only, so that the list code stays out of the exported symbols.
struct ChannelEntry {
  TcpChannel* channel;
};
using ChannelList = std::list<ChannelEntry>;

// The lists hold raw pointers that the factory owns, so the channels are deleted here before the
// entries go.
void DeleteAll(ChannelList& list) {
  for (ChannelEntry& entry : list) {
    delete entry.channel;
  }
  list.clear();
}

std::int64_t SystemSeconds() { return apr_time_sec(apr_time_now()); }

void CloseOldSocket(apr_socket_t* sock) {
  if (sock == nullptr) {
    return;
  }
  apr_pool_t* pool = apr_socket_pool_get(sock);
  apr_socket_close(sock);
  apr_pool_destroy(pool);
}

}  // namespace

struct ChannelLists {
  ChannelList busyChannels_;
  ChannelList freeChannels_;
};

ChannelFactory::ChannelFactory() : ChannelFactory(SystemSeconds) {}

ChannelFactory::ChannelFactory(Clock clock) : lists_(new ChannelLists), channelCount_(0), clock_(clock) {}

ChannelFactory::~ChannelFactory() {
  DeleteAll(lists_->busyChannels_);
  DeleteAll(lists_->freeChannels_);
  delete lists_;
  mutex_.destroy();
}

TcpChannel* ChannelFactory::TakeRestedChannel(apr_socket_t* sock) {
  ChannelList& resting = lists_->freeChannels_;
  if (resting.empty()) {
    return nullptr;
  }
  TcpChannel* oldest = resting.front().channel;
  // Only the front, the channel freed longest ago, is considered. A channel disconnected at 100 is
  // reused at a clock of 131, since 31 > 30. At 130 it waits, unless more than 30 channels rest.
  const bool rested = clock_() - oldest->GetDisconnectTime() > kChannelRestSeconds;
  // A channel still referenced is never reused, even when the free list is over its limit.
  if (oldest->GetRefCount() != 0 || !(rested || resting.size() > kMaxRestingChannels)) {
    return nullptr;
  }
  resting.pop_front();
  CloseOldSocket(oldest->GetSocket());
  oldest->SetSocket(sock);
  return oldest;
}

TcpChannel* ChannelFactory::GetTcpChannel(apr_socket_t* sock) {
  MutexLockGuard guard(mutex_);
  TcpChannel* channel = TakeRestedChannel(sock);
  if (channel == nullptr) {
    channel = new TcpChannel(sock);
    // Counts channels created. Reusing one does not raise it, and nothing here lowers it.
    ++channelCount_;
    LOG(kFactoryLogLevel, "GetTcpChannel[%02d]: new for %p;%p", channelCount_, static_cast<void*>(channel),
        static_cast<void*>(sock));
  }
  lists_->busyChannels_.push_back(ChannelEntry{channel});
  return channel;
}

void ChannelFactory::RemoveTcpChannel(TcpChannel* channel) {
  MutexLockGuard guard(mutex_);
  ChannelList& busy = lists_->busyChannels_;
  auto found =
      std::find_if(busy.begin(), busy.end(), [channel](const ChannelEntry& entry) { return entry.channel == channel; });
  if (found == busy.end()) {
    return;  // not ours, or already returned: a second copy would be reused twice
  }
  lists_->freeChannels_.splice(lists_->freeChannels_.end(), busy, found);
}

std::size_t ChannelFactory::GetAllChannels(std::vector<TcpChannel*>& channels, bool withFree) const {
  MutexLockGuard guard(mutex_);
  for (const ChannelEntry& entry : lists_->busyChannels_) {
    channels.push_back(entry.channel);
  }
  if (withFree) {
    for (const ChannelEntry& entry : lists_->freeChannels_) {
      channels.push_back(entry.channel);
    }
  }
  // Returns the vector's total size, which includes any entries the caller put in before the call.
  return channels.size();
}

unsigned ChannelFactory::GetChannelCount() const {
  MutexLockGuard guard(mutex_);
  return channelCount_;
}

}  // namespace KORVAAPI
