#pragma once

#include <apr_network_io.h>
#include <apr_poll.h>
#include <apr_pools.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

#include "cipher/session_key.h"
#include "port/session_port.h"
#include "runtime/done_signal.h"
#include "runtime/lock.h"
#include "runtime/lock_free_queue.h"
#include "runtime/spin_window.h"
#include "runtime/thread_pool.h"
#include "session/addr_conf.h"
#include "session/connection_book.h"
#include "session/data_node.h"
#include "session/monitor_clock.h"
#include "session/rate_rule.h"
#include "session/read_progress.h"
#include "session/session_log.h"

namespace KORVASTRADOAPI {
class KORVATraderApi;
class KORVATraderSpi;
}  // namespace KORVASTRADOAPI

class KORVATopicMaster;

static_assert(std::is_same<ConnectionBook::Number, SessionPort::Connection>::value &&
                  ConnectionBook::kNone == SessionPort::kNoConnection,
              "lines and requests carry the book's connection numbers");
static_assert(std::is_same<CSessionKey::Owner, SessionPort::Connection>::value &&
                  CSessionKey::kNoOwner == SessionPort::kNoConnection,
              "a session key belongs to a connection of the book");

enum SOCK_STATE { EN_CONNECT = 0, EN_DISCONNECT = 1 };

// The session's waits; tests shorten them, the check-connect wait also while Init runs.
// The monitor reads its waits and its clock when it starts: a test that puts in a clock
// of its own does so before the first Init, and keeps it until the session is released.
struct SessionTiming {
  std::atomic<long> connectedWaitUs{10000000};    // the monitor: three quiet waits, then a heartbeat
  std::atomic<long> reconnectWaitUs{3000000};     // the monitor's reconnect cadence
  std::atomic<long> checkConnectWaitUs{5000000};  // Init's wait for a front's check-connect answer
  std::atomic<MonitorClock*> monitorClock{&MonitorClock::steady()};
};

// The state that the threads of one API object share: connection, callback object,
// queues, log and the worker pool.
class CSessionHandle : public SessionPort {
 public:
  enum EN_VALID_API { VALID_API_VERSION = 0, INVALID_API_VERSION = 1, INVALID_FRONT_VER = 2, CONN_INVALID_MODULE = 3 };

  static constexpr std::size_t kAddrListSize = 4096;
  static constexpr unsigned kDataQueueSlots = 16384;
  static constexpr unsigned kNodePoolSlots = 1024;
  static constexpr std::size_t kNodeBlockSize = 2048;
  static constexpr std::size_t kWorkerCount = 3;
  static constexpr long kStartSessionID = kNoSessionId;
  static constexpr int kStartMinQryGapMs = 985;
  static constexpr int kStartResumeType = 2;

  using DataQueue = LOCK_FREE::ArrayLockFreeQueue<data_node*>;

  CSessionHandle();
  ~CSessionHandle() override;
  CSessionHandle(const CSessionHandle&) = delete;
  CSessionHandle& operator=(const CSessionHandle&) = delete;

  // A heap node for one locally made line.
  static data_node* getNewDataObj();
  // Queues a node for the callback thread, waiting while the queue is full unless
  // waiting could never end (on the callback thread itself, while quitting, or before
  // the first connect has started the callback thread).
  int push(data_node* pitem);
  // As push, without ringing the doorbell: for a producer that pushes more at once and
  // rings after the last one. False when the node was dropped instead (see push).
  bool pushUnrung(data_node* pitem);
  // Queues one locally made line (with or without its "\r\n").
  int pushLine(const char* line, std::size_t len);

  // A pool node for a received chunk, or null while the pool is empty.
  data_node* getDataObject();
  // Gives a node back to where it came from: the pool, or the heap.
  void releaseDataObject(data_node* node);
  data_node* popData();

  // The poll entry of one of the session's sockets; the read entry of the current socket
  // goes into the session's poll set, and out of it before the socket closes.
  apr_pollfd_t pollEntry(apr_socket_t* sock, apr_int16_t events) const;
  void removeFromPollSet(apr_socket_t* sock);

  std::shared_ptr<DoneSignal> workersDone() const { return workersDone_; }

