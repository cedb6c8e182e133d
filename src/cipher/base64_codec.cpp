/*
 * Implements Base64 with a swappable alphabet. Each call copies the whole table under its lock and
 * then encodes or decodes from that copy, so a concurrent init never mixes two alphabets within
 * one text. Decoding sizes its buffer to whole 16-byte cipher blocks and keeps a zero byte at its
 * end.
 */
#include "cipher/base64_codec.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBitsPerDigit = 6;
constexpr int kBitsPerByte = 8;
constexpr int kGroupBytes = 3;
constexpr int kGroupDigits = 4;
constexpr int kGroupBits = kGroupBytes * kBitsPerByte;
constexpr unsigned kDigitMask = 0x3F;
constexpr unsigned kByteMask = 0xFF;
constexpr int kCipherBlock = 16;
// "=" is counted among the last three characters only.
constexpr int kPadWindow = 3;

// Rounds up to whole cipher blocks; for example, 22 becomes 32.
int roundUpToBlock(int size) { return (size + kCipherBlock - 1) / kCipherBlock * kCipherBlock; }

int countTrailingPads(const char* data, int data_len, char pad) {
  int count = 0;
  // Pads are counted anywhere in the window, not only as a contiguous run. The window caps the
  // count at 3, the last index of kExtraByPads.
  for (int i = data_len > kPadWindow ? data_len - kPadWindow : 0; i < data_len; ++i)
    if (data[i] == pad) ++count;
  return count;
}

// 3 bytes per 4 characters, plus room for a last partial group as the pads tell it.
int decodedCapacity(int data_len, int pads) {
  static constexpr int kExtraByPads[] = {4, 4, 3, 2};
  // For example, 8 characters with 1 pad give 3 * 2 + 4 = 10, rounded up to 16.
  return roundUpToBlock(kGroupBytes * (data_len / kGroupDigits) + kExtraByPads[pads]);
}

}  // namespace

void Base64Alphabet::assign(const char* base) {
  Table table{};
  // The new table is built outside the lock and swapped in whole, so a snapshot never sees half of
  // it.
  if (base != nullptr) std::memcpy(table.data(), base, strnlen(base, kUsedSize));
  std::lock_guard<std::mutex> guard(lock_);
  table_ = table;
}

Base64Alphabet::Table Base64Alphabet::snapshot() const {
  std::lock_guard<std::mutex> guard(lock_);
  return table_;
}

char base64FindPos(const Base64Alphabet::Table& base, char ch) {
  // Only the 64 digits are searched, so the pad character also maps to 0.
  const void* found = std::memchr(base.data(), ch, Base64Alphabet::kDigitCount);
  if (found == nullptr) return 0;
  return static_cast<char>(static_cast<const char*>(found) - base.data());
}

char* base64EncodeWith(const Base64Alphabet::Table& base, const char* data, int data_len, int* out_len) {
  const int length = data_len > 0 ? data_len : 0;
  // Rejects lengths whose text size would overflow int.
  if (length > (INT_MAX - 1) / kGroupDigits * kGroupBytes) return nullptr;
  // Four characters per started group of three bytes, plus the NUL; for example, 5 bytes give 4 *
  // 2 + 1 = 9.
  const int size = kGroupDigits * ((length + kGroupBytes - 1) / kGroupBytes) + 1;
  char* out = static_cast<char*>(std::calloc(static_cast<std::size_t>(size), 1));
  if (out == nullptr) return nullptr;
  *out_len = size;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  char* cursor = out;
  for (int offset = 0; offset < length; offset += kGroupBytes) {
    const int taken = length - offset < kGroupBytes ? length - offset : kGroupBytes;
    unsigned group = 0;
    for (int i = 0; i < kGroupBytes; ++i) group = (group << kBitsPerByte) | (i < taken ? bytes[offset + i] : 0u);
    // taken bytes give taken + 1 digits; the rest of the group is padding.
    for (int i = 0; i < kGroupDigits; ++i) {
      const unsigned digit = (group >> (kGroupBits - kBitsPerDigit * (i + 1))) & kDigitMask;
      *cursor++ = i <= taken ? base[digit] : base[Base64Alphabet::kPadPosition];
    }
  }
  *cursor = '\0';
  return out;
}

char* base64DecodeWith(const Base64Alphabet::Table& base, const char* data, int data_len, int* out_len,
                       int* data_bytes) {
  const int length = data_len > 0 ? data_len : 0;
  const int pads = countTrailingPads(data, length, base[Base64Alphabet::kPadPosition]);
  const int size = decodedCapacity(length, pads);
  *out_len = size;
  const int digits = length - pads;
  // For example, 7 digits carry 7 * 6 / 8 = 5 whole bytes.
  if (data_bytes != nullptr)
    *data_bytes = static_cast<int>(static_cast<long long>(digits) * kBitsPerDigit / kBitsPerByte);
  auto* out = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(size), 1));
  if (out == nullptr) return nullptr;
  int written = 0;
  for (int offset = 0; offset < digits; offset += kGroupDigits) {
    const int taken = digits - offset < kGroupDigits ? digits - offset : kGroupDigits;
    unsigned group = 0;
    for (int i = 0; i < kGroupDigits; ++i)
      group =
          (group << kBitsPerDigit) | (i < taken ? static_cast<unsigned>(base64FindPos(base, data[offset + i])) : 0u);
    // One character gives one byte, two give two, three or four give three.
    const int emitted = taken < kGroupBytes ? taken : kGroupBytes;
    // Stopping at size - 1 keeps the last byte zero, so the result also ends as text.
    for (int i = 0; i < emitted && written < size - 1; ++i)
      out[written++] = static_cast<unsigned char>((group >> (kGroupBits - kBitsPerByte * (i + 1))) & kByteMask);
  }
  return reinterpret_cast<char*>(out);
}

template <Base64TableId Id>
std::string Base64Codec<Id>::encode(const char* data, int data_len) {
  int size = 0;
  char* text = base64EncodeWith(m_base.snapshot(), data, data_len, &size);
  if (text == nullptr) return std::string();
  // The text is copied into the string and the malloc buffer is freed.
  std::string result(text);
  std::free(text);
  return result;
}

template <Base64TableId Id>
bool Base64Codec<Id>::decode(const char* b64, char** out_, int& out_len, int* data_bytes) {
  *out_ = base64DecodeWith(m_base.snapshot(), b64, static_cast<int>(strnlen(b64, INT_MAX)), &out_len, data_bytes);
  return *out_ != nullptr;
}

// Both codecs are instantiated here; the header's extern declarations keep other files from
// instantiating them again.
template class Base64Codec<Base64TableId::password>;
template class Base64Codec<Base64TableId::library>;
