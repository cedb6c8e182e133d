// The receive loop: reads the current connection's socket into nodes and queues them for
// the callback thread, and declares a connection lost when a read fails.
#include <apr_poll.h>
#include <apr_time.h>

#include <cstdint>
#include <cstdio>

#include "port/command_ids.h"
#include "responses/recv_task.h"
#include "runtime/log.h"
#include "runtime/thread.h"
#include "session/receive_loop.h"
#include "session/session_handle.h"

namespace {

constexpr apr_interval_time_t kPollTimeoutUs = 500000;
constexpr apr_interval_time_t kPoolEmptyRetryUs = 5000;
constexpr int kPoolEmptyRetries = 99;
constexpr int kSigpipePlaceRecv = 105;
constexpr apr_interval_time_t kSessionLockRetryUs = 1000;

void ringFor(CSessionHandle* sh, unsigned& unrung) {
  if (unrung == 0) return;
  sh->m_dataSem->ring();
  unrung = 0;
}

// Queues a received chunk. While more data follows at once, the doorbell rings only for
// every few nodes: a callback thread that sleeps through a stream is woken once per batch
// rather than once per chunk; the read after the batch rings for what is left.
void handOn(CSessionHandle* sh, data_node* node, apr_size_t got, bool moreWaiting, unsigned& unrung) {
  static constexpr unsigned kNodesPerRing = 4;
  sh->replySpin_.noteReceived(KORVAAPI::monotonicNanos());
  node->buf_len = got;
  node->isSingleCmd = false;
  if (!sh->pushUnrung(node)) sh->readProgress_.noteDropped();
  if (moreWaiting && unrung + 1 < kNodesPerRing) {
    ++unrung;
  } else {
    sh->m_dataSem->ring();
    unrung = 0;
  }
  if (sh->m_queue.size() > receive_loop::kBackPressureDepth) {
    ringFor(sh, unrung);
    apr_sleep(receive_loop::kBackPressurePauseUs);
  }
}

// Waits at most the poll time-out for data: the number of the connection that has some
// (the entry's number, not its socket: a socket that Init closed since the poll may be
// gone with its memory), or 0.
ConnectionBook::Number waitReadable(CSessionHandle* sh) {
  apr_int32_t count = 0;
  const apr_pollfd_t* ready = nullptr;
  if (apr_pollset_poll(sh->m_poller, kPollTimeoutUs, &count, &ready) != APR_SUCCESS || count <= 0) return 0;
  return static_cast<ConnectionBook::Number>(reinterpret_cast<std::uintptr_t>(ready[0].client_data));
}

// A loop started after Init closed its connection ends at once; Init posts another one
// for the next connection it makes.
bool hasConnection(CSessionHandle* sh) {
  ConnectionBook::Locked book(sh->connections_);
  if (sh->m_poller != nullptr && sh->m_connector != nullptr) return true;
  sh->TD_LOG(6, "ERROR: socket is null [%p][%p]!\n", static_cast<void*>(sh->m_poller),
             static_cast<void*>(sh->m_connector));
  book.receiverEnded();
  return false;
}

// An empty node for the next read: the one kept from a read that got nothing (still as
// empty as it came), one of the pool, or, when the pool stays empty for about half a
// second, one of the heap.
data_node* takeNode(CSessionHandle* sh, data_node* kept) {
  if (kept != nullptr) return kept;
  for (int waited = 0;; ++waited) {
    if (data_node* node = sh->getDataObject()) return node;
    if (waited == kPoolEmptyRetries || sh->isQuit()) break;
    apr_sleep(kPoolEmptyRetryUs);
  }
  return new data_node(EN_FROM_NEW);
}

// Declares a broken connection lost and takes it out of the poll set under the session
// mutex. True when the loss is the application's news: the connection is still current,
// or the session was connected through it when it was declared lost (Init may have
// replaced it since); false when Init gave up a connection that never connected. Init
// holds the mutex while it waits for a check-connect answer or connects anew, so this
// never waits for the mutex itself: it declares the connection lost at once, which ends
// Init's wait and keeps Init from taking the connection for a live one, and looks again
// shortly.
bool takeOutOfPollSet(CSessionHandle* sh, ConnectionBook::Number connection) {
  bool wasConnected = false;
  for (;;) {
    if (sh->m_locker.try_lock()) {
      bool current;
      {
        ConnectionBook::Locked book(sh->connections_);
        current = book.isCurrent(connection);
        if (current) {
          sh->declareLost(book, connection);
          sh->removeFromPollSet(sh->m_connector.load());
        }
      }
      sh->m_locker.unlock();
      return current || wasConnected;
    }
    {
      ConnectionBook::Locked book(sh->connections_);
      if (!book.isCurrent(connection)) return wasConnected;
      if (sh->declareLost(book, connection)) wasConnected = true;
    }
    sh->signalCheckConnect();
    apr_sleep(kSessionLockRetryUs);
  }
}

// After a loss this loop ends, unless Init has made a new connection meanwhile: it
// posted no receive loop for it, seeing this one run.
bool keepReadingAfterLoss(CSessionHandle* sh, ConnectionBook::Number lost) {
  ConnectionBook::Locked book(sh->connections_);
  const ConnectionBook::Number current = sh->connections_.current();
  if (!sh->isQuit() && current != ConnectionBook::kNone && current != lost) return true;
  book.receiverEnded();
  return false;
}

// The one place that declares a connection lost: the callback thread learns it from
// the local disconnect line, queued behind everything this connection delivered. What
// the loss ends was reset before the line is queued, so its callback finds the session
// disconnected and logged out. True when this loop ends; false when Init had given up a
// connection that never connected (nothing is reported, and the loop goes on reading
// whatever connection Init makes next). A loss reported after Init replaced the
// connection also leaves the loop reading the new one.
bool reportLostConnection(CSessionHandle* sh, ConnectionBook::Number connection, data_node* node, apr_status_t rv,
                          apr_size_t got) {
  sh->TD_LOG(5, "CRecvTask: error recv rv=%d, data=%d, %.*s", rv, static_cast<int>(got), static_cast<int>(got),
             node->buff);
  ignore_sigpipe_and_log(kSigpipePlaceRecv);
  if (!takeOutOfPollSet(sh, connection)) {
    sh->releaseDataObject(node);
    return false;
  }
  if (!sh->isQuit()) {
    node->resetData();
    const int len = std::snprintf(node->buff, sizeof node->buff, "%d|%d\r\n", command::kDisconnected,
                                  receive_loop::kDisconnectReason);
    node->buf_len = static_cast<std::size_t>(len);
    node->isSingleCmd = true;
    node->connection = connection;
    sh->push(node);
  } else {
    sh->releaseDataObject(node);
  }
  return !keepReadingAfterLoss(sh, connection);
}

}  // namespace

