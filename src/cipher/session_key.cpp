#include "cipher/session_key.h"

#include <openssl/crypto.h>

#include <cstring>

#include "cipher/encrypt_opt.h"

void CSessionKey::set(const char* keyField) {
  std::string padded = CEncryptOpt::MykeyDisposs(keyField, kKeyLength);
  Buffer key = {};
  std::memcpy(key, padded.data(), padded.size() < kCapacity ? padded.size() : kCapacity);
  OPENSSL_cleanse(&padded[0], padded.size());
  CEncryptOpt::init();
  {
    std::lock_guard<std::mutex> guard(lock_);
    std::memcpy(m_key, key, sizeof(m_key));
  }
  OPENSSL_cleanse(key, sizeof(key));
}

void CSessionKey::copyTo(Buffer& key) const {
  std::lock_guard<std::mutex> guard(lock_);
  std::memcpy(key, m_key, sizeof(m_key));
}

void CSessionKey::clear() {
  std::lock_guard<std::mutex> guard(lock_);
  OPENSSL_cleanse(m_key, sizeof(m_key));
}
