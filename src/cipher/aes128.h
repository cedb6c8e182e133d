#pragma once

#include <cstddef>

// Own AES-128 (FIPS-197, 10 rounds) for the password cipher. The state is a 4x4 byte
// matrix filled column by column: byte i of a block is row i % 4, column i / 4.
class AES {
 public:
  static constexpr int kBlockSize = 16;
  static constexpr int kKeySize = 16;

  // Reads exactly kKeySize bytes at key.
  explicit AES(const unsigned char* key);
  ~AES();
  AES(const AES&) = default;
  AES& operator=(const AES&) = default;

  // In place, ECB, over the blocks that start below length. A partial last block is
  // processed whole, so the buffer must reach the next multiple of 16 bytes.
  // encode with length 0 takes the text length of input plus its NUL.
  void* encode(void* input, int length) const;
  void* decode(void* input, int length) const;
  // One 16-byte block in place.
  unsigned char* encode(unsigned char* input) const;
  unsigned char* decode(unsigned char* input) const;

 private:
  static constexpr int kRounds = 10;
  static constexpr int kWords = 4;
  // Indexed [row][column] only: a pointer to one row reaches that row alone, and walking
  // all 16 bytes through it is undefined behaviour that the optimiser may act on.
  using State = unsigned char[kWords][kWords];

  void KeyExpansion(const unsigned char* key);
  static unsigned char FFmul(unsigned char a, unsigned char b);
  static void SubBytes(State& state);
  static void ShiftRows(State& state);
  static void MixColumns(State& state);
  void AddRoundKey(State& state, int round) const;
  static void InvSubBytes(State& state);
  static void InvShiftRows(State& state);
  static void InvMixColumns(State& state);
  void Cipher(unsigned char* block) const;
  void InvCipher(unsigned char* block) const;

  static const unsigned char Sbox[256];
  static const unsigned char InvSbox[256];
  // Round keys [round][row][column].
  unsigned char w[kRounds + 1][kWords][kWords];
};

// The cipher library's own copy of the password cipher uses the same block cipher.
using CKorvaAES = AES;
