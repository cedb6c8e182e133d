#include "session/session_handle.h"

#include <apr_time.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <new>

#include "errors/apr_init.h"
#include "port/command_ids.h"
#include "runtime/log.h"
#include "runtime/thread.h"
#include "session/topic_master.h"

namespace {

constexpr apr_interval_time_t kFullQueueRetryUs = 5000;
constexpr apr_interval_time_t kPartialSendRetryUs = 500;
constexpr int kSigpipePlaceSend = 103;
constexpr char kLineEnd[] = "\r\n";

// How much of a line that could not be sent the log shows: all of it, or only the
// command id in front of a line with sealed fields.
int LoggedLength(const char* line, std::size_t len, SessionPort::LineSecrecy secrecy) {
  if (secrecy == SessionPort::LineSecrecy::kPlain) return static_cast<int>(len);
  const char* const end = line + len;
  return static_cast<int>(std::find_if(line, end, [](char c) { return c == '|' || c == '\r' || c == '\n'; }) - line);
}

}  // namespace

CSessionHandle::CSessionHandle() {
  korva_apr_retain();
  if (apr_pool_create(&m_mp, nullptr) != APR_SUCCESS) {
    std::printf("%s\n", "apr_pool_create failed");
    m_mp = nullptr;
  }
  std::memset(m_addrStr, 0, sizeof m_addrStr);
  m_semHeartBeat = new KORVAAPI::CCondition(m_mp);
  m_semCheckConnect = new KORVAAPI::CCondition(m_mp);
  m_dataSem = new KORVAAPI::CDoorbell();
  m_taskMng = new KORVAAPI::ThreadPool("");
  m_taskMng->start_thread_pool(kWorkerCount);
  fillNodePool();
}

void CSessionHandle::fillNodePool() {
  m_pTdDataAdrr = new data_node[kNodeBlockSize];
  for (std::size_t i = 0; i < kNodeBlockSize; ++i) {
    m_pTdDataAdrr[i].fromType = EN_FROM_POOL;
    if (!m_tdObjectPool.push(&m_pTdDataAdrr[i])) break;  // the ring holds kNodePoolSlots - 1
  }
}

CSessionHandle::~CSessionHandle() {
  beginTeardown();
  stopWorkers();
  drainDataQueue();
  if (m_connector != nullptr) apr_socket_close(m_connector);
  if (m_poller != nullptr) apr_pollset_destroy(m_poller);
  delete m_semHeartBeat;
  delete m_semCheckConnect;
  delete m_dataSem;
  m_semHeartBeat = m_semCheckConnect = nullptr;
  m_dataSem = nullptr;
  m_connector = nullptr;
  delete m_topicMaster;  // the callback thread that writes numbers has ended
  m_topicMaster = nullptr;
  // A check-connect answer that the callback thread was handling as the teardown began
  // may have set a key after stopWorkers ended the connection.
  m_key.clear();
  // Received lines carried the session key in the clear.
  OPENSSL_cleanse(m_pTdDataAdrr, sizeof(data_node) * kNodeBlockSize);
  delete[] m_pTdDataAdrr;
  if (m_mp != nullptr) apr_pool_destroy(m_mp);
  m_mp = nullptr;
  if (log_.isOpen()) {
    TD_LOG(6, "================TraderApi Log End===================\n");
    log_.close();
  }
  korva_apr_release();
}

void CSessionHandle::beginTeardown() {
  if (!teardownBegun_.exchange(true)) TD_LOG(6, "Release TraderApi");
  m_pSpi.store(nullptr);
  m_taskMng->set_quit();
  m_semCheckConnect->notify_locked();  // an Init waiting for an answer gives up at once
}

// Ends the session on the wire and joins the receive, callback and monitor threads.
void CSessionHandle::stopWorkers() {
  // Time for the front to take the session-end line before the connection is shut down.
  static constexpr apr_interval_time_t kSessionEndGraceUs = 15000;
  if (m_connector != nullptr) {
    char line[64];
    const int len = std::snprintf(line, sizeof line, "%d|%ld||\r\n", command::kSessionEnd, m_sessionID.load());
    sendLine(line, static_cast<std::size_t>(len));
    apr_sleep(kSessionEndGraceUs);
  }
  {
    KORVAAPI::MutexLockGuard guard(m_locker);
    ConnectionBook::Locked book(connections_);
    endConnection(book);
    if (m_connector != nullptr) apr_socket_shutdown(m_connector, APR_SHUTDOWN_READWRITE);
  }
  m_semHeartBeat->notify_locked();
  m_taskMng->stop_thread_pool();
  m_taskMng->join();
  delete m_taskMng;
  m_taskMng = nullptr;
  workersDone_->signal();
}

