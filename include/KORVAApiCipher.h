#ifndef KORVA_API_CIPHER_H
#define KORVA_API_CIPHER_H

// Plain C entries of the cipher library and of the terminal report, both inside the
// trader API's libraries. Any thread may call the cipher entries at any time. The header
// is C as well as C++, with the same binary interface in both.

// The library hides its symbols by default; the functions below are part of its interface.
#ifndef KORVA_TRADER_API_EXPORT
#define KORVA_TRADER_API_EXPORT __attribute__((visibility("default")))
#endif

// The cipher of a call, with the key it takes. A type marked "nothing" does nothing and
// succeeds. The values never change. Four bytes in both languages; C++ fixes the type as
// int, so that any int value is an ENCRYPT_TYPE there (one outside the list does nothing).
#ifdef __cplusplus
enum ENCRYPT_TYPE : int {
#else
enum ENCRYPT_TYPE {
#endif
  ENCRYPT_TYPE_INIT = 0,              // nothing
  ENCRYPT_TYPE_OPESSL_AES_ECB = 1,    // AES-128 ECB; key: 16 bytes
  ENCRYPT_TYPE_OPESSL_AES_CBC = 2,    // AES-128 CBC, zero IV; key: 16 bytes
  ENCRYPT_TYPE_OPESSL_DES_ECB = 3,    // DES ECB; key: a NUL-terminated text
  ENCRYPT_TYPE_OPESSL_DES_CBC = 4,    // DES CBC, zero IV; key: a NUL-terminated text
  ENCRYPT_TYPE_QUON_AES = 5,          // the password cipher: AES, then Base64, of the text up to
                                      // its NUL; key: a text whose first 16 bytes are used
  ENCRYPT_TYPE_QUON_DES = 6,          // nothing
  ENCRYPT_TYPE_RSA = 7,               // RSA 2048; key: the NUL-terminated Base64 body of a public key
                                      // (to encrypt) or a PKCS#1 private key (to decrypt)
  ENCRYPT_TYPE_SM2 = 8,               // nothing
  ENCRYPT_TYPE_SM3 = 9,               // nothing
  ENCRYPT_TYPE_SM4 = 10,              // SM4 ECB; key: 16 bytes
  ENCRYPT_TYPE_BASE64 = 11,           // Base64 coding; no key
  ENCRYPT_TYPE_OPENSSL_MD5 = 12,      // MD5 digest, encryption only; no key
  ENCRYPT_TYPE_OPENSSL_SM4_ECB = 13,  // SM4 ECB; key: 16 bytes
  ENCRYPT_TYPE_OPENSSL_SM4_CBC = 14,  // SM4 CBC, zero IV; key: 16 bytes
  ENCRYPT_TYPE_INVALID_VALUE = 15     // nothing
};
// Lets C name the type as C++ does.
typedef enum ENCRYPT_TYPE ENCRYPT_TYPE;

#ifdef __cplusplus
extern "C" {
#endif

// The four cipher entries take the same arguments:
//   encrypt_type  the cipher (above);
//   key           the key in the form its type takes; may be null for types 11 and 12;
//   input         the bytes to work on, input_size of them (more than 0);
//   output        room for the result, which the caller provides: input_size rounded up
//                 to 16 for the AES and SM4 types, to 8 for DES, 256 bytes per 245 input
//                 bytes for RSA encryption, 4 * ceil(n / 3) for n bytes to Base64 (type 5:
//                 n is the text's length rounded up to 16), 33 for the MD5 digest in
//                 hexadecimal with its NUL;
//   output_size   receives the length of the result (Base64 decoding: holds the room of
//                 output on entry); MD5 leaves it as it was.
// Result: 0 on success, a negative value (-1) on failure.

// One cipher step: encrypts input into output.
KORVA_TRADER_API_EXPORT int KorvaEncrypt(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input,
                                         int input_size, unsigned char* output, int* output_size);
// One cipher step: decrypts input into output.
KORVA_TRADER_API_EXPORT int KorvaDecrypt(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input,
                                         int input_size, unsigned char* output, int* output_size);
// KorvaEncrypt, then Base64 of its result into output (no NUL). The encrypted bytes must
// fit 4096; a larger input fails. A type that does nothing fails here.
KORVA_TRADER_API_EXPORT int KorvaEncryptWithBase64(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input,
                                                   int input_size, unsigned char* output, int* output_size);
// Base64 decoding of the input_size characters at input (at most 4096 decoded bytes are
// used), then KorvaDecrypt of them into output.
KORVA_TRADER_API_EXPORT int KorvaDecryptWithBase64(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input,
                                                   int input_size, unsigned char* output, int* output_size);
// The cipher library's version text, "1.0.0.1".
KORVA_TRADER_API_EXPORT const char* KorvaGetCurrentVersion(void);

// The terminal report that the login sends, for a relay application to collect on its
// user's machine and pass on with ReqSubmitUserSystemInfo. It describes the machine
// (time, addresses, host name, kernel, disk, processor and board serials), encrypted
// for the trading system and sealed with SM4_D_KEY (SM4 CBC, zero IV, then Base64).
//   out        receives the sealed report, Base64 without a NUL;
//   size       the room at out: 1023 is always enough;
//   real_size  receives the number of characters written.
// Result: 0; -2 when a probe lacked permission (run as another user than root: the
// report is complete all the same and says so); -1 for a null out or real_size or a size
// below 1 (nothing is collected); or, when size is too small, the size needed (out
// untouched). It runs the machine's probes, some of them commands of up to 5 seconds;
// reports are collected one at a time, concurrent callers waiting for each other.
KORVA_TRADER_API_EXPORT int KorvaGetSysInfo(char* out, int size, int* real_size);
// The terminal report's version text, "1.0.0".
KORVA_TRADER_API_EXPORT const char* GetKorvaVersion(void);

// The 16-byte key of the report's SM4 layer, set when the library is built.
KORVA_TRADER_API_EXPORT extern const unsigned char SM4_D_KEY[16];
// The text of the last probe failure, NUL-terminated; never cleared, so it may come from
// an earlier report.
KORVA_TRADER_API_EXPORT extern char g_errMsg[1024];
#ifdef __cplusplus
}
#endif

#endif  // KORVA_API_CIPHER_H
