#pragma once

// Terminal reports as a relay application receives them from a remote user: the inner
// text sealed under the collector's local key (SM4-CBC, zero IV, the text and its NUL
// padded with zeros to whole blocks, then Base64), made with OpenSSL directly.

#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

#include "collect/korva_collect.h"

namespace requests_test {

inline std::string SealForRelay(const std::string& text) {
  constexpr std::size_t kBlock = 16;
  std::vector<unsigned char> plain(text.begin(), text.end());
  plain.resize((text.size() + 1 + kBlock - 1) / kBlock * kBlock, 0);
  std::vector<unsigned char> cipher(plain.size());
  const unsigned char iv[kBlock] = {};
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int written = 0;
  int tail = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_sm4_cbc(), nullptr, SM4_D_KEY, iv) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
      EVP_EncryptUpdate(ctx.get(), cipher.data(), &written, plain.data(), static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), cipher.data() + written, &tail) != 1) {
    return std::string();
  }
  std::string base64((cipher.size() + 2) / 3 * 4 + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&base64[0]), cipher.data(), static_cast<int>(cipher.size()));
  base64.resize(static_cast<std::size_t>(length));
  return base64;
}

// An inner text of the collector's form: version, record, flag and error, three '@'.
inline const std::string kRelayedTerminalText = "1@UkVDT1JEX0JZX1JFTU9URV9VU0VS@0@";

}  // namespace requests_test
