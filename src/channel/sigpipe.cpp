/*
 * Ignores SIGPIPE once per process before the first send, and again after each failure, logging
 * the given place.
 */
#include "channel/sigpipe.h"

#include <mutex>

#include "runtime/log.h"

namespace KORVAAPI {

void IgnoreSigpipeBeforeFirstSend() {
  static std::once_flag ignored;
  std::call_once(ignored, [] { ignore_sigpipe_and_log(kSigpipePlaceFirstSend); });
}

void IgnoreSigpipeAfterFailure(int place) { ignore_sigpipe_and_log(place); }

}  // namespace KORVAAPI
