/*
 * Tests the CBaseEncrypt dispatcher over ENCRYPT_TYPE values and checks that the C entry points
 * behave the same. The tests compare SM4-CBC plus Base64 with vectors made by OpenSSL and check
 * that decryption keeps the NUL and padding bytes. They also cover refusal of bad input, types
 * without an algorithm, output rounded to the block size, null size pointers, sizes near INT_MAX,
 * the buffer caps of the Base64 variants, and round trips for RSA and the QUON_AES type. Output
 * buffers are filled with kUntouched first, so any byte a call should not write shows up in the
 * comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "cipher/base_encrypt.h"
#include "cipher_test_util.h"

using cipher_test::Bytes;
using cipher_test::key;
using cipher_test::pemBody;
using cipher_test::readTestFile;
using cipher_test::textBytes;
using korvaEncrypt::CBaseEncrypt;

namespace {

// Fill byte for output buffers; any changed byte means the call wrote there.
constexpr unsigned char kUntouched = 0xAA;
constexpr char kSessionKey[] = "00000000abcd1234";

struct LoginFieldVector {
  const char* text;
  const char* encoded;
};

// Made with: printf '%s\0' TEXT | openssl enc -sm4-cbc -K <hex of kSessionKey> -iv 0...0 [-nopad] | base64
// (-nopad when the text and its NUL fill whole blocks), as the front opens these fields.
constexpr LoginFieldVector kLoginFields[] = {
    {"123456", "2PmsCCPeP7yRfyFxhdcmzQ=="},
    {"192.168.1.100", "6CmbaJeH9mSh4/yGYlV0Hg=="},
    {"abcdefghijklmno", "Ighh6ndowh9xtxvzwn/3ig=="},
    {"0123456789abcdef", "XJXHSX4KElEmoEqO99hmWlkICl4ATPR2VS6CRKO9c+0="},
    {"Pass-Word_40_characters_long_0123456789x", "AZxCXAGPjjHKFBIZFhdRxXNY4pOsAcxP0vObMKaPR1wVnLjWv9ZU8m6UF0/R7MR+"},
};

using Operation = int (*)(ENCRYPT_TYPE, unsigned char*, unsigned char*, int, unsigned char*, int*);

// Groups the four operations so each test can run both entry points in the same loop.
struct Front {
  const char* name;
  Operation encrypt;
  Operation decrypt;
  Operation encryptWithBase64;
  Operation decryptWithBase64;
};

// The class and the C entries must behave alike in every respect.
const Front kFronts[] = {
    {"class", CBaseEncrypt::Encrypt, CBaseEncrypt::Decrypt, CBaseEncrypt::EncryptWithBase64,
     CBaseEncrypt::DecryptWithBase64},
    {"C", KorvaEncrypt, KorvaDecrypt, KorvaEncryptWithBase64, KorvaDecryptWithBase64},
};

TEST(CipherDispatcher, LoginFieldsMatchIndependentSm4CbcAndBase64) {
  for (const auto& front : kFronts) {
    for (const auto& v : kLoginFields) {
      // The text goes in with its NUL, as in the vectors. For example, "123456" plus NUL is 7
      // bytes, one 16-byte block, 24 Base64 characters.
      Bytes input = textBytes(v.text, true);
      const std::size_t expected = std::strlen(v.encoded);
      // One byte more than the expected text; that last byte must stay kUntouched.
      Bytes output(expected + 1, kUntouched);
      int size = 0;
      ASSERT_EQ(front.encryptWithBase64(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key(kSessionKey), input.data(),
                                        static_cast<int>(input.size()), output.data(), &size),
                0);
      EXPECT_EQ(std::string(output.begin(), output.begin() + size), v.encoded) << front.name << " " << v.text;
      EXPECT_EQ(output[expected], kUntouched) << "no NUL is written";
    }
  }
}

TEST(CipherDispatcher, DecryptWithBase64GivesTextNulAndPadBytes) {
  for (const auto& front : kFronts) {
    Bytes encoded = textBytes(kLoginFields[0].encoded, false);
    Bytes plain(16, kUntouched);
    int size = 0;
    ASSERT_EQ(front.decryptWithBase64(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key(kSessionKey), encoded.data(),
                                      static_cast<int>(encoded.size()), plain.data(), &size),
              0);
    // Decryption keeps the padding: 16 bytes come back, not 7.
    EXPECT_EQ(size, 16);
    Bytes expected = textBytes("123456", true);
    // The 7 bytes of text and NUL are followed by nine padding bytes of value 9 (16 − 7 = 9).
    expected.resize(16, 9);
    EXPECT_EQ(plain, expected) << front.name;
  }
}

TEST(CipherDispatcher, DecryptWithBase64RefusesWhatIsNoCipherText) {
  const std::pair<std::string, std::string> cases[] = {
      {"!!!!", "not Base64"},
      {"MDEyMzQ1Njc4OWFiY2RlZmc=", "17 bytes, not whole blocks"},
      {"", "empty"},
  };
  for (const auto& c : cases) {
    Bytes input = textBytes(c.first, true);
    Bytes output(64);
    int size = 0;
    // Only the characters are passed; the NUL that textBytes adds lies past the given size, and
    // the empty case passes size 0.
    EXPECT_EQ(CBaseEncrypt::DecryptWithBase64(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key(kSessionKey), input.data(),
                                              static_cast<int>(c.first.size()), output.data(), &size),
              -1)
        << c.second;
  }
}

TEST(CipherDispatcher, RefusesEmptyInputAndMissingKeyLeavingOutputAlone) {
  Bytes input(8, 'a');
  Bytes output(16, kUntouched);
  int size = 3;
  // Zero input size is refused.
  EXPECT_EQ(
      CBaseEncrypt::Encrypt(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key(kSessionKey), input.data(), 0, output.data(), &size), -1);
  EXPECT_EQ(CBaseEncrypt::Encrypt(ENCRYPT_TYPE_OPENSSL_SM4_CBC, nullptr, input.data(), 8, output.data(), &size), -1);
  // Neither refusal touches the output or the size.
  EXPECT_EQ(output, Bytes(16, kUntouched));
  EXPECT_EQ(size, 3);
  // Base64 needs no key: 8 bytes make ceil(8 / 3) = 3 groups, 12 characters.
  EXPECT_EQ(CBaseEncrypt::Encrypt(ENCRYPT_TYPE_BASE64, nullptr, input.data(), 8, output.data(), &size), 0);
  EXPECT_EQ(size, 12);
}

TEST(CipherDispatcher, TypesWithoutAnAlgorithmDoNothing) {
  const int types[] = {ENCRYPT_TYPE_INIT, ENCRYPT_TYPE_QUON_DES,      ENCRYPT_TYPE_SM2,
                       ENCRYPT_TYPE_SM3,  ENCRYPT_TYPE_INVALID_VALUE, 99};
  for (int type : types) {
    Bytes input(8, 'a');
    Bytes output(16, kUntouched);
    int size = 3;
    // These types return 0 yet write nothing and leave size at 3.
    EXPECT_EQ(
        CBaseEncrypt::Encrypt(static_cast<ENCRYPT_TYPE>(type), key(kSessionKey), input.data(), 8, output.data(), &size),
        0);
    EXPECT_EQ(
        CBaseEncrypt::Decrypt(static_cast<ENCRYPT_TYPE>(type), key(kSessionKey), input.data(), 8, output.data(), &size),
        0);
    EXPECT_EQ(output, Bytes(16, kUntouched)) << type;
    EXPECT_EQ(size, 3) << type;
    // With a Base64 step there is nothing to encode, so these fail instead.
    EXPECT_EQ(CBaseEncrypt::EncryptWithBase64(static_cast<ENCRYPT_TYPE>(type), key(kSessionKey), input.data(), 8,
                                              output.data(), &size),
              -1)
        << type;
  }
  Bytes input(8, 'a');
  Bytes output(40, kUntouched);
  int size = 3;
  // Decrypting MD5 is a no-op that reports success.
  EXPECT_EQ(CBaseEncrypt::Decrypt(ENCRYPT_TYPE_OPENSSL_MD5, nullptr, input.data(), 8, output.data(), &size), 0);
  EXPECT_EQ(output, Bytes(40, kUntouched));
  EXPECT_EQ(CBaseEncrypt::EncryptWithBase64(ENCRYPT_TYPE_OPENSSL_MD5, nullptr, input.data(), 8, output.data(), &size),
            -1);
}

TEST(CipherDispatcher, Md5LeavesTheSizeAlone) {
  Bytes input = textBytes("abc", false);
  Bytes output(33);
  int size = 7;
  ASSERT_EQ(CBaseEncrypt::Encrypt(ENCRYPT_TYPE_OPENSSL_MD5, nullptr, input.data(), 3, output.data(), &size), 0);
  // The 32 hex characters and their terminator fill the 33-byte buffer.
  EXPECT_STREQ(reinterpret_cast<const char*>(output.data()), "900150983cd24fb0d6963f7d28e17f72");
  // MD5 reports no size; the caller's value stays.
  EXPECT_EQ(size, 7);
}

struct LengthCase {
  ENCRYPT_TYPE type;
  int input_size;
  int output_size;
};

// Exact-size buffers: a read past the input or a write past the rounded output shows
// under the address sanitizer.
TEST(CipherDispatcher, BlockCiphersWriteExactlyTheRoundedLength) {
  // Inputs are rounded up to the block size: 16 bytes for AES and SM4, 8 for DES (9 and 15 become
  // 16). A full block stays as it is, and 17 bytes need 32.
  const LengthCase cases[] = {
      {ENCRYPT_TYPE_OPESSL_AES_ECB, 16, 16},
      {ENCRYPT_TYPE_OPESSL_AES_ECB, 17, 32},
      {ENCRYPT_TYPE_OPESSL_AES_CBC, 1, 16},
      {ENCRYPT_TYPE_OPESSL_AES_CBC, 33, 48},
      {ENCRYPT_TYPE_OPESSL_DES_ECB, 9, 16},
      {ENCRYPT_TYPE_OPESSL_DES_CBC, 15, 16},
      {ENCRYPT_TYPE_SM4, 17, 32},
      {ENCRYPT_TYPE_OPENSSL_SM4_ECB, 5, 16},
      {ENCRYPT_TYPE_OPENSSL_SM4_CBC, 16, 16},
      {ENCRYPT_TYPE_OPENSSL_SM4_CBC, 17, 32},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> input(static_cast<std::size_t>(c.input_size));
    // Distinct bytes, so misplaced bytes fail the comparison.
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<unsigned char>('A' + i);
    // 16 raw key bytes, and a NUL-terminated key text for DES.
    std::vector<unsigned char> keyCopy = textBytes("0123456789abcdef", true);
    std::vector<unsigned char> output(static_cast<std::size_t>(c.output_size));
    int size = 0;
    ASSERT_EQ(CBaseEncrypt::Encrypt(c.type, keyCopy.data(), input.data(), c.input_size, output.data(), &size), 0)
        << c.type << "/" << c.input_size;
    EXPECT_EQ(size, c.output_size);
    std::vector<unsigned char> plain(static_cast<std::size_t>(c.output_size));
    int plainSize = 0;
    // Decryption gives the whole rounded length back; only the first input_size bytes are the
    // original text.
    ASSERT_EQ(CBaseEncrypt::Decrypt(c.type, keyCopy.data(), output.data(), size, plain.data(), &plainSize), 0);
    EXPECT_EQ(plainSize, c.output_size);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + c.input_size), input) << c.type << "/" << c.input_size;
  }
}

// Each listed type refuses a null size for both directions and writes nothing.
TEST(CipherDispatcher, TypesThatReportASizeRefuseANullSize) {
  const ENCRYPT_TYPE types[] = {ENCRYPT_TYPE_OPESSL_AES_ECB,
                                ENCRYPT_TYPE_OPESSL_AES_CBC,
                                ENCRYPT_TYPE_OPESSL_DES_ECB,
                                ENCRYPT_TYPE_OPESSL_DES_CBC,
                                ENCRYPT_TYPE_QUON_AES,
                                ENCRYPT_TYPE_RSA,
                                ENCRYPT_TYPE_SM4,
                                ENCRYPT_TYPE_BASE64,
                                ENCRYPT_TYPE_OPENSSL_SM4_ECB,
                                ENCRYPT_TYPE_OPENSSL_SM4_CBC};
  for (ENCRYPT_TYPE type : types) {
    Bytes input(16, 'a');
    Bytes output(64, kUntouched);
    EXPECT_EQ(CBaseEncrypt::Encrypt(type, key(kSessionKey), input.data(), 16, output.data(), nullptr), -1) << type;
    EXPECT_EQ(CBaseEncrypt::Decrypt(type, key(kSessionKey), input.data(), 16, output.data(), nullptr), -1) << type;
    EXPECT_EQ(output, Bytes(64, kUntouched)) << type;
  }
}

struct HugeSizeCase {
  Operation operation;
  ENCRYPT_TYPE type;
  int input_size;
  int result;
};

// Sizes whose output could not be reported in an int are refused before any byte is read
// (the buffers here are small); types without an algorithm still do nothing. Under the
// undefined-behaviour sanitizer an overflowing size computation aborts the test.
TEST(CipherDispatcher, SizesNearIntMaxAreRefusedWithoutOverflow) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // 245 input bytes per 256-byte block. 245 × 8388607 = 2055208715 bytes gives 2147483392 output
  // bytes, which still fits; one byte more needs a block that passes INT_MAX.
  constexpr int kFirstRsaRefused = 245 * (kMax / 256) + 1;  // 256-byte blocks past INT_MAX
  // 3 × 536870911 = 1610612733 bytes give 2147483644 characters; one byte more adds a group that
  // passes INT_MAX.
  constexpr int kFirstBase64Refused = 3 * (kMax / 4) + 1;   // 4 characters per 3 bytes past INT_MAX
  // kMax − 14 rounds up to 134217728 × 16 = 2147483648 and kMax − 6 rounds up to 268435456 × 8 =
  // 2147483648, both past INT_MAX. Types without an algorithm still return 0.
  const HugeSizeCase cases[] = {
      {KorvaEncrypt, ENCRYPT_TYPE_INIT, kMax, 0},
      {KorvaEncrypt, ENCRYPT_TYPE_SM2, kMax, 0},
      {KorvaEncrypt, ENCRYPT_TYPE_OPENSSL_SM4_CBC, kMax, -1},
      {KorvaEncrypt, ENCRYPT_TYPE_OPENSSL_SM4_ECB, kMax - 14, -1},
      {KorvaEncrypt, ENCRYPT_TYPE_SM4, kMax, -1},
      {KorvaEncrypt, ENCRYPT_TYPE_OPESSL_AES_ECB, kMax, -1},
      {KorvaEncrypt, ENCRYPT_TYPE_OPESSL_AES_CBC, kMax - 14, -1},
      {KorvaEncrypt, ENCRYPT_TYPE_OPESSL_DES_ECB, kMax, -1},
      {KorvaEncrypt, ENCRYPT_TYPE_OPESSL_DES_CBC, kMax - 6, -1},
      {KorvaEncrypt, ENCRYPT_TYPE_RSA, kMax, -1},
      {KorvaEncrypt, ENCRYPT_TYPE_RSA, kFirstRsaRefused, -1},
      {KorvaEncrypt, ENCRYPT_TYPE_BASE64, kMax, -1},
      {KorvaEncrypt, ENCRYPT_TYPE_BASE64, kFirstBase64Refused, -1},
      {KorvaDecrypt, ENCRYPT_TYPE_INIT, kMax, 0},
      {KorvaDecrypt, ENCRYPT_TYPE_OPENSSL_SM4_CBC, kMax, -1},
      {KorvaDecrypt, ENCRYPT_TYPE_SM4, kMax - 14, -1},
      {KorvaDecrypt, ENCRYPT_TYPE_OPESSL_AES_ECB, kMax, -1},
      {KorvaDecrypt, ENCRYPT_TYPE_OPESSL_DES_CBC, kMax, -1},
      {KorvaEncryptWithBase64, ENCRYPT_TYPE_OPENSSL_SM4_CBC, kMax, -1},
      {KorvaEncryptWithBase64, ENCRYPT_TYPE_INIT, kMax, -1},
  };
  for (const auto& c : cases) {
    Bytes input(64, 'a');
    Bytes output(64, kUntouched);
    int size = 3;
    EXPECT_EQ(c.operation(c.type, key(kSessionKey), input.data(), c.input_size, output.data(), &size), c.result)
        << c.type << "/" << c.input_size;
    // Refusal comes before any byte is read or written; the buffers hold only 64 bytes.
    EXPECT_EQ(output, Bytes(64, kUntouched)) << c.type << "/" << c.input_size;
    EXPECT_EQ(size, 3) << c.type << "/" << c.input_size;
  }
}

TEST(CipherDispatcher, EncryptWithBase64RefusesWhatWouldOverflowItsBuffer) {
  // The largest accepted inputs: 4096 bytes for SM4-CBC, 3072 for plain Base64 (3072 bytes make
  // 4096 characters).
  const std::pair<ENCRYPT_TYPE, int> fitting[] = {{ENCRYPT_TYPE_OPENSSL_SM4_CBC, 4096}, {ENCRYPT_TYPE_BASE64, 3072}};
  for (const auto& c : fitting) {
    std::vector<unsigned char> input(static_cast<std::size_t>(c.second), 'x');
    std::vector<unsigned char> output(8192);
    int size = 0;
    EXPECT_EQ(CBaseEncrypt::EncryptWithBase64(c.first, key(kSessionKey), input.data(), c.second, output.data(), &size),
              0);
    EXPECT_GT(size, c.second);
    // One byte more than the limit is refused.
    input.push_back('x');
    EXPECT_EQ(
        CBaseEncrypt::EncryptWithBase64(c.first, key(kSessionKey), input.data(), c.second + 1, output.data(), &size),
        -1);
  }
}

TEST(CipherDispatcher, DecryptWithBase64TakesAtMost4096DecodedBytes) {
  // 4144 bytes encoded, more than the 4096 decoded bytes the call takes.
  std::vector<unsigned char> input(4096 + 48, 'y');
  std::vector<unsigned char> encoded(8192);
  int encodedSize = 0;
  ASSERT_EQ(CBaseEncrypt::Encrypt(ENCRYPT_TYPE_BASE64, nullptr, input.data(), static_cast<int>(input.size()),
                                  encoded.data(), &encodedSize),
            0);
  std::vector<unsigned char> output(4096);
  int size = 0;
  ASSERT_EQ(CBaseEncrypt::DecryptWithBase64(ENCRYPT_TYPE_OPENSSL_SM4_ECB, key(kSessionKey), encoded.data(), encodedSize,
                                            output.data(), &size),
            0);
  // Decoding stops at 4096 bytes, a whole number of 16-byte blocks; the decrypted content is not
  // checked.
  EXPECT_EQ(size, 4096);
}

// Made with: text padded with zero bytes | openssl enc -aes-128-ecb -K <hex of key> -nopad | base64
TEST(CipherDispatcher, PasswordCipherTypeReadsTheTextWithinInputSizeOnly) {
  const std::string passwordKey = "0000000000012345";
  // Exactly the six characters, no NUL: nothing past them may be read.
  std::vector<unsigned char> input = textBytes("secret", false);
  std::vector<unsigned char> output(24);
  int size = 0;
  // Six bytes fill one padded block: 24 Base64 characters.
  ASSERT_EQ(CBaseEncrypt::Encrypt(ENCRYPT_TYPE_QUON_AES, key(passwordKey), input.data(), 6, output.data(), &size), 0);
  EXPECT_EQ(std::string(output.begin(), output.begin() + size), "teDFwMlhk84AL3u6ahIheQ==");
  // The input buffer is left as it was.
  EXPECT_EQ(std::string(input.begin(), input.end()), "secret");

  std::vector<unsigned char> plain(32, kUntouched);
  int plainSize = 0;
  ASSERT_EQ(
      CBaseEncrypt::Decrypt(ENCRYPT_TYPE_QUON_AES, key(passwordKey), output.data(), size, plain.data(), &plainSize), 0);
  // Decryption reports 32 bytes; the zero padding ends the text, so it reads back as a C string.
  EXPECT_EQ(plainSize, 32);
  EXPECT_STREQ(reinterpret_cast<const char*>(plain.data()), "secret");
}

TEST(CipherDispatcher, RsaThenBase64RoundTripsAsTheTerminalReportUsesIt) {
  const std::string publicKey = pemBody(readTestFile("test_rsa_public.pem"), true);
  const std::string privateKey = pemBody(readTestFile("test_rsa_private.pem"), true);
  ASSERT_FALSE(publicKey.empty());
  Bytes record(300);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<unsigned char>('a' + i % 26);
  Bytes cipher(512);
  int cipherSize = 0;
  ASSERT_EQ(KorvaEncrypt(ENCRYPT_TYPE_RSA, key(publicKey), record.data(), 300, cipher.data(), &cipherSize), 0);
  // 300 bytes need two 256-byte RSA blocks: 512 bytes.
  EXPECT_EQ(cipherSize, 512);
  Bytes encoded(684);
  int encodedSize = 0;
  ASSERT_EQ(KorvaEncrypt(ENCRYPT_TYPE_BASE64, nullptr, cipher.data(), cipherSize, encoded.data(), &encodedSize), 0);
  // 512 bytes make 171 Base64 groups: 684 characters.
  EXPECT_EQ(encodedSize, 684);
  Bytes back(300);
  int backSize = 0;
  ASSERT_EQ(
      KorvaDecryptWithBase64(ENCRYPT_TYPE_RSA, key(privateKey), encoded.data(), encodedSize, back.data(), &backSize),
      0);
  EXPECT_EQ(backSize, 300);
  EXPECT_EQ(back, record);

  int size = 0;
  // A key text that is not a usable key gives -1 and size 0.
  EXPECT_EQ(KorvaEncrypt(ENCRYPT_TYPE_RSA, key("bm90IGEga2V5"), record.data(), 15, cipher.data(), &size), -1);
  EXPECT_EQ(size, 0);
}

TEST(CipherDispatcher, VersionIsTheLibraryVersion) {
  // Both entry points report the same version text.
  EXPECT_STREQ(CBaseEncrypt::GetCurrentVersion(), "1.0.0.1");
  EXPECT_STREQ(KorvaGetCurrentVersion(), "1.0.0.1");
}

TEST(CipherDispatcher, SwitchingKeysBetweenCallsUsesEachKey) {
  const std::string otherKey = "ffffffffffffffff";
  Bytes input = textBytes("123456", true);
  Bytes first(24), other(24);
  int size = 0;
  // The other key's output is taken once as the reference.
  ASSERT_EQ(CBaseEncrypt::EncryptWithBase64(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key(otherKey), input.data(), 7, other.data(),
                                            &size),
            0);
  // Alternating keys over several rounds shows that no call depends on the key of the call before.
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(CBaseEncrypt::EncryptWithBase64(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key(kSessionKey), input.data(), 7,
                                              first.data(), &size),
              0);
    EXPECT_EQ(std::string(first.begin(), first.end()), kLoginFields[0].encoded);
    Bytes again(24);
    ASSERT_EQ(CBaseEncrypt::EncryptWithBase64(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key(otherKey), input.data(), 7,
                                              again.data(), &size),
              0);
    EXPECT_EQ(again, other);
  }
  // The two keys must give different output, or the check above would prove nothing.
  EXPECT_NE(std::string(other.begin(), other.end()), kLoginFields[0].encoded);
}

}  // namespace