  // How Init's wait for the check-connect answer of one connection ended.
  enum class CheckConnectWait { kAnswered, kLost, kQuit, kTimedOut };
  // Waits until connections_ holds `connection` answered or lost (see there), or the
  // session quits.
  CheckConnectWait waitForCheckConnect(ConnectionBook::Number connection, long us);
  // Wakes Init's wait after connections_ was marked.
  void signalCheckConnect() { m_semCheckConnect->notify_locked(); }
  // The receive thread found the current `connection` broken: marks it lost and ends it
  // (endConnection) in the same step. True when the session was connected through it
  // until now, unless quitting: the loss is the application's news.
  bool declareLost(ConnectionBook::Locked& book, ConnectionBook::Number connection);
  // The one place that resets what the end of the current connection ends, whatever ends
  // it (the receive thread finding it lost, Init replacing it or giving it up, Release):
  // the login count, the session key and the connection status, in one step with the
  // book's change (see ConnectionBook). True when the session was connected through it
  // until now: the application heard OnFrontConnected for it.
  bool endConnection(ConnectionBook::Locked& book);

  // The first steps of the teardown, which Release takes before it waits for the calls in
  // progress: no callback from here on, and the waits of the workers, of Init and of a
  // push for room end. The destructor takes them again, for an Init that was still running
  // may have registered its callback object meanwhile.
  void beginTeardown();
  bool isQuit() const { return m_taskMng != nullptr && m_taskMng->is_quit(); }
  // The current connection is connected and not lost: Init keeps it.
  bool connectionStands() const { return m_connectStatus.load() == EN_CONNECT && connections_.currentIsLive(); }
  bool onCallbackThread() const;

