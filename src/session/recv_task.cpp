#include "responses/recv_task.h"

#include <apr_poll.h>
#include <apr_time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "KORVATraderApi.h"
#include "port/command_ids.h"
#include "runtime/log.h"
#include "runtime/thread.h"
#include "session/session_handle.h"
#include "wire/field_codec.h"

namespace {

constexpr apr_interval_time_t kPollTimeoutUs = 500000;
constexpr apr_interval_time_t kPoolEmptyRetryUs = 5000;
constexpr int kPoolEmptyRetries = 99;
constexpr int kSigpipePlaceRecv = 105;
constexpr int kNoReason = -1;
constexpr apr_interval_time_t kSessionLockRetryUs = 1000;

// The command id at the start of a line, read as atoi reads a number; 0 when there is
// none. A number beyond every id stays beyond them all.
int commandId(const char* buf, int len) { return wire_detail::ClampTo<int>(wire_detail::ParseLong(buf, buf + len)); }

}  // namespace

CRecvTask::CRecvTask(CSessionHandle* sh) : m_sh(sh), port_(sh) {}

CRecvTask::Handler CRecvTask::findHandler(int id) {
  const CommandHandler* end = kCommandHandlers + kCommandHandlerCount;
  const CommandHandler* row =
      std::lower_bound(kCommandHandlers, end, id, [](const CommandHandler& h, int want) { return h.id < want; });
  return row != end && row->id == id ? row->handler : nullptr;
}

void CRecvTask::runIn(const char* buf, int len) {
  mspi_ = m_sh->m_pSpi.load();
  if (mspi_ == nullptr) return;
  const Handler handler = findHandler(commandId(buf, len));
  if (handler != nullptr) (this->*handler)(buf, len);
}

void CRecvTask::run(void*) {
  if (!hasConnection()) return;
  m_sh->TD_LOG(5, "CRecvTask: running [%u]", KORVAAPI::LogThreadId());
  data_node* kept = nullptr;
  KORVAAPI::Spinner spinner(m_sh->replySpin_);
  bool moreWaiting = false;  // the last read filled its node: the socket likely holds more
  unsigned unrung = 0;       // nodes pushed since the doorbell last rang
  while (!m_sh->isQuit()) {
    if (!moreWaiting) ringFor(unrung);
    // Reading at once saves the poll's system call when data is there; a read that finds
    // nothing is the quick look of a spin.
    const bool readAtOnce = moreWaiting || spinner.spin(KORVAAPI::monotonicNanos());
    moreWaiting = false;
    const ConnectionBook::Number connection = readAtOnce ? m_sh->connections_.current() : waitReadable();
    if (connection == 0) continue;
    data_node* node = takeNode(kept);
    kept = nullptr;
    apr_size_t got = data_node::kReadSize;
    apr_status_t rv;
    {
      ConnectionBook::Locked book(m_sh->connections_);
      if (!book.isCurrent(connection)) {  // closed by Init since the poll
        kept = node;
        continue;
      }
      rv = apr_socket_recv(m_sh->m_connector.load(), node->buff, &got);
    }
    node->connection = connection;
    if (rv == APR_SUCCESS && got > 0) {
      spinner.found();
      moreWaiting = got == data_node::kReadSize;
      handOn(node, got, moreWaiting, unrung);
    } else if (APR_STATUS_IS_EAGAIN(rv)) {
      kept = node;
    } else if (reportLostConnection(connection, node, rv, got)) {
      break;
    }
  }
  ringFor(unrung);
  if (kept != nullptr) m_sh->releaseDataObject(kept);
  m_sh->TD_LOG(6, "CRecvTask: exit [%d][%u]", m_sh->isQuit() ? 1 : 0, KORVAAPI::LogThreadId());
}

// Queues a received chunk. While more data follows at once, the doorbell rings only for
// every few nodes: a callback thread that sleeps through a stream is woken once per batch
// rather than once per chunk; the read after the batch rings for what is left.
void CRecvTask::handOn(data_node* node, apr_size_t got, bool moreWaiting, unsigned& unrung) {
  static constexpr unsigned kNodesPerRing = 4;
  m_sh->replySpin_.noteReceived(KORVAAPI::monotonicNanos());
  node->buf_len = got;
  node->isSingleCmd = false;
  if (moreWaiting && unrung + 1 < kNodesPerRing) {
    m_sh->pushUnrung(node);
    ++unrung;
  } else {
    m_sh->push(node);
    unrung = 0;
  }
  if (m_sh->m_queue.size() > kBackPressureDepth) {
    ringFor(unrung);
    apr_sleep(kBackPressurePauseUs);
  }
}

void CRecvTask::ringFor(unsigned& unrung) {
  if (unrung == 0) return;
  m_sh->m_dataSem->ring();
  unrung = 0;
}

// Waits at most the poll time-out for data: the number of the connection that has some
// (the entry's number, not its socket: a socket that Init closed since the poll may be
// gone with its memory), or 0.
ConnectionBook::Number CRecvTask::waitReadable() {
  apr_int32_t count = 0;
  const apr_pollfd_t* ready = nullptr;
  if (apr_pollset_poll(m_sh->m_poller, kPollTimeoutUs, &count, &ready) != APR_SUCCESS || count <= 0) return 0;
  return static_cast<ConnectionBook::Number>(reinterpret_cast<std::uintptr_t>(ready[0].client_data));
}

