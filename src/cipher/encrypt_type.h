#pragma once

// Cipher selector of the cipher library. Values are part of the binary interface
// (the login line carries 14) and of the exported C entries, so they never move. Int-sized
// with int as its base, so any int a caller passes is a value the dispatcher may refuse.
enum ENCRYPT_TYPE : int {
  ENCRYPT_TYPE_INIT = 0,
  ENCRYPT_TYPE_OPESSL_AES_ECB = 1,
  ENCRYPT_TYPE_OPESSL_AES_CBC = 2,
  ENCRYPT_TYPE_OPESSL_DES_ECB = 3,
  ENCRYPT_TYPE_OPESSL_DES_CBC = 4,
  ENCRYPT_TYPE_QUON_AES = 5,
  ENCRYPT_TYPE_QUON_DES = 6,
  ENCRYPT_TYPE_RSA = 7,
  ENCRYPT_TYPE_SM2 = 8,
  ENCRYPT_TYPE_SM3 = 9,
  ENCRYPT_TYPE_SM4 = 10,
  ENCRYPT_TYPE_BASE64 = 11,
  ENCRYPT_TYPE_OPENSSL_MD5 = 12,
  ENCRYPT_TYPE_OPENSSL_SM4_ECB = 13,
  ENCRYPT_TYPE_OPENSSL_SM4_CBC = 14,
  ENCRYPT_TYPE_INVALID_VALUE = 15
};
