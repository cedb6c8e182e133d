#pragma once

#include <apr_time.h>

// The receive loop's bounds, and the reason it gives the application for a lost connection.
namespace receive_loop {

constexpr int kDisconnectReason = 4097;
// While more nodes than this wait for the callback thread, the loop pauses after each
// read, so that a slow application slows the reading.
constexpr unsigned kBackPressureDepth = 10000;
constexpr apr_interval_time_t kBackPressurePauseUs = 15000;

}  // namespace receive_loop