// A loop started after Init closed its connection ends at once; Init posts another one
// for the next connection it makes.
bool CRecvTask::hasConnection() {
  ConnectionBook::Locked book(m_sh->connections_);
  if (m_sh->m_poller != nullptr && m_sh->m_connector != nullptr) return true;
  m_sh->TD_LOG(6, "ERROR: socket is null [%p][%p]!\n", static_cast<void*>(m_sh->m_poller),
               static_cast<void*>(m_sh->m_connector));
  book.receiverEnded();
  return false;
}

// An empty node for the next read: the one kept from a read that got nothing (still as
// empty as it came), one of the pool, or, when the pool stays empty for about half a
// second, one of the heap.
data_node* CRecvTask::takeNode(data_node* kept) {
  if (kept != nullptr) return kept;
  for (int waited = 0;; ++waited) {
    if (data_node* node = m_sh->getDataObject()) return node;
    if (waited == kPoolEmptyRetries || m_sh->isQuit()) break;
    apr_sleep(kPoolEmptyRetryUs);
  }
  return new data_node(EN_FROM_NEW);
}

// The one place that declares a connection lost: the callback thread learns it from
// the local disconnect line, queued behind everything this connection delivered. True
// when this loop ends; false when Init had given the connection up already (it then
// reports nothing, and the loop goes on reading whatever connection Init makes next).
bool CRecvTask::reportLostConnection(ConnectionBook::Number connection, data_node* node, apr_status_t rv,
                                     apr_size_t got) {
  m_sh->TD_LOG(5, "CRecvTask: error recv rv=%d, data=%d, %.*s", rv, static_cast<int>(got), static_cast<int>(got),
               node->buff);
  ignore_sigpipe_and_log(kSigpipePlaceRecv);
  if (!takeOutOfPollSet(connection)) {
    m_sh->releaseDataObject(node);
    return false;
  }
  // The key belonged to this connection. Cleared before the session shows disconnected,
  // so a reconnect's new key can never be cleared here.
  m_sh->m_key.clear();
  if (!m_sh->isQuit()) {
    m_sh->m_connectStatus.store(EN_DISCONNECT);
    node->resetData();
    const int len =
        std::snprintf(node->buff, sizeof node->buff, "%d|%d\r\n", command::kDisconnected, kDisconnectReason);
    node->buf_len = static_cast<std::size_t>(len);
    node->isSingleCmd = true;
    node->connection = connection;
    m_sh->push(node);
  } else {
    m_sh->releaseDataObject(node);
  }
  m_sh->m_nLogined.store(0);
  return !keepReadingAfterLoss(connection);
}

// Takes a broken connection out of the poll set under the session mutex; false when
// Init gave it up first. Init holds the mutex while it waits for a check-connect answer,
// so this never waits for the mutex itself: it tells Init that the connection it may be
// waiting on is lost, and looks again shortly.
bool CRecvTask::takeOutOfPollSet(ConnectionBook::Number connection) {
  for (;;) {
    if (m_sh->m_locker.try_lock()) {
      bool current;
      {
        ConnectionBook::Locked book(m_sh->connections_);
        current = book.isCurrent(connection);
        if (current) m_sh->removeFromPollSet(m_sh->m_connector.load());
      }
      m_sh->m_locker.unlock();
      return current;
    }
    if (!ConnectionBook::Locked(m_sh->connections_).isCurrent(connection)) return false;
    m_sh->signalConnectionLost(connection);
    apr_sleep(kSessionLockRetryUs);
  }
}

// After a loss this loop ends, unless Init has made a new connection meanwhile: it
// posted no receive loop for it, seeing this one run.
bool CRecvTask::keepReadingAfterLoss(ConnectionBook::Number lost) {
  ConnectionBook::Locked book(m_sh->connections_);
  const ConnectionBook::Number current = m_sh->connections_.current();
  if (!m_sh->isQuit() && current != ConnectionBook::kNone && current != lost) return true;
  book.receiverEnded();
  return false;
}

void CRecvTask::RtnHeartBeat(const char*, int) { m_sh->m_semHeartBeat->notify(); }

void CRecvTask::RtnFrontDisconnInfo(const char*, int) { port_->forgetSessionId(); }

void CRecvTask::RtnDisFrontConnected(const char* cmd_buf, int buf_len) {
  if (!lineIsLocal_) return;  // only the receive loop declares a connection lost, never the front
  FieldDecoder decoder(cmd_buf, buf_len);
  int reason = kNoReason;
  decoder.DecodeEmptyField(1);
  decoder.DecodeField(reason);
  mspi_->OnFrontDisconnected(reason);
  if (m_sh->m_connectStatus.load() == EN_DISCONNECT) m_sh->m_semHeartBeat->notify();
  if (m_sh->log_.level() > 2) {
    char block[128];
    std::snprintf(block, sizeof block, "\r\n##### OnFrontDisconnected \r\nnReason=[%d]\r\n #####\r\n", reason);
    m_sh->TD_LOG2(4, block);
  }
}

void CRecvTask::RtnExtOrderInfo(const char*, int) {}
void CRecvTask::RspQryMatchTrigger(const char*, int) {}
void CRecvTask::RspQryProfitLoss(const char*, int) {}
void CRecvTask::RspQryArbitrage(const char*, int) {}
