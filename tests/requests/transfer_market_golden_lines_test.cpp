// The exact lines of the bank-futures transfers, the bank queries and the exchange status,
// exchange rate and market data queries, with a distinct value in every member. The
// sealed passwords of a transfer are opened here with OpenSSL directly, under the key
// that the simulated front handed out at check-connect.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "golden_lines.h"
#include "sim/wire_fields.h"

using namespace KORVASTRADOAPI;

namespace {

using requests_test::GoldenLine;

// Every member holds a distinct value: the 64-bit id appears whole, and the 7-digit account comes
// back padded to "000007654321".
int BankQueryWithEveryMember(KORVATraderApi& api) {
  KORVAQryTransferBankField q{};
  q.lRequestID = 9000000000041;
  std::strcpy(q.accountID, "7654321");
  std::strcpy(q.bankID, "B0102");
  return api.ReqQryTransferBank(&q);
}

// No bank is set, so the bank field in the line is empty and the query covers every bank.
int BankQueryOfEveryBank(KORVATraderApi& api) {
  KORVAQryTransferBankField q{};
  q.lRequestID = 5;
  std::strcpy(q.accountID, "1001");
  return api.ReqQryTransferBank(&q);
}

int SerialQueryWithEveryMember(KORVATraderApi& api) {
  KORVAQryTransferSerialField q{};
  q.lRequestID = 9000000000042;
  std::strcpy(q.accountID, "123456789012");
  std::strcpy(q.bankID, "B03");
  std::strcpy(q.bankAccount, "6222000011112222");
  return api.ReqQryTransferSerial(&q);
}

// The sent status line uses command 1005, while its local refusal lines use 1028.
int StatusQuery(KORVATraderApi& api) {
  KORVAQryExchangeStatusField q{};
  q.lRequestID = 9000000000043;
  std::strcpy(q.exchangeID, "SHFE");
  return api.ReqQryExchangeStatus(&q);
}

// The rate line puts the request id last, after the two currencies.
int RateQuery(KORVATraderApi& api) {
  KORVAQryExchangeRateField q{};
  q.lRequestID = 9000000000044;
  std::strcpy(q.fromCurrencyID, "USD");
  std::strcpy(q.toCurrencyID, "CNY");
  return api.ReqQryExchangeRate(&q);
}

int DepthQuery(KORVATraderApi& api) {
  KORVAQryDepthMarketDataField q{};
  q.lRequestID = 9000000000045;
  std::strcpy(q.instrumentID, "cu2405");
  std::strcpy(q.exchangeID, "SHFE");
  return api.ReqQryDepthMarketData(&q);
}

// The instrument is left empty; the line keeps its empty field before "DCE".
int DepthQueryOfAnExchange(KORVATraderApi& api) {
  KORVAQryDepthMarketDataField q{};
  q.lRequestID = 6;
  std::strcpy(q.exchangeID, "DCE");
  return api.ReqQryDepthMarketData(&q);
}

// Each row gives a name, a function that issues one query and the exact line expected on the wire.
TEST(TransferMarketGoldenLines, EveryQueryLine) {
  const GoldenLine rows[] = {
      {"bank query", BankQueryWithEveryMember, "1064|9000000000041|000007654321|B0102|||"},
      {"bank query of every bank", BankQueryOfEveryBank, "1064|5|000000001001||||"},
      {"serial query", SerialQueryWithEveryMember, "1065|9000000000042|123456789012|B03|6222000011112222|||"},
      {"exchange status", StatusQuery, "1005|9000000000043|SHFE"},
      {"exchange rate, request id last", RateQuery, "1038|USD|CNY|9000000000044"},
      {"market data", DepthQuery, "1019|cu2405|SHFE|9000000000045"},
      {"market data of an exchange", DepthQueryOfAnExchange, "1019||DCE|6"},
  };
  requests_test::ExpectGoldenLines(rows);
}

// AES-128-ECB without padding under the 16-byte key, after Base64.
std::string Open(const std::string& sealed, const std::string& key) {
  // EVP_DecodeBlock ignores padding and writes whole 3-byte groups, so the output never exceeds
  // the input length. It returns -1 on input that is not Base64.
  std::vector<unsigned char> cipher(sealed.size());
  const int decoded = EVP_DecodeBlock(cipher.data(), reinterpret_cast<const unsigned char*>(sealed.data()),
                                      static_cast<int>(sealed.size()));
  if (decoded < 0) return "<not base64>";
  // The decoded count includes a zero byte for each trailing "=". For 24 characters ending "==",
  // 18 bytes come back and 16 are kept.
  const std::size_t pad = sealed.size() >= 2 && sealed.compare(sealed.size() - 2, 2, "==") == 0 ? 2
                          : !sealed.empty() && sealed.back() == '='                             ? 1
                                                                                                : 0;
  const int length = decoded - static_cast<int>(pad);
  // The 16 extra bytes give EVP_DecryptFinal_ex room past the update output.
  std::vector<unsigned char> plain(static_cast<std::size_t>(length) + 16);
  std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                     nullptr);
  // Padding is off because the sealed text is whole blocks. strnlen below cuts the clear text at
  // its first zero byte, so a 3-character password filled out to 16 bytes returns as its 3
  // characters.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  int out = 0;
  int tail = 0;
  EVP_DecryptUpdate(ctx.get(), plain.data(), &out, cipher.data(), length);
  EVP_DecryptFinal_ex(ctx.get(), plain.data() + out, &tail);
  return std::string(reinterpret_cast<const char*>(plain.data()),
                     strnlen(reinterpret_cast<const char*>(plain.data()), static_cast<std::size_t>(out + tail)));
}

