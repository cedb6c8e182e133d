/*
 * Stores the session key under a mutex, together with the owner it was set for. set pads the key
 * text with '0' and keeps at most kCapacity bytes, and readers take a copy through copyTo.
 */
#include "cipher/session_key.h"

#include <openssl/crypto.h>

#include <cstring>

#include "cipher/encrypt_opt.h"

void CSessionKey::set(const char* keyField, Owner owner) {
  std::string padded = CEncryptOpt::MykeyDisposs(keyField, kKeyLength);
  Buffer key = {};
  std::memcpy(key, padded.data(), padded.size() < kCapacity ? padded.size() : kCapacity);
  OPENSSL_cleanse(&padded[0], padded.size());
  CEncryptOpt::init();
  {
    std::lock_guard<std::mutex> guard(lock_);
    std::memcpy(m_key, key, sizeof(m_key));
    owner_ = owner;
  }
  OPENSSL_cleanse(key, sizeof(key));
}

CSessionKey::Owner CSessionKey::copyTo(Buffer& key) const {
  std::lock_guard<std::mutex> guard(lock_);
  std::memcpy(key, m_key, sizeof(m_key));
  return owner_;
}

bool CSessionKey::heldFor(Owner owner) const {
  std::lock_guard<std::mutex> guard(lock_);
  // kNoOwner never matches, so a cleared key is held for no one.
  return owner != kNoOwner && owner_ == owner;
}

void CSessionKey::clear() {
  std::lock_guard<std::mutex> guard(lock_);
  OPENSSL_cleanse(m_key, sizeof(m_key));
  owner_ = kNoOwner;
}
