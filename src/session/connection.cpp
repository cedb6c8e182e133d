#include "session/connection.h"

#include <apr_poll.h>
#include <apr_strings.h>
#include <apr_time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "KORVATraderApi.h"
#include "common/api_lan.h"
#include "port/command_ids.h"
#include "requests/session_lines.h"
#include "responses/recv_task.h"
#include "runtime/log.h"
#include "runtime/net_helpers.h"
#include "runtime/thread.h"
#include "session/callback_task.h"
#include "session/monitor_task.h"
#include "wire/byte_array.h"

namespace {

constexpr std::size_t kMaxEntryLength = 256;
constexpr std::size_t kProtocolSlashes = 2;  // the "//" of protocol://
constexpr apr_int32_t kReceiveBufferBytes = 4194304;
constexpr apr_interval_time_t kConnectCheckUs = 5000000;
constexpr apr_interval_time_t kConnectCheckSliceUs = 100000;
// The pause that ends every close, kept for its timing; the connection book's lock, not
// this pause, keeps the receive thread off a closed socket.
constexpr apr_interval_time_t kCloseGraceUs = 500;
constexpr apr_uint32_t kPollsetSize = 512;
constexpr apr_status_t kEofStatus = 70014;
constexpr int kSigpipePlaceConnect = 104;
constexpr int kSigpipePlaceInit = 1041;

// The part of a front list that Init uses; an absent list is empty.
std::string CopyFrontList(const char* list) {
  return list == nullptr ? std::string() : std::string(list, strnlen(list, CSessionHandle::kAddrListSize - 1));
}

// The front list cut into its ';'-separated entries; the text after the last ';' is
// an entry too, even when empty.
std::vector<BYTEARRAYEx<kMaxEntryLength>> splitFrontList(const std::string& list) {
  std::vector<BYTEARRAYEx<kMaxEntryLength>> entries;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    if (i < list.size() && list[i] != ';') continue;
    const std::size_t len = std::min(i - begin, kMaxEntryLength);
    entries.emplace_back();
    entries.back().assign(list.data() + begin, len);
    begin = i + 1;
  }
  return entries;
}

apr_status_t configureSocket(apr_socket_t* sock) {
  apr_socket_opt_set(sock, APR_SO_RCVBUF, kReceiveBufferBytes);
  const apr_status_t rv = apr_socket_opt_set(sock, APR_TCP_NODELAY, 1);
  if (rv != APR_SUCCESS) {
    KORVAAPI::apr_err_print(0, sock, rv, "NODELAY");
    return rv;
  }
  apr_socket_opt_set(sock, APR_SO_KEEPALIVE, 1);
  apr_socket_timeout_set(sock, kConnectTimeoutUs);
  apr_socket_opt_set(sock, APR_SO_NONBLOCK, 1);
  return APR_SUCCESS;
}

// Waits until the new socket is writable, in slices so that a Release meanwhile is not
// kept waiting. The wait polls this socket alone: the session's poll set belongs to the
// receive thread.
apr_status_t awaitWritable(CSessionHandle* sh, apr_socket_t* sock) {
  apr_pollfd_t writable = sh->pollEntry(sock, APR_POLLOUT);
  for (apr_interval_time_t left = kConnectCheckUs; left > 0 && !sh->isQuit(); left -= kConnectCheckSliceUs) {
    apr_int32_t count = 0;
    const apr_status_t rv = apr_poll(&writable, 1, &count, std::min(left, kConnectCheckSliceUs));
    if (rv == APR_SUCCESS && count > 0) return APR_SUCCESS;
    if (rv != APR_SUCCESS && !APR_STATUS_IS_TIMEUP(rv)) return rv;
  }
  return APR_TIMEUP;
}

// Proves a writable socket with a zero-byte write, then makes it fully non-blocking.
apr_status_t confirmConnection(CSessionHandle* sh, apr_socket_t* sock) {
  apr_status_t rv = awaitWritable(sh, sock);
  if (rv != APR_SUCCESS) return rv;
  apr_size_t none = 0;
  rv = apr_socket_send(sock, "", &none);
  if (rv != APR_SUCCESS) {
    ignore_sigpipe_and_log(kSigpipePlaceConnect);
    char text[256];
    LOG(5, "#td connect fail: rv=%d, eof=%d, err=%s", rv, kEofStatus, apr_strerror(rv, text, sizeof text));
    return rv;
  }
  apr_socket_timeout_set(sock, 0);
  return APR_SUCCESS;
}

