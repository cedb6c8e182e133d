/*
 * Runs single DES in ECB or zero-IV CBC over input zero-padded to 8-byte blocks, keyed either by a
 * text or by 8 raw bytes. EncrypData and DecrypData derive the raw bytes from the text and pass
 * them to CryptWithKey, which builds a checked schedule for that call only. Each copy of key
 * material is wiped before returning.
 */
#include <openssl/crypto.h>
#include <openssl/des.h>

#include "cipher/block_padding.h"
#include "cipher/cipher_adapters.h"

namespace korvaEncrypt {

namespace {

class DesSchedule {
 public:
  DesSchedule() = default;
  DesSchedule(const DesSchedule&) = delete;
  DesSchedule& operator=(const DesSchedule&) = delete;
  ~DesSchedule() { OPENSSL_cleanse(&schedule_, sizeof(schedule_)); }

  // Refuses weak keys and keys of wrong parity.
  bool setUp(const unsigned char (&key)[DES_KEY_SIZE]) {
    DES_cblock block;
    std::memcpy(block, key, sizeof(block));
    // DES_set_key_checked returns 0 only when the key has odd parity and is not weak; any other
    // result makes setUp fail.
    const bool ok = DES_set_key_checked(&block, &schedule_) == 0;
    OPENSSL_cleanse(block, sizeof(block));
    return ok;
  }
  DES_key_schedule* get() { return &schedule_; }

 private:
  DES_key_schedule schedule_{};
};

bool isDesType(ENCRYPT_TYPE type) { return type == ENCRYPT_TYPE_OPESSL_DES_ECB || type == ENCRYPT_TYPE_OPESSL_DES_CBC; }

int desCryptText(CDesEncryp& des, ENCRYPT_TYPE type, const unsigned char* key, const unsigned char* input,
                 int input_size, unsigned char* output, bool encrypt) {
  if (key == nullptr) return -1;
  DES_cblock derived;
  // DES_string_to_key gives 8 bytes with odd parity, so setUp can then refuse the derived key only
  // as a weak one.
  DES_string_to_key(reinterpret_cast<const char*>(key), &derived);
  unsigned char raw[DES_KEY_SIZE];
  std::memcpy(raw, derived, sizeof(raw));
  const int result = des.CryptWithKey(type, raw, input, input_size, output, encrypt);
  OPENSSL_cleanse(derived, sizeof(derived));
  OPENSSL_cleanse(raw, sizeof(raw));
  return result;
}

}  // namespace

int CDesEncryp::CryptWithKey(ENCRYPT_TYPE encrypt_type, const unsigned char (&key)[DES_KEY_SIZE],
                             const unsigned char* input, int input_size, unsigned char* output, bool encrypt) {
  // A zero or negative size fails, so an empty input yields no cipher text.
  if (input == nullptr || output == nullptr || input_size <= 0) return -1;
  DesSchedule schedule;
  if (!schedule.setUp(key)) return -1;
  const int direction = encrypt ? DES_ENCRYPT : DES_DECRYPT;
  if (encrypt_type == ENCRYPT_TYPE_OPESSL_DES_ECB) {
    cryptZeroPadded(input, input_size, DES_BLOCK_SIZE, output,
                    [&](const unsigned char* in, unsigned char* out, int length) {
                      for (int offset = 0; offset < length; offset += DES_BLOCK_SIZE) {
                        DES_cblock block;
                        std::memcpy(block, in + offset, sizeof(block));
                        DES_ecb_encrypt(&block, reinterpret_cast<DES_cblock*>(out + offset), schedule.get(), direction);
                      }
                    });
  } else if (encrypt_type == ENCRYPT_TYPE_OPESSL_DES_CBC) {
    // The IV is captured by reference because DES_ncbc_encrypt leaves the last cipher block in it,
    // so the padded tail call continues the chain. Example: 13 bytes run as 8 bytes, then as 5
    // bytes plus 3 zeros, giving 16 bytes out.
    DES_cblock iv = {};
    cryptZeroPadded(input, input_size, DES_BLOCK_SIZE, output,
                    [&](const unsigned char* in, unsigned char* out, int length) {
                      DES_ncbc_encrypt(in, out, length, schedule.get(), &iv, direction);
                    });
  }
  return 0;
}

int CDesEncryp::EncrypData(ENCRYPT_TYPE encrypt_type, const unsigned char* key, const unsigned char* input,
                           int input_size, unsigned char* output, int* output_size) {
  const int result = desCryptText(*this, encrypt_type, key, input, input_size, output, true);
  // The size is set only on success of a DES type; for other types nothing was written and
  // *output_size stays as given.
  if (result == 0 && output_size != nullptr && isDesType(encrypt_type))
    *output_size = static_cast<int>(roundUpTo(input_size, DES_BLOCK_SIZE));
  return result;
}

int CDesEncryp::DecrypData(ENCRYPT_TYPE encrypt_type, const unsigned char* key, const unsigned char* input,
                           int input_size, unsigned char* output) {
  return desCryptText(*this, encrypt_type, key, input, input_size, output, false);
}

}  // namespace korvaEncrypt
