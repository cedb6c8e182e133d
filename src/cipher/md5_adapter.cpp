/*
 * Hashes the input with OpenSSL MD5 and writes the 16-byte digest as 33 bytes, 32 lowercase hex
 * digits and a NUL. An empty input is hashed, and a negative size fails.
 */
#include <openssl/md5.h>

#include "cipher/cipher_adapters.h"

namespace korvaEncrypt {

int COpensslMd5::MD5_Digest(const unsigned char* input, int input_size, unsigned char* output) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  static constexpr int kNibbleBits = 4;
  static constexpr unsigned kNibbleMask = 0x0F;
  if (input == nullptr || output == nullptr || input_size < 0) return -1;
  unsigned char digest[MD5_DIGEST_LENGTH];
  MD5(input, static_cast<size_t>(input_size), digest);
  for (int i = 0; i < MD5_DIGEST_LENGTH; ++i) {
    // Digest byte 0xAB gives 'a' then 'b'.
    output[2 * i] = static_cast<unsigned char>(kHexDigits[digest[i] >> kNibbleBits]);
    output[2 * i + 1] = static_cast<unsigned char>(kHexDigits[digest[i] & kNibbleMask]);
  }
  output[2 * MD5_DIGEST_LENGTH] = '\0';
  return 0;
}

}  // namespace korvaEncrypt
