#pragma once

#include <cstddef>
#include <mutex>
#include <string>

// The session's field-encryption key. A reconnect sets a new key on the callback thread
// while application threads encrypt with the current one, so the key is only handed out
// as a whole copy: a reader sees the old key or the new one, never a mix or an empty one
// after the first set.
class CSessionKey {
 public:
  static constexpr int kKeyLength = 16;          // the key field is left-padded with '0' to this
  static constexpr std::size_t kCapacity = 255;  // longer key fields are cut here
  using Buffer = char[kCapacity + 1];

  // Pads the key field of a check-connect answer and makes it current; the Base64
  // alphabet of the password cipher is set before the key becomes visible.
  void set(const char* keyField);
  // Copies the current key, NUL-terminated, into key (all zero before the first set).
  void copyTo(Buffer& key) const;
  // Forgets the key (all zero again).
  void clear();

 private:
  mutable std::mutex lock_;
  Buffer m_key = {};
};
