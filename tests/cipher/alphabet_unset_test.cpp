#include <gtest/gtest.h>

#include "cipher/base64_codec.h"
#include "cipher/encrypt_opt.h"

namespace {

// Both tables start empty; setting one leaves the other empty.
TEST(Base64Alphabet, EncodesNothingUntilItsOwnTableIsSet) {
  EXPECT_EQ(CBase64::encode("foobar", 6), "");
  EXPECT_EQ(CEncryptOpt::encrypt("0000000000012345", "secret"), "");

  CEncryptOpt::init();
  EXPECT_EQ(CBase64::encode("foobar", 6), "Zm9vYmFy");
  EXPECT_EQ(CKorvaBase64::encode("foobar", 6), "");

  CKorvaEncryptOpt::init();
  EXPECT_EQ(CKorvaBase64::encode("foobar", 6), "Zm9vYmFy");
}

}  // namespace
