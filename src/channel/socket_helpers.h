#pragma once

#include <apr_network_io.h>
#include <apr_pools.h>

#include <cstddef>

#include "common/korva_export.h"

namespace KORVAAPI {

class TcpChannel;

constexpr apr_int32_t kSendBufferBytes = 8388608;
constexpr apr_int32_t kConnectorRecvBufferBytes = 4194304;
constexpr apr_interval_time_t kConnectTimeoutUs = 10 * APR_USEC_PER_SEC;
constexpr apr_int32_t kListenBacklog = 128;
// Attempts and base pause of each piece that send_block sends.
constexpr int kBlockSendAttempts = 2;
constexpr long kBlockSendPauseUs = 1000000;

// Non-blocking, no time-out, no Nagle delay, keep-alive and a large send buffer for a
// channel socket. The second argument is kept for callers and has no effect.
KORVA_EXPORT void TCPChannel_init(apr_socket_t* sock, int unused);

// Listening IPv4 socket on all addresses.
KORVA_EXPORT apr_status_t TCPAcceptor_create(apr_pool_t* mp, int port, apr_socket_t** sock);
// Listening IPv4 socket on one local address (for example "127.0.0.1"); a null host
// listens on all addresses.
KORVA_EXPORT apr_status_t TCPAcceptor_create(apr_pool_t* mp, const char* host, int port, apr_socket_t** sock);
// Accepts one connection into a new child pool of `mp`; both outputs are null on failure.
KORVA_EXPORT apr_status_t TCPAcceptor_start(apr_pool_t* mp, apr_socket_t* acceptor, apr_socket_t** sock,
                                            apr_pool_t** child_pool);
// Connects to host:port and hands out a blocking socket. When the connect fails the
// socket is still handed out with the failure status, and the caller closes it.
KORVA_EXPORT apr_status_t TCPConnector_create(apr_pool_t* mp, const char* host, int port, apr_socket_t** sock);

// Sends until all `len` bytes are out, trying at most `fail_count` times and pausing
// 0, await_tm, 2 x await_tm ... microseconds after each incomplete attempt. On return
// `len` holds the bytes sent; APR_EAGAIN when bytes are left.
KORVA_EXPORT apr_status_t send(apr_socket_t* sock, const char* buff, std::size_t& len, int fail_count, long await_tm);
// Sends in pieces of at most `block` bytes and stops at the first failure; -1 for an
// empty buffer or a zero block.
KORVA_EXPORT apr_status_t send_block(apr_socket_t* sock, const char* buff, std::size_t len, std::size_t block);

KORVA_EXPORT void ErrorLog(TcpChannel* channel, const char* func, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
KORVA_EXPORT void SockErrorLog(TcpChannel* channel, apr_status_t rv, const char* func, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// A peer that vanishes makes a write fail with one of these instead of raising SIGPIPE.
bool IsConnectionLost(apr_status_t rv);

}  // namespace KORVAAPI
