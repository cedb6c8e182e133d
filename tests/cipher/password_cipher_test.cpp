/*
 * Tests the AES-128 block class, the key padding, the two Base64 codecs and the two password
 * ciphers CEncryptOpt and CKorvaEncryptOpt. The PasswordCipher fixture calls both init functions
 * before each of its tests. The password vectors come from an independent AES-128-ECB over
 * zero-padded text. Encrypt is thus checked as zero-pad, then AES-ECB, then Base64, and decrypt as
 * the reverse, including how large the decoded buffer is and where writing stops.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cipher/aes128.h"
#include "cipher/base64_codec.h"
#include "cipher/encrypt_opt.h"
#include "cipher_test_util.h"

using cipher_test::Bytes;
using cipher_test::fromHex;
using cipher_test::toHex;

namespace {

class PasswordCipher : public ::testing::Test {
 protected:
  void SetUp() override {
    CEncryptOpt::init();
    CKorvaEncryptOpt::init();
  }
};

// FIPS-197 appendix C.1.
TEST(AesBlock, MatchesFips197AppendixC1) {
  const Bytes key = fromHex("000102030405060708090a0b0c0d0e0f");
  Bytes block = fromHex("00112233445566778899aabbccddeeff");
  // AES takes a 16-byte key, and encode and decode work in place on one 16-byte block.
  const AES aes(key.data());
  aes.encode(block.data());
  EXPECT_EQ(toHex(block), "69c4e0d86a7b0430d8cdb78070b4c55a");
  aes.decode(block.data());
  EXPECT_EQ(toHex(block), "00112233445566778899aabbccddeeff");
}

TEST(AesBlock, BufferFormRunsEveryBlockStartingBelowLength) {
  const Bytes key = fromHex("000102030405060708090a0b0c0d0e0f");
  Bytes buffer = fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
  const AES aes(key.data());
  // A length of 17 still encodes both blocks, because the second one starts at 16, which is below
  // 17. Decoding with 32 restores both.
  aes.encode(buffer.data(), 17);
  EXPECT_EQ(toHex(buffer), "69c4e0d86a7b0430d8cdb78070b4c55a69c4e0d86a7b0430d8cdb78070b4c55a");
  aes.decode(buffer.data(), 32);
  EXPECT_EQ(toHex(buffer), "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
}

struct KeyPadCase {
  const char* field;
  const char* padded;
};

TEST(MykeyDisposs, PadsOnTheLeftAndNeverCuts) {
  const KeyPadCase cases[] = {
      {"12345", "0000000000012345"},
      {"", "0000000000000000"},
      {"abcdefghijklmnop", "abcdefghijklmnop"},
      {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
  };
  for (const auto& c : cases) {
    // Shorter keys are padded on the left with '0' to 16 characters, the empty key becomes sixteen
    // '0's, and longer keys come back whole.
    EXPECT_EQ(CEncryptOpt::MykeyDisposs(c.field, 16), c.padded) << c.field;
    EXPECT_EQ(CKorvaEncryptOpt::MykeyDisposs(c.field, 16), c.padded) << c.field;
  }
}

struct Base64Case {
  const char* plain;
  const char* encoded;
};

// RFC 4648 section 10.
constexpr Base64Case kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

// Codec::decode returns true on success and allocates the NUL-terminated result that STREQ reads.
// The test frees it with std::free.
template <typename Codec>
void expectRfc4648() {
  for (const auto& c : kRfc4648) {
    EXPECT_EQ(Codec::encode(c.plain, static_cast<int>(std::strlen(c.plain))), c.encoded);
    char* decoded = nullptr;
    int size = 0;
    ASSERT_TRUE(Codec::decode(c.encoded, &decoded, size));
    EXPECT_STREQ(decoded, c.plain) << c.encoded;
    std::free(decoded);
  }
}

TEST_F(PasswordCipher, Base64CodecsFollowRfc4648) {
  expectRfc4648<CBase64>();
  expectRfc4648<CKorvaBase64>();
}

struct DecodeSizeCase {
  std::string text;
  int size;
};

TEST_F(PasswordCipher, DecodedSizeCountsPadsAndRoundsToBlocks) {
  // Size rule shown by these cases: 3 * length / 4, minus one per '=', plus 4, rounded up to 16.
  // For example, 64 'A's give 48 + 4 = 52, which rounds to 64. The 22 'A's plus "==" give 18 - 2 +
  // 4 = 20, which rounds to 32.
  const DecodeSizeCase cases[] = {
      {"Zm9v", 16},                       // no "=": 3 + 4
      {"Zm9vYg==", 16},                   // "==" counts 2
      {"QQ===", 16},                      // "===" counts 3
      {std::string(22, 'A') + "==", 32},  // one cipher block
      {std::string(43, 'A') + "=", 48},   // two cipher blocks
      {std::string(64, 'A'), 64},         // 48 + 4, rounded
  };
  for (const auto& c : cases) {
    char* decoded = nullptr;
    int size = 0;
    ASSERT_TRUE(CBase64::decode(c.text.c_str(), &decoded, size));
    EXPECT_EQ(size, c.size) << c.text;
    std::free(decoded);
  }
}

struct PasswordVector {
  const char* text;
  const char* encoded;
};

// Made with: text padded with zero bytes | openssl enc -aes-128-ecb -K <key> -nopad | base64
constexpr char kPasswordKey[] = "0000000000012345";
constexpr PasswordVector kPasswordVectors[] = {
    {"secret", "tePIcJdmw11EK6w8pdBjvB=="},
    {"abcdefghijklmnop", "Ryzn4l1HlTHqlRUFTGfpuA=="},
    {"abcdefghijklmnopq", "Ryzn4l1HlTHqlRUFTGfpuFap+xWcpmxqqJML4FmZpUE="},
    {"bank-password-0123456789-0123456789-abcd", "oujf+fgddIgk24yotVfPNXeehmUIJsbF6zCsrnR1SrgZjtdpLzSNvR8Oq7ywlJ1g"},
};

TEST_F(PasswordCipher, EncryptMatchesIndependentAesEcb) {
  for (const auto& v : kPasswordVectors) {
    // The literal lives in read-only memory: a write into the input would fault.
    EXPECT_EQ(CEncryptOpt::encrypt(kPasswordKey, v.text), v.encoded) << v.text;
    EXPECT_EQ(CKorvaEncryptOpt::encrypt(kPasswordKey, v.text), v.encoded) << v.text;
  }
}

TEST_F(PasswordCipher, EncryptLengthFollowsBlockCount) {
  // For n bytes the text is zero-padded to ceil(n / 16) blocks, and Base64 turns 16k bytes into 4
  // * ceil(16k / 3) characters. So 1 to 16 bytes give 24, 32 bytes give 44, 48 give 64 and 64 give
  // 88.
  const std::pair<int, std::size_t> cases[] = {{1, 24}, {16, 24}, {17, 44}, {32, 44}, {33, 64}, {48, 64}, {64, 88}};
  for (const auto& c : cases) {
    const std::string text(static_cast<std::size_t>(c.first), 'x');
    EXPECT_EQ(CEncryptOpt::encrypt(kPasswordKey, text.c_str()).size(), c.second) << c.first;
  }
  // Empty text gives an empty string, not an encrypted empty block.
  EXPECT_EQ(CEncryptOpt::encrypt(kPasswordKey, ""), "");
}

TEST_F(PasswordCipher, OnlyTheFirstSixteenKeyBytesCount) {
  // A key tail after 16 characters is ignored, while a change in the first 16 characters changes
  // the result.
  EXPECT_EQ(CEncryptOpt::encrypt("0000000000012345-tail", "secret"), "tePIcJdmw11EK6w8pdBjvB==");
  EXPECT_NE(CEncryptOpt::encrypt("1000000000012345", "secret"), "tePIcJdmw11EK6w8pdBjvB==");
}

TEST_F(PasswordCipher, SwitchingKeysBetweenCallsUsesEachKey) {
  const std::string other = CEncryptOpt::encrypt("abcdefghijklmnop", "secret");
  // Alternating keys several times checks that each call uses its own key and not a key schedule
  // left over from the call before.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(CEncryptOpt::encrypt(kPasswordKey, "secret"), "tePIcJdmw11EK6w8pdBjvB==");
    EXPECT_EQ(CEncryptOpt::encrypt("abcdefghijklmnop", "secret"), other);
  }
  EXPECT_NE(other, "tePIcJdmw11EK6w8pdBjvB==");
}

constexpr unsigned char kUntouched = 0xAA;

TEST_F(PasswordCipher, DecryptGivesTheTextThenZerosAndWritesNoFurther) {
  for (const auto& v : kPasswordVectors) {
    const std::string text = v.text;
    // The decode rule leaves one block of room after the cipher blocks.
    const std::size_t decodedSize = ((text.size() + 15) / 16 + 1) * 16;
    std::vector<char> ret(decodedSize + 16, static_cast<char>(kUntouched));
    int size = 0;
    // The return value must be the buffer that was passed in, and size must come back as
    // decodedSize.
    EXPECT_EQ(CKorvaEncryptOpt::decrypt(kPasswordKey, v.encoded, ret.data(), &size), ret.data());
    EXPECT_EQ(static_cast<std::size_t>(size), decodedSize) << v.text;
    EXPECT_EQ(std::string(ret.data()), text);
    for (std::size_t i = text.size(); i < decodedSize; ++i) EXPECT_EQ(ret[i], 0) << v.text << " at " << i;
    for (std::size_t i = decodedSize; i < ret.size(); ++i)
      EXPECT_EQ(static_cast<unsigned char>(ret[i]), kUntouched) << v.text << " at " << i;

    // CEncryptOpt::decrypt gets a buffer of exactly decodedSize bytes, the room the decode rule
    // asks for.
    std::vector<char> plain(decodedSize, 'z');
    CEncryptOpt::decrypt(kPasswordKey, v.encoded, plain.data());
    EXPECT_EQ(std::string(plain.data()), text);
  }
}

}  // namespace