// Base64 of the text's whole 16-byte blocks.
std::size_t SealedLength(std::size_t clear) {
  // The clear text is rounded up to whole 16-byte blocks, then counted as Base64. 16 characters
  // give 1 block and 24 characters; 17 give 2 blocks and 44; 0 gives 0.
  const std::size_t blocks = (clear + 15) / 16;
  return (blocks * 16 + 2) / 3 * 4;
}

// A transfer case: the method, both clear passwords, the amount, and the type and amount text
// expected in the line.
struct TransferRow {
  const char* name;
  int (KORVATraderApi::*method)(KORVAReqTransferField*);
  const char* password;
  const char* bankPassword;
  double amount;
  const char* type;
  const char* amountText;
};

TEST(TransferMarketGoldenLines, TransferLinesCarrySealedPasswords) {
  using namespace std::chrono_literals;
  // A simulated front over a real connection; Connect does the check-connect that hands out the
  // key, and MarkLoggedIn lets transfers pass the login check.
  korva_sim::SimFront front;
  ASSERT_TRUE(front.start());
  const std::string key = korva_sim::CheckConnectAnswer().key;
  korva_test::RecordingSpi spi;
  korva_test::ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(korva_test::Connect(front, spi, api));
  korva_test::MarkLoggedIn(api.get());

  const TransferRow rows[] = {
      {"bank to futures, the example", &KORVATraderApi::ReqFromBankToFutureByFuture, "fund-pw", "bank-pw", 100.5, "1",
       "100.5000"},
      {"futures to bank, 16 and 17 characters", &KORVATraderApi::ReqFromFutureToBankByFuture, "0123456789abcdef",
       "0123456789abcdefg", 99999999.99, "2", "99999999.9900"},
      {"passwords of 40 characters and more; no lower bound", &KORVATraderApi::ReqFromFutureToBankByFuture,
       "pppppppppppppppppppppppppppppppppppppppp", "pppppppppppppppppppppppppppppppppppppppp", -3.25, "2", "-3.2500"},
      {"empty passwords give empty fields", &KORVATraderApi::ReqFromBankToFutureByFuture, "", "", 0, "1", "0.0000"},
  };
  for (const TransferRow& row : rows) {
    SCOPED_TRACE(row.name);
    KORVAReqTransferField t{};
    t.lRequestID = 9000000000046;
    std::strcpy(t.bankID, "B0102");
    std::strcpy(t.bankAccount, "6222000011112222");
    std::strcpy(t.bankPassword, row.bankPassword);
    std::strcpy(t.accountID, "4321");
    std::strcpy(t.password, row.password);
    std::strcpy(t.currency, "CNY");
    t.tradeAmount = row.amount;
    // The count taken before the call makes waitForLine look only at lines arriving after it.
    const std::uint64_t before = front.lineCount();
    ASSERT_EQ(((*api).*row.method)(&t), 0);
    const auto line = front.waitForLine("1063|", 5s, before);
    ASSERT_TRUE(line);
    const std::vector<std::string> f = korva_sim::split(line->text);
    // The ten fields are command, id, account, sealed password, bank, bank account, sealed bank
    // password, currency, type and amount.
    ASSERT_EQ(f.size(), 10u) << line->text;
    EXPECT_EQ(f[1], "9000000000046");
    EXPECT_EQ(f[2], "000000004321");
    EXPECT_EQ(f[4], "B0102");
    EXPECT_EQ(f[5], "6222000011112222");
    EXPECT_EQ(f[7], "CNY");
    EXPECT_EQ(f[8], row.type);
    EXPECT_EQ(f[9], row.amountText);
    EXPECT_EQ(f[3].size(), SealedLength(std::strlen(row.password)));
    EXPECT_EQ(f[6].size(), SealedLength(std::strlen(row.bankPassword)));
    EXPECT_EQ(Open(f[3], key), row.password);
    EXPECT_EQ(Open(f[6], key), row.bankPassword);
    // The check is skipped for an empty password, since find of an empty string returns 0.
    if (row.password[0] != '\0') {
      EXPECT_EQ(line->text.find(row.password), std::string::npos);
    }
    // Sealing works on a copy; the caller's passwords come back unchanged.
    EXPECT_STREQ(t.password, row.password);
    EXPECT_STREQ(t.bankPassword, row.bankPassword);
  }
}

}  // namespace
