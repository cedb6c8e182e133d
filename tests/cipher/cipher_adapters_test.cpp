/*
 * Checks the cipher adapter classes against published test vectors and against each other: AES in
 * ECB and CBC for three key sizes, the in-house SM4 against the library SM4, DES with binary and
 * text keys, MD5 hex digests, Base64, and RSA over several chunk counts. Every call goes through a
 * fresh temporary adapter object. The SM4 mode test still relies on the per-thread context the
 * adapter keeps behind those objects. The hex helpers from cipher_test_util.h turn the vectors
 * into byte buffers and back, and the RSA fixture loads PEM keys from the test data directory. A
 * return of 0 means success and -1 means refusal throughout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cipher/cipher_adapters.h"
#include "cipher_test_util.h"

using cipher_test::Bytes;
using cipher_test::fromHex;
using cipher_test::pemBody;
using cipher_test::readTestFile;
using cipher_test::toHex;
using namespace korvaEncrypt;

namespace {

// One vector holds a hex key and the expected hex cipher of the shared plain block. The key length
// sets the AES size: 32, 48 and 64 hex digits give 16, 24 and 32 bytes.
struct AesVector {
  const char* key;
  const char* cipher;
};

// FIPS-197 appendix C.1 to C.3; plain text 00112233445566778899aabbccddeeff.
TEST(AesAdapter, MatchesFips197ForEveryKeySizeAndMode) {
  const AesVector vectors[] = {
      {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
  };
  const Bytes plain = fromHex("00112233445566778899aabbccddeeff");
  for (const auto& v : vectors) {
    const Bytes key = fromHex(v.key);
    // One block with a zero IV: CBC gives the ECB block.
    for (ENCRYPT_TYPE type : {ENCRYPT_TYPE_OPESSL_AES_ECB, ENCRYPT_TYPE_OPESSL_AES_CBC}) {
      // The output buffers hold exactly one block, so a 16-byte input is expected to give 16 bytes
      // with no extra padding block.
      Bytes cipher(16), back(16);
      ASSERT_EQ(
          CAesEncryp().EncrypData(type, key.data(), static_cast<int>(key.size()), plain.data(), 16, cipher.data()), 0);
      // The key and the type are streamed so that a failure names the vector and the mode it came
      // from.
      EXPECT_EQ(toHex(cipher), v.cipher) << v.key << " type " << type;
      ASSERT_EQ(CAesEncryp().DecrypData(type, key.data(), static_cast<int>(key.size()), cipher.data(), 16, back.data()),
                0);
      EXPECT_EQ(back, plain);
    }
  }
}

TEST(AesAdapter, RefusesOtherKeySizesAndTypes) {
  const Bytes key(32, 1);
  const Bytes input(16, 2);
  Bytes output(16);
  // The key buffer has 32 bytes, so the 20 bytes read for this length stay inside it; 20 is not an
  // AES key size, and ENCRYPT_TYPE_SM4 in the next call is not an AES type.
  EXPECT_EQ(CAesEncryp().EncrypData(ENCRYPT_TYPE_OPESSL_AES_ECB, key.data(), 20, input.data(), 16, output.data()), -1);
  EXPECT_EQ(CAesEncryp().EncrypData(ENCRYPT_TYPE_SM4, key.data(), 16, input.data(), 16, output.data()), -1);
}

// GB/T 32907 example: key = plain text = 0123456789abcdeffedcba9876543210.
constexpr char kSm4Standard[] = "0123456789abcdeffedcba9876543210";
constexpr char kSm4StandardCipher[] = "681edf34d206965e86b3e94f536e4246";

// The same key and block go through the in-house CSm4Encryp and the library-backed
// COpensslSM4Encryp in ECB. Both must give the standard cipher, and the in-house decrypt must give
// back the plain text.
TEST(Sm4Adapters, OwnAndLibraryMatchTheStandardExample) {
  const Bytes key = fromHex(kSm4Standard);
  const Bytes plain = fromHex(kSm4Standard);
  Bytes own(16), library(16), back(16);
  ASSERT_EQ(CSm4Encryp().EncrypData(key.data(), plain.data(), 16, own.data()), 0);
  EXPECT_EQ(toHex(own), kSm4StandardCipher);
  ASSERT_EQ(CSm4Encryp().DecrypData(key.data(), own.data(), 16, back.data()), 0);
  EXPECT_EQ(back, plain);
  ASSERT_EQ(COpensslSM4Encryp().EncrypData(ENCRYPT_TYPE_OPENSSL_SM4_ECB, key.data(), plain.data(), 16, library.data()),
            0);
  EXPECT_EQ(toHex(library), kSm4StandardCipher);
}

TEST(Sm4Adapters, OwnSm4AgreesWithTheLibraryOnRandomBlocks) {
  // The fixed seed makes the 64 random keys and inputs the same on every run, so a mismatch can be
  // reproduced.
  std::mt19937 random(20240607);
  for (int round = 0; round < 64; ++round) {
    // The 64-byte input is four SM4 blocks, so ECB is compared over several blocks and not just
    // one.
    Bytes key(16), plain(64);
    for (auto& b : key) b = static_cast<unsigned char>(random());
    for (auto& b : plain) b = static_cast<unsigned char>(random());
    Bytes own(64), library(64);
    ASSERT_EQ(CSm4Encryp().EncrypData(key.data(), plain.data(), 64, own.data()), 0);
    ASSERT_EQ(
        COpensslSM4Encryp().EncrypData(ENCRYPT_TYPE_OPENSSL_SM4_ECB, key.data(), plain.data(), 64, library.data()), 0);
    EXPECT_EQ(own, library) << "round " << round;
  }
}

// The 17 bytes are one full block plus one byte, so PKCS#7 pads to 32 bytes with 15 bytes of value
// 15 (32 - 17 = 15). Decrypt hands back all 32 bytes, pad included.
TEST(Sm4Adapters, CbcPadsPartialInputWithPkcs7AndKeepsPadOnDecrypt) {
  const Bytes key = fromHex(kSm4Standard);
  const Bytes plain(17, 'p');
  Bytes cipher(32), back(32);
  ASSERT_EQ(COpensslSM4Encryp().EncrypData(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key.data(), plain.data(), 17, cipher.data()),
            0);
  ASSERT_EQ(COpensslSM4Encryp().DecrypData(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key.data(), cipher.data(), 32, back.data()),
            0);
  EXPECT_EQ(Bytes(back.begin(), back.begin() + 17), plain);
  EXPECT_EQ(Bytes(back.begin() + 17, back.end()), Bytes(15, 15));

  // Zero IV: inputs that share their first block share their first cipher block.
  Bytes other = plain;
  // Only a byte in the second block changes; the first 16 bytes stay equal.
  other[16] = 'q';
  Bytes otherCipher(32);
  ASSERT_EQ(
      COpensslSM4Encryp().EncrypData(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key.data(), other.data(), 17, otherCipher.data()),
      0);
  // With a zero IV the first CBC block depends only on the first plain block. The two ciphers must
  // therefore match in bytes 0 to 15 and differ somewhere after.
  EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 16), Bytes(otherCipher.begin(), otherCipher.begin() + 16));
  EXPECT_NE(cipher, otherCipher);
}

// Each thread keeps its last context: a change of mode under the same key must not reuse it.
TEST(Sm4Adapters, ModeChangeUnderTheSameKeyTakesTheNewMode) {
  const Bytes key = fromHex(kSm4Standard);
  // The input is two copies of the standard block, 32 bytes.
  const Bytes plain = fromHex(std::string(kSm4Standard) + kSm4Standard);
  // A second round makes sure the switch back from CBC to ECB under the same key is also checked,
  // not only ECB to CBC.
  for (int round = 0; round < 2; ++round) {
    Bytes ecb(32), cbc(32);
    ASSERT_EQ(COpensslSM4Encryp().EncrypData(ENCRYPT_TYPE_OPENSSL_SM4_ECB, key.data(), plain.data(), 32, ecb.data()),
              0);
    // ECB encrypts each block on its own, so the hex is the standard cipher twice.
    EXPECT_EQ(toHex(ecb), std::string(kSm4StandardCipher) + kSm4StandardCipher);
    ASSERT_EQ(COpensslSM4Encryp().EncrypData(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key.data(), plain.data(), 32, cbc.data()),
              0);
    // The first CBC block equals the ECB block because the IV is zero. The second block is chained
    // with the first cipher block, so it must differ from the standard cipher.
    EXPECT_EQ(toHex(cbc).substr(0, 32), kSm4StandardCipher);
    EXPECT_NE(toHex(cbc).substr(32), kSm4StandardCipher);
  }
}

// A 20-byte decrypt is not a whole number of 16-byte blocks, so it is refused. Encrypting with the
// non-library type ENCRYPT_TYPE_SM4 returns 0 yet leaves every 0xAA byte of the output in place.
TEST(Sm4Adapters, LibraryDecryptRefusesPartialBlocksAndOtherTypesDoNothing) {
  const Bytes key(16, 7);
  const Bytes input(20, 1);
  Bytes output(32, 0xAA);
  EXPECT_EQ(COpensslSM4Encryp().DecrypData(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key.data(), input.data(), 20, output.data()),
            -1);
  const Bytes untouched(32, 0xAA);
  EXPECT_EQ(COpensslSM4Encryp().EncrypData(ENCRYPT_TYPE_SM4, key.data(), input.data(), 16, output.data()), 0);
  EXPECT_EQ(output, untouched);
}

// FIPS 81 appendix B (ECB) example.
TEST(DesAdapter, MatchesFips81EcbExample) {
  const unsigned char key[DES_KEY_SIZE] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  const std::string plain = "Now is the time for all ";
  // The 24-byte text is exactly three 8-byte DES blocks, so no padding takes part. The last
  // CryptWithKey argument is true to encrypt and false to decrypt.
  Bytes cipher(24), back(24);
  const auto* input = reinterpret_cast<const unsigned char*>(plain.data());
  ASSERT_EQ(CDesEncryp().CryptWithKey(ENCRYPT_TYPE_OPESSL_DES_ECB, key, input, 24, cipher.data(), true), 0);
  EXPECT_EQ(toHex(cipher), "3fa40e8a984d48156a271787ab8883f9893d51ec4b563b53");
  ASSERT_EQ(CDesEncryp().CryptWithKey(ENCRYPT_TYPE_OPESSL_DES_ECB, key, cipher.data(), 24, back.data(), false), 0);
  EXPECT_EQ(std::string(back.begin(), back.end()), plain);
}

TEST(DesAdapter, RefusesWeakKeys) {
  // A key of all 0x01 bytes is a well-known DES weak key, and CryptWithKey must answer it with -1.
  const unsigned char weak[DES_KEY_SIZE] = {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};
  const Bytes input(8, 1);
  Bytes output(8);
  EXPECT_EQ(CDesEncryp().CryptWithKey(ENCRYPT_TYPE_OPESSL_DES_ECB, weak, input.data(), 8, output.data(), true), -1);
}

TEST(DesAdapter, TextKeyPadsWithZerosAndRoundTrips) {
  const auto* key = reinterpret_cast<const unsigned char*>("des key text");
  for (ENCRYPT_TYPE type : {ENCRYPT_TYPE_OPESSL_DES_ECB, ENCRYPT_TYPE_OPESSL_DES_CBC}) {
    const Bytes nine = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    Bytes padded = nine;
    padded.resize(16, 0);
    Bytes short_cipher(16), padded_cipher(16), back(16);
    int size = 0;
    // A 9-byte input reports a size of 16, the next multiple of 8. Its cipher must equal the
    // cipher of the same bytes zero-padded to 16, and decrypt returns that padded form with its
    // zeros.
    ASSERT_EQ(CDesEncryp().EncrypData(type, key, nine.data(), 9, short_cipher.data(), &size), 0);
    EXPECT_EQ(size, 16);
    ASSERT_EQ(CDesEncryp().EncrypData(type, key, padded.data(), 16, padded_cipher.data(), &size), 0);
    EXPECT_EQ(short_cipher, padded_cipher) << "type " << type;
    ASSERT_EQ(CDesEncryp().DecrypData(type, key, short_cipher.data(), 16, back.data()), 0);
    EXPECT_EQ(back, padded);
  }
}

// RFC 1321 appendix A.5.
TEST(Md5Adapter, MatchesRfc1321Suite) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
  };
  for (const auto& c : cases) {
    // The buffer is filled with 'x' so the test can see that the digest writes its hex text and a
    // terminating NUL but leaves the last byte, hex[MD5_HEX_SIZE], untouched.
    unsigned char hex[MD5_HEX_SIZE + 1];
    std::memset(hex, 'x', sizeof(hex));
    ASSERT_EQ(COpensslMd5().MD5_Digest(reinterpret_cast<const unsigned char*>(c.first),
                                       static_cast<int>(std::strlen(c.first)), hex),
              0);
    EXPECT_STREQ(reinterpret_cast<const char*>(hex), c.second);
    EXPECT_EQ(hex[MD5_HEX_SIZE], 'x');
  }
}

// RFC 4648 section 10, the non-empty cases.
TEST(Base64Adapter, FollowsRfc4648WithoutLineBreaksOrNul) {
  std::vector<std::pair<std::string, std::string>> cases = {
      {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  // Longer than one 64-character line: still no line break.
  std::string longText;
  // The 100 'z' bytes are 33 full groups of three (99 bytes), giving 33 times "enp6". The leftover
  // 'z' gives "eg==", 136 characters in all, with no break.
  for (int i = 0; i < 33; ++i) longText += "enp6";
  cases.push_back({std::string(100, 'z'), longText + "eg=="});
  for (const auto& c : cases) {
    // The 0xAA fill shows whether anything, such as a NUL, is written past the reported size.
    Bytes encoded(200, 0xAA);
    int size = 0;
    const auto* plain = reinterpret_cast<const unsigned char*>(c.first.data());
    ASSERT_EQ(CEncryp_BASE64().EncrypData(nullptr, plain, static_cast<int>(c.first.size()), encoded.data(), &size), 0);
    const std::string text(encoded.begin(), encoded.begin() + size);
    EXPECT_EQ(text, c.second);
    EXPECT_EQ(encoded[static_cast<std::size_t>(size)], 0xAA);

    Bytes decoded(200);
    // The capacity goes in as the buffer size and comes back as the decoded length.
    int capacity = static_cast<int>(decoded.size());
    ASSERT_EQ(CEncryp_BASE64().DecrypData(nullptr, encoded.data(), size, decoded.data(), &capacity), 0);
    EXPECT_EQ(std::string(decoded.begin(), decoded.begin() + capacity), c.first);
  }
}

// Decoding "foobar" with a capacity of 4 delivers "foob", reports 4, and leaves decoded[4] at
// 0xAA.
TEST(Base64Adapter, DecodeDeliversNoMoreThanTheCapacity) {
  const std::string text = "Zm9vYmFy";
  Bytes decoded(8, 0xAA);
  int capacity = 4;
  ASSERT_EQ(CEncryp_BASE64().DecrypData(nullptr, reinterpret_cast<const unsigned char*>(text.data()), 8, decoded.data(),
                                        &capacity),
            0);
  EXPECT_EQ(capacity, 4);
  EXPECT_EQ(std::string(decoded.begin(), decoded.begin() + 4), "foob");
  EXPECT_EQ(decoded[4], 0xAA);
}

// A null size pointer, a zero input length and a null input must each give -1.
TEST(Base64Adapter, RefusesMissingArguments) {
  const unsigned char input[] = "abc";
  unsigned char output[8];
  int size = 8;
  EXPECT_EQ(CEncryp_BASE64().EncrypData(nullptr, input, 3, output, nullptr), -1);
  EXPECT_EQ(CEncryp_BASE64().EncrypData(nullptr, input, 0, output, &size), -1);
  EXPECT_EQ(CEncryp_BASE64().DecrypData(nullptr, nullptr, 3, output, &size), -1);
}

// Each test reads both PEM files anew. A missing file gives an empty string, which the first test
// checks for.
class RsaAdapter : public ::testing::Test {
 protected:
  std::string publicPem = readTestFile("test_rsa_public.pem");
  std::string privatePem = readTestFile("test_rsa_private.pem");
};

TEST_F(RsaAdapter, RoundTripsInChunksOf245Bytes) {
  ASSERT_FALSE(publicPem.empty());
  const std::string publicKey = pemBody(publicPem, true);
  EXPECT_EQ(publicKey.size(), 392u);
  // The private key is tried both as one line and with its PEM line breaks, so decrypt must accept
  // both forms.
  for (bool joined : {true, false}) {
    const std::string privateKey = pemBody(privatePem, joined);
    // Each pair is a plain size and its expected cipher size. The plain text is cut into chunks of
    // at most 245 bytes (256 - 11 for PKCS#1 v1.5 padding), and each chunk gives 256 bytes. So 1
    // and 245 give 256, 246 gives two chunks (512), and 600 gives 245 + 245 + 110, three chunks
    // (768).
    for (const std::pair<int, int>& sizes : {std::pair<int, int>{1, 256}, {245, 256}, {246, 512}, {600, 768}}) {
      Bytes plain(static_cast<std::size_t>(sizes.first));
      for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<unsigned char>(i * 7);
      Bytes cipher(static_cast<std::size_t>(sizes.second));
      // The -5 start value makes a size that was never written show up as a failure.
      int size = -5;
      ASSERT_EQ(CEncryp_RSA().EncrypData(reinterpret_cast<const unsigned char*>(publicKey.c_str()), plain.data(),
                                         sizes.first, cipher.data(), &size),
                0);
      EXPECT_EQ(size, sizes.second);
      Bytes back(plain.size());
      int backSize = -5;
      ASSERT_EQ(CEncryp_RSA().DecrypData(reinterpret_cast<const unsigned char*>(privateKey.c_str()), cipher.data(),
                                         size, back.data(), &backSize),
                0);
      EXPECT_EQ(backSize, sizes.first);
      EXPECT_EQ(back, plain);
    }
  }
}

TEST_F(RsaAdapter, RefusesBadKeysAndArguments) {
  const std::string publicKey = pemBody(publicPem, true);
  const auto* key = reinterpret_cast<const unsigned char*>(publicKey.c_str());
  const Bytes plain(10, 1);
  Bytes cipher(256);
  int size = 0;
  // A Base64 text that is not a usable public key must be refused with -1.
  EXPECT_EQ(CEncryp_RSA().EncrypData(reinterpret_cast<const unsigned char*>("bm90IGEga2V5"), plain.data(), 10,
                                     cipher.data(), &size),
            -1);
  EXPECT_EQ(CEncryp_RSA().EncrypData(key, plain.data(), 10, cipher.data(), nullptr), -1);
  EXPECT_EQ(CEncryp_RSA().EncrypData(key, plain.data(), 0, cipher.data(), &size), -1);
  // A public key cannot open: the private-key reader refuses it.
  ASSERT_EQ(CEncryp_RSA().EncrypData(key, plain.data(), 10, cipher.data(), &size), 0);
  Bytes back(256);
  // The public key body given as the decrypt key must make DecrypData return -1.
  EXPECT_EQ(CEncryp_RSA().DecrypData(key, cipher.data(), size, back.data(), &size), -1);
}

}  // namespace
