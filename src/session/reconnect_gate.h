#pragma once

#include <functional>
#include <utility>

#include "session/read_progress.h"

// Whether the monitor's reconnect, due after a heartbeat it could not send, may go on. A
// reconnect does harm after a refusal, and the lines of the lost connection may hold one
// that the callback thread has not handled yet: the gate opens once every chunk queued
// when the loss was known has been handled. The receive thread queues every chunk of a
// connection before it declares the connection lost, so a mark taken after the connection
// is seen no longer standing covers them all. While it still stands, the loss has not
// been read yet, so nothing is marked and no reconnect is needed (Init would return at
// once).
class ReconnectGate {
 public:
  enum class Look { kConnectionStands, kCallbackThreadBehind, kCaughtUp };

  // `connectionStands`: the session's current connection is connected and not lost.
  ReconnectGate(const ReadProgress& progress, std::function<bool()> connectionStands)
      : progress_(progress), connectionStands_(std::move(connectionStands)) {}

  // A look at a reconnect that is due. The mark stays until it is reached, so that chunks
  // queued after it do not put the reconnect off; a standing connection drops it.
  Look look();

 private:
  const ReadProgress& progress_;
  const std::function<bool()> connectionStands_;
  ReadProgress::Count mark_ = 0;
  bool marked_ = false;
};
