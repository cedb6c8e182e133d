/*
 * Encrypts and decrypts with SM4 in ECB or CBC mode through OpenSSL's EVP interface. EncrypData
 * and DecrypData check the type and the arguments, then build a request with a zero IV whose
 * padded flag is set exactly when the input fills whole blocks. encrypt and dencrypt pass that
 * request to runCipher together with the init, update and final calls for their direction. The
 * result is 0 on success, -1 on bad arguments, on any refused EVP call or on an output length
 * other than expected, and 0 with output untouched for other cipher types.
 */
#include <openssl/evp.h>

#include <memory>

#include "cipher/block_padding.h"
#include "cipher/cipher_adapters.h"

namespace korvaEncrypt {

namespace {

constexpr int kNoPadding = 0;
constexpr int kPkcs7Padding = 1;
constexpr int kEvpOk = 1;

// One direction's EVP entry points, so that a single runCipher body serves both encryption and
// decryption.
struct EvpCalls {
  decltype(&EVP_EncryptInit_ex) init;
  decltype(&EVP_EncryptUpdate) update;
  decltype(&EVP_EncryptFinal_ex) final;
};
constexpr EvpCalls kEncryptCalls{EVP_EncryptInit_ex, EVP_EncryptUpdate, EVP_EncryptFinal_ex};
constexpr EvpCalls kDecryptCalls{EVP_DecryptInit_ex, EVP_DecryptUpdate, EVP_DecryptFinal_ex};

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// A fresh context per call: a context keeps the key schedule and the last partial block
// of plain text, and freeing it clears both, so no password outlives the call.
// Every call's result counts: on any refusal the output is not a result, and -1 says so.
int runCipher(const EvpCalls& calls, const s_encrpt_data* in, const EVP_CIPHER* cipher, unsigned char* out_buf,
              long long expected) {
  if (cipher == nullptr) return -1;
  const CipherCtx ctx(EVP_CIPHER_CTX_new());
  // Input that already fills whole blocks is sealed without padding, so 32 bytes give 32; any
  // other length gets PKCS#7 padding.
  const int padding = in->in_data_is_already_padded ? kNoPadding : kPkcs7Padding;
  int written = 0;
  int finalWritten = 0;
  if (!ctx || calls.init(ctx.get(), cipher, nullptr, in->in_key, in->in_ivec) != kEvpOk ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), padding) != kEvpOk ||
      calls.update(ctx.get(), out_buf, &written, in->in_data, static_cast<int>(in->in_data_len)) != kEvpOk ||
      calls.final(ctx.get(), out_buf + written, &finalWritten) != kEvpOk) {
    return -1;
  }
  // With padding, 20 input bytes give 16 from update and 16 from final, which is 32 in all. Any
  // other total is treated as failure, even if every call succeeded.
  return written + finalWritten == expected ? 0 : -1;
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
  // The padded flag is derived from the length alone. For example, 48 bytes set it to 1 and 20
  // bytes set it to 0; the same rule decides whether dencrypt accepts the input.
  return s_encrpt_data{input, static_cast<size_t>(input_size), input_size % SM4_BLOCK_SIZE == 0 ? 1 : 0, kZeroIv, key};
}

bool validArguments(const unsigned char* key, const unsigned char* input, int input_size, const unsigned char* output) {
  return key != nullptr && input != nullptr && output != nullptr && input_size > 0;
}

}  // namespace

// The expected count is the input length rounded up to the block size, which matches both the
// unpadded case and PKCS#7 on a partial block.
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
  // This check runs before validArguments, so types this adapter does not handle return 0 even
  // with null pointers.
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