  void TD_LOG(int level, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
  void TD_LOG2(int level, const char* text) { log_.writeText(level, text); }

  // The session as requests and answer handlers see it.
  int send(const char* line, std::size_t length, const SendTerms& terms) override;
  bool pushLocalLine(const char* line, std::size_t length) override;
  bool takesLocalLines() const override { return m_pSpi.load() != nullptr; }
  Connection loginConnection() const override;
  long sessionId() const override { return m_sessionID.load(); }
  void countLogin(Connection from, long sessionId) override;
  void countDuplicateLogin(Connection from) override;
  void countLogout(Connection from) override;
  void forgetSessionId() override { m_sessionID.store(kStartSessionID); }
  bool admitOrder() override { return m_rateRule.RateCtrlOrd(); }
  bool admitQuery() override { return m_rateRule.RateCtrlQry(); }
  int minQueryGapMs() const override { return m_minQryGapTime.load(); }
  int frontVersion() const override { return m_connFrontVer.load(); }
  Connection copySessionKey(CSessionKey::Buffer& key) const override { return m_key.copyTo(key); }
  LocalAddresses localAddresses() const override;
  int resumeType() const override { return m_nResumeType.load(); }
  void storeTopic(const char* account, long topicId) override { WtTopicID(account, topicId); }
  void readTopic(const char* account, int& topicId) override;
  unsigned logLevel() const override { return log_.level(); }
  void logText(int level, std::string_view text) override { log_.writeText(level, text); }
  void logFormatted(int level, const char* fmt, va_list args) override { log_.vwrite(level, fmt, args); }

  // Stores a report's private-topic number for the account; numbers of 0 or less, and
  // every number while the session keeps no flow files, are ignored.
  void WtTopicID(const char* accountID, long topicId);

  // What guards each member shared by threads (application threads calling request
  // methods and Init, the receive, callback and monitor threads, and the workers' end):
  // "atomic", a named lock, or "set before the threads start" (then only read).

  // The front list of the last Init; under m_locker (Init writes it, the monitor's
  // reconnect reads it).
  char m_addrStr[kAddrListSize];
  // Its own lock: the callback thread sets it for the live connection whose answer
  // accepted the library, with connections_ locked; requests copy it with its connection;
  // endConnection clears it. So a key is held only for a connection that has not ended.
  CSessionKey m_key;
  // Atomic: Init sets it, Release clears it, the callback thread reads it per line.
  std::atomic<KORVASTRADOAPI::KORVATraderSpi*> m_pSpi{nullptr};
  // The API object that owns the session. Set before the threads start (by the factory).
  KORVASTRADOAPI::KORVATraderApi* m_pApi = nullptr;
  // Local IP and MAC of the connected socket; under m_locker (Init writes, login reads).
  KORVAAPI::CAddrConf m_addr_conf;
  // Atomic: the callback thread's check-connect verdict, read by Init and the monitor.
  std::atomic<EN_VALID_API> m_enValidAPI{VALID_API_VERSION};
  // Atomic: set from the check-connect answer on the callback thread, read by requests.
  std::atomic<int> m_connFrontVer{0};
  std::atomic<int> m_connFrontSubVer{0};
  // Atomic: set by Init, the check-connect verdict and endConnection; read by all.
  std::atomic<SOCK_STATE> m_connectStatus{EN_DISCONNECT};
  // Atomic: set by the callback thread (login answer, session end), read by requests.
  std::atomic<long> m_sessionID{kStartSessionID};
  // Atomic, and changed with connections_ locked: counted by the callback thread for a
  // live connection, cleared by endConnection.
  std::atomic<unsigned> m_nLogined{0};
  // Atomic: set by the callback thread when it starts, compared by push and Release.
  std::atomic<unsigned long> m_cbThrId{0};
  // Atomic: set from the check-connect answer, read by the query requests.
  std::atomic<int> m_minQryGapTime{kStartMinQryGapMs};
  // Set before the threads start; sub-pools are made under m_locker (Init only).
  apr_pool_t* m_mp = nullptr;
  // Set before the threads start; the pool itself is thread-safe.
  KORVAAPI::ThreadPool* m_taskMng = nullptr;
  // Atomic, and changed only with connections_ locked (see there).
  std::atomic<apr_socket_t*> m_connector{nullptr};
  // Set before the threads start; each condition carries its own mutex.
  KORVAAPI::CCondition* m_semHeartBeat = nullptr;
  // Its windows are atomic: requests count, the check-connect answer sets limits.
  CRateRule m_rateRule;
  KORVAAPI::CCondition* m_semCheckConnect = nullptr;
  // The session mutex: one Init at a time (held across its check-connect wait), every
  // send, m_addrStr, m_addr_conf and the numbering of connections_.
  KORVAAPI::MutexLock m_locker;
  // Which connection is current, and what Init's check-connect wait learns about it; its
  // lock also guards m_connector, the poll set's entries and the closing of a socket.
  ConnectionBook connections_;
  // Created once by the first Init under m_locker before any receive loop is posted; the
  // set is thread-safe (APR_POLLSET_THREADSAFE), its entries change with connections_
  // locked.
  apr_pollset_t* m_poller = nullptr;
  // Thread-safe: its file and level are atomic, each line one stdio call.
  SessionLog log_;
  // Atomic: set by the application, read by login.
  std::atomic<int> m_nResumeType{kStartResumeType};
  // Lock-free rings: many producers (receive thread, requests), one consumer (callback
  // thread); the pool ring is filled before the threads start.
  DataQueue m_queue{kDataQueueSlots};
  DataQueue m_tdObjectPool{kNodePoolSlots};
  // Set before the threads start; rung by push, slept on by the callback thread.
  KORVAAPI::CDoorbell* m_dataSem = nullptr;
  // When the receive and callback threads spin for a reply rather than sleep: sends and
  // receipts mark it. Its members are atomic.
  KORVAAPI::SpinWindow replySpin_;
  // How far the callback thread has come through what the receive thread read; the
  // monitor reconnects on the check-connect verdict only once it covers every chunk read.
  // Its members are atomic.
  ReadProgress readProgress_;
  // The callback and monitor tasks run once per session, whatever callback object Init got.
  // Under m_locker (Init only).
  bool tasksStarted_ = false;
  // Atomic members; tests shorten the waits.
  SessionTiming timing_;
  // Flow files of the private topic; null unless the factory got a flow directory. Set
  // before the threads start; the store has its own lock.
  KORVATopicMaster* m_topicMaster = nullptr;

 private:
  // send with m_locker held and its terms met.
  int sendHeld(const char* line, std::size_t length, LineSecrecy secrecy);
  void fillNodePool();
  void stopWorkers();
  void drainDataQueue();

  // The block that the pool's nodes live in; owned here, touched only by the constructor
  // and the destructor.
  data_node* m_pTdDataAdrr = nullptr;
  std::shared_ptr<DoneSignal> workersDone_ = std::make_shared<DoneSignal>();
  // Atomic: the teardown has begun (its first log line is written once).
  std::atomic<bool> teardownBegun_{false};
};
