#include "runtime/net_helpers.h"

#include <apr_errno.h>

#include <cstdio>

#include "runtime/log.h"

namespace KORVAAPI {

namespace {

constexpr apr_size_t kErrTextSize = 4096;
// Holds any IPv4 or IPv6 address text with its NUL.
constexpr apr_size_t kAddrTextSize = 64;

}  // namespace

void apr_err_print(int level, apr_socket_t* sock, int rv, const char* msg) {
  char errText[kErrTextSize];
  apr_strerror(rv, errText, sizeof errText);
  LOG(level, "apr_strerror %p: %s ->%d -- %s\n", static_cast<void*>(sock), msg != nullptr ? msg : "", rv, errText);
}

void get_ip_addr(apr_socket_t* sock, apr_interface_e which, char* ip_buff, apr_size_t ip_buff_len, int* port) {
  apr_sockaddr_t* addr = nullptr;
  if (sock == nullptr || apr_socket_addr_get(&addr, which, sock) != APR_SUCCESS || addr == nullptr) {
    return;
  }
  char text[kAddrTextSize];
  if (apr_sockaddr_ip_getbuf(text, sizeof text, addr) != APR_SUCCESS) {
    return;
  }
  // Cut, rather than refuse, an address that does not fit the caller's buffer.
  snprintf(ip_buff, ip_buff_len, "%s", text);
  if (port != nullptr) {
    *port = addr->port;
  }
}

void get_local_ip(apr_socket_t* sock, char* ip_buff, apr_size_t ip_buff_len, int* port) {
  get_ip_addr(sock, APR_LOCAL, ip_buff, ip_buff_len, port);
}

void get_remote_ip(apr_socket_t* sock, char* ip_buff, apr_size_t ip_buff_len, int* port) {
  get_ip_addr(sock, APR_REMOTE, ip_buff, ip_buff_len, port);
}

}  // namespace KORVAAPI
