/*
 * Runs the password and field ciphers under contention to check that shared state is never seen
 * half-written. In the first test another thread re-runs the init functions, in the second a
 * CSessionKey is set over and over, and in the third only the key differs from thread to thread.
 * Each test first records the expected outputs on one thread, then counts results that differ
 * while the threads run; any mismatch fails the test. kRounds sets how many iterations the
 * checking side runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cipher/base64_codec.h"
#include "cipher/base_encrypt.h"
#include "cipher/encrypt_opt.h"
#include "cipher/session_key.h"

namespace {

constexpr int kRounds = 2000;

// Encrypts text together with its NUL terminator by SM4-CBC under sessionKey and Base64-encodes
// the result. The 64-byte output is enough only for the short test texts. A failed call gives an
// empty string, which never matches an expected value and so counts as a mismatch.
std::string sm4Field(const char* sessionKey, const char* text) {
  std::vector<unsigned char> input(text, text + std::strlen(text) + 1);
  unsigned char output[64];
  int size = 0;
  const int result = korvaEncrypt::CBaseEncrypt::EncryptWithBase64(
      ENCRYPT_TYPE_OPENSSL_SM4_CBC, reinterpret_cast<unsigned char*>(const_cast<char*>(sessionKey)), input.data(),
      static_cast<int>(input.size()), output, &size);
  return result == 0 ? std::string(reinterpret_cast<char*>(output), static_cast<std::size_t>(size)) : std::string();
}

// A reconnect rewrites the alphabet while a transfer encrypts its passwords.
TEST(CipherThreads, AlphabetRewriteNeverShowsAnEmptyOrTornTable) {
  CEncryptOpt::init();
  // The expected value is computed before the writer thread starts, so it reflects tables nobody
  // else is touching.
  const std::string expected = CEncryptOpt::encrypt("0000000000012345", "secret");
  ASSERT_EQ(expected, "teDFwMlhk84AL3u6ahIheQ==");
  std::atomic<bool> done{false};
  // The writer re-runs both init functions without pause while the main loop encrypts. A table
  // seen empty or half-rewritten would change an output and be counted.
  std::thread writer([&] {
    while (!done.load()) {
      CEncryptOpt::init();
      CKorvaEncryptOpt::init();
    }
  });
  int mismatches = 0;
  for (int i = 0; i < kRounds; ++i) {
    if (CEncryptOpt::encrypt("0000000000012345", "secret") != expected) ++mismatches;
    if (CBase64::encode("foobar", 6) != "Zm9vYmFy") ++mismatches;
  }
  done.store(true);
  writer.join();
  EXPECT_EQ(mismatches, 0);
}

// The check-connect answer sets a new session key while another thread encrypts fields.
TEST(CipherThreads, SessionKeyIsSeenWholeWhileANewOneIsSet) {
  const char* fields[] = {"12345", "abcdefghijklmnop"};
  // These are the 16-character forms of the fields, left-padded with '0'. copyTo is compared
  // against them, so the session key is expected to hold the padded form.
  const char* padded[] = {"0000000000012345", "abcdefghijklmnop"};
  CEncryptOpt::init();
  const std::string aesExpected[] = {CEncryptOpt::encrypt(padded[0], "transfer-pw"),
                                     CEncryptOpt::encrypt(padded[1], "transfer-pw")};
  const std::string sm4Expected[] = {sm4Field(padded[0], "login-pw"), sm4Field(padded[1], "login-pw")};
  ASSERT_NE(aesExpected[0], aesExpected[1]);
  ASSERT_NE(sm4Expected[0], sm4Expected[1]);

  // Key i belongs to connection i + 1: a copy names the connection of the key it holds.
  CSessionKey sessionKey;
  // The first set happens before the thread starts, so copyTo never finds the key unset.
  sessionKey.set(fields[0], 1);
  std::atomic<bool> done{false};
  std::thread reconnects([&] {
    // The keys alternate with owners 1 and 2, keeping the rule that key i belongs to connection i
    // + 1.
    for (int i = 0; !done.load(); ++i) sessionKey.set(fields[i % 2], static_cast<CSessionKey::Owner>(i % 2 + 1));
  });
  int mismatches = 0;
  for (int i = 0; i < kRounds; ++i) {
    CSessionKey::Buffer key;
    // The key and its owner come back from one copyTo call. A key matching neither padded form, or
    // an owner other than its index + 1, counts as a torn read.
    const CSessionKey::Owner owner = sessionKey.copyTo(key);
    const int which = std::strcmp(key, padded[0]) == 0 ? 0 : std::strcmp(key, padded[1]) == 0 ? 1 : -1;
    if (which < 0 || owner != static_cast<CSessionKey::Owner>(which + 1)) {
      ++mismatches;
      continue;
    }
    if (CEncryptOpt::encrypt(key, "transfer-pw") != aesExpected[which]) ++mismatches;
    if (sm4Field(key, "login-pw") != sm4Expected[which]) ++mismatches;
  }
  done.store(true);
  reconnects.join();
  EXPECT_EQ(mismatches, 0);
}

// Each thread keeps its own key schedules: threads on different keys do not disturb each other.
TEST(CipherThreads, ThreadsWithDifferentKeysEachGetTheirOwnResult) {
  CEncryptOpt::init();
  const char* keys[] = {"0000000000012345", "abcdefghijklmnop", "ffffffffffffffff", "1234567812345678"};
  std::vector<std::string> aesExpected, sm4Expected;
  for (const char* k : keys) {
    aesExpected.push_back(CEncryptOpt::encrypt(k, "pw"));
    sm4Expected.push_back(sm4Field(k, "pw"));
  }
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds / 4; ++i) {
        // Each thread starts at its own offset t, so at any moment the threads tend to use
        // different keys. This exercises their separate key schedules.
        const std::size_t k = (t + static_cast<std::size_t>(i)) % 4;
        if (CEncryptOpt::encrypt(keys[k], "pw") != aesExpected[k]) ++mismatches;
        if (sm4Field(keys[k], "pw") != sm4Expected[k]) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
