/*
 * Dispatches encryption and decryption by ENCRYPT_TYPE to the cipher adapters and reports how many
 * bytes each writes. encryptStep and decryptStep check the arguments and the output size first.
 * They then route block ciphers through blockStep, which sets *output_size to the input rounded up
 * to whole blocks; RSA, Base64, DES encryption and ENCRYPT_TYPE_QUON_AES report their own sizes.
 * The WithBase64 variants chain a cipher step and a Base64 step through a fixed stack buffer.
 * CBaseEncrypt's methods and the free Korva* functions only forward to these helpers.
 */
#include "cipher/base_encrypt.h"

#include <openssl/crypto.h>

#include <cstring>
#include <string>

#include "cipher/block_padding.h"
#include "cipher/cipher_adapters.h"
#include "cipher/encrypt_opt.h"

namespace korvaEncrypt {

namespace {

constexpr char VERSION[] = "1.0.0.1";
// Bound of the stack buffer that carries the cipher step's output to the Base64 step and back.
constexpr int kIntermediateSize = 4096;
// The AES types always pass a 16-byte key, so they run AES-128.
constexpr int kAesKeySize = 16;
constexpr int kBase64GroupBytes = 3;
constexpr int kBase64GroupChars = 4;

long long base64Length(long long bytes) {
  // Four characters per started group of three bytes; for example, 17 bytes give 4 * 6 = 24.
  return kBase64GroupChars * ((bytes + kBase64GroupBytes - 1) / kBase64GroupBytes);
}

// Type 5 reads its input as a text, never past input_size.
std::size_t textLength(const unsigned char* input, int input_size) {
  return strnlen(reinterpret_cast<const char*>(input), static_cast<std::size_t>(input_size));
}

// The block size to which a block cipher rounds its output; 0 for the other types.
int roundingBlock(ENCRYPT_TYPE type) {
  switch (type) {
    case ENCRYPT_TYPE_OPESSL_AES_ECB:
    case ENCRYPT_TYPE_OPESSL_AES_CBC:
    case ENCRYPT_TYPE_SM4:
    case ENCRYPT_TYPE_OPENSSL_SM4_ECB:
    case ENCRYPT_TYPE_OPENSSL_SM4_CBC:
      // The AES types round to the same block constant as SM4.
      return SM4_BLOCK_SIZE;
    case ENCRYPT_TYPE_OPESSL_DES_ECB:
    case ENCRYPT_TYPE_OPESSL_DES_CBC:
      return DES_BLOCK_SIZE;
    default:
      return 0;
  }
}

// What a block cipher writes and reports, in either direction: its input rounded up to
// whole blocks. 0 for the other types, whose decryption never outgrows its input.
long long roundedSize(ENCRYPT_TYPE type, int input_size) {
  const int block = roundingBlock(type);
  return block == 0 ? 0 : roundUpTo(input_size, block);
}

// Bytes that Encrypt writes into its output for this type.
long long encryptedSize(ENCRYPT_TYPE type, const unsigned char* input, int input_size) {
  if (roundingBlock(type) != 0) return roundedSize(type, input_size);
  switch (type) {
    case ENCRYPT_TYPE_QUON_AES:
      // Counts the text up to its first NUL, rounds that to whole SM4 blocks, then takes the
      // Base64 length of those bytes.
      return base64Length(roundUpTo(static_cast<long long>(textLength(input, input_size)), SM4_BLOCK_SIZE));
    case ENCRYPT_TYPE_RSA:
      // Each started chunk of EN_MAX_LEN input bytes yields DE_MAX_LEN output bytes.
      return DE_MAX_LEN * ((static_cast<long long>(input_size) + EN_MAX_LEN - 1) / EN_MAX_LEN);
    case ENCRYPT_TYPE_BASE64:
      return base64Length(input_size);
    case ENCRYPT_TYPE_OPENSSL_MD5:
      return MD5_HEX_SIZE;
    default:
      return 0;
  }
}

// A block step that needs a key and reports its rounded length, which the caller has
// checked to fit.
template <typename Step>
int blockStep(ENCRYPT_TYPE type, const unsigned char* key, int input_size, int* output_size, Step&& step) {
  // Both pointers are checked before the step runs, so no cipher work is done when the size could
  // not be reported.
  if (key == nullptr || output_size == nullptr) return -1;
  const int result = step();
  // Negative results pass through; any other result becomes 0, with the rounded size reported.
  if (result < 0) return result;
  *output_size = static_cast<int>(roundedSize(type, input_size));
  return 0;
}

class WipedText {
 public:
  WipedText(const unsigned char* input, int input_size)
      : text_(reinterpret_cast<const char*>(input), textLength(input, input_size)) {}
  // Wipes the plain-text copy before its memory is released.
  ~WipedText() { OPENSSL_cleanse(&text_[0], text_.size()); }
  const char* c_str() const { return text_.c_str(); }