CSessionHandle::CheckConnectWait CSessionHandle::waitForCheckConnect(ConnectionBook::Number connection, long us) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
  for (;;) {
    if (connections_.answered(connection)) return CheckConnectWait::kAnswered;
    if (connections_.lost(connection)) return CheckConnectWait::kLost;
    if (isQuit()) return CheckConnectWait::kQuit;
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return CheckConnectWait::kTimedOut;
    m_semCheckConnect->await_unless(left.count(), [this, connection] {
      return connections_.answered(connection) || connections_.lost(connection) || isQuit();
    });
  }
}

bool CSessionHandle::declareLost(ConnectionBook::Locked& book, ConnectionBook::Number connection) {
  book.markLost(connection);
  return endConnection(book) && !isQuit();
}

bool CSessionHandle::endConnection(ConnectionBook::Locked&) {
  m_key.clear();
  m_nLogined.store(0);
  return m_connectStatus.exchange(EN_DISCONNECT) == EN_CONNECT;
}

// Nodes that nobody will deliver any more go back to their origin.
void CSessionHandle::drainDataQueue() {
  data_node* node = nullptr;
  while (m_queue.pop(node)) releaseDataObject(node);
}

data_node* CSessionHandle::getNewDataObj() {
  auto* node = new data_node(EN_FROM_NEW);
  node->isSingleCmd = true;
  return node;
}

data_node* CSessionHandle::getDataObject() {
  data_node* node = nullptr;
  return m_tdObjectPool.pop(node) ? node : nullptr;
}

void CSessionHandle::releaseDataObject(data_node* node) {
  if (node->fromType == EN_FROM_NEW) {
    delete node;
    return;
  }
  node->resetData();
  m_tdObjectPool.push(node);  // a full ring leaves the node in the block, which owns it
}

data_node* CSessionHandle::popData() {
  data_node* node = nullptr;
  return m_queue.pop(node) ? node : nullptr;
}

apr_pollfd_t CSessionHandle::pollEntry(apr_socket_t* sock, apr_int16_t events) const {
  apr_pollfd_t entry{};
  entry.p = m_mp;
  entry.desc_type = APR_POLL_SOCKET;
  entry.reqevents = events;
  entry.desc.s = sock;
  return entry;
}

void CSessionHandle::removeFromPollSet(apr_socket_t* sock) {
  apr_pollfd_t readable = pollEntry(sock, APR_POLLIN);
  apr_pollset_remove(m_poller, &readable);
}

bool CSessionHandle::onCallbackThread() const {
  const unsigned long cbThread = m_cbThrId.load();
  return cbThread != 0 && cbThread == KORVAAPI::GetCurThrID();
}

int CSessionHandle::push(data_node* pitem) {
  pushUnrung(pitem);
  m_dataSem->ring();
  return 0;
}

bool CSessionHandle::pushUnrung(data_node* pitem) {
  bool reported = false;
  while (!m_queue.push(pitem)) {
    if (!reported) {
      TD_LOG(6, "push pitem [%u][%p] failed since the data queue is full", KORVAAPI::LogThreadId(),
             static_cast<void*>(pitem));
      reported = true;
    }
    if (isQuit()) {
      releaseDataObject(pitem);
      return false;
    }
    if (onCallbackThread()) {
      TD_LOG(8, "push pitem [%u][%p] to a full queue, but push thread is same as spi thread", KORVAAPI::LogThreadId(),
             static_cast<void*>(pitem));
      releaseDataObject(pitem);
      return false;
    }
    // Before the first connect no callback thread runs to make room: waiting would never end.
    if (m_pSpi.load() == nullptr) {
      releaseDataObject(pitem);
      return false;
    }
    m_dataSem->ring();  // the callback thread makes the room, and may not have been rung yet
    apr_sleep(kFullQueueRetryUs);
  }
  return true;
}

