#pragma once

#include <apr_network_io.h>

#include "common/korva_export.h"

// A reference count per APR socket, for hosts that share one socket between owners.
// The count lives in the socket's pool, so it ends with the socket; it starts at 0.
extern "C" {
KORVA_EXPORT apr_status_t apr_socket_increment(apr_socket_t* sock);
KORVA_EXPORT apr_status_t apr_socket_decrement(apr_socket_t* sock);
KORVA_EXPORT apr_uint32_t apr_socket_refcount(apr_socket_t* sock);
}