// Sent on the new socket itself: the session counts as connected only once it is answered.
int sendCheckConnect(CSessionHandle* sh, apr_socket_t* sock) {
  decltype(requests::kCheckConnectLine)::Encoder line;
  requests::kCheckConnectLine.encodeLine(command::kCheckConnect,
                                         requests::MakeCheckConnect(g_api_lan, sh->m_sessionID.load()), line);
  const int len = line.size();
  apr_size_t sent = static_cast<apr_size_t>(len);
  if (apr_socket_send(sock, line.c_str(), &sent) != APR_SUCCESS || sent != static_cast<apr_size_t>(len)) return -1;
  const char* fromSecondField = std::strchr(line.c_str(), '|');
  sh->TD_LOG(5, "CheckConnect[%u]: send data: %d %s", KORVAAPI::LogThreadId(), len, fromSecondField + 1);
  return 0;
}

// Ends the current connection and closes its socket with the connection book locked;
// with `unlessAnswered`, only when no check-connect answer of `connection` has been taken
// meanwhile. True when closed.
bool closeCurrent(CSessionHandle* sh, ConnectionBook::Number connection, bool unlessAnswered) {
  ConnectionBook::Locked book(sh->connections_);
  if (!book.isCurrent(connection)) return false;
  if (unlessAnswered && sh->connections_.answered(connection)) return false;
  sh->endConnection(book);
  apr_socket_t* sock = sh->m_connector.load();
  sh->removeFromPollSet(sock);
  apr_socket_close(sock);
  sh->m_connector.store(nullptr);
  book.forgetCurrent();
  return true;
}

// Sends the check-connect line and waits for the callback thread's verdict. A
// connection that gave no verdict is closed here, so that no late answer of it can pass
// for the next one's.
bool CheckConnect(CSessionHandle* sh, ConnectionBook::Number connection, apr_socket_t* sock) {
  bool answered = false;
  if (sendCheckConnect(sh, sock) != 0) {
    ignore_sigpipe_and_log(kSigpipePlaceInit);
  } else {
    const auto outcome = sh->waitForCheckConnect(connection, sh->timing_.checkConnectWaitUs);
    if (outcome == CSessionHandle::CheckConnectWait::kTimedOut) {
      sh->TD_LOG(5, "CheckConnect[%u]: timeout", KORVAAPI::LogThreadId());
      ignore_sigpipe_and_log(kSigpipePlaceInit);
    }
    answered = outcome == CSessionHandle::CheckConnectWait::kAnswered;
  }
  if (!answered && closeCurrent(sh, connection, true)) return false;
  if (sh->m_enValidAPI.load() != CSessionHandle::VALID_API_VERSION) {
    ignore_sigpipe_and_log(kSigpipePlaceInit);
    return false;
  }
  // Answered, so the application heard OnFrontConnected and hears of a loss since: a
  // connection lost meanwhile stays disconnected and is left to the receive loop's report.
  ConnectionBook::Locked book(sh->connections_);
  if (book.isLive(connection)) sh->m_connectStatus.store(EN_CONNECT);
  return true;
}

static_assert(sizeof(std::uintptr_t) >= sizeof(ConnectionBook::Number), "a poll-set entry carries a number whole");

// Makes a checked socket the session's connection under a new number, watched by the
// receive loop; starts a receive loop when none runs.
bool install(CSessionHandle* sh, apr_socket_t* sock, apr_pool_t* pool) {
  const ConnectionBook::Number connection = sh->connections_.nextNumber();
  apr_pollfd_t readable = sh->pollEntry(sock, APR_POLLIN);
  readable.client_data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(connection));
  ConnectionBook::Locked book(sh->connections_);
  if (apr_pollset_add(sh->m_poller, &readable) != APR_SUCCESS) {
    LOG(5, "apr_pollset_add fail: fd=%p", static_cast<void*>(sock));
    return false;
  }
  sh->m_connector.store(sock);
  book.install(connection, pool);
  if (book.claimReceiver()) sh->m_taskMng->post_job(new CRecvTask(sh));
  return true;
}

