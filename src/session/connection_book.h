#pragma once

#include <apr_pools.h>

#include <atomic>
#include <cstdint>
#include <mutex>

// Which of the session's TCP connections is current, and what Init's wait for a
// check-connect answer learns about it.
//
// Numbers: Init numbers each connection it makes 1, 2, ...; 0 means "none". Numbers are
// 64 bits, so none is ever given twice: a number that came round again would let the
// unfinished line or the check-connect verdict of a long gone connection pass for the
// new one's (connections that deliver nothing, such as those of a front that accepts and
// closes at once, leave no trace that could tell them apart). Numbers are given under the
// session mutex (m_locker), which only Init holds while it connects. A connection's
// number travels with its poll-set entry and with every node read from it, so that
// whatever comes from a connection that is no longer current is recognised.
//
// The book's lock (taken through Locked, held briefly) guards which connection is
// current: the current number, the memory of the current connection (its address and
// socket, freed when it closes) and whether a receive loop runs or is queued (Init posts
// one only when none does); and, beside the book, the session's socket m_connector, the
// poll set's entries and the closing of a socket, so that a socket is never read after it
// was closed (its descriptor may already be reused): the receive thread holds the lock
// around each read. A check-connect verdict is applied and marked "answered" under the
// lock in one step with the look at the current number, so that a verdict applies only
// to the connection it came from.
//
// Init's wait for connection n ends when n is "answered" (its check-connect answer
// arrived last) or "lost" (the receive thread found it broken last). Both are kept rather
// than only signalled, so the wait sees an answer or a loss that came before it began.
//
// A connection is "live" while it is current and not lost. Lines read before a
// connection ends are handled after it, so what the end takes with it (connection status,
// login count, session key) is reset under the lock in one step with the book's change
// (the lost mark, or no connection current any more), whatever ends it
// (CSessionHandle::endConnection), and a line sets it again only while its connection is
// live, under the lock as well: whatever the order of the threads, the end has the last
// word.
//
// The current, answered and lost numbers are atomic: they are read without the lock (the
// receive loop's quick look, Init's waits and checks). All three change only under the
// lock.
class ConnectionBook {
 public:
  using Number = std::uint64_t;
  static constexpr Number kNone = 0;

  class Locked;

  ConnectionBook() = default;
  ConnectionBook(const ConnectionBook&) = delete;
  ConnectionBook& operator=(const ConnectionBook&) = delete;

  // The number of the next connection; under the session mutex.
  Number nextNumber() { return ++last_; }

  Number current() const { return current_.load(); }
  bool answered(Number connection) const { return answered_.load() == connection; }
  bool lost(Number connection) const { return lost_.load() == connection; }
  // True while a connection is current and not lost; read by Init under the session
  // mutex, with which only the receive thread's lost mark can change it.
  bool currentIsLive() const { return live(current_.load()); }

 private:
  std::mutex lock_;
  std::atomic<Number> current_{kNone};
  std::atomic<Number> answered_{kNone};
  std::atomic<Number> lost_{kNone};
  Number last_ = kNone;
  apr_pool_t* pool_ = nullptr;
  bool receiverRunning_ = false;

  bool live(Number connection) const { return connection != kNone && lost_.load() != connection; }

  static_assert(std::atomic<Number>::is_always_lock_free, "the receive loop reads the numbers without a lock");
};

// The book locked for as long as this object lives; what needs the lock is done through it.
class ConnectionBook::Locked {
 public:
  explicit Locked(ConnectionBook& book) : book_(book), guard_(book.lock_) {}
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

  bool isCurrent(Number connection) const { return connection != kNone && connection == book_.current(); }
  // Current and not found broken: a line of it may still change the session.
  bool isLive(Number connection) const { return isCurrent(connection) && book_.live(connection); }
  // The receive thread found `connection` broken.
  void markLost(Number connection) { book_.lost_.store(connection); }
  // `connection`, with its memory, becomes the current one.
  void install(Number connection, apr_pool_t* pool) {
    book_.current_.store(connection);
    book_.pool_ = pool;
  }
  // No connection is current any more; its memory is freed.
  void forgetCurrent() {
    book_.current_.store(kNone);
    if (book_.pool_ != nullptr) apr_pool_destroy(book_.pool_);
    book_.pool_ = nullptr;
  }
  // The check-connect answer of the current `connection` arrived, its verdict applied.
  void markAnswered(Number connection) { book_.answered_.store(connection); }
  // True when no receive loop runs or is queued: the caller posts one, which counts as
  // running from here on.
  bool claimReceiver() {
    if (book_.receiverRunning_) return false;
    book_.receiverRunning_ = true;
    return true;
  }
  void receiverEnded() { book_.receiverRunning_ = false; }

 private:
  ConnectionBook& book_;
  std::lock_guard<std::mutex> guard_;
};
