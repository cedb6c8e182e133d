#include "channel/socket_refcount.h"

#include <apr_atomic.h>
#include <apr_pools.h>

#include <cstdio>
#include <mutex>

namespace {

constexpr std::size_t kRefKeySize = 48;

// APR keeps socket data per pool, not per socket: the key names the socket so that
// sockets sharing a pool keep counts of their own.
void MakeRefKey(const apr_socket_t* sock, char (&key)[kRefKeySize]) {
  std::snprintf(key, sizeof key, "korva.refcount.%p", static_cast<const void*>(sock));
}

// Pool user data is a plain hash table: lookups and inserts take this lock.
std::mutex& RefTableLock() {
  static std::mutex lock;
  return lock;
}

volatile apr_uint32_t* FindCounter(apr_socket_t* sock, bool create) {
  char key[kRefKeySize];
  MakeRefKey(sock, key);
  std::lock_guard<std::mutex> guard(RefTableLock());
  void* data = nullptr;
  if (apr_socket_data_get(&data, key, sock) == APR_SUCCESS && data != nullptr) {
    return static_cast<volatile apr_uint32_t*>(data);
  }
  if (!create) {
    return nullptr;
  }
  void* counter = apr_pcalloc(apr_socket_pool_get(sock), sizeof(apr_uint32_t));
  if (apr_socket_data_set(sock, counter, key, nullptr) != APR_SUCCESS) {
    return nullptr;
  }
  return static_cast<volatile apr_uint32_t*>(counter);
}

}  // namespace

extern "C" {

apr_status_t apr_socket_increment(apr_socket_t* sock) {
  volatile apr_uint32_t* counter = sock ? FindCounter(sock, true) : nullptr;
  if (counter != nullptr) {
    apr_atomic_inc32(counter);
  }
  return APR_SUCCESS;
}

apr_status_t apr_socket_decrement(apr_socket_t* sock) {
  volatile apr_uint32_t* counter = sock ? FindCounter(sock, true) : nullptr;
  if (counter != nullptr) {
    apr_atomic_dec32(counter);
  }
  return APR_SUCCESS;
}

apr_uint32_t apr_socket_refcount(apr_socket_t* sock) {
  volatile apr_uint32_t* counter = sock ? FindCounter(sock, false) : nullptr;
  return counter != nullptr ? apr_atomic_read32(counter) : 0;
}

}  // extern "C"
