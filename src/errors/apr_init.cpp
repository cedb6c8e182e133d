/*
 * Counts APR users under one mutex, starting APR when the count leaves zero and stopping it when
 * the count returns there; g_apr_init holds one count from library load to unload.
 */
#include "errors/apr_init.h"

#include <apr_general.h>

#include <type_traits>

static_assert(std::is_trivially_destructible_v<SharedRuntime>,
              "the APR user count must outlive the static destructors");

void SharedRuntime::retain() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (users_++ == 0) {
    start_();
  }
}

void SharedRuntime::release() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (users_ == 0) {
    return;  // unmatched: a negative count would keep the next user from starting it
  }
  if (--users_ == 0) {
    stop_();
  }
}

namespace {

void startApr() { apr_initialize(); }
void stopApr() { apr_terminate(); }

// Constant-initialised, so a retain from another file's static constructor still finds a working
// mutex and count.
SharedRuntime aprRuntime(startApr, stopApr);

}  // namespace

void korva_apr_retain() { aprRuntime.retain(); }
void korva_apr_release() { aprRuntime.release(); }

AprInit g_apr_init;
