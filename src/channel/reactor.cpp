/*
 * Runs a single-threaded accept-and-read loop on APR polling. Create makes a private pool and
 * either a callback poll set or a plain poll set, SetAcceptor registers the listening socket, and
 * Run polls until Destory clears running_. Dispatch sends each ready descriptor either to
 * DoAccpet, which wraps the new socket in a channel from channelMgr_ and registers it, or to
 * DoRecv, which finds the channel attached to the socket and reads it. A failed read ends in
 * CloseChannel, which returns the channel to the factory before telling the EventHandler.
 */
#include "channel/reactor.h"

#include <cerrno>

#include "channel/sigpipe.h"
#include "channel/socket_helpers.h"
#include "runtime/log.h"
#include "runtime/net_helpers.h"

namespace KORVAAPI {

namespace {

constexpr int kAcceptLogLevel = 6;
constexpr int kReactorLogLevel = 8;
constexpr int kRunLogLevel = 9;
constexpr int kDataTooLongLogLevel = 9;
// Poll statuses after which the poll set cannot be used any more.
constexpr apr_status_t kBadDescriptor = APR_FROM_OS_ERROR(EBADF);
constexpr apr_status_t kNotSocket = APR_FROM_OS_ERROR(ENOTSOCK);

// Numbers the accepted channels of every reactor of the process.
std::atomic<int> g_channelIndex{0};

// Only these two statuses stop Run. Any other poll status, such as a time-out or an interrupt,
// just starts the next poll.
bool PollSetBroken(apr_status_t rv) { return rv == kBadDescriptor || rv == kNotSocket; }

}  // namespace

EventHandler::~EventHandler() = default;

Reactor::Reactor()
    : running_(0),
      listenSock_(nullptr),
      mpool_(nullptr),
      reactor_(nullptr),
      pollcb_(nullptr),
      lpfd_(nullptr),
      pollSize_(0),
      timeout_(-1),
      pEventHandler_(nullptr) {}

Reactor::~Reactor() {
  LOG(kReactorLogLevel, "~Reactor");
  if (reactor_ != nullptr) {
    apr_pollset_destroy(reactor_);
  }
  if (mpool_ != nullptr) {
    apr_pool_destroy(mpool_);  // closes every accepted socket with its child pool
  }
}

apr_status_t Reactor::Create(apr_pool_t* mp, int pollSize, apr_interval_time_t timeout, int usePollcb) {
  apr_status_t rv = apr_pool_create(&mpool_, mp);
  if (rv != APR_SUCCESS) {
    return rv;
  }
  running_ = 1;
  pollSize_ = pollSize;
  timeout_ = timeout;
  // Only exactly 1 chooses the callback set. If it cannot be made, pollcb_ is cleared and a
  // pollset is made instead, which is why every later method tests pollcb_ first.
  if (usePollcb == 1) {
    rv = apr_pollcb_create(&pollcb_, pollSize, mpool_, APR_POLLSET_WAKEABLE);
    LOG(kReactorLogLevel, "Reactor::Create: create pollcb object -> %d", rv);
    if (rv == APR_SUCCESS) {
      return rv;
    }
    pollcb_ = nullptr;
  }
  // Hosts may add sockets from their own threads while the reactor polls.
  rv = apr_pollset_create(&reactor_, pollSize, mpool_, APR_POLLSET_WAKEABLE | APR_POLLSET_THREADSAFE);
  if (rv != APR_SUCCESS) {
    // The second try drops APR_POLLSET_THREADSAFE when the thread-safe variant cannot be made, and
    // its status is what Create returns.
    rv = apr_pollset_create(&reactor_, pollSize, mpool_, APR_POLLSET_WAKEABLE);
  }
  return rv;
}

apr_pollfd_t* Reactor::MakePollfd(apr_socket_t* sock, apr_pool_t* pool) {
  // The callback set keeps a pointer to the descriptor: it must outlive the socket's
  // registration, so it lives in a pool rather than on the stack.
  auto* pollfd = static_cast<apr_pollfd_t*>(apr_pcalloc(pool, sizeof(apr_pollfd_t)));
  pollfd->p = pool;
  pollfd->desc_type = APR_POLL_SOCKET;
  pollfd->reqevents = APR_POLLIN;
  pollfd->desc.s = sock;
  return pollfd;
}

apr_status_t Reactor::SetAcceptor(apr_socket_t* lsock) {
  listenSock_ = lsock;
  lpfd_ = MakePollfd(lsock, mpool_);
  apr_status_t rv = pollcb_ != nullptr ? apr_pollcb_add(pollcb_, lpfd_) : apr_pollset_add(reactor_, lpfd_);
  if (rv != APR_SUCCESS) {
    apr_err_print(kReactorLogLevel, lsock, rv, "SetAcceptor");
  }
  return rv;
}

apr_status_t Reactor::AppendFd(apr_socket_t* sock) {
  // Each accepted socket's descriptor is allocated in that socket's own pool, so it goes when the
  // socket's pool is destroyed.
  apr_pollfd_t* pollfd = MakePollfd(sock, apr_socket_pool_get(sock));
  apr_status_t rv = pollcb_ != nullptr ? apr_pollcb_add(pollcb_, pollfd) : apr_pollset_add(reactor_, pollfd);
  if (rv != APR_SUCCESS) {
    apr_err_print(kReactorLogLevel, sock, rv, "AppendFd");
  }
  return rv;
}

apr_status_t Reactor::RemoveFd(apr_socket_t* sock, const apr_pollfd_t* pollfd) {
  // Without a caller's descriptor, a stack descriptor naming the socket is built for the removal.
  apr_pollfd_t local{};
  if (pollfd == nullptr) {
    local.desc_type = APR_POLL_SOCKET;
    local.reqevents = APR_POLLIN;
    local.desc.s = sock;
    pollfd = &local;
  }
  apr_status_t rv = pollcb_ != nullptr ? apr_pollcb_remove(pollcb_, const_cast<apr_pollfd_t*>(pollfd))
                                       : apr_pollset_remove(reactor_, pollfd);
  if (rv != APR_SUCCESS) {
    apr_err_print(kReactorLogLevel, sock, rv, "RemoveFd");
  }
  return rv;
}

apr_status_t Reactor::Run() {
  if (pollcb_ != nullptr) {
    return RunPollcb();
  }
  return reactor_ != nullptr ? RunPollset() : APR_EINIT;
}

apr_status_t Reactor::RunPollset() {
  apr_err_print(kRunLogLevel, listenSock_, APR_SUCCESS, "Reactor::Run start pollset!");
  apr_status_t result = APR_SUCCESS;
  while (running_.load() != 0) {
    apr_int32_t count = 0;
    const apr_pollfd_t* ready = nullptr;
    apr_status_t rv = apr_pollset_poll(reactor_, timeout_, &count, &ready);
    if (PollSetBroken(rv)) {
      result = rv;
      break;
    }
    // rv is tested because ready and count hold results only after a successful poll. Clearing
    // running_ mid-batch stops the rest of the batch from being dispatched.
    for (apr_int32_t i = 0; rv == APR_SUCCESS && i < count && running_.load() != 0; ++i) {
      Dispatch(&ready[i]);
    }
  }
  apr_err_print(kRunLogLevel, listenSock_, result, "Reactor::Run end pollset!");
  return result;
}

apr_status_t Reactor::RunPollcb() {
  apr_err_print(kRunLogLevel, listenSock_, APR_SUCCESS, "Reactor::Run start pollcb!");
  apr_status_t result = APR_SUCCESS;
  while (running_.load() != 0) {
    // The poll calls ReactorCB for each ready descriptor, with this reactor as the baton.
    apr_status_t rv = apr_pollcb_poll(pollcb_, timeout_, ReactorCB, this);
    if (PollSetBroken(rv)) {
      apr_err_print(kRunLogLevel, listenSock_, rv,
                    rv == kBadDescriptor ? "Reactor::Run apr_pollcb_poll err 9!" : "Reactor::Run apr_pollcb_poll err!");
      result = rv;
      break;
    }
  }
  apr_err_print(kRunLogLevel, listenSock_, result, "Reactor::Run end pollcb!");
  return result;
}

apr_status_t Reactor::ReactorCB(void* baton, apr_pollfd_t* descriptor) {
  auto* reactor = static_cast<Reactor*>(baton);
  if (reactor->running_.load() != 0) {
    reactor->Dispatch(descriptor);
  }
  // Reporting success every time lets apr_pollcb_poll go on to the other ready descriptors.
  return APR_SUCCESS;
}

void Reactor::Dispatch(const apr_pollfd_t* descriptor) {
  if (descriptor->desc.s == listenSock_) {
    DoAccpet();
  } else {
    DoRecv(descriptor->desc.s, descriptor);
  }
}

void Reactor::DoAccpet() {
  apr_socket_t* sock = nullptr;
  apr_pool_t* child = nullptr;
  apr_status_t rv = TCPAcceptor_start(mpool_, listenSock_, &sock, &child);
  // EAGAIN, possible on the non-blocking listening socket, is only logged, and the next poll tries
  // again.
  if (APR_STATUS_IS_EAGAIN(rv)) {
    apr_err_print(kReactorLogLevel, listenSock_, rv, "DoAccpet: TCPAcceptor_start EAGAIN");
    return;
  }
  if (rv != APR_SUCCESS) {
    apr_err_print(kReactorLogLevel, listenSock_, rv, "DoAccpet: TCPAcceptor_start failed");
    return;
  }
  LOG(kAcceptLogLevel, "DoAccpet: accept new sock [%p]", static_cast<void*>(sock));
  TcpChannel* channel = channelMgr_.GetTcpChannel(sock);
  // One counter is shared by every reactor in the process, so indexes keep rising across all of
  // them.
  channel->SetIndex(g_channelIndex++);
  if (AppendFd(sock) != APR_SUCCESS) {
    // A connection that is never polled would never be read nor closed.
    channel->SetConnectStatus(1);
    channel->Shutdown(APR_SHUTDOWN_READWRITE);
    // The handler never hears of this connection. The channel goes straight to the free list, with
    // the disconnect time just set for the factory's rest rule.
    channelMgr_.RemoveTcpChannel(channel);
    return;
  }
  if (pEventHandler_ != nullptr) {
    pEventHandler_->OnConnection(channel);
  }
}

void Reactor::DoRecv(apr_socket_t* sock, const apr_pollfd_t* pollfd) {
  void* attached = nullptr;
  apr_socket_data_get(&attached, kChannelSocketKey, sock);
  auto* channel = static_cast<TcpChannel*>(attached);
  // The channel is found through the pointer that TcpChannel::SetSocket stored under
  // kChannelSocketKey. A channel that has since been given another socket does not own this one.
  if (channel == nullptr || channel->GetSocket() != sock) {
    DropUnknownSocket(sock, pollfd);
    return;
  }
  if (channel->GetChannelInfo().useFtdc != 0) {
    ReadChannelEx(channel, pollfd);
  } else {
    ReadChannel(channel, pollfd);
  }
}

void Reactor::DropUnknownSocket(apr_socket_t* sock, const apr_pollfd_t* pollfd) {
  LOG(kReactorLogLevel, "Unknown apr socket from pollset.");
  RemoveFd(sock, pollfd);
  apr_socket_shutdown(sock, APR_SHUTDOWN_READWRITE);
  // No channel refers to this socket, so it is closed here once it has left the poll set.
  apr_socket_close(sock);
}

void Reactor::MakeRoomToRead(TcpChannel* channel) {
  // The buffer is emptied only once full. Below the limit the bytes stay, so each handler call
  // sees everything read so far.
  if (channel->rsize_ < kMaxReadBytes) {
    return;
  }
  // The handler has seen these bytes and kept them: drop them rather than read
  // nothing, which the socket would report as a closed connection.
  LOG(kDataTooLongLogLevel, "DoRecv: data too long, channel=%p, addr=%s:%d, data=%d,%s", static_cast<void*>(channel),
      channel->netInfo_.ip, channel->netInfo_.port, channel->rsize_, channel->rbuf_);
  channel->ResetReadBuf();
}

void Reactor::ReadChannel(TcpChannel* channel, const apr_pollfd_t* pollfd) {
  // At most kReadsPerEvent reads, so one busy connection cannot hold the loop. Bytes still waiting
  // are reported by the next poll.
  for (int read = 0; read < kReadsPerEvent; ++read) {
    MakeRoomToRead(channel);
    // Reads only into the room left. With 100 bytes buffered, at most kMaxReadBytes - 100 are
    // requested.
    apr_size_t len = static_cast<apr_size_t>(kMaxReadBytes - channel->rsize_);
    apr_status_t rv = apr_socket_recv(channel->thesock_, channel->rbuf_ + channel->rsize_, &len);
    if (len > 0) {
      channel->rsize_ += static_cast<int>(len);
      channel->rbuf_[channel->rsize_] = '\0';
      if (pEventHandler_ != nullptr) {
        pEventHandler_->OnRecv(channel, channel->rbuf_, static_cast<apr_size_t>(channel->rsize_));
      }
    }
    if (APR_STATUS_IS_EAGAIN(rv)) {
      return;
    }
    if (rv != APR_SUCCESS) {
      // Any status other than success or EAGAIN closes the channel, end of file included. The
      // handler has already seen any bytes that came with the same read.
      CloseChannel(channel, rv, "Reactor::Run", pollfd);
      return;
    }
  }
}

void Reactor::ReadChannelEx(TcpChannel* channel, const apr_pollfd_t* pollfd) {
  if (pEventHandler_ == nullptr) {
    return;
  }
  apr_status_t rv = pEventHandler_->OnRecvEx(channel);
  // EAGAIN counts as success here, so a handler that found nothing to read keeps its connection.
  if (rv != APR_SUCCESS && !APR_STATUS_IS_EAGAIN(rv)) {
    CloseChannel(channel, rv, "Reactor::Run2", pollfd);
  }
}

void Reactor::CloseChannel(TcpChannel* channel, apr_status_t rv, const char* where, const apr_pollfd_t* pollfd) {
  IgnoreSigpipeAfterFailure(kSigpipePlaceReceive);
  SockErrorLog(channel, rv, where, "apr_socket_recv");
  // The socket is fetched first because RemoveFd needs it after the channel is shut down and
  // handed back.
  apr_socket_t* sock = channel->GetSocket();
  // This stamps the disconnect time, from which the factory measures the rest before reuse, so it
  // must come before RemoveTcpChannel.
  channel->SetConnectStatus(1);
  channel->Shutdown(APR_SHUTDOWN_READWRITE);
  RemoveFd(sock, pollfd);
  channelMgr_.RemoveTcpChannel(channel);
  if (pEventHandler_ != nullptr) {
    pEventHandler_->OnDisconnected(channel);
  }
}

apr_status_t Reactor::Wakeup() {
  if (pollcb_ != nullptr) {
    return apr_pollcb_wakeup(pollcb_);
  }
  return reactor_ != nullptr ? apr_pollset_wakeup(reactor_) : APR_EINIT;
}

void Reactor::Destory() {
  // running_ is cleared before the wake-up so that the woken loop sees the stop flag and exits
  // instead of polling again.
  running_.exchange(0);
  Wakeup();
}

}  // namespace KORVAAPI
