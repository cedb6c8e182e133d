/*
 * Encrypts or decrypts a buffer with OpenSSL's AES in ECB or CBC mode for CAesEncryp. Both public
 * methods pass into aesCrypt. It rejects bad arguments with -1, builds a key schedule for the
 * requested direction and gives cryptZeroPadded a step that runs the cipher over the length it is
 * handed. The schedule lives on the stack for one call and is wiped when the call ends.
 */
#include <openssl/aes.h>
#include <openssl/crypto.h>

#include "cipher/block_padding.h"
#include "cipher/cipher_adapters.h"

namespace korvaEncrypt {

namespace {

constexpr int kBitsPerByte = 8;

// Key sizes in bytes for AES-128, -192 and -256; any other size fails before OpenSSL sees the key.
bool isAesKeySize(int key_size) { return key_size == 16 || key_size == 24 || key_size == 32; }

class AesSchedule {
 public:
  AesSchedule() = default;
  AesSchedule(const AesSchedule&) = delete;
  AesSchedule& operator=(const AesSchedule&) = delete;
  // Clears the expanded round keys so they do not stay in memory after the call.
  ~AesSchedule() { OPENSSL_cleanse(&m_key, sizeof(m_key)); }

  bool setUp(const unsigned char* key, int key_size, bool encrypt) {
    const int bits = key_size * kBitsPerByte;
    // Decryption needs its own inverted schedule, so the direction is chosen here. OpenSSL returns
    // 0 on success; for example, a 16-byte key becomes 128 bits.
    return (encrypt ? AES_set_encrypt_key(key, bits, &m_key) : AES_set_decrypt_key(key, bits, &m_key)) == 0;
  }
  const AES_KEY* get() const { return &m_key; }

 private:
  AES_KEY m_key{};
};

int aesCrypt(ENCRYPT_TYPE type, const unsigned char* key, int key_size, const unsigned char* input, int input_size,
             unsigned char* output, bool encrypt) {
  if (key == nullptr || input == nullptr || output == nullptr || input_size <= 0) return -1;
  if (!isAesKeySize(key_size)) return -1;
  if (type != ENCRYPT_TYPE_OPESSL_AES_ECB && type != ENCRYPT_TYPE_OPESSL_AES_CBC) return -1;
  AesSchedule schedule;
  if (!schedule.setUp(key, key_size, encrypt)) return -1;
  const int direction = encrypt ? AES_ENCRYPT : AES_DECRYPT;
  if (type == ENCRYPT_TYPE_OPESSL_AES_ECB) {
    cryptZeroPadded(input, input_size, AES_BLOCK_SIZE, output,
                    [&](const unsigned char* in, unsigned char* out, int length) {
                      for (int offset = 0; offset < length; offset += AES_BLOCK_SIZE)
                        AES_ecb_encrypt(in + offset, out + offset, schedule.get(), direction);
                    });
  } else {
    // CBC starts from an all-zero IV. AES_cbc_encrypt updates it in place, so successive calls of
    // the step chain on from the last block.
    unsigned char iv[AES_BLOCK_SIZE] = {};
    cryptZeroPadded(input, input_size, AES_BLOCK_SIZE, output,
                    [&](const unsigned char* in, unsigned char* out, int length) {
                      AES_cbc_encrypt(in, out, static_cast<size_t>(length), schedule.get(), iv, direction);
                    });
  }
  return 0;
}

}  // namespace

int CAesEncryp::EncrypData(ENCRYPT_TYPE encrypt_type, const unsigned char* key, int key_size,
                           const unsigned char* input, int input_size, unsigned char* output) {
  return aesCrypt(encrypt_type, key, key_size, input, input_size, output, true);
}

int CAesEncryp::DecrypData(ENCRYPT_TYPE encrypt_type, const unsigned char* key, int key_size,
                           const unsigned char* input, int input_size, unsigned char* output) {
  return aesCrypt(encrypt_type, key, key_size, input, input_size, output, false);
}

}  // namespace korvaEncrypt
