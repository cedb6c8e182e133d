#pragma once

#include <openssl/crypto.h>

#include <climits>
#include <cstring>

namespace korvaEncrypt {

constexpr int kMaxBlockSize = 16;

// Computed wide: an int size near INT_MAX rounds up past INT_MAX.
constexpr long long roundUpTo(long long size, int block) { return (size + block - 1) / block * block; }

// Cipher lengths are reported in an int; a longer output cannot be reported.
constexpr bool fitsReportedSize(long long size) { return size <= INT_MAX; }

// Runs crypt(in, out, length) over the whole blocks of input and then over a zero-padded
// copy of the last partial block, so no block call reads past input_size. output receives
// input_size rounded up to whole blocks. crypt may keep state between its two calls (an IV).
template <typename Crypt>
void cryptZeroPadded(const unsigned char* input, int input_size, int block_size, unsigned char* output, Crypt&& crypt) {
  const int whole = input_size / block_size * block_size;
  if (whole > 0) crypt(input, output, whole);
  const int tail = input_size - whole;
  if (tail == 0) return;
  unsigned char last[kMaxBlockSize] = {};
  std::memcpy(last, input + whole, static_cast<std::size_t>(tail));
  crypt(last, output + whole, block_size);
  OPENSSL_cleanse(last, sizeof(last));
}

}  // namespace korvaEncrypt
