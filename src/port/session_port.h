#pragma once

// The session as request methods and answer handlers see it: what they may ask of it and
// tell it, and nothing of its sockets, threads or queues. The session implements it; tests
// implement it with a few members, so that a request or an answer runs without a front.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cipher/session_key.h"

class SessionPort {
 public:
  // The session id before the front gave one, and after the front ended the session.
  static constexpr long kNoSessionId = -1;
  // The number of a connection of the session, by which a received line is known; never
  // given twice.
  using Connection = std::uint64_t;
  static constexpr Connection kNoConnection = 0;
  // What send returns, sending nothing, when the login that the request's check found has
  // ended since.
  static constexpr int kLoginEnded = -2;
  // What send returns when the line did not go out: disconnected, the send failed, or the
  // key that sealed it is gone.
  static constexpr int kNotSent = -1;
  static constexpr std::size_t kAddressTextSize = 256;

  // The local IPv4 address and the MAC of the interface of the connection to the front.
  struct LocalAddresses {
    char ip[kAddressTextSize] = {};
    char mac[kAddressTextSize] = {};
  };

  // Whether a line carries fields sealed with the session key. That key travelled in the
  // clear in the check-connect answer, so such a line never reaches a log whole.
  enum class LineSecrecy { kPlain, kSealed };

  virtual ~SessionPort() = default;

  // What the send of a line relies on. It is looked at again under the lock of the send,
  // which Init holds while it replaces the connection: a line that waited for the send
  // while Init connected anew never reaches the new connection on the strength of the old.
  struct SendTerms {
    LineSecrecy secrecy = LineSecrecy::kPlain;
    // For a kSealed line: the connection whose session key sealed its fields
    // (copySessionKey).
    Connection sealedOn = kNoConnection;
    // For the line of a request that needs a login: the connection on which its login
    // check found the session logged in (loginConnection()); kNoConnection for a line that
    // needs none.
    Connection loggedInOn = kNoConnection;
  };

  // Writes one whole line to the front. 0 when all of it was written. kLoginEnded, sending
  // nothing, when the line needs a login and the login its check found has ended since (or
  // its connection is no longer the one the line would go out on). -1 when disconnected,
  // when the send failed, or when the line is kSealed and the session no longer holds the
  // key of `sealedOn` (that connection ended, or Init replaced it): a sealed field goes out
  // only on the connection whose key sealed it. A failed send is logged with the line, or
  // with its command id alone when the line is kSealed.
  virtual int send(const char* line, std::size_t length, const SendTerms& terms) = 0;
  // A line with no sealed field that needs no login.
  int sendLine(const char* line, std::size_t length) { return send(line, length, SendTerms{}); }
  // Queues one locally made line (with or without its "\r\n") for the callback thread;
  // lines queued before the first connect reach the callback object it registers. True
  // when the line was queued (not when the queue was full with nobody to empty it).
  virtual bool pushLocalLine(const char* line, std::size_t length) = 0;
  // True while a callback object is registered; some local lines are made only then.
  virtual bool takesLocalLines() const = 0;

  // The connection on which the session counts a login, or kNoConnection while it counts
  // none.
  virtual Connection loginConnection() const = 0;
  virtual long sessionId() const = 0;
  // The login count follows the answers of the live connection only: an answer of a
  // connection that has ended (found broken, or replaced or given up by Init) counts
  // nothing, even when it was read before the end, since the end took every login of that
  // connection with it. `from` is the connection the answer was read from (the callback
  // thread's CRecvTask knows it).
  // The front accepted a login and named the session (named whatever the connection).
  virtual void countLogin(Connection from, long sessionId) = 0;
  // The account is logged in elsewhere already: counted once, so requests can go on.
  virtual void countDuplicateLogin(Connection from) = 0;
  virtual void countLogout(Connection from) = 0;
  // The front ended the session.
  virtual void forgetSessionId() = 0;

  // The rate rules of the front; false when the request is refused.
  virtual bool admitOrder() = 0;
  virtual bool admitQuery() = 0;
  // The front's minimum gap between two queries of a kind, in milliseconds.
  virtual int minQueryGapMs() const = 0;
  // The major version of the connected front (0 before the first check-connect answer).
  virtual int frontVersion() const = 0;

  // What a login seals and sends. The key is copied whole, with the connection it belongs
  // to; kNoConnection (and a key of all zero) while the session has none: from the end of
  // a connection to the accepting answer of the next.
  virtual Connection copySessionKey(CSessionKey::Buffer& key) const = 0;
  virtual LocalAddresses localAddresses() const = 0;
  // The private-topic resume mode that the application chose.
  virtual int resumeType() const = 0;

  // The private-topic numbers kept per account (nothing while the session keeps no flow
  // files): store ignores numbers of 0 or less; read leaves topicId as it is when nothing
  // is kept.
  virtual void storeTopic(const char* account, long topicId) = 0;
  virtual void readTopic(const char* account, int& topicId) = 0;

  // The session log: a line is written when its level is above logLevel().
  virtual unsigned logLevel() const = 0;
  virtual void logText(int level, std::string_view text) = 0;
  virtual void logFormatted(int level, const char* fmt, va_list args) __attribute__((format(printf, 3, 0))) = 0;

  void log(int level, const char* fmt, ...) __attribute__((format(printf, 3, 4))) {
    va_list args;
    va_start(args, fmt);
    logFormatted(level, fmt, args);
    va_end(args);
  }
};