void startSessionTasks(CSessionHandle* sh, KORVASTRADOAPI::KORVATraderSpi* pSpi) {
  sh->m_pSpi.store(pSpi);
  if (!sh->tasksStarted_) {
    sh->tasksStarted_ = true;
    sh->m_taskMng->post_job(new CCallBackTask(sh));
    sh->m_taskMng->post_job(new CMonitorTask(sh));
  }
}

// A TCP connection to `host`, checked and installed, with memory of its own.
bool connectEntry(CSessionHandle* sh, const std::string& host, unsigned short port) {
  apr_pool_t* pool = nullptr;
  if (apr_pool_create(&pool, sh->m_mp) != APR_SUCCESS) return false;
  apr_socket_t* sock = nullptr;
  if (NonblockConnect(sh, sock, pool, host.c_str(), port) == APR_SUCCESS) {
    if (install(sh, sock, pool)) return true;
    apr_socket_close(sock);
  }
  apr_pool_destroy(pool);
  return false;
}

// Tries one entry; true when its front accepted the check-connect exchange.
bool tryEntry(CSessionHandle* sh, const char* entry, const std::string& list, KORVASTRADOAPI::KORVATraderSpi* pSpi) {
  std::string protocol, host;
  unsigned short port = 0;
  getAddress(entry, protocol, host, port);
  if (protocol != "tcp" || host.empty() || port == 0) return false;
  if (apr_socket_t* old = sh->m_connector.load()) CloseSocket(sh, old);
  if (!connectEntry(sh, host, port)) {
    ignore_sigpipe_and_log(kSigpipePlaceInit);
    return false;
  }
  apr_socket_t* sock = sh->m_connector.load();
  const ConnectionBook::Number connection = sh->connections_.current();
  char local[32] = {};
  int localPort = 0;
  KORVAAPI::get_local_ip(sock, local, sizeof local, &localPort);
  sh->TD_LOG(5, "Init: [%u] td connect success: %p %s:%d, local=%s:%d", KORVAAPI::LogThreadId(),
             static_cast<void*>(sock), host.c_str(), port, local, localPort);
  sh->m_addr_conf.getIP(sock);
  // The list of the last connect, for the monitor's reconnects (on a reconnect, the same text).
  std::memcpy(sh->m_addrStr, list.c_str(), list.size() + 1);
  startSessionTasks(sh, pSpi);
  if (sh->m_connectStatus.load() == EN_CONNECT) {
    sh->TD_LOG(5, "CheckConnect: m_connectStatus is EN_CONNECT, thrid=[%u]", KORVAAPI::LogThreadId());
    return true;
  }
  return CheckConnect(sh, connection, sock);
}

// Init keeps the current connection: it stands, and the last verdict accepted the library.
bool keepsCurrent(CSessionHandle* sh) {
  return sh->m_enValidAPI.load() == CSessionHandle::VALID_API_VERSION && sh->connectionStands();
}

void logInit(CSessionHandle* sh, const std::string& list, KORVASTRADOAPI::KORVATraderSpi* pSpi) {
  sh->TD_LOG(4, "TradeInit: front=%s, spi=%ld, thrid=%u", list.c_str(), reinterpret_cast<long>(pSpi),
             KORVAAPI::LogThreadId());
}

// Init's work under the session mutex: keeps a standing connection, or connects through
// `list`.
int connectHeld(CSessionHandle* sh, const std::string& list, KORVASTRADOAPI::KORVATraderSpi* pSpi) {
  if (sh->isQuit()) return -1;
  if (apr_socket_t* current = sh->m_connector.load()) {
    if (keepsCurrent(sh)) return 0;
    CloseSocket(sh, current);
  }
  for (const auto& entry : splitFrontList(list)) {
    if (sh->isQuit()) return -1;  // a Release meanwhile ends the search
    if (tryEntry(sh, entry.c_str(), list, pSpi)) return 0;
  }
  return -1;
}

}  // namespace

