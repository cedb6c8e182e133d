/*
 * Holds one connection's state: the socket, peer address, a read buffer filled by the reactor, a
 * queue of outgoing bytes, a reference count and a table of user pointers. Writes go straight to
 * the socket while nothing is queued. Bytes the socket will not take yet go into a list of
 * fixed-size nodes, and later writes append behind them, keeping order until WriteData() drains
 * the list. netLock_ guards the queue, and the methods ending in Locked are called with it held.
 * SetSocket, run at construction and on reuse by the factory, clears all per-connection state
 * through Reset.
 */
#include "channel/tcp_channel.h"

#include <algorithm>
#include <cstring>

#include "channel/sigpipe.h"
#include "channel/socket_helpers.h"
#include "runtime/log.h"
#include "runtime/net_helpers.h"

namespace KORVAAPI {

namespace {

constexpr int kRefLogLevel = 6;
constexpr int kWriteLogLevel = 8;
// A writer that has to queue behind unsent data is held a moment, the lock with it, while
// the peer reads.
constexpr apr_interval_time_t kQueuedWritePauseUs = 5;
// Only the head of data that overflows the queue goes into its log line.
constexpr int kLoggedDataMax = 256;

std::int64_t NowSeconds() { return apr_time_sec(apr_time_now()); }

int LoggedLength(std::size_t len) { return static_cast<int>(std::min<std::size_t>(len, kLoggedDataMax)); }

WrtBufNode* NewWriteNode() {
  WrtBufNode* node = new WrtBufNode;
  node->wlen = 0;
  node->next = nullptr;
  return node;
}

}  // namespace

TcpChannel::TcpChannel(apr_socket_t* sock)
    : rsize_(0),
      nSeqNum_(1),
      lastTaskObj(nullptr),
      thesock_(nullptr),
      netInfo_(),
      chlInfo_(),
      connTime_(0),
      disconnTime_(0),
      lastHeatBeat(0),
      refcount_(0),
      chIndex_(0),
      disconnected_(1),
      whead_(nullptr),
      wsize_(0),
      userData_(nullptr) {
  rbuf_[0] = '\0';
  chlInfo_.connID = -1;
  SetSocket(sock);
}

TcpChannel::~TcpChannel() {
  ReleaseWrtBuf();
  delete userData_.load();
}

void TcpChannel::SetSocket(apr_socket_t* sock) {
  Reset();
  thesock_ = sock;
  connTime_ = NowSeconds();
  disconnTime_ = 0;
  lastHeatBeat = 0;
  disconnected_ = 0;
  chlInfo_.connID = -1;
  std::memset(chlInfo_.szConnID, 0, sizeof chlInfo_.szConnID);
  // Reset does not clear chlInfo_.fromType, so a LOCAL channel keeps that type across reuse. It
  // then never records a peer address or attaches itself to the socket.
  if (sock == nullptr || chlInfo_.fromType == LOCAL) {
    return;
  }
  get_remote_ip(sock, netInfo_.ip, sizeof netInfo_.ip, &netInfo_.port);
  // Reactor::DoRecv finds the channel through this pointer. Without it, the socket would be
  // dropped as unknown.
  apr_socket_data_set(sock, this, kChannelSocketKey, nullptr);
}

void TcpChannel::Reset() {
  disconnected_ = 1;
  rsize_ = 0;
  // References from the previous connection do not carry over when the factory reuses the channel.
  refcount_ = 0;
  nSeqNum_ = 1;
  lastHeatBeat = 0;
  lastTaskObj = nullptr;
  chlInfo_.useFtdc = 0;
  chlInfo_.version = 0;
  chlInfo_.language = 0;
  netInfo_.port = 0;
  std::memset(rbuf_, 0, sizeof rbuf_);
  std::memset(netInfo_.ip, 0, sizeof netInfo_.ip);
  std::memset(chlInfo_.sessInfos, 0, sizeof chlInfo_.sessInfos);
  ReleaseWrtBuf();
}

apr_status_t TcpChannel::Shutdown(apr_shutdown_how_e how) {
  return thesock_ != nullptr ? apr_socket_shutdown(thesock_, how) : APR_ENOTSOCK;
}

void TcpChannel::SetConnectStatus(int disconnected) {
  disconnected_ = disconnected;
  if (disconnected == 1) {
    disconnTime_ = NowSeconds();
  }
}

void TcpChannel::ResetReadBuf() {
  std::memset(rbuf_, 0, sizeof rbuf_);
  rsize_ = 0;
}

// The bound test and the append are one step under the lock: writers that each passed
// the test apart could otherwise together carry the queue past the bound.
apr_status_t TcpChannel::WriteData(const char* data, std::size_t& len) {
  MutexLockGuard guard(netLock_);
  // With a bound of B and B - 10 bytes queued, a 20-byte write first flushes. It is refused only
  // if bytes are still queued and the total is still over B.
  if (static_cast<std::size_t>(wsize_) + len > kMaxWriteQueueBytes) {
    apr_status_t rv = FlushLocked();
    LOG(kWriteLogLevel, "WriteData: MAX_WBUF_SIZE when rv=%d, dataLen=%d, data=%.*s", rv, static_cast<int>(len),
        LoggedLength(len), data);
    if (rv != APR_SUCCESS && !APR_STATUS_IS_EAGAIN(rv)) {
      len = 0;
      return rv;
    }
    const std::size_t queued = static_cast<std::size_t>(wsize_);
    // When the flush emptied the queue, the write proceeds even if it alone exceeds the bound.
    if (queued > 0 && queued + len > kMaxWriteQueueBytes) {
      len = 0;  // the peer is not reading: refuse rather than grow without bound
      return APR_EAGAIN;
    }
  }
  if (whead_ == nullptr) {
    return SendDirect(data, len);
  }
  AppendWriteBufLocked(data, len);
  apr_sleep(kQueuedWritePauseUs);
  return kWriteQueued;
}

apr_status_t TcpChannel::SendDirect(const char* data, std::size_t& len) {
  if (thesock_ == nullptr) {
    len = 0;
    return APR_ENOTSOCK;
  }
  std::size_t sent = len;
  // One attempt with no pause: whatever the socket will not take now is queued rather than waited
  // for.
  apr_status_t rv = send(thesock_, data, sent, 1, 0);
  if (rv == APR_SUCCESS) {
    len = sent;
    return APR_SUCCESS;
  }
  if (IsConnectionLost(rv)) {
    len = 0;
    return CloseAfterSendFailure(rv, "WriteData1");
  }
  if (!APR_STATUS_IS_EAGAIN(rv)) {
    len = sent;
    return rv;
  }
  // Only the unsent tail is queued. For 1000 bytes with 600 sent, 400 are queued and len returns
  // 400, the count queued.
  AppendWriteBufLocked(data + sent, len - sent);
  len -= sent;
  return kWriteQueued;
}

apr_status_t TcpChannel::CloseAfterSendFailure(apr_status_t rv, const char* what) {
  IgnoreSigpipeAfterFailure(kSigpipePlaceChannelWrite);
  LOG(kWriteLogLevel, "%s: socket send fail rv=%d, channel=%p,%s:%d", what, rv, static_cast<void*>(this), netInfo_.ip,
      netInfo_.port);
  // The socket is shut down but not closed, and every queued byte is dropped.
  apr_socket_shutdown(thesock_, APR_SHUTDOWN_READWRITE);
  ReleaseWrtBufLocked();
  return rv;
}

apr_status_t TcpChannel::WriteData() {
  MutexLockGuard guard(netLock_);
  return FlushLocked();
}

apr_status_t TcpChannel::FlushLocked() {
  while (whead_ != nullptr) {
    WrtBufNode* node = whead_;
    std::size_t sent = static_cast<std::size_t>(node->wlen);
    apr_status_t rv = APR_SUCCESS;
    // A node with no bytes, such as the empty head left when a large append starts new nodes, is
    // removed without a send.
    if (sent > 0) {
      rv = thesock_ != nullptr ? send(thesock_, node->wbuf, sent, 1, 0) : APR_ENOTSOCK;
    }
    if (sent == static_cast<std::size_t>(node->wlen)) {
      whead_ = node->next;
      wsize_ -= node->wlen;
      delete node;
      continue;
    }
    if (IsConnectionLost(rv)) {
      return CloseAfterSendFailure(rv, "WriteData2");
    }
    if (!APR_STATUS_IS_EAGAIN(rv)) {
      LOG(kWriteLogLevel, "WriteData2: should not print here!");
      return rv;
    }
    // On a partial send, the unsent rest moves to the front of the node so that the next flush
    // resumes there.
    std::memmove(node->wbuf, node->wbuf + sent, node->wlen - sent);
    node->wlen -= static_cast<int>(sent);
    wsize_ -= static_cast<int>(sent);
    return APR_EAGAIN;
  }
  return APR_SUCCESS;
}

int TcpChannel::AppendWriteBuf(const char* data, std::size_t len) {
  MutexLockGuard guard(netLock_);
  return AppendWriteBufLocked(data, len);
}

int TcpChannel::AppendWriteBufLocked(const char* data, std::size_t len) {
  if (len == 0) {
    return wsize_;
  }
  if (whead_ == nullptr) {
    whead_ = NewWriteNode();
  }
  WrtBufNode* tail = TailLocked();
  // The test is strictly less than kWriteNodeSize, so data that would fill the node exactly also
  // goes to new nodes.
  if (static_cast<std::size_t>(tail->wlen) + len < kWriteNodeSize) {
    std::memcpy(tail->wbuf + tail->wlen, data, len);
    tail->wlen += static_cast<int>(len);
  } else {
    // The tail is not topped up. The data is split into fresh nodes of kWriteNodePayload bytes, so
    // 2.5 payloads make two full nodes and one half node.
    for (std::size_t offset = 0; offset < len; offset += kWriteNodePayload) {
      const std::size_t piece = std::min<std::size_t>(kWriteNodePayload, len - offset);
      tail->next = NewWriteNode();
      tail = tail->next;
      std::memcpy(tail->wbuf, data + offset, piece);
      tail->wlen = static_cast<int>(piece);
    }
  }
  wsize_ += static_cast<int>(len);
  return wsize_;
}

WrtBufNode* TcpChannel::GetWrtListTail() const {
  MutexLockGuard guard(netLock_);
  return TailLocked();
}

WrtBufNode* TcpChannel::TailLocked() const {
  WrtBufNode* tail = whead_;
  while (tail != nullptr && tail->next != nullptr) {
    tail = tail->next;
  }
  return tail;
}

void TcpChannel::ReleaseWrtBuf() {
  MutexLockGuard guard(netLock_);
  ReleaseWrtBufLocked();
}

void TcpChannel::ReleaseWrtBufLocked() {
  while (whead_ != nullptr) {
    WrtBufNode* next = whead_->next;
    delete whead_;
    whead_ = next;
  }
  wsize_ = 0;
}

int TcpChannel::GetWriteSize() const {
  MutexLockGuard guard(netLock_);
  return wsize_;
}

user_data_t* TcpChannel::UserDataTable() {
  user_data_t* table = userData_.load();
  if (table != nullptr) {
    return table;
  }
  user_data_t* made = new user_data_t{};
  // The new table is installed only if none exists yet. On failure, table receives the table the
  // other thread installed.
  if (userData_.compare_exchange_strong(table, made)) {
    return made;
  }
  delete made;  // another thread made it first
  return table;
}

int TcpChannel::SetChannelUserData(void* data, int key) {
  if (key < 0 || key >= kUserDataSlots) {
    return -1;
  }
  user_data_t* table = UserDataTable();
  void* previous = table->dataPtrs[key].exchange(data);
  // The count follows the slots that hold a value, whatever the order of the calls.
  if (previous == nullptr && data != nullptr) {
    // Setting slot 3 to p, then q, then null moves the count through 1, 1, 0.
    ++table->dataCount;
  } else if (previous != nullptr && data == nullptr) {
    --table->dataCount;
  }
  // Returns 1 when the slot held a value, 0 when it was empty, and -1 for a key outside 0 to
  // kUserDataSlots - 1.
  return previous != nullptr ? 1 : 0;
}

void* TcpChannel::GetChannelUserData(int key) const {
  const user_data_t* table = userData_.load();
  if (key < 0 || key >= kUserDataSlots || table == nullptr) {
    return nullptr;
  }
  return table->dataPtrs[key].load();
}

unsigned TcpChannel::GetUserDataCount() const {
  const user_data_t* table = userData_.load();
  return table != nullptr ? table->dataCount.load() : 0;
}

void TcpChannel::ReleaseUserData() {
  user_data_t* table = userData_.load();
  if (table == nullptr) {
    return;
  }
  // Only the slots are cleared. The objects they pointed to are not freed, and the table stays for
  // later use.
  for (auto& slot : table->dataPtrs) {
    slot.store(nullptr);
  }
  table->dataCount = 0;
}

unsigned TcpChannel::AddRef() { return ++refcount_; }

unsigned TcpChannel::DecRef() {
  const unsigned count = --refcount_;
  // User data is cleared only when the last reference goes on a channel reported as disconnected.
  // A connected channel keeps it at a count of 0.
  if (count == 0 && IsDisconnected()) {
    LOG(kRefLogLevel, "DecRef: [%p][%p], ref=%d", static_cast<void*>(this), static_cast<void*>(thesock_),
        static_cast<int>(count));
    ReleaseUserData();
  }
  return count;
}

}  // namespace KORVAAPI
