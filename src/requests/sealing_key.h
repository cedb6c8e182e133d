#pragma once

// The session key as a request seals with it: one whole copy, taken at the seal, with the
// connection it belongs to, and wiped when the request is done. The sealed line then goes
// out only on that connection while the session still holds that key
// (SessionPort::SendTerms::sealedOn); with no key at the seal, nothing is sealed at all.

#include <openssl/crypto.h>

#include "port/session_port.h"

namespace requests {

class SealingKey {
 public:
  SealingKey() = default;
  SealingKey(const SealingKey&) = delete;
  SealingKey& operator=(const SealingKey&) = delete;
  ~SealingKey() { OPENSSL_cleanse(key_, sizeof key_); }

  // Copies the session's current key; false while the session has none (from the end of
  // a connection to the accepting answer of the next).
  bool take(const SessionPort& session) {
    connection_ = session.copySessionKey(key_);
    return held();
  }
  bool held() const { return connection_ != SessionPort::kNoConnection; }
  // The connection whose key this is: the only one the sealed line may go out on.
  SessionPort::Connection connection() const { return connection_; }
  unsigned char* bytes() { return reinterpret_cast<unsigned char*>(key_); }
  const char* text() const { return key_; }

 private:
  CSessionKey::Buffer key_ = {};
  SessionPort::Connection connection_ = SessionPort::kNoConnection;
};

}  // namespace requests
