#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

// The session's field-encryption key, with the connection it belongs to. A reconnect sets
// a new key on the callback thread while application threads encrypt with the current
// one, so the key is only handed out as a whole copy together with its owner: a reader
// sees the old key or the new one, never a mix, and knows whose key it sealed with.
class CSessionKey {
 public:
  static constexpr int kKeyLength = 16;          // the key field is left-padded with '0' to this
  static constexpr std::size_t kCapacity = 255;  // longer key fields are cut here
  using Buffer = char[kCapacity + 1];
  // The connection a key belongs to; kNoOwner while there is no key.
  using Owner = std::uint64_t;
  static constexpr Owner kNoOwner = 0;

  // Pads the key field of a check-connect answer and makes it the key of `owner`; the
  // Base64 alphabet of the password cipher is set before the key becomes visible.
  void set(const char* keyField, Owner owner);
  // Copies the current key, NUL-terminated, into key and returns its owner; all zero and
  // kNoOwner while there is no key.
  Owner copyTo(Buffer& key) const;
  // True while the key belongs to `owner`: that connection's answer set it, and the
  // connection has not ended since (its end clears the key). A front answers the
  // check-connect once per connection, so no other answer replaces it meanwhile.
  bool heldFor(Owner owner) const;
  // Forgets the key (all zero again, no owner).
  void clear();

 private:
  mutable std::mutex lock_;
  Buffer m_key = {};
  Owner owner_ = kNoOwner;
};
