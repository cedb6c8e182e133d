#pragma once

#include <apr_network_io.h>
#include <apr_poll.h>
#include <apr_pools.h>

#include <atomic>

#include "channel/channel_factory.h"
#include "channel/tcp_channel.h"
#include "common/korva_export.h"

namespace KORVAAPI {

// Reads per ready socket before the reactor turns to the next one.
constexpr int kReadsPerEvent = 9;

// What the host does with its connections. Every call comes from the reactor's thread.
class KORVA_EXPORT EventHandler {
 public:
  virtual void OnConnection(TcpChannel* channel) = 0;
  // The channel is back in the factory: AddRef it to keep it past this call.
  virtual void OnDisconnected(TcpChannel* channel) = 0;
  // `data` is the channel's read buffer with all bytes read since its last
  // ResetReadBuf; when it fills up, the reactor logs and empties it.
  virtual void OnRecv(TcpChannel* channel, char* data, apr_size_t len) = 0;
  // For channels with useFtdc set: reads the socket itself; 0 or APR_EAGAIN keep
  // the connection, any other status ends it.
  virtual int OnRecvEx(TcpChannel* channel) = 0;
  virtual ~EventHandler();
};

// Poll loop of a small TCP server: accepts on one listening socket, reads every
// connection and reports to an EventHandler. Run on one thread; Destory from any.
class KORVA_EXPORT Reactor {
 public:
  Reactor();
  virtual ~Reactor();
  Reactor(const Reactor&) = delete;
  Reactor& operator=(const Reactor&) = delete;

  // Creates its own child pool of `mp` (destroy the reactor before `mp`). `timeout`
  // is the poll time-out in microseconds, -1 for none.
  apr_status_t Create(apr_pool_t* mp, int pollSize, apr_interval_time_t timeout, int usePollcb);
  void SetEventHandler(EventHandler* handler) { pEventHandler_ = handler; }
  apr_status_t SetAcceptor(apr_socket_t* lsock);
  apr_status_t AppendFd(apr_socket_t* sock);
  apr_status_t RemoveFd(apr_socket_t* sock, const apr_pollfd_t* pollfd);

  apr_status_t Run();
  static apr_status_t ReactorCB(void* baton, apr_pollfd_t* descriptor);
  void DoAccpet();
  void DoRecv(apr_socket_t* sock, const apr_pollfd_t* pollfd);

  apr_status_t Wakeup();
  void Destory();

  apr_pool_t* GetPool() const { return mpool_; }
  ChannelFactory& GetChannelFactory() { return channelMgr_; }

 private:
  apr_status_t RunPollset();
  apr_status_t RunPollcb();
  void Dispatch(const apr_pollfd_t* descriptor);
  void DropUnknownSocket(apr_socket_t* sock, const apr_pollfd_t* pollfd);
  void ReadChannel(TcpChannel* channel, const apr_pollfd_t* pollfd);
  void ReadChannelEx(TcpChannel* channel, const apr_pollfd_t* pollfd);
  void MakeRoomToRead(TcpChannel* channel);
  void CloseChannel(TcpChannel* channel, apr_status_t rv, const char* where, const apr_pollfd_t* pollfd);
  apr_pollfd_t* MakePollfd(apr_socket_t* sock, apr_pool_t* pool);

  std::atomic<unsigned> running_;
  apr_socket_t* listenSock_;
  apr_pool_t* mpool_;
  apr_pollset_t* reactor_;
  apr_pollcb_t* pollcb_;
  apr_pollfd_t* lpfd_;
  int pollSize_;
  ChannelFactory channelMgr_;
  apr_interval_time_t timeout_;
  EventHandler* pEventHandler_;
};

}  // namespace KORVAAPI
