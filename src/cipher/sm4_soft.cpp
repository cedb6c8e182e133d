/*
 * Implements the SM4 block cipher in software, in ECB mode. EncrypData and DecrypData first expand
 * the 16-byte key into kRounds round keys in ctx.sk, reversed for decryption, and only then call
 * crypt, which runs blocks through sm4_one_round. Every call rewrites ctx, so two calls on one
 * object at the same time would mix their round keys. Key words and round state are wiped after
 * use, and the destructor wipes ctx.
 */
#include <openssl/crypto.h>

#include "cipher/block_padding.h"
#include "cipher/cipher_adapters.h"

namespace korvaEncrypt {

namespace {

// Substitution table that tau applies to each byte of a word, indexed by that byte's value.
constexpr unsigned char kSbox[256] = {
    0xd6, 0x90, 0xe9, 0xfe, 0xcc, 0xe1, 0x3d, 0xb7, 0x16, 0xb6, 0x14, 0xc2, 0x28, 0xfb, 0x2c, 0x05, 0x2b, 0x67, 0x9a,
    0x76, 0x2a, 0xbe, 0x04, 0xc3, 0xaa, 0x44, 0x13, 0x26, 0x49, 0x86, 0x06, 0x99, 0x9c, 0x42, 0x50, 0xf4, 0x91, 0xef,
    0x98, 0x7a, 0x33, 0x54, 0x0b, 0x43, 0xed, 0xcf, 0xac, 0x62, 0xe4, 0xb3, 0x1c, 0xa9, 0xc9, 0x08, 0xe8, 0x95, 0x80,
    0xdf, 0x94, 0xfa, 0x75, 0x8f, 0x3f, 0xa6, 0x47, 0x07, 0xa7, 0xfc, 0xf3, 0x73, 0x17, 0xba, 0x83, 0x59, 0x3c, 0x19,
    0xe6, 0x85, 0x4f, 0xa8, 0x68, 0x6b, 0x81, 0xb2, 0x71, 0x64, 0xda, 0x8b, 0xf8, 0xeb, 0x0f, 0x4b, 0x70, 0x56, 0x9d,
    0x35, 0x1e, 0x24, 0x0e, 0x5e, 0x63, 0x58, 0xd1, 0xa2, 0x25, 0x22, 0x7c, 0x3b, 0x01, 0x21, 0x78, 0x87, 0xd4, 0x00,
    0x46, 0x57, 0x9f, 0xd3, 0x27, 0x52, 0x4c, 0x36, 0x02, 0xe7, 0xa0, 0xc4, 0xc8, 0x9e, 0xea, 0xbf, 0x8a, 0xd2, 0x40,
    0xc7, 0x38, 0xb5, 0xa3, 0xf7, 0xf2, 0xce, 0xf9, 0x61, 0x15, 0xa1, 0xe0, 0xae, 0x5d, 0xa4, 0x9b, 0x34, 0x1a, 0x55,
    0xad, 0x93, 0x32, 0x30, 0xf5, 0x8c, 0xb1, 0xe3, 0x1d, 0xf6, 0xe2, 0x2e, 0x82, 0x66, 0xca, 0x60, 0xc0, 0x29, 0x23,
    0xab, 0x0d, 0x53, 0x4e, 0x6f, 0xd5, 0xdb, 0x37, 0x45, 0xde, 0xfd, 0x8e, 0x2f, 0x03, 0xff, 0x6a, 0x72, 0x6d, 0x6c,
    0x5b, 0x51, 0x8d, 0x1b, 0xaf, 0x92, 0xbb, 0xdd, 0xbc, 0x7f, 0x11, 0xd9, 0x5c, 0x41, 0x1f, 0x10, 0x5a, 0xd8, 0x0a,
    0xc1, 0x31, 0x88, 0xa5, 0xcd, 0x7b, 0xbd, 0x2d, 0x74, 0xd0, 0x12, 0xb8, 0xe5, 0xb4, 0xb0, 0x89, 0x69, 0x97, 0x4a,
    0x0c, 0x96, 0x77, 0x7e, 0x65, 0xb9, 0xf1, 0x09, 0xc5, 0x6e, 0xc6, 0x84, 0x18, 0xf0, 0x7d, 0xec, 0x3a, 0xdc, 0x4d,
    0x20, 0x79, 0xee, 0x5f, 0x3e, 0xd7, 0xcb, 0x39, 0x48};

// XORed into the four big-endian key words before the key schedule begins.
constexpr uint32_t kFK[4] = {0xa3b1bac6, 0x56aa3350, 0x677d9197, 0xb27022dc};

// One entry per key-schedule round; entry i is XORed into the input of round i.
constexpr uint32_t kCK[32] = {0x00070e15, 0x1c232a31, 0x383f464d, 0x545b6269, 0x70777e85, 0x8c939aa1, 0xa8afb6bd,
                              0xc4cbd2d9, 0xe0e7eef5, 0xfc030a11, 0x181f262d, 0x343b4249, 0x50575e65, 0x6c737a81,
                              0x888f969d, 0xa4abb2b9, 0xc0c7ced5, 0xdce3eaf1, 0xf8ff060d, 0x141b2229, 0x30373e45,
                              0x4c535a61, 0x686f767d, 0x848b9299, 0xa0a7aeb5, 0xbcc3cad1, 0xd8dfe6ed, 0xf4fb0209,
                              0x10171e25, 0x2c333a41, 0x484f565d, 0x646b7279};

constexpr int kWordBytes = 4;
constexpr int kBitsPerByte = 8;
constexpr uint32_t kByteMask = 0xFF;

// n must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined. The callers here
// use only 2, 10, 13, 18, 23 and 24.
uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Reads bytes 0 to 3 as a big-endian word, so {0x01, 0x02, 0x03, 0x04} gives 0x01020304.
uint32_t loadBigEndian(const unsigned char* in) {
  return (static_cast<uint32_t>(in[0]) << 24) | (static_cast<uint32_t>(in[1]) << 16) |
         (static_cast<uint32_t>(in[2]) << 8) | static_cast<uint32_t>(in[3]);
}

void storeBigEndian(uint32_t value, unsigned char* out) {
  // Writes the inverse of loadBigEndian: byte i takes bits 8*(3-i) and up, so 0x01020304 becomes
  // 01 02 03 04.
  for (int i = 0; i < kWordBytes; ++i)
    out[i] = static_cast<unsigned char>(value >> (kBitsPerByte * (kWordBytes - 1 - i)));
}

// Non-linear step tau: the S-box on each byte of a word.
uint32_t tau(uint32_t word) {
  uint32_t result = 0;
  for (int i = 0; i < kWordBytes; ++i) {
    const int shift = kBitsPerByte * (kWordBytes - 1 - i);
    // For i = 0 the shift is 24, so the top byte is substituted and put back in the top position;
    // the bytes never change places.
    result |= static_cast<uint32_t>(kSbox[(word >> shift) & kByteMask]) << shift;
  }
  return result;
}

}  // namespace

// OPENSSL_cleanse is used because a plain memset of an object that is about to die may be
// optimised away, which would leave round keys in freed memory.
CSm4Encryp::~CSm4Encryp() { OPENSSL_cleanse(&ctx, sizeof(ctx)); }

unsigned char CSm4Encryp::sm4Sbox(unsigned char in) { return kSbox[in]; }

// Linear transform L of the round function.
uint32_t CSm4Encryp::sm4Lt(uint32_t ka) {
  const uint32_t b = tau(ka);
  return b ^ rotl(b, 2) ^ rotl(b, 10) ^ rotl(b, 18) ^ rotl(b, 24);
}

uint32_t CSm4Encryp::sm4F(uint32_t x0, uint32_t x1, uint32_t x2, uint32_t x3, uint32_t rk) {
  // Round function: x0 XOR L(tau(x1 ^ x2 ^ x3 ^ rk)). sm4_one_round slides a four-word window
  // along, so each new word depends on the four before it.
  return x0 ^ sm4Lt(x1 ^ x2 ^ x3 ^ rk);
}

// Linear transform L' of the key schedule.
uint32_t CSm4Encryp::sm4CalciRK(uint32_t ka) {
  const uint32_t b = tau(ka);
  return b ^ rotl(b, 13) ^ rotl(b, 23);
}

void CSm4Encryp::sm4_setkey(uint32_t (&sk)[kRounds], const unsigned char* key) {
  // k holds the four seeded words plus one word per round; round key i is k[i + 4], and it feeds
  // the next three rounds.
  uint32_t k[kRounds + 4];
  for (int i = 0; i < 4; ++i) k[i] = loadBigEndian(key + kWordBytes * i) ^ kFK[i];
  for (int i = 0; i < kRounds; ++i) {
    k[i + 4] = k[i] ^ sm4CalciRK(k[i + 1] ^ k[i + 2] ^ k[i + 3] ^ kCK[i]);
    sk[i] = k[i + 4];
  }
  // The expanded words are key material, so they are wiped before the stack frame is released.
  OPENSSL_cleanse(k, sizeof(k));
}

void CSm4Encryp::sm4_setkey_enc(const unsigned char* key) {
  ctx.mode = SM4_ENCRYPT;
  sm4_setkey(ctx.sk, key);
}

// Decryption runs the same rounds with the round keys in reverse order.
void CSm4Encryp::sm4_setkey_dec(const unsigned char* key) {
  ctx.mode = SM4_DECRYPT;
  sm4_setkey(ctx.sk, key);
  // Swaps position i with position kRounds - 1 - i across the first half, so the key applied last
  // in encryption is applied first in decryption.
  for (int i = 0; i < kRounds / 2; ++i) {
    const uint32_t swap = ctx.sk[i];
    ctx.sk[i] = ctx.sk[kRounds - 1 - i];
    ctx.sk[kRounds - 1 - i] = swap;
  }
}

void CSm4Encryp::sm4_one_round(const uint32_t (&sk)[kRounds], const unsigned char* input, unsigned char* output) {
  // x[i + 4] is the output of round i; only the last four words form the cipher block.
  uint32_t x[kRounds + 4];
  for (int i = 0; i < 4; ++i) x[i] = loadBigEndian(input + kWordBytes * i);
  for (int i = 0; i < kRounds; ++i) x[i + 4] = sm4F(x[i], x[i + 1], x[i + 2], x[i + 3], sk[i]);
  // The output is the last four words in reverse order.
  for (int i = 0; i < 4; ++i) storeBigEndian(x[kRounds + 3 - i], output + kWordBytes * i);
  OPENSSL_cleanse(x, sizeof(x));
}

void CSm4Encryp::sm4_crypt_ecb(const unsigned char* input, int length, unsigned char* output) const {
  // Each block is processed independently with the same round keys, as ECB requires, so equal
  // plain blocks give equal cipher blocks.
  for (int offset = 0; offset < length; offset += SM4_BLOCK_SIZE)
    sm4_one_round(ctx.sk, input + offset, output + offset);
}

int CSm4Encryp::crypt(const unsigned char* input, int input_size, unsigned char* output) const {
  // The zero-padding helper decides how the final partial block is handled; the callback only runs
  // ECB over the length it is handed.
  cryptZeroPadded(input, input_size, SM4_BLOCK_SIZE, output,
                  [this](const unsigned char* in, unsigned char* out, int length) { sm4_crypt_ecb(in, length, out); });
  // Always 0 once the arguments have passed the checks, since nothing in the block work reports
  // failure.
  return 0;
}

int CSm4Encryp::EncrypData(const unsigned char* key, const unsigned char* input, int input_size,
                           unsigned char* output) {
  // The arguments are rejected before ctx is touched, so a failed call leaves the previous key
  // schedule in place.
  if (key == nullptr || input == nullptr || output == nullptr || input_size <= 0) return -1;
  sm4_setkey_enc(key);
  return crypt(input, input_size, output);
}

int CSm4Encryp::DecrypData(const unsigned char* key, const unsigned char* input, int input_size,
                           unsigned char* output) {
  if (key == nullptr || input == nullptr || output == nullptr || input_size <= 0) return -1;
  sm4_setkey_dec(key);
  return crypt(input, input_size, output);
}

}  // namespace korvaEncrypt
