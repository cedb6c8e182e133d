#pragma once

#include <apr_network_io.h>

namespace KORVAAPI {

// Logs at `level` "apr_strerror <sock>: <msg> -><rv> -- <APR's text for rv>".
void apr_err_print(int level, apr_socket_t* sock, int rv, const char* msg);

// Writes the socket's local or remote address text (at most ip_buff_len bytes with the
// NUL) and port; leaves both unchanged when the socket has no such address.
void get_ip_addr(apr_socket_t* sock, apr_interface_e which, char* ip_buff, apr_size_t ip_buff_len, int* port);
void get_local_ip(apr_socket_t* sock, char* ip_buff, apr_size_t ip_buff_len, int* port);
void get_remote_ip(apr_socket_t* sock, char* ip_buff, apr_size_t ip_buff_len, int* port);

}  // namespace KORVAAPI