int CSessionHandle::pushLine(const char* line, std::size_t len) {
  static constexpr std::size_t kLineEndLen = sizeof kLineEnd - 1;
  if (len >= kLineEndLen && std::memcmp(line + len - kLineEndLen, kLineEnd, kLineEndLen) == 0) len -= kLineEndLen;
  if (len + kLineEndLen > data_node::kReadSize) return -1;
  data_node* node = getNewDataObj();
  std::memcpy(node->buff, line, len);
  std::memcpy(node->buff + len, kLineEnd, kLineEndLen);
  node->buf_len = len + kLineEndLen;
  return push(node);
}

bool CSessionHandle::pushLocalLine(const char* line, std::size_t length) { return pushLine(line, length) == 0; }

// The login count changes with the book locked, in one step with the look at the
// connection, so that a loss declared meanwhile is never undone; it stops at zero, so it
// never wraps to a huge number that would let requests pass.
void CSessionHandle::countLogout(Connection from) {
  ConnectionBook::Locked book(connections_);
  const unsigned count = m_nLogined.load();
  if (book.isLive(from) && count != 0) m_nLogined.store(count - 1);
}

void CSessionHandle::countDuplicateLogin(Connection from) {
  ConnectionBook::Locked book(connections_);
  if (book.isLive(from) && m_nLogined.load() == 0) m_nLogined.store(1);
}

// The session id follows the answers in the order they were read, whichever connection
// brought them: a loss keeps it, and the next check-connect line carries it.
void CSessionHandle::countLogin(Connection from, long sessionId) {
  m_sessionID.store(sessionId);
  ConnectionBook::Locked book(connections_);
  if (book.isLive(from)) m_nLogined.fetch_add(1);
}

// Init writes the addresses under the session mutex after each connect.
SessionPort::LocalAddresses CSessionHandle::localAddresses() const {
  static_assert(sizeof(LocalAddresses::ip) == sizeof m_addr_conf.ipBuff, "addresses are copied whole");
  LocalAddresses addresses;
  KORVAAPI::MutexLockGuard guard(m_locker);
  std::memcpy(addresses.ip, m_addr_conf.ipBuff, sizeof addresses.ip - 1);
  std::memcpy(addresses.mac, m_addr_conf.macBuff, sizeof addresses.mac - 1);
  return addresses;
}

void CSessionHandle::TD_LOG(int level, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  log_.vwrite(level, fmt, args);
  va_end(args);
}

// The count is cleared whenever a connection ends, before another one becomes current,
// and counts only answers of the current connection: a count read after the current
// number is that connection's, or a later one's. A later one's is caught by the send,
// which compares the number under the session mutex.
SessionPort::Connection CSessionHandle::loginConnection() const {
  const Connection current = connections_.current();
  return m_nLogined.load() != 0 ? current : kNoConnection;
}

// Only Init makes another connection current, and it holds the session mutex throughout:
// what the terms rely on holds until the line is written.
int CSessionHandle::send(const char* buff, std::size_t len, const SendTerms& terms) {
  KORVAAPI::MutexLockGuard guard(m_locker);
  if (terms.loggedInOn != kNoConnection && loginConnection() != terms.loggedInOn) return kLoginEnded;
  if (terms.secrecy == LineSecrecy::kSealed && !m_key.heldFor(terms.sealedOn)) return kNotSent;
  return sendHeld(buff, len, terms.secrecy);
}

int CSessionHandle::sendHeld(const char* buff, std::size_t len, LineSecrecy secrecy) {
  if (m_connectStatus.load() == EN_DISCONNECT || m_connector.load() == nullptr) return kNotSent;
  replySpin_.noteSent(KORVAAPI::monotonicNanos());
  std::size_t sent = 0;
  while (sent < len) {
    apr_size_t chunk = len - sent;
    const apr_status_t rv = apr_socket_send(m_connector, buff + sent, &chunk);
    sent += chunk;
    if (sent == len) return 0;
    const bool retry = rv == APR_SUCCESS || APR_STATUS_IS_EAGAIN(rv);
    if (!retry || isQuit()) {
      if (!retry) ignore_sigpipe_and_log(kSigpipePlaceSend);
      TD_LOG(6, "Send[%d]: %d %.*s", kNotSent, static_cast<int>(len), LoggedLength(buff, len, secrecy), buff);
      return kNotSent;
    }
    apr_sleep(kPartialSendRetryUs);
  }
  return 0;
}