 private:
  std::string text_;
};

int quonAesEncrypt(const unsigned char* key, const unsigned char* input, int input_size, unsigned char* output,
                   int* output_size) {
  if (key == nullptr || output_size == nullptr) return -1;
  // CKorvaEncryptOpt is initialised on every call, before encrypt or decrypt uses it.
  CKorvaEncryptOpt::init();
  const WipedText text(input, input_size);
  const std::string encoded = CKorvaEncryptOpt::encrypt(reinterpret_cast<const char*>(key), text.c_str());
  // Copies the encoded characters without a trailing NUL; *output_size counts them.
  std::memcpy(output, encoded.data(), encoded.size());
  *output_size = static_cast<int>(encoded.size());
  return 0;
}

int quonAesDecrypt(const unsigned char* key, const unsigned char* input, int input_size, unsigned char* output,
                   int* output_size) {
  if (key == nullptr || output_size == nullptr) return -1;
  CKorvaEncryptOpt::init();
  const WipedText text(input, input_size);
  // output_size passes straight to decrypt, which sets the reported size.
  CKorvaEncryptOpt::decrypt(reinterpret_cast<const char*>(key), text.c_str(), reinterpret_cast<char*>(output),
                            output_size);
  return 0;
}

int encryptStep(ENCRYPT_TYPE type, const unsigned char* key, const unsigned char* input, int input_size,
                unsigned char* output, int* output_size) {
  if (input == nullptr || input_size <= 0 || output == nullptr) return -1;
  // Rejects with -1, before any cipher runs, an input whose written size fitsReportedSize refuses.
  if (!fitsReportedSize(encryptedSize(type, input, input_size))) return -1;
  switch (type) {
    case ENCRYPT_TYPE_SM4:
      return blockStep(type, key, input_size, output_size,
                       [&] { return CSm4Encryp().EncrypData(key, input, input_size, output); });
    case ENCRYPT_TYPE_OPESSL_AES_ECB:
    case ENCRYPT_TYPE_OPESSL_AES_CBC:
      return blockStep(type, key, input_size, output_size,
                       [&] { return CAesEncryp().EncrypData(type, key, kAesKeySize, input, input_size, output); });
    case ENCRYPT_TYPE_RSA:
      return CEncryp_RSA().EncrypData(key, input, input_size, output, output_size);
    case ENCRYPT_TYPE_BASE64:
      return CEncryp_BASE64().EncrypData(key, input, input_size, output, output_size);
    case ENCRYPT_TYPE_OPESSL_DES_ECB:
    case ENCRYPT_TYPE_OPESSL_DES_CBC:
      // DES encryption reports its own size, so only the pointers are checked here; DES decryption
      // goes through blockStep instead.
      if (key == nullptr || output_size == nullptr) return -1;
      return CDesEncryp().EncrypData(type, key, input, input_size, output, output_size);
    case ENCRYPT_TYPE_OPENSSL_MD5:
      // The digest reports no size; *output_size is left as the caller set it.
      return COpensslMd5().MD5_Digest(input, input_size, output);
    case ENCRYPT_TYPE_QUON_AES:
      return quonAesEncrypt(key, input, input_size, output, output_size);
    case ENCRYPT_TYPE_OPENSSL_SM4_ECB:
    case ENCRYPT_TYPE_OPENSSL_SM4_CBC:
      return blockStep(type, key, input_size, output_size,
                       [&] { return COpensslSM4Encryp().EncrypData(type, key, input, input_size, output); });
    default:
      // Unknown types return 0 and write nothing.
      return 0;
  }
}

int decryptStep(ENCRYPT_TYPE type, const unsigned char* key, const unsigned char* input, int input_size,
                unsigned char* output, int* output_size) {
  if (input == nullptr || input_size <= 0 || output == nullptr) return -1;
  // Decryption checks only the rounded size of the block types; the others report their sizes
  // through their adapters.
  if (!fitsReportedSize(roundedSize(type, input_size))) return -1;
  switch (type) {
    case ENCRYPT_TYPE_SM4:
      return blockStep(type, key, input_size, output_size,
                       [&] { return CSm4Encryp().DecrypData(key, input, input_size, output); });
    case ENCRYPT_TYPE_OPESSL_AES_ECB:
    case ENCRYPT_TYPE_OPESSL_AES_CBC:
      return blockStep(type, key, input_size, output_size,
                       [&] { return CAesEncryp().DecrypData(type, key, kAesKeySize, input, input_size, output); });
    case ENCRYPT_TYPE_RSA:
      return CEncryp_RSA().DecrypData(key, input, input_size, output, output_size);
    case ENCRYPT_TYPE_BASE64:
      return CEncryp_BASE64().DecrypData(key, input, input_size, output, output_size);
    case ENCRYPT_TYPE_OPESSL_DES_ECB:
    case ENCRYPT_TYPE_OPESSL_DES_CBC:
      return blockStep(type, key, input_size, output_size,
                       [&] { return CDesEncryp().DecrypData(type, key, input, input_size, output); });
    case ENCRYPT_TYPE_QUON_AES:
      return quonAesDecrypt(key, input, input_size, output, output_size);
    case ENCRYPT_TYPE_OPENSSL_SM4_ECB:
    case ENCRYPT_TYPE_OPENSSL_SM4_CBC:
      return blockStep(type, key, input_size, output_size,
                       [&] { return COpensslSM4Encryp().DecrypData(type, key, input, input_size, output); });
    default:
      // MD5 has no decryption and falls here, returning 0.
      return 0;
  }
}

int encryptWithBase64(ENCRYPT_TYPE type, const unsigned char* key, const unsigned char* input, int input_size,
                      unsigned char* output, int* output_size) {
  if (input == nullptr || input_size <= 0) return -1;
  // The first step's output must fit the intermediate buffer whole.
  if (encryptedSize(type, input, input_size) > kIntermediateSize) return -1;
  unsigned char intermediate[kIntermediateSize];
  int encrypted = 0;
  const int result = encryptStep(type, key, input, input_size, intermediate, &encrypted);
  if (result < 0) return result;
  // The Base64 step encodes exactly the bytes the first step reported and needs no key.
  return encryptStep(ENCRYPT_TYPE_BASE64, nullptr, intermediate, encrypted, output, output_size);
}

int decryptWithBase64(ENCRYPT_TYPE type, const unsigned char* key, const unsigned char* input, int input_size,
                      unsigned char* output, int* output_size) {
  // One byte beyond the capacity holds a NUL after the decoded bytes.
  unsigned char intermediate[kIntermediateSize + 1];
  // The Base64 decoder reads this as the room it may fill and returns the decoded count in it.
  int decoded = kIntermediateSize;
  const int result = decryptStep(ENCRYPT_TYPE_BASE64, nullptr, input, input_size, intermediate, &decoded);
  if (result < 0) return result;
  intermediate[decoded] = '\0';
  // The decoded bytes feed the cipher step; for example, ENCRYPT_TYPE_QUON_AES reads them as text
  // no longer than decoded.
  return decryptStep(type, key, intermediate, decoded, output, output_size);
}

}  // namespace

CBaseEncrypt::CBaseEncrypt() = default;
CBaseEncrypt::~CBaseEncrypt() = default;

int CBaseEncrypt::Encrypt(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input, int input_size,
                          unsigned char* output, int* output_size) {
  return encryptStep(encrypt_type, key, input, input_size, output, output_size);
}

int CBaseEncrypt::Decrypt(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input, int input_size,
                          unsigned char* output, int* output_size) {
  return decryptStep(encrypt_type, key, input, input_size, output, output_size);
}

int CBaseEncrypt::EncryptWithBase64(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input, int input_size,
                                    unsigned char* output, int* output_size) {
  return encryptWithBase64(encrypt_type, key, input, input_size, output, output_size);
}

int CBaseEncrypt::DecryptWithBase64(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input, int input_size,
                                    unsigned char* output, int* output_size) {
  return decryptWithBase64(encrypt_type, key, input, input_size, output, output_size);
}

// VERSION is a static array, so the pointer stays valid for the program's life.
const char* CBaseEncrypt::GetCurrentVersion() { return VERSION; }

}  // namespace korvaEncrypt

using korvaEncrypt::CBaseEncrypt;

// The C-level entry points forward to CBaseEncrypt's static methods with their arguments
// unchanged.
int KorvaEncrypt(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input, int input_size,
                 unsigned char* output, int* output_size) {
  return CBaseEncrypt::Encrypt(encrypt_type, key, input, input_size, output, output_size);
}

int KorvaDecrypt(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input, int input_size,
                 unsigned char* output, int* output_size) {
  return CBaseEncrypt::Decrypt(encrypt_type, key, input, input_size, output, output_size);
}

int KorvaEncryptWithBase64(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input, int input_size,
                           unsigned char* output, int* output_size) {
  return CBaseEncrypt::EncryptWithBase64(encrypt_type, key, input, input_size, output, output_size);
}

int KorvaDecryptWithBase64(ENCRYPT_TYPE encrypt_type, unsigned char* key, unsigned char* input, int input_size,
                           unsigned char* output, int* output_size) {
  return CBaseEncrypt::DecryptWithBase64(encrypt_type, key, input, input_size, output, output_size);
}

const char* KorvaGetCurrentVersion() { return CBaseEncrypt::GetCurrentVersion(); }
