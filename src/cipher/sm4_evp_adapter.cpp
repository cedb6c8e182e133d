#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>

#include "cipher/block_padding.h"
#include "cipher/cipher_adapters.h"

namespace korvaEncrypt {

namespace {

constexpr int kNoPadding = 0;
constexpr int kPkcs7Padding = 1;
constexpr int kEvpOk = 1;

struct EvpCalls {
  decltype(&EVP_EncryptInit_ex) init;
  decltype(&EVP_EncryptUpdate) update;
  decltype(&EVP_EncryptFinal_ex) final;
};
constexpr EvpCalls kEncryptCalls{EVP_EncryptInit_ex, EVP_EncryptUpdate, EVP_EncryptFinal_ex};
constexpr EvpCalls kDecryptCalls{EVP_DecryptInit_ex, EVP_DecryptUpdate, EVP_DecryptFinal_ex};

// A session encrypts many fields under one key, so each thread keeps the context of the
// last key it used per direction: a repeated key only resets the IV instead of fetching
// the cipher and expanding the key again. The output is the same as with a new context.
class Sm4ContextCache {
 public:
  Sm4ContextCache() = default;
  Sm4ContextCache(const Sm4ContextCache&) = delete;
  Sm4ContextCache& operator=(const Sm4ContextCache&) = delete;
  ~Sm4ContextCache() { discard(); }

  // A context ready for a new message, or null when the library refuses.
  EVP_CIPHER_CTX* ready(const EvpCalls& calls, const EVP_CIPHER* cipher, const unsigned char* key,
                        const unsigned char* iv, int padding) {
    if (!prepare(calls, cipher, key, iv) || EVP_CIPHER_CTX_set_padding(m_ctx, padding) != kEvpOk) {
      discard();
      return nullptr;
    }
    return m_ctx;
  }

  void discard() {
    EVP_CIPHER_CTX_free(m_ctx);
    m_ctx = nullptr;
    m_cipher = nullptr;
    OPENSSL_cleanse(m_key, sizeof(m_key));
  }

 private:
  bool prepare(const EvpCalls& calls, const EVP_CIPHER* cipher, const unsigned char* key, const unsigned char* iv) {
    if (m_ctx != nullptr && m_cipher == cipher && CRYPTO_memcmp(m_key, key, sizeof(m_key)) == 0)
      return calls.init(m_ctx, nullptr, nullptr, nullptr, iv) == kEvpOk;
    discard();
    m_ctx = EVP_CIPHER_CTX_new();
    if (m_ctx == nullptr || calls.init(m_ctx, cipher, nullptr, key, iv) != kEvpOk) return false;
    m_cipher = cipher;
    std::memcpy(m_key, key, sizeof(m_key));
    return true;
  }

  EVP_CIPHER_CTX* m_ctx = nullptr;
  const EVP_CIPHER* m_cipher = nullptr;
  unsigned char m_key[SM4_BLOCK_SIZE] = {};
};

Sm4ContextCache& cacheFor(const EvpCalls& calls) {
  thread_local Sm4ContextCache encryptCache;
  thread_local Sm4ContextCache decryptCache;
  return &calls == &kEncryptCalls ? encryptCache : decryptCache;
}

// Every call's result counts: on any refusal the output is not a result, and -1 says so.
int runCipher(const EvpCalls& calls, const s_encrpt_data* in, const EVP_CIPHER* cipher, unsigned char* out_buf,
              long long expected) {
  if (cipher == nullptr) return -1;
  Sm4ContextCache& cache = cacheFor(calls);
  const int padding = in->in_data_is_already_padded ? kNoPadding : kPkcs7Padding;
  EVP_CIPHER_CTX* ctx = cache.ready(calls, cipher, in->in_key, in->in_ivec, padding);
  if (ctx == nullptr) return -1;
  int written = 0;
  int finalWritten = 0;
  if (calls.update(ctx, out_buf, &written, in->in_data, static_cast<int>(in->in_data_len)) != kEvpOk ||
      calls.final(ctx, out_buf + written, &finalWritten) != kEvpOk || written + finalWritten != expected) {
    cache.discard();
    return -1;
  }
  return 0;
}

const EVP_CIPHER* cipherFor(ENCRYPT_TYPE type) {
  if (type == ENCRYPT_TYPE_OPENSSL_SM4_ECB) return EVP_sm4_ecb();
  if (type == ENCRYPT_TYPE_OPENSSL_SM4_CBC) return EVP_sm4_cbc();
  return nullptr;
}

bool isSm4EvpType(ENCRYPT_TYPE type) {
  return type == ENCRYPT_TYPE_OPENSSL_SM4_ECB || type == ENCRYPT_TYPE_OPENSSL_SM4_CBC;
}

constexpr unsigned char kZeroIv[SM4_BLOCK_SIZE] = {};

s_encrpt_data requestOf(const unsigned char* key, const unsigned char* input, int input_size) {
  return s_encrpt_data{input, static_cast<size_t>(input_size), input_size % SM4_BLOCK_SIZE == 0 ? 1 : 0, kZeroIv,
                       key};
}

bool validArguments(const unsigned char* key, const unsigned char* input, int input_size,
                    const unsigned char* output) {
  return key != nullptr && input != nullptr && output != nullptr && input_size > 0;
}

}  // namespace

int COpensslSM4Encryp::encrypt(const s_encrpt_data* in, const EVP_CIPHER* cipher, unsigned char* out_buf) {
  return runCipher(kEncryptCalls, in, cipher, out_buf,
                   roundUpTo(static_cast<long long>(in->in_data_len), SM4_BLOCK_SIZE));
}

int COpensslSM4Encryp::dencrypt(const s_encrpt_data* in, const EVP_CIPHER* cipher, unsigned char* out_buf) {
  // Only whole cipher blocks form a cipher text; they are opened with padding off.
  if (!in->in_data_is_already_padded) return -1;
  return runCipher(kDecryptCalls, in, cipher, out_buf, static_cast<long long>(in->in_data_len));
}

int COpensslSM4Encryp::EncrypData(ENCRYPT_TYPE encrypt_type, const unsigned char* key, const unsigned char* input,
                                  int input_size, unsigned char* output) {
  if (!isSm4EvpType(encrypt_type)) return 0;
  if (!validArguments(key, input, input_size, output)) return -1;
  const s_encrpt_data request = requestOf(key, input, input_size);
  return encrypt(&request, cipherFor(encrypt_type), output);
}

int COpensslSM4Encryp::DecrypData(ENCRYPT_TYPE encrypt_type, const unsigned char* key, const unsigned char* input,
                                  int input_size, unsigned char* output) {
  if (!isSm4EvpType(encrypt_type)) return 0;
  if (!validArguments(key, input, input_size, output)) return -1;
  const s_encrpt_data request = requestOf(key, input, input_size);
  return dencrypt(&request, cipherFor(encrypt_type), output);
}

}  // namespace korvaEncrypt
