/*
 * Encrypts or decrypts with a 2048-bit RSA key given as a Base64 body. Each call wraps the body in
 * PEM armor kept in m_key, parses it through a memory BIO, and runs PKCS#1 v1.5 over fixed-size
 * chunks of the input, appending the results. The PEM text stays in the object until the next call
 * replaces it or the destructor wipes it. The parsed key and the BIO are freed at the end of each
 * call.
 */
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstring>
#include <memory>

#include "cipher/cipher_adapters.h"

namespace korvaEncrypt {

namespace {

constexpr std::size_t kPemLineLength = 64;
constexpr char kPublicLabel[] = "PUBLIC KEY";
constexpr char kPrivateLabel[] = "RSA PRIVATE KEY";

struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct RsaFree {
  void operator()(RSA* rsa) const { RSA_free(rsa); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
using RsaPtr = std::unique_ptr<RSA, RsaFree>;

bool validArguments(const unsigned char* key, const unsigned char* input, int input_size, const unsigned char* output,
                    const int* output_size) {
  return key != nullptr && input != nullptr && output != nullptr && output_size != nullptr && input_size > 0;
}

// The BIO only reads pem, which must outlive it. A parse failure, or a key whose modulus is not
// 256 bytes, gives null.
RsaPtr readKey(const std::string& pem, bool isPublic) {
  BioPtr source(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!source) return nullptr;
  RsaPtr rsa(isPublic ? PEM_read_bio_RSA_PUBKEY(source.get(), nullptr, nullptr, nullptr)
                      : PEM_read_bio_RSAPrivateKey(source.get(), nullptr, nullptr, nullptr));
  // Only 2048-bit keys: a larger one would write more than the 256 bytes a chunk is given.
  if (rsa && RSA_size(rsa.get()) != DE_MAX_LEN) return nullptr;
  return rsa;
}

// Runs one RSA call per chunk of input, appending each result to output; *output_size
// counts the bytes of the chunks done, also when a chunk fails.
template <typename ChunkCall>
int cryptChunks(const unsigned char* input, int input_size, int chunk_size, unsigned char* output, int* output_size,
                ChunkCall&& call) {
  for (int offset = 0; offset < input_size; offset += chunk_size) {
    const int length = input_size - offset < chunk_size ? input_size - offset : chunk_size;
    // Each chunk is written right after the earlier results, because *output_size starts at 0 and
    // grows with them. Example: 500 plain bytes go as chunks of 245, 245 and 10 and give 768
    // bytes.
    const int written = call(input + offset, length, output + *output_size);
    if (written < 0) return -1;
    *output_size += written;
  }
  return 0;
}

}  // namespace

// The PEM text may hold a private key.
CEncryp_RSA::~CEncryp_RSA() { OPENSSL_cleanse(&m_key[0], m_key.size()); }

void CEncryp_RSA::buildPem(const unsigned char* key, const char* label) {
  const std::string body(reinterpret_cast<const char*>(key));
  std::string lines;
  // A body that already holds line breaks is taken as it is. Otherwise it is cut into 64-character
  // lines, so a 392-character body becomes six full lines and one line of 8.
  if (body.find('\n') != std::string::npos) {
    lines = body;
  } else {
    for (std::size_t offset = 0; offset < body.size(); offset += kPemLineLength) {
      if (offset > 0) lines += '\n';
      lines.append(body, offset, kPemLineLength);
    }
  }
  m_key = std::string("-----BEGIN ") + label + "-----\n" + lines + "\n-----END " + label + "-----\n";
}

int CEncryp_RSA::EncrypData(const unsigned char* key, const unsigned char* input, int input_size, unsigned char* output,
                            int* output_size) {
  if (!validArguments(key, input, input_size, output, output_size)) return -1;
  *output_size = 0;
  // The PEM is rebuilt on every call, so one object can use a different key on each call.
  buildPem(key, kPublicLabel);
  RsaPtr rsa = readKey(m_key, true);
  if (!rsa) return -1;
  return cryptChunks(input, input_size, EN_MAX_LEN, output, output_size,
                     [&](const unsigned char* chunk, int length, unsigned char* out) {
                       return RSA_public_encrypt(length, chunk, out, rsa.get(), RSA_PKCS1_PADDING);
                     });
}

int CEncryp_RSA::DecrypData(const unsigned char* key, const unsigned char* input, int input_size, unsigned char* output,
                            int* output_size) {
  if (!validArguments(key, input, input_size, output, output_size)) return -1;
  *output_size = 0;
  buildPem(key, kPrivateLabel);
  RsaPtr rsa = readKey(m_key, false);
  if (!rsa) return -1;
  // Each 256-byte block decrypts to at most 245 plain bytes, so the output is shorter than the
  // input.
  return cryptChunks(input, input_size, DE_MAX_LEN, output, output_size,
                     [&](const unsigned char* chunk, int length, unsigned char* out) {
                       // The library may fill a whole block's worth of room; only the
                       // plain bytes reach the caller's output.
                       unsigned char plain[DE_MAX_LEN];
                       const int written = RSA_private_decrypt(length, chunk, plain, rsa.get(), RSA_PKCS1_PADDING);
                       if (written > 0) std::memcpy(out, plain, static_cast<std::size_t>(written));
                       OPENSSL_cleanse(plain, sizeof(plain));
                       return written;
                     });
}

}  // namespace korvaEncrypt
