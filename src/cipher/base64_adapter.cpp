/*
 * Base64-encodes and decodes for CEncryp_BASE64 through an OpenSSL BIO chain: a Base64 filter in
 * front of a memory BIO. The key argument is ignored, and the text carries no line breaks.
 */
#include <openssl/bio.h>
#include <openssl/buffer.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>

#include "cipher/cipher_adapters.h"

namespace korvaEncrypt {

namespace {

struct BioChainFree {
  void operator()(BIO* bio) const { BIO_free_all(bio); }
};
using BioChain = std::unique_ptr<BIO, BioChainFree>;

// A Base64 filter without line breaks in front of the given end.
BioChain base64Over(BIO* end) {
  if (end == nullptr) return nullptr;
  BIO* filter = BIO_new(BIO_f_base64());
  if (filter == nullptr) {
    // The end BIO is handed to this function, so it is freed here when no chain can own it.
    BIO_free(end);
    return nullptr;
  }
  BIO_set_flags(filter, BIO_FLAGS_BASE64_NO_NL);
  return BioChain(BIO_push(filter, end));
}

bool validArguments(const unsigned char* input, int input_size, const unsigned char* output, const int* output_size) {
  return input != nullptr && output != nullptr && output_size != nullptr && input_size > 0;
}

}  // namespace

int CEncryp_BASE64::EncrypData(const unsigned char*, const unsigned char* input, int input_size, unsigned char* output,
                               int* output_size) {
  if (!validArguments(input, input_size, output, output_size)) return -1;
  BioChain chain = base64Over(BIO_new(BIO_s_mem()));
  if (!chain) return -1;
  if (BIO_write(chain.get(), input, input_size) != input_size) return -1;
  // Flushing writes the last partial group with its padding; for example, 5 input bytes become 8
  // characters.
  if (BIO_flush(chain.get()) != 1) return -1;
  BUF_MEM* text = nullptr;
  BIO_get_mem_ptr(BIO_next(chain.get()), &text);
  if (text == nullptr) return -1;
  // Only the characters are copied, with no NUL after them.
  std::memcpy(output, text->data, text->length);
  *output_size = static_cast<int>(text->length);
  return 0;
}

int CEncryp_BASE64::DecrypData(const unsigned char*, const unsigned char* input, int input_size, unsigned char* output,
                               int* output_size) {
  if (!validArguments(input, input_size, output, output_size)) return -1;
  // On entry *output_size is the room in output; on return it is the number of bytes decoded.
  const int capacity = *output_size;
  BioChain chain = base64Over(BIO_new_mem_buf(input, input_size));
  if (!chain) return -1;
  int decoded = 0;
  while (decoded < capacity) {
    const int read = BIO_read(chain.get(), output + decoded, capacity - decoded);
    if (read <= 0) break;
    decoded += read;
  }
  *output_size = decoded;
  // Empty or unreadable text decodes to nothing and fails.
  return decoded > 0 ? 0 : -1;
}

}  // namespace korvaEncrypt
