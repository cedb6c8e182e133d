// Cost per call of the field ciphers on the request paths: SM4-CBC + Base64 of a login or
// password-change field, and AES + Base64 of a bank-transfer password. The "KeyChange"
// variants alternate two keys on every call, so they pay the key set-up each time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cipher/base_encrypt.h"
#include "cipher/encrypt_opt.h"

namespace {

char kSessionKey[] = "00000000abcd1234";
char kOtherKey[] = "ffffffff00001234";
constexpr int kFieldRoom = 128;

std::vector<unsigned char> fieldOf(int length) {
  std::vector<unsigned char> field(static_cast<std::size_t>(length), 'p');
  field.push_back('\0');
  return field;
}

void sm4Field(benchmark::State& state, bool changeKey) {
  std::vector<unsigned char> field = fieldOf(static_cast<int>(state.range(0)));
  unsigned char output[kFieldRoom];
  unsigned char* keys[] = {reinterpret_cast<unsigned char*>(kSessionKey), reinterpret_cast<unsigned char*>(kOtherKey)};
  std::size_t call = 0;
  for (auto _ : state) {
    int size = 0;
    unsigned char* key = keys[changeKey ? (call++ & 1) : 0];
    const int result = korvaEncrypt::CBaseEncrypt::EncryptWithBase64(ENCRYPT_TYPE_OPENSSL_SM4_CBC, key, field.data(),
                                                                     static_cast<int>(field.size()), output, &size);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(output);
  }
}

void BM_Sm4CbcBase64Field(benchmark::State& state) { sm4Field(state, false); }
void BM_Sm4CbcBase64FieldKeyChange(benchmark::State& state) { sm4Field(state, true); }

void aesPassword(benchmark::State& state, bool changeKey) {
  CEncryptOpt::init();
  const std::string password(static_cast<std::size_t>(state.range(0)), 'b');
  const char* keys[] = {kSessionKey, kOtherKey};
  std::size_t call = 0;
  for (auto _ : state) {
    std::string encoded = CEncryptOpt::encrypt(keys[changeKey ? (call++ & 1) : 0], password.c_str());
    benchmark::DoNotOptimize(encoded);
  }
}

void BM_AesTransferPassword(benchmark::State& state) { aesPassword(state, false); }
void BM_AesTransferPasswordKeyChange(benchmark::State& state) { aesPassword(state, true); }

// Field lengths: a short password, a 16-character one, the 40-character maximum.
BENCHMARK(BM_Sm4CbcBase64Field)->Arg(8)->Arg(16)->Arg(40);
BENCHMARK(BM_Sm4CbcBase64FieldKeyChange)->Arg(16);
BENCHMARK(BM_AesTransferPassword)->Arg(8)->Arg(16)->Arg(40);
BENCHMARK(BM_AesTransferPasswordKeyChange)->Arg(16);

}  // namespace
