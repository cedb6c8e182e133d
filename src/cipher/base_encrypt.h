#pragma once

#include "KORVAApiCipher.h"
#include "common/korva_export.h"

// Front of the cipher library: one cipher step by type, the same step chained with
// Base64, and the library's version. Results: 0 success, -1 failure. The same operations
// are exported as the plain C entries of KORVAApiCipher.h.
//
// Key forms: types 1, 2, 10, 13, 14 take 16 raw key bytes; 3 and 4 a NUL-terminated key
// text; 5 a text whose first 16 bytes are the AES key; 7 the NUL-terminated Base64 body of
// a 2048-bit key (public to encrypt, PKCS#1 private to decrypt); 11 and 12 no key.
// Output room is the caller's: input_size rounded up to 16 for types 1, 2, 10, 13, 14, to
// 8 for 3 and 4, 256 bytes per 245-byte chunk for RSA encryption, 4 * ceil(n / 3) for
// Base64, 33 for MD5. Types 0, 6, 8, 9, 15 and unknown values do nothing and give 0.
namespace korvaEncrypt {

class KORVA_EXPORT CBaseEncrypt {
 public:
  CBaseEncrypt();
  ~CBaseEncrypt();

  static int Encrypt(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input, int input_size,
                     unsigned char* output, int* output_size);
  // For Base64 (11), *output_size is the capacity of output on entry.
  static int Decrypt(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input, int input_size,
                     unsigned char* output, int* output_size);
  // Encrypt, then Base64 of its result into output (no NUL). The first step must fit
  // 4096 bytes; a larger input is refused.
  static int EncryptWithBase64(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input, int input_size,
                               unsigned char* output, int* output_size);
  // Base64 decoding of input_size characters (at most 4096 bytes are taken), then Decrypt.
  static int DecryptWithBase64(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input, int input_size,
                               unsigned char* output, int* output_size);
  static const char* GetCurrentVersion();
};

}  // namespace korvaEncrypt
