#pragma once

#include <string>

// Password cipher applied with the session key: AES-128-ECB over the text padded with
// zero bytes to whole blocks, then Base64. The operations keep no object state.
class CEncryptOpt {
 public:
  // Sets the standard Base64 alphabet (RFC 4648 digits, "=" pad) of the password codec.
  static void init();
  // data left-padded with '0' to field_len characters; a longer text is never cut.
  static std::string MykeyDisposs(const char* data, const int field_len);
  // Base64 of the cipher blocks of the text in_, keyed by the first 16 bytes at key.
  // An empty text gives "". in_ is only read.
  static std::string encrypt(const char* key, const char* in_);
  // Opens a text made by encrypt into ret and returns ret (untouched when nothing could
  // be decoded). ret must hold the decoded size: 3 bytes per 4 characters, rounded up to
  // whole 16-byte blocks (32 bytes for the 24 characters of a one-block text).
  static char* decrypt(const char* key, const char* in_, char* ret);
};

// The cipher library's own copy of the password cipher, with a Base64 table of its own.
class CKorvaEncryptOpt {
 public:
  static void init();
  static std::string MykeyDisposs(const char* data, const int field_len);
  static std::string encrypt(const char* key, const char* in_);
  // As CEncryptOpt::decrypt; *output_size receives the decoded size in every case.
  static char* decrypt(const char* key, const char* in_, char* ret, int* output_size);
};