void getAddress(std::string str, std::string& protocol, std::string& addr, unsigned short& port) {
  if (str.empty()) return;
  const std::size_t colon = str.find(':');
  if (colon == std::string::npos || str.size() - colon - 1 < kProtocolSlashes) return;
  protocol = str.substr(0, colon);
  const std::string rest = str.substr(colon + 1 + kProtocolSlashes);
  const std::size_t portColon = rest.find(':');
  if (portColon == std::string::npos) return;
  addr = rest.substr(0, portColon);
  port = static_cast<unsigned short>(std::atoi(rest.c_str() + portColon + 1));
}

apr_status_t NonblockConnect(CSessionHandle* sh, apr_socket_t*& connector, apr_pool_t* mp, const char* ip,
                             unsigned short port) {
  apr_sockaddr_t* address = nullptr;
  apr_status_t rv = apr_sockaddr_info_get(&address, ip, APR_INET, port, 0, mp);
  if (rv != APR_SUCCESS) {
    KORVAAPI::apr_err_print(0, nullptr, rv, "sockaddr_info");
    return rv;
  }
  apr_socket_t* sock = nullptr;
  rv = apr_socket_create(&sock, address->family, SOCK_STREAM, APR_PROTO_TCP, mp);
  if (rv != APR_SUCCESS) {
    KORVAAPI::apr_err_print(0, nullptr, rv, "socket_create");
    return rv;
  }
  rv = configureSocket(sock);
  // The poll set outlives every connection: it lives in the session's pool.
  if (rv == APR_SUCCESS && sh->m_poller == nullptr)
    rv = apr_pollset_create(&sh->m_poller, kPollsetSize, sh->m_mp, APR_POLLSET_THREADSAFE);
  if (rv != APR_SUCCESS) {
    apr_socket_close(sock);
    return rv;
  }
  rv = apr_socket_connect(sock, address);
  if (rv == ECONNREFUSED) {
    char text[256];
    LOG(5, "#td: connection refused: rv=%d,err=%s", rv, apr_strerror(rv, text, sizeof text));
    apr_socket_close(sock);
    return -1;
  }
  if (confirmConnection(sh, sock) != APR_SUCCESS) {
    apr_socket_close(sock);
    return -1;
  }
  connector = sock;
  return APR_SUCCESS;
}

int CloseSocket(CSessionHandle* sh, apr_socket_t* sock) {
  if (sh == nullptr) return -1;
  if (sock == sh->m_connector.load()) closeCurrent(sh, sh->connections_.current(), false);
  apr_sleep(kCloseGraceUs);
  return 0;
}

int ConnectSession(CSessionHandle* sh, const char* pszFrontAddr, KORVASTRADOAPI::KORVATraderSpi* pSpi) {
  const std::string list = CopyFrontList(pszFrontAddr);
  logInit(sh, list, pSpi);
  KORVAAPI::MutexLockGuard guard(sh->m_locker);
  return connectHeld(sh, list, pSpi);
}

Reconnect ReconnectSession(CSessionHandle* sh, const std::function<void()>& goingOn) {
  KORVAAPI::MutexLockGuard guard(sh->m_locker);
  // Looked at once: the receive thread may declare a loss meanwhile without this mutex, and
  // a kept connection found lost later must not be replaced before the lines read up to
  // the loss are handled.
  const bool keep = keepsCurrent(sh);
  if (!keep) {
    // A connection seen ended has every chunk read from it counted, and only an Init,
    // which holds this mutex, makes another: whatever an Init read is counted by now.
    if (!sh->readProgress_.allHandled()) return Reconnect::kHeld;
    if (sh->m_enValidAPI.load() != CSessionHandle::VALID_API_VERSION) return Reconnect::kRefused;
  }
  goingOn();
  // The list of the last connect, which an Init of the application rewrites under this mutex.
  const std::string list = CopyFrontList(sh->m_addrStr);
  KORVASTRADOAPI::KORVATraderSpi* const spi = sh->m_pSpi.load();
  logInit(sh, list, spi);
  if (keep) return Reconnect::kConnected;
  return connectHeld(sh, list, spi) == 0 ? Reconnect::kConnected : Reconnect::kFailed;
}
