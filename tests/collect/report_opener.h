/*
 * Reverses the sealing in two layers. openReport Base64-decodes the outer text and decrypts it,
 * keeps the bytes before the first NUL as the inner text and splits it at '@', which must give
 * exactly four parts. The second part is itself Base64; once decoded and decrypted block by block
 * it becomes the record, which is split at '@', its first piece dropped and '&at' read back as
 * '@'. opened and recordOpened show how far opening got, so a test can tell a broken outer layer
 * from a broken record.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Opens a sealed terminal report the way the trading system does, with OpenSSL directly
// (not through the library): Base64, SM4-CBC with a zero IV, then per 256-byte block RSA
// with PKCS#1 v1.5 padding under the private key.
namespace collect_test {

using Bytes = std::vector<unsigned char>;

constexpr int kSm4KeySize = 16;
constexpr int kRsaBlockSize = 256;
constexpr int kRecordFieldCount = 10;

// A missing file gives an empty string rather than an error.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

inline bool base64Decode(const std::string& text, Bytes& bytes) {
  // Only whole four-character groups are accepted; empty text is refused as well.
  if (text.empty() || text.size() % 4 != 0) return false;
  bytes.assign(text.size() / 4 * 3, 0);
  const int decoded =
      EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (decoded < 0) return false;
  std::size_t pad = 0;
  while (pad < 2 && text[text.size() - 1 - pad] == '=') ++pad;
  bytes.resize(static_cast<std::size_t>(decoded) - pad);
  return true;
}

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct KeyContextFree {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

// Whole blocks only; pad bytes stay, as the receiver reads up to the NUL.
inline bool sm4CbcDecrypt(const Bytes& cipher, const unsigned char* key, Bytes& plain) {
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
  const unsigned char iv[kSm4KeySize] = {};
  if (!context || EVP_DecryptInit_ex(context.get(), EVP_sm4_cbc(), nullptr, key, iv) != 1) return false;
  // Padding is off, so no pad block is checked or removed, and a cipher length that is not a whole
  // number of 16-byte blocks makes the final step fail.
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  // One block of slack beyond the input for what the update and final steps write.
  plain.assign(cipher.size() + kSm4KeySize, 0);
  int length = 0;
  int tail = 0;
  if (EVP_DecryptUpdate(context.get(), plain.data(), &length, cipher.data(), static_cast<int>(cipher.size())) != 1 ||
      EVP_DecryptFinal_ex(context.get(), plain.data() + length, &tail) != 1)
    return false;
  plain.resize(static_cast<std::size_t>(length + tail));
  return true;
}

inline bool rsaDecrypt(const Bytes& cipher, const std::string& privatePem, std::string& plain) {
  std::unique_ptr<BIO, decltype(&BIO_free)> source(
      BIO_new_mem_buf(privatePem.data(), static_cast<int>(privatePem.size())), BIO_free);
  std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PrivateKey(source.get(), nullptr, nullptr, nullptr));
  // The cipher must be one or more whole 256-byte blocks.
  if (!key || cipher.empty() || cipher.size() % kRsaBlockSize != 0) return false;
  plain.clear();
  for (std::size_t offset = 0; offset < cipher.size(); offset += kRsaBlockSize) {
    // A fresh context per block; each block decrypts on its own and the plaintexts are joined in
    // order.
    std::unique_ptr<EVP_PKEY_CTX, KeyContextFree> context(EVP_PKEY_CTX_new(key.get(), nullptr));
    unsigned char block[kRsaBlockSize];
    std::size_t length = sizeof(block);
    if (!context || EVP_PKEY_decrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_decrypt(context.get(), block, &length, cipher.data() + offset, kRsaBlockSize) != 1)
      return false;
    plain.append(reinterpret_cast<const char*>(block), length);
  }
  return true;
}

inline std::vector<std::string> split(const std::string& text, char separator) {
  // Starting with one empty part means n separators give n+1 parts: 'a@@b' gives 'a', '', 'b', and
  // empty text gives one empty part.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

inline std::string unescape(std::string text) {
  // The search resumes just past each new '@', so '&&atat' becomes '&@at' and the remaining 'at'
  // is not rescanned.
  for (std::size_t at = text.find("&at"); at != std::string::npos; at = text.find("&at", at + 1))
    text.replace(at, 3, "@");
  return text;
}

struct OpenedReport {
  bool opened = false;             // the outer layer opened and held a NUL
  std::string inner;               // up to the NUL
  std::vector<std::string> parts;  // the inner text split at "@"
  bool recordOpened = false;
  std::string record;
  std::vector<std::string> fields;  // after the type "2", each with "&at" read back as "@"

  // at() throws unless parts has that many entries; openReport fills parts only after the outer
  // layer opened.
  const std::string& keyVersion() const { return parts.at(0); }
  const std::string& sealedRecord() const { return parts.at(1); }
  const std::string& flag() const { return parts.at(2); }
  const std::string& error() const { return parts.at(3); }
};

inline OpenedReport openReport(const std::string& sealed, const unsigned char* sm4Key, const std::string& privatePem) {
  OpenedReport report;
  Bytes cipher;
  Bytes plain;
  // Either failure returns with opened still false.
  if (!base64Decode(sealed, cipher) || !sm4CbcDecrypt(cipher, sm4Key, plain)) return report;
  const auto nul = std::find(plain.begin(), plain.end(), '\0');
  // Decrypted bytes without a NUL are not accepted as an opened outer layer.
  if (nul == plain.end()) return report;
  report.opened = true;
  report.inner.assign(plain.begin(), nul);
  report.parts = split(report.inner, '@');
  // Any count other than four stops here with opened true and recordOpened false.
  if (report.parts.size() != 4) return report;
  Bytes recordCipher;
  if (!base64Decode(report.sealedRecord(), recordCipher) || !rsaDecrypt(recordCipher, privatePem, report.record))
    return report;
  report.recordOpened = true;
  const std::vector<std::string> raw = split(report.record, '@');
  // raw[0] is the record type and is skipped; every later piece becomes a field.
  for (std::size_t i = 1; i < raw.size(); ++i) report.fields.push_back(unescape(raw[i]));
  return report;
}

}  // namespace collect_test
