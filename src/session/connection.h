#pragma once

#include <apr_network_io.h>

#include <functional>
#include <string>

#include "session/session_handle.h"

// How long the TCP connect to one entry of the front list may take.
constexpr apr_interval_time_t kConnectTimeoutUs = 3000000;

// One entry of the front list, "protocol://host:port".
void getAddress(std::string str, std::string& protocol, std::string& addr, unsigned short& port);

// Opens and checks one TCP connection; 0 with the socket in `connector`, else a status.
apr_status_t NonblockConnect(CSessionHandle* sh, apr_socket_t*& connector, apr_pool_t* mp, const char* ip,
                             unsigned short port);

// Takes the socket out of the poll set and closes it; -1 without a session.
int CloseSocket(CSessionHandle* sh, apr_socket_t* sock);

// Connects the session to the first front of the list that accepts the check-connect
// exchange (holding the session mutex throughout); 0 on success, -1 otherwise.
int ConnectSession(CSessionHandle* sh, const char* pszFrontAddr, KORVASTRADOAPI::KORVATraderSpi* pSpi);

// How the monitor's reconnect ended.
enum class Reconnect {
  kConnected,  // a connection stands: the one kept, or one made through the list
  kFailed,     // no front of the list accepted the library
  kHeld,       // a chunk read is not handled yet and may hold a refusal: nothing was done
  kRefused,    // the last check-connect answer handled refused the library: nothing was done
};

// Init as the monitor runs it, with the session's own list and callback object. Whether
// to go on is decided in one step with the connect, under the session mutex, so that an
// Init of the application in between cannot lead it to a front that refused the library.
// A standing connection is kept, as Init keeps it. `goingOn` runs under the mutex once the
// reconnect goes on (neither held nor refused), before Init's first log line.
Reconnect ReconnectSession(CSessionHandle* sh, const std::function<void()>& goingOn);