void CRecvTask::run(void*) {
  if (!hasConnection(m_sh)) return;
  m_sh->TD_LOG(5, "CRecvTask: running [%u]", KORVAAPI::LogThreadId());
  data_node* kept = nullptr;
  KORVAAPI::Spinner spinner(m_sh->replySpin_);
  bool moreWaiting = false;  // the last read filled its node: the socket likely holds more
  unsigned unrung = 0;       // nodes pushed since the doorbell last rang
  while (!m_sh->isQuit()) {
    if (!moreWaiting) ringFor(m_sh, unrung);
    // Reading at once saves the poll's system call when data is there; a read that finds
    // nothing is the quick look of a spin.
    const bool readAtOnce = moreWaiting || spinner.spin(KORVAAPI::monotonicNanos());
    moreWaiting = false;
    const ConnectionBook::Number connection = readAtOnce ? m_sh->connections_.current() : waitReadable(m_sh);
    if (connection == 0) continue;
    data_node* node = takeNode(m_sh, kept);
    kept = nullptr;
    apr_size_t got = data_node::kReadSize;
    apr_status_t rv;
    bool gotData;
    {
      ConnectionBook::Locked book(m_sh->connections_);
      if (!book.isCurrent(connection)) {  // closed by Init since the poll
        kept = node;
        continue;
      }
      rv = apr_socket_recv(m_sh->m_connector.load(), node->buff, &got);
      gotData = rv == APR_SUCCESS && got > 0;
      // Counted before the book is let go: whoever sees the connection ended sees this
      // chunk counted.
      if (gotData) m_sh->readProgress_.noteRead();
    }
    node->connection = connection;
    if (gotData) {
      spinner.found();
      moreWaiting = got == data_node::kReadSize;
      handOn(m_sh, node, got, moreWaiting, unrung);
    } else if (APR_STATUS_IS_EAGAIN(rv)) {
      kept = node;
    } else if (reportLostConnection(m_sh, connection, node, rv, got)) {
      break;
    }
  }
  ringFor(m_sh, unrung);
  if (kept != nullptr) m_sh->releaseDataObject(kept);
  m_sh->TD_LOG(6, "CRecvTask: exit [%d][%u]", m_sh->isQuit() ? 1 : 0, KORVAAPI::LogThreadId());
}
