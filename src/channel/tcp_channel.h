#pragma once

#include <apr_network_io.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "common/korva_export.h"
#include "runtime/lock.h"

namespace KORVAAPI {

constexpr int kPeerIpSize = 32;
constexpr int kAccountIdSize = 15;
constexpr int kConnIdSize = 12;
constexpr int kSessInfoCount = 3;
constexpr int kReadBufSize = 2048;
// One byte of the read buffer always stays for the NUL that ends the text.
constexpr int kMaxReadBytes = kReadBufSize - 1;
constexpr int kWriteNodeSize = 1400;
// A node's bytes plus the one that follows them stay below kWriteNodeSize.
constexpr int kWriteNodePayload = kWriteNodeSize - 1;
// Bound of a channel's write queue: a peer that stops reading cannot grow it further.
constexpr std::size_t kMaxWriteQueueBytes = 5242880;
constexpr int kUserDataSlots = 16;
// WriteData's result when (part of) the data waits in the write queue.
constexpr int kWriteQueued = 1;
// Key under which a channel is attached to its APR socket.
constexpr const char* kChannelSocketKey = "s";

// Origin of a channel's peer; only LOCAL changes behaviour.
enum SOCK_FROM_TYPE { API = 0, STP = 1, JAVA = 2, LOCAL = 3 };

struct InetAddress {
  char ip[kPeerIpSize];
  int port;
};

struct AccntSessInfo {
  char szAccnt[kAccountIdSize];
  void* sessInfo;
};

struct ChannelInfo {
  int useFtdc;  // 1: the event handler reads the socket itself (OnRecvEx)
  int version;
  int language;
  int fromType;  // SOCK_FROM_TYPE
  int connID;    // -1 when unset
  char szConnID[kConnIdSize];
  void* pSeqNumCtrl;
  AccntSessInfo sessInfos[kSessInfoCount];
};

struct WrtBufNode {
  char wbuf[kWriteNodeSize];
  int wlen;
  WrtBufNode* next;
};

struct user_data_t {
  std::atomic<void*> dataPtrs[kUserDataSlots];
  std::atomic<unsigned> dataCount;
};

class Reactor;
class ChannelFactory;

// One TCP connection: the bytes read so far, a queue of bytes not yet written, the
// peer's address and slots for the host's own data.
class KORVA_EXPORT TcpChannel {
 public:
  explicit TcpChannel(apr_socket_t* sock);
  ~TcpChannel();
  TcpChannel(const TcpChannel&) = delete;
  TcpChannel& operator=(const TcpChannel&) = delete;

  void SetSocket(apr_socket_t* sock);
  void Reset();
  apr_status_t Shutdown(apr_shutdown_how_e how);
  void SetConnectStatus(int disconnected);
  void ResetReadBuf();

  // Sends `len` bytes, or queues what the socket does not take now. Returns 0 when
  // all were sent; kWriteQueued when bytes wait in the queue (len: the bytes queued);
  // APR_EAGAIN with len 0 when the queue is full; on a lost connection its status
  // with len 0, the socket shut down and the queue dropped.
  apr_status_t WriteData(const char* data, std::size_t& len);
  // Sends the queued bytes; APR_EAGAIN while some are left.
  apr_status_t WriteData();
  int AppendWriteBuf(const char* data, std::size_t len);
  WrtBufNode* GetWrtListHead() const { return whead_; }
  WrtBufNode* GetWrtListTail() const;
  void ReleaseWrtBuf();
  int GetWriteSize() const;

  int SetChannelUserData(void* data, int key);
  void* GetChannelUserData(int key) const;
  void ReleaseUserData();
  unsigned GetUserDataCount() const;

  unsigned AddRef();
  unsigned DecRef();
  unsigned GetRefCount() const { return refcount_.load(); }

  apr_socket_t* GetSocket() const { return thesock_; }
  const InetAddress& GetPeerAddress() const { return netInfo_; }
  ChannelInfo& GetChannelInfo() { return chlInfo_; }
  void SetIndex(int index) { chIndex_ = index; }
  bool IsDisconnected() const { return disconnected_.load() != 0; }
  std::int64_t GetDisconnectTime() const { return disconnTime_; }

 private:
  friend class Reactor;

  apr_status_t SendDirect(const char* data, std::size_t& len);
  apr_status_t FlushLocked();
  apr_status_t CloseAfterSendFailure(apr_status_t rv, const char* what);
  int AppendWriteBufLocked(const char* data, std::size_t len);
  WrtBufNode* TailLocked() const;
  void ReleaseWrtBufLocked();
  user_data_t* UserDataTable();

  char rbuf_[kReadBufSize];
  int rsize_;
  unsigned nSeqNum_;
  void* lastTaskObj;
  apr_socket_t* thesock_;
  InetAddress netInfo_;
  ChannelInfo chlInfo_;
  std::int64_t connTime_;
  std::int64_t disconnTime_;
  std::int64_t lastHeatBeat;
  std::atomic<unsigned> refcount_;
  int chIndex_;
  std::atomic<int> disconnected_;
  WrtBufNode* whead_;
  int wsize_;
  std::atomic<user_data_t*> userData_;
  MutexLock netLock_;
};

}  // namespace KORVAAPI
