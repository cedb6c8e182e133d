#pragma once

namespace KORVAAPI {

// Places of the channel code in the "L<place> apr_signal SIGPIPE ..." log lines.
constexpr int kSigpipePlaceFirstSend = 301;
constexpr int kSigpipePlaceSend = 302;
constexpr int kSigpipePlaceChannelWrite = 303;
constexpr int kSigpipePlaceReceive = 304;

// A host may send on a channel before any library thread has started: SIGPIPE must be
// ignored before the first write, not only after a failed one, or a peer that closes
// ends the whole process.
void IgnoreSigpipeBeforeFirstSend();

// Ignores SIGPIPE again after a failed send or receive and logs what it replaced.
void IgnoreSigpipeAfterFailure(int place);

}  // namespace KORVAAPI
