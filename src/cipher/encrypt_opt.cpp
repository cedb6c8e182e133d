#include "cipher/encrypt_opt.h"

#include <openssl/crypto.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "cipher/aes128.h"
#include "cipher/base64_codec.h"

namespace {

// RFC 4648 digits with the pad character at position 64.
constexpr char kStandardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr char kKeyPadChar = '0';

std::size_t roundUpToBlock(std::size_t size) {
  return (size + AES::kBlockSize - 1) / AES::kBlockSize * AES::kBlockSize;
}

// The key is expanded for each call and its schedule wiped when the call ends: the
// session key is kept nowhere else.
AES aesFor(const char* key) { return AES(reinterpret_cast<const unsigned char*>(key)); }

class WipedBuffer {
 public:
  explicit WipedBuffer(std::size_t size) : bytes_(size, 0) {}
  ~WipedBuffer() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }
  unsigned char* data() { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::vector<unsigned char> bytes_;
};

template <typename Codec>
std::string encryptWith(const char* key, const char* in_) {
  const std::size_t length = std::strlen(in_);
  if (length == 0) return std::string();
  // Works on a zero-padded copy: the caller's text is only read.
  WipedBuffer blocks(roundUpToBlock(length));
  std::memcpy(blocks.data(), in_, length);
  aesFor(key).encode(blocks.data(), static_cast<int>(blocks.size()));
  return Codec::encode(reinterpret_cast<const char*>(blocks.data()), static_cast<int>(blocks.size()));
}

// Bytes up to the first NUL, the rest of size bytes zero (a bounded string copy).
void copyTextZeroFilled(char* ret, const char* source, std::size_t size) {
  const void* nul = std::memchr(source, '\0', size);
  const std::size_t text = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - source) : size;
  std::memcpy(ret, source, text);
  std::memset(ret + text, 0, size - text);
}

template <typename Codec>
char* decryptWith(const char* key, const char* in_, char* ret, int* output_size) {
  char* plain = nullptr;
  int size = 0;
  int cipherBytes = 0;
  const bool decoded = Codec::decode(in_, &plain, size, &cipherBytes);
  if (output_size != nullptr) *output_size = size;
  if (!decoded) return ret;
  // Only the blocks the text carries are deciphered; the zero room after them stays zero.
  const int blocks = static_cast<int>(roundUpToBlock(static_cast<std::size_t>(cipherBytes)));
  aesFor(key).decode(plain, blocks < size ? blocks : size);
  copyTextZeroFilled(ret, plain, static_cast<std::size_t>(size));
  OPENSSL_cleanse(plain, static_cast<std::size_t>(size));
  std::free(plain);
  return ret;
}

std::string padKey(const char* data, int field_len) {
  std::string key(data);
  if (static_cast<int>(key.size()) < field_len)
    key.insert(0, static_cast<std::size_t>(field_len) - key.size(), kKeyPadChar);
  return key;
}

}  // namespace

void CEncryptOpt::init() { CBase64::init(kStandardAlphabet); }

std::string CEncryptOpt::MykeyDisposs(const char* data, const int field_len) { return padKey(data, field_len); }

std::string CEncryptOpt::encrypt(const char* key, const char* in_) { return encryptWith<CBase64>(key, in_); }

char* CEncryptOpt::decrypt(const char* key, const char* in_, char* ret) {
  return decryptWith<CBase64>(key, in_, ret, nullptr);
}

void CKorvaEncryptOpt::init() { CKorvaBase64::init(kStandardAlphabet); }

std::string CKorvaEncryptOpt::MykeyDisposs(const char* data, const int field_len) { return padKey(data, field_len); }

std::string CKorvaEncryptOpt::encrypt(const char* key, const char* in_) { return encryptWith<CKorvaBase64>(key, in_); }

char* CKorvaEncryptOpt::decrypt(const char* key, const char* in_, char* ret, int* output_size) {
  return decryptWith<CKorvaBase64>(key, in_, ret, output_size);
}
