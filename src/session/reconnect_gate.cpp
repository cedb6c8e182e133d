#include "session/reconnect_gate.h"

ReconnectGate::Look ReconnectGate::look() {
  // Read before the mark: a loss seen here was declared after its chunks were queued.
  if (connectionStands_()) {
    marked_ = false;
    return Look::kConnectionStands;
  }
  if (!marked_) {
    mark_ = progress_.queued();
    marked_ = true;
  }
  if (!progress_.handledUpTo(mark_)) return Look::kCallbackThreadBehind;
  marked_ = false;
  return Look::kCaughtUp;
}
