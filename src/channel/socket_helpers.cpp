/*
 * Sets up APR TCP sockets and sends on them. Listeners and accepted sockets are made non-blocking
 * with no time-out, while outgoing connections block once connected. send retries partial writes
 * with growing pauses, and send_block applies it piece by piece. Option failures on channel and
 * connector sockets are logged and ignored, but a failing listener is closed and its status
 * returned. The two error loggers format the caller's text into a fixed buffer and add the
 * channel's socket and peer address.
 */
#include "channel/socket_helpers.h"

#include <apr_strings.h>
#include <apr_time.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "channel/sigpipe.h"
#include "channel/tcp_channel.h"
#include "runtime/log.h"
#include "runtime/net_helpers.h"

namespace KORVAAPI {

namespace {

constexpr int kSocketOptionLogLevel = 6;
constexpr int kAcceptorLogLevel = 0;
constexpr int kErrorLogLevel = 8;
constexpr std::size_t kErrorTextSize = 2048;
constexpr std::size_t kAprErrorTextSize = 256;

void SetOption(apr_socket_t* sock, apr_int32_t option, apr_int32_t value, const char* name) {
  apr_status_t rv = apr_socket_opt_set(sock, option, value);
  if (rv != APR_SUCCESS) {
    apr_err_print(kSocketOptionLogLevel, sock, rv, name);
  }
}

void SetTimeout(apr_socket_t* sock, apr_interval_time_t timeout) {
  apr_status_t rv = apr_socket_timeout_set(sock, timeout);
  if (rv != APR_SUCCESS) {
    apr_err_print(kSocketOptionLogLevel, sock, rv, "timeout");
  }
}

apr_status_t FailAcceptor(apr_socket_t* sock, apr_status_t rv) {
  apr_err_print(kAcceptorLogLevel, sock, rv, "");
  return rv;
}

void FormatText(char (&text)[kErrorTextSize], const char* format, va_list args) {
  std::vsnprintf(text, sizeof text, format, args);
}

void PauseMicroseconds(long us) {
  // A zero or negative pause skips the sleep, which is how send's first retry gets no delay.
  if (us > 0) {
    apr_sleep(us);
  }
}

}  // namespace

bool IsConnectionLost(apr_status_t rv) {
  return APR_STATUS_IS_EOF(rv) || APR_STATUS_IS_EPIPE(rv) || APR_STATUS_IS_ECONNRESET(rv) ||
         APR_STATUS_IS_ECONNABORTED(rv) || rv == APR_FROM_OS_ERROR(ENOTCONN);
}

void TCPChannel_init(apr_socket_t* sock, int /*unused*/) {
  SetOption(sock, APR_SO_NONBLOCK, 1, "APR_SO_NONBLOCK");
  // A time-out of 0 together with non-blocking makes reads and writes return EAGAIN at once
  // instead of waiting.
  SetTimeout(sock, 0);
  SetOption(sock, APR_TCP_NODELAY, 1, "APR_TCP_NODELAY");
  SetOption(sock, APR_SO_KEEPALIVE, 1, "APR_SO_KEEPALIVE");
  SetOption(sock, APR_SO_SNDBUF, kSendBufferBytes, "APR_SO_SNDBUF");
}

apr_status_t TCPAcceptor_create(apr_pool_t* mp, int port, apr_socket_t** sock) {
  return TCPAcceptor_create(mp, nullptr, port, sock);
}

apr_status_t TCPAcceptor_create(apr_pool_t* mp, const char* host, int port, apr_socket_t** sock) {
  *sock = nullptr;
  apr_sockaddr_t* addr = nullptr;
  // With a null host, APR_INET gives the wildcard address, so the listener accepts on every local
  // interface.
  apr_status_t rv = apr_sockaddr_info_get(&addr, host, APR_INET, static_cast<apr_port_t>(port), 0, mp);
  if (rv != APR_SUCCESS) {
    return FailAcceptor(nullptr, rv);
  }
  apr_socket_t* listener = nullptr;
  rv = apr_socket_create(&listener, APR_INET, SOCK_STREAM, APR_PROTO_TCP, mp);
  if (rv != APR_SUCCESS) {
    return FailAcceptor(nullptr, rv);
  }
  // Any option failure closes the half-made listener before its status is returned.
  const apr_int32_t options[][2] = {{APR_SO_NONBLOCK, 1}, {APR_TCP_NODELAY, 1}, {APR_SO_REUSEADDR, 1}};
  for (const auto& option : options) {
    if ((rv = apr_socket_opt_set(listener, option[0], option[1])) != APR_SUCCESS) {
      apr_socket_close(listener);
      return FailAcceptor(listener, rv);
    }
  }
  // The chain stops at the first failing call, whose status is left in rv and returned.
  if ((rv = apr_socket_timeout_set(listener, 0)) != APR_SUCCESS ||
      (rv = apr_socket_opt_set(listener, APR_SO_SNDBUF, kSendBufferBytes)) != APR_SUCCESS ||
      (rv = apr_socket_bind(listener, addr)) != APR_SUCCESS ||
      (rv = apr_socket_listen(listener, kListenBacklog)) != APR_SUCCESS) {
    apr_socket_close(listener);
    return FailAcceptor(listener, rv);
  }
  *sock = listener;
  return APR_SUCCESS;
}

apr_status_t TCPAcceptor_start(apr_pool_t* mp, apr_socket_t* acceptor, apr_socket_t** sock, apr_pool_t** child_pool) {
  *sock = nullptr;
  *child_pool = nullptr;
  apr_pool_t* child = nullptr;
  // A fresh child pool per connection lets that socket be freed on its own later, by destroying
  // just that pool.
  apr_status_t rv = apr_pool_create(&child, mp);
  if (rv != APR_SUCCESS) {
    return rv;
  }
  apr_socket_t* accepted = nullptr;
  rv = apr_socket_accept(&accepted, acceptor, child);
  if (rv != APR_SUCCESS) {
    // On a failed accept, EAGAIN included, the pool is destroyed at once, so repeated attempts do
    // not pile up pools.
    apr_pool_destroy(child);
    return rv;
  }
  TCPChannel_init(accepted, 0);
  *sock = accepted;
  *child_pool = child;
  return APR_SUCCESS;
}

apr_status_t TCPConnector_create(apr_pool_t* mp, const char* host, int port, apr_socket_t** sock) {
  *sock = nullptr;
  apr_sockaddr_t* addr = nullptr;
  apr_status_t rv = apr_sockaddr_info_get(&addr, host, APR_INET, static_cast<apr_port_t>(port), 0, mp);
  if (rv != APR_SUCCESS) {
    return rv;
  }
  apr_socket_t* connector = nullptr;
  rv = apr_socket_create(&connector, APR_INET, SOCK_STREAM, APR_PROTO_TCP, mp);
  if (rv != APR_SUCCESS) {
    return rv;
  }
  SetOption(connector, APR_SO_REUSEADDR, 1, "APR_SO_REUSEADDR");
  // The connect itself may wait up to 10 seconds. Afterwards the socket blocks with no time-out.
  SetTimeout(connector, kConnectTimeoutUs);
  SetOption(connector, APR_TCP_NODELAY, 1, "APR_TCP_NODELAY");
  SetOption(connector, APR_SO_RCVBUF, kConnectorRecvBufferBytes, "APR_SO_RCVBUF");
  *sock = connector;
  rv = apr_socket_connect(connector, addr);
  if (rv != APR_SUCCESS) {
    return rv;
  }
  // The connect can reset buffer sizes that were set before it.
  SetOption(connector, APR_SO_RCVBUF, kConnectorRecvBufferBytes, "APR_SO_RCVBUF");
  SetOption(connector, APR_SO_NONBLOCK, 0, "APR_SO_NONBLOCK");
  SetTimeout(connector, -1);
  return APR_SUCCESS;
}

apr_status_t send(apr_socket_t* sock, const char* buff, std::size_t& len, int fail_count, long await_tm) {
  const std::size_t total = len;
  // len becomes the running count of bytes sent, so it reports 0 when fail_count is zero or
  // negative.
  len = 0;
  if (fail_count <= 0) {
    return APR_EAGAIN;
  }
  IgnoreSigpipeBeforeFirstSend();
  for (int attempt = 0; len < total; ++attempt) {
    apr_size_t chunk = total - len;
    apr_status_t rv = apr_socket_send(sock, buff + len, &chunk);
    // chunk comes back holding the bytes actually written, and they are counted even when an error
    // is reported with them.
    len += chunk;
    if (len == total) {
      break;
    }
    IgnoreSigpipeAfterFailure(kSigpipePlaceSend);
    if (rv != APR_SUCCESS && !APR_STATUS_IS_EAGAIN(rv)) {
      return rv;
    }
    // The pause grows with the attempt. With fail_count 2 and await_tm 1000000, a first partial
    // send pauses 0. A second partial send pauses one second and then returns APR_EAGAIN, with len
    // holding the bytes sent.
    PauseMicroseconds(attempt * await_tm);
    if (attempt + 1 >= fail_count) {
      return APR_EAGAIN;
    }
  }
  return APR_SUCCESS;
}

apr_status_t send_block(apr_socket_t* sock, const char* buff, std::size_t len, std::size_t block) {
  if (len == 0 || block == 0) {
    return -1;
  }
  apr_status_t rv = APR_SUCCESS;
  for (std::size_t offset = 0; offset < len && rv == APR_SUCCESS;) {
    // For example, 10000 bytes in blocks of 4096 go as 4096, 4096 and 1808.
    std::size_t piece = len - offset < block ? len - offset : block;
    rv = send(sock, buff + offset, piece, kBlockSendAttempts, kBlockSendPauseUs);
    // piece now holds what send actually wrote, so offset counts only bytes that went out. A short
    // piece comes with a status other than success, which ends the loop.
    offset += piece;
  }
  return rv;
}

void ErrorLog(TcpChannel* channel, const char* func, const char* format, ...) {
  char text[kErrorTextSize];
  va_list args;
  va_start(args, format);
  // Longer messages are cut to kErrorTextSize - 1 characters by vsnprintf.
  FormatText(text, format, args);
  va_end(args);
  if (channel == nullptr) {
    LOG(kErrorLogLevel, "ERROR@%s/ %p -> 0.0.0.0:0/ %s", func, static_cast<void*>(channel), text);
    return;
  }
  LOG(kErrorLogLevel, "ERROR@%s/ %p:%p -> %s:%d/ %s", func, static_cast<void*>(channel),
      static_cast<void*>(channel->GetSocket()), channel->GetPeerAddress().ip, channel->GetPeerAddress().port, text);
}

void SockErrorLog(TcpChannel* channel, apr_status_t rv, const char* func, const char* format, ...) {
  char text[kErrorTextSize];
  va_list args;
  va_start(args, format);
  FormatText(text, format, args);
  va_end(args);
  char reason[kAprErrorTextSize];
  // APR's text for rv is logged next to its number.
  apr_strerror(rv, reason, sizeof reason);
  if (channel == nullptr) {
    LOG(kErrorLogLevel, "SOCK_ERROR@%s/ %p -> 0.0.0.0:0/ rv:%d=%s/ %s", func, static_cast<void*>(channel), rv, reason,
        text);
    return;
  }
  LOG(kErrorLogLevel, "SOCK_ERROR@%s/ %p,%p -> %s:%d/ rv:%d=%s/ %s", func, static_cast<void*>(channel),
      static_cast<void*>(channel->GetSocket()), channel->GetPeerAddress().ip, channel->GetPeerAddress().port, rv,
      reason, text);
}

}  // namespace KORVAAPI
