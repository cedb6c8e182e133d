/*
 * Provides header-only helpers for the cipher tests: hex conversion both ways, text to bytes, a
 * non-const key pointer from a string, reading a test data file, and taking the Base64 body out of
 * a PEM text. None of them keeps any state.
 */
#pragma once

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cipher_test {

using Bytes = std::vector<unsigned char>;

// Reads pairs of hex digits, so an odd final digit is dropped: "0a1" gives the single byte 0x0a.
// std::stoi throws std::invalid_argument when a pair does not start with a hex digit.
inline Bytes fromHex(const std::string& hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

inline std::string toHex(const unsigned char* data, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    // Writes the high nibble first, then the low one, in lower case: 0xAB gives "ab".
    hex += digits[data[i] >> 4];
    hex += digits[data[i] & 0x0F];
  }
  return hex;
}

inline std::string toHex(const Bytes& bytes) { return toHex(bytes.data(), bytes.size()); }

inline Bytes textBytes(const std::string& text, bool withNul) {
  Bytes bytes(text.begin(), text.end());
  // withNul adds a trailing zero byte so the buffer can also be read as a C string.
  if (withNul) bytes.push_back('\0');
  return bytes;
}

inline unsigned char* key(const std::string& text) {
  // The pointer refers into text, so it is valid only while text lives and is not changed.
  return reinterpret_cast<unsigned char*>(const_cast<char*>(text.c_str()));
}

inline std::string readTestFile(const std::string& name) {
  // The path prefix comes from the KORVA_CIPHER_TEST_DATA macro. A file that cannot be opened
  // gives an empty string, not an error.
  std::ifstream in(std::string(KORVA_CIPHER_TEST_DATA) + "/" + name);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The Base64 body of a PEM text, with its line breaks or joined into one line.
inline std::string pemBody(const std::string& pem, bool joined) {
  std::istringstream lines(pem);
  std::string line, body;
  while (std::getline(lines, line)) {
    // Lines starting with five dashes, the BEGIN and END markers, are left out of the body.
    if (line.rfind("-----", 0) == 0) continue;
    // A newline goes only between body lines, never after the last one.
    if (!body.empty() && !joined) body += '\n';
    body += line;
  }
  return body;
}

}  // namespace cipher_test
