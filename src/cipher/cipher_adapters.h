#pragma once

#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "KORVAApiCipher.h"

// One adapter per algorithm behind the dispatcher. Results: 0 success, -1 failure.
// Block ciphers process the input followed by zero bytes up to a whole block (SM4 over
// EVP uses PKCS#7 pad bytes instead) and write exactly that rounded length; no input byte
// past input_size is read. The adapters keep no state beyond one call.
namespace korvaEncrypt {

constexpr int RSA_KEY_LEN = 2048;                                // bits
constexpr int DE_MAX_LEN = RSA_KEY_LEN / 8;                      // bytes of one RSA block
constexpr int EN_MAX_LEN = DE_MAX_LEN - RSA_PKCS1_PADDING_SIZE;  // largest plain chunk under PKCS#1 v1.5
constexpr int SM4_ENCRYPT = 1;
constexpr int SM4_DECRYPT = 0;
constexpr int SM4_BLOCK_SIZE = 16;
constexpr int DES_BLOCK_SIZE = 8;
constexpr int DES_KEY_SIZE = 8;
constexpr int MD5_HEX_SIZE = 33;  // 32 hexadecimal digits and a NUL

// AES-128/192/256 (key_size 16, 24, 32) in ECB (type 1) or CBC with a zero IV (type 2).
class CAesEncryp {
 public:
  int EncrypData(ENCRYPT_TYPE encrypt_type, const unsigned char* key, int key_size, const unsigned char* input,
                 int input_size, unsigned char* output);
  int DecrypData(ENCRYPT_TYPE encrypt_type, const unsigned char* key, int key_size, const unsigned char* input,
                 int input_size, unsigned char* output);
};

// Single DES in ECB (type 3) or CBC with a zero IV (type 4); the key is a NUL-terminated
// text turned into a DES key by DES_string_to_key. Other types do nothing.
class CDesEncryp {
 public:
  // *output_size (when given) = input_size rounded up to 8.
  int EncrypData(ENCRYPT_TYPE encrypt_type, const unsigned char* key, const unsigned char* input, int input_size,
                 unsigned char* output, int* output_size);
  int DecrypData(ENCRYPT_TYPE encrypt_type, const unsigned char* key, const unsigned char* input, int input_size,
                 unsigned char* output);
  // The same with the 8 raw key bytes; a weak key or one of wrong parity fails.
  int CryptWithKey(ENCRYPT_TYPE encrypt_type, const unsigned char (&key)[DES_KEY_SIZE], const unsigned char* input,
                   int input_size, unsigned char* output, bool encrypt);
};

// RSA with PKCS#1 v1.5 padding; key is the Base64 body of a PEM key (a public key for
// encryption, a PKCS#1 private key for decryption), with or without line breaks.
// Only 2048-bit keys are taken: callers size the output as 256 bytes per 245-byte chunk.
class CEncryp_RSA {
 public:
  CEncryp_RSA() = default;
  ~CEncryp_RSA();
  CEncryp_RSA(const CEncryp_RSA&) = delete;
  CEncryp_RSA& operator=(const CEncryp_RSA&) = delete;

  int EncrypData(const unsigned char* key, const unsigned char* input, int input_size, unsigned char* output,
                 int* output_size);
  int DecrypData(const unsigned char* key, const unsigned char* input, int input_size, unsigned char* output,
                 int* output_size);

 private:
  void buildPem(const unsigned char* key, const char* label);
  std::string m_key;
};

struct sm4_context {
  int mode;         // SM4_ENCRYPT or SM4_DECRYPT, as last set up
  uint32_t sk[32];  // round keys, reversed for decryption
};

// Own software SM4 (GB/T 32907) in ECB over the zero-padded input.
class CSm4Encryp {
 public:
  CSm4Encryp() = default;
  ~CSm4Encryp();
  CSm4Encryp(const CSm4Encryp&) = delete;
  CSm4Encryp& operator=(const CSm4Encryp&) = delete;

  int EncrypData(const unsigned char* key, const unsigned char* input, int input_size, unsigned char* output);
  int DecrypData(const unsigned char* key, const unsigned char* input, int input_size, unsigned char* output);

 private:
  static constexpr int kRounds = 32;
  static unsigned char sm4Sbox(unsigned char in);
  static uint32_t sm4Lt(uint32_t ka);
  static uint32_t sm4F(uint32_t x0, uint32_t x1, uint32_t x2, uint32_t x3, uint32_t rk);
  static uint32_t sm4CalciRK(uint32_t ka);
  static void sm4_setkey(uint32_t (&sk)[kRounds], const unsigned char* key);
  void sm4_setkey_enc(const unsigned char* key);
  void sm4_setkey_dec(const unsigned char* key);
  static void sm4_one_round(const uint32_t (&sk)[kRounds], const unsigned char* input, unsigned char* output);
  void sm4_crypt_ecb(const unsigned char* input, int length, unsigned char* output) const;
  int crypt(const unsigned char* input, int input_size, unsigned char* output) const;

  sm4_context ctx{};
};

// RFC 4648 Base64 through OpenSSL's Base64 filter, one line without breaks; key ignored.
class CEncryp_BASE64 {
 public:
  // output receives the text without a NUL; *output_size its length.
  int EncrypData(const unsigned char* key, const unsigned char* input, int input_size, unsigned char* output,
                 int* output_size);
  // *output_size is the capacity of output on entry and the decoded count on return.
  int DecrypData(const unsigned char* key, const unsigned char* input, int input_size, unsigned char* output,
                 int* output_size);
};

// MD5 digest as 32 lowercase hexadecimal digits and a NUL.
class COpensslMd5 {
 public:
  int MD5_Digest(const unsigned char* input, int input_size, unsigned char* output);
};

struct s_encrpt_data {
  const unsigned char* in_data;
  size_t in_data_len;
  int in_data_is_already_padded;  // 1 when in_data_len is a multiple of 16
  const unsigned char* in_ivec;
  const unsigned char* in_key;
};

// SM4 over EVP: ECB (type 13) or CBC with a zero IV (type 14). Encryption adds PKCS#7
// pad bytes unless the input is whole blocks; decryption takes whole blocks only and
// leaves any pad bytes in place. Other types do nothing.
class COpensslSM4Encryp {
 public:
  int EncrypData(ENCRYPT_TYPE encrypt_type, const unsigned char* key, const unsigned char* input, int input_size,
                 unsigned char* output);
  int DecrypData(ENCRYPT_TYPE encrypt_type, const unsigned char* key, const unsigned char* input, int input_size,
                 unsigned char* output);

 private:
  int encrypt(const s_encrpt_data* in, const EVP_CIPHER* cipher, unsigned char* out_buf);
  int dencrypt(const s_encrpt_data* in, const EVP_CIPHER* cipher, unsigned char* out_buf);
};

}  // namespace korvaEncrypt
