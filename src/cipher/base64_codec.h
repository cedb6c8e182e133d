#pragma once

#include <array>
#include <mutex>
#include <string>

// Base64 with a settable alphabet: digits at positions 0-63, the pad character at 64.
// The table is process-wide and may be rewritten while other threads encode, so it is
// read and written only as a whole under its lock.
class Base64Alphabet {
 public:
  static constexpr int kDigitCount = 64;
  static constexpr int kPadPosition = 64;
  static constexpr std::size_t kUsedSize = kPadPosition + 1;
  using Table = std::array<char, kUsedSize>;

  constexpr Base64Alphabet() = default;
  // Takes the first kUsedSize characters of the NUL-terminated text; missing ones stay NUL.
  void assign(const char* base);
  Table snapshot() const;

 private:
  mutable std::mutex lock_;
  Table table_{};
};

// Base64 text of data_len bytes; a NUL-terminated buffer from malloc (the caller frees
// it), null without memory. *out_len receives the buffer size.
char* base64EncodeWith(const Base64Alphabet::Table& base, const char* data, int data_len, int* out_len);
// Decodes data_len characters into a zero-filled malloc buffer whose size, reported in
// *out_len even when no memory could be had, is the decoded size rounded up to whole
// 16-byte blocks (room for the cipher blocks a text carries). *data_bytes, when given,
// receives the number of whole bytes the characters carry. Null without memory.
char* base64DecodeWith(const Base64Alphabet::Table& base, const char* data, int data_len, int* out_len,
                       int* data_bytes = nullptr);
// Position of ch among the 64 digits; 0 for a character outside the alphabet.
char base64FindPos(const Base64Alphabet::Table& base, char ch);

enum class Base64TableId { password, library };

// One codec per alphabet table; CBase64 serves the password cipher, CKorvaBase64 the
// cipher library. Setting one table does not set the other.
template <Base64TableId Id>
class Base64Codec {
 public:
  // Replaces the alphabet; until the first call every digit is NUL and encode gives "".
  static void init(const char* base) { m_base.assign(base); }
  // Base64 text of data_len bytes up to its first NUL; "" without memory.
  static std::string encode(const char* data, int data_len);
  // Decodes the NUL-terminated text b64 into *out_ (malloc, the caller frees) of out_len
  // bytes; false, with *out_ null, when no buffer could be had.
  static bool decode(const char* b64, char** out_, int& out_len, int* data_bytes = nullptr);

 private:
  static inline Base64Alphabet m_base;
};

using CBase64 = Base64Codec<Base64TableId::password>;
using CKorvaBase64 = Base64Codec<Base64TableId::library>;

extern template class Base64Codec<Base64TableId::password>;
extern template class Base64Codec<Base64TableId::library>;
