// Moving money between the futures account and a registered bank account, started from
// the futures side, and the two bank queries. Both transfers share one line; its transfer
// type chooses the direction. The two passwords leave the library only sealed with the
// session key (AES-128-ECB, then Base64); the caller's record keeps its clear text.

#include <openssl/crypto.h>

#include <cstring>

#include "KORVAApiStruct.h"
#include "cipher/encrypt_opt.h"
#include "requests/request_pipeline.h"
#include "requests/request_record.h"

using command::IdsOf;
using KORVASTRADOAPI::KORVAQryTransferBankField;
using KORVASTRADOAPI::KORVAQryTransferSerialField;
using KORVASTRADOAPI::KORVAReqTransferField;
using requests::GapShare;
using requests::RequestPipeline;

namespace {

constexpr int kBankToFuture = 1;
constexpr int kFutureToBank = 2;
// The largest amount of each direction.
constexpr double kHighestBankToFuture = 999999999900.0;
constexpr double kHighestFutureToBank = 99999999.99;
// Three fields the front reserves at the end of both bank queries.
constexpr int kBankQueryReservedFields = 3;

// A password is sealed from a zeroed copy of at most 40 characters: at most three cipher
// blocks, 64 Base64 characters.
constexpr std::size_t kPasswordCopySize = 64;
constexpr std::size_t kLongestSealedPassword = 40;
constexpr std::size_t kSealedSize = 65;

using Transfer = KORVAReqTransferField;

// The transfer line: the caller's request beside what is computed at send time.
struct TransferLine {
  const Transfer* request;
  char password[kSealedSize];
  char bankPassword[kSealedSize];
  char type;  // the transfer type as its digit
};

// clang-format off
constexpr auto kTransferLine = requests::MakeWireLine<TransferLine>(
    KORVA_WIRE_PART_FIELD(TransferLine, request, lRequestID),    // 1
    KORVA_WIRE_PART_FIELD(TransferLine, request, accountID),     // 2
    KORVA_WIRE_SEALED_FIELD(TransferLine, password),             // 3
    KORVA_WIRE_PART_FIELD(TransferLine, request, bankID),        // 4
    KORVA_WIRE_PART_FIELD(TransferLine, request, bankAccount),   // 5
    KORVA_WIRE_SEALED_FIELD(TransferLine, bankPassword),         // 6
    KORVA_WIRE_PART_FIELD(TransferLine, request, currency),      // 7
    KORVA_WIRE_FIELD(TransferLine, type),                        // 8
    KORVA_WIRE_PART_FIELD(TransferLine, request, tradeAmount));  // 9
// clang-format on

using BankQuery = KORVAQryTransferBankField;
// clang-format off
constexpr auto kQryTransferBankLine = requests::MakeWireLine<BankQuery>(
    KORVA_WIRE_FIELD(BankQuery, lRequestID),             // 1
    KORVA_WIRE_FIELD(BankQuery, accountID),              // 2
    KORVA_WIRE_FIELD(BankQuery, bankID),                 // 3
    requests::EmptyFields<kBankQueryReservedFields>{});  // 4-6
// clang-format on

using SerialQuery = KORVAQryTransferSerialField;
// clang-format off
constexpr auto kQryTransferSerialLine = requests::MakeWireLine<SerialQuery>(
    KORVA_WIRE_FIELD(SerialQuery, lRequestID),           // 1
    KORVA_WIRE_FIELD(SerialQuery, accountID),            // 2
    KORVA_WIRE_FIELD(SerialQuery, bankID),               // 3
    KORVA_WIRE_FIELD(SerialQuery, bankAccount),          // 4
    requests::EmptyFields<kBankQueryReservedFields>{});  // 5-7
// clang-format on

// Seals `password` into `sealed`; an empty password, or one the cipher could not seal,
// gives an empty field. Every clear copy is wiped before returning.
template <std::size_t N>
void SealPassword(const char* key, const char (&password)[N], char (&sealed)[kSealedSize]) {
  char clear[kPasswordCopySize] = {};
  std::memcpy(clear, password, strnlen(password, kLongestSealedPassword < N ? kLongestSealedPassword : N));
  std::string text = CEncryptOpt::encrypt(key, clear);
  OPENSSL_cleanse(clear, sizeof clear);
  const std::size_t length = text.size() < kSealedSize ? text.size() : 0;
  std::memcpy(sealed, text.data(), length);
  sealed[length] = '\0';
}

void SealPasswords(const requests::SealingKey& key, TransferLine& line) {
  SealPassword(key.text(), line.request->password, line.password);
  SealPassword(key.text(), line.request->bankPassword, line.bankPassword);
}

int TransferMoney(CKORVATraderApiEx& api, Transfer& transfer, int type, double highestAmount) {
  TransferLine line{&transfer, {}, {}, static_cast<char>('0' + type)};
  requests::SealingKey key;
  RequestPipeline req(api, IdsOf(command::kTransferMoneyByFuture), transfer.lRequestID, transfer.accountID,
                      requests::TransferLines(type));
  // The futures password is sealed whole and never searched.
  req.orderRate()
      .fillAccount()
      .noSeparator("accountID", transfer.accountID)
      .noSeparator("bankAccount", transfer.bankAccount)
      .noSeparator("bankID", transfer.bankID)
      .noSeparator("bankPassword", transfer.bankPassword)
      .noSeparator("currency", transfer.currency)
      .cleanWireText(kTransferLine, line)
      .priceAtMost("tradeAmount", transfer.tradeAmount, highestAmount)
      .loggedIn()
      .sealWith(key)
      .then([&] { SealPasswords(key, line); });
  return req.send(kTransferLine, line);
}

}  // namespace

int CKORVATraderApiEx::ReqFromBankToFutureByFuture(KORVAReqTransferField* pReqTransfer) {
  return requests::WithRecord(*this, pReqTransfer, [this](Transfer& transfer) {
    return TransferMoney(*this, transfer, kBankToFuture, kHighestBankToFuture);
  });
}

int CKORVATraderApiEx::ReqFromFutureToBankByFuture(KORVAReqTransferField* pReqTransfer) {
  return requests::WithRecord(*this, pReqTransfer, [this](Transfer& transfer) {
    return TransferMoney(*this, transfer, kFutureToBank, kHighestFutureToBank);
  });
}

int CKORVATraderApiEx::ReqQryTransferBank(KORVAQryTransferBankField* pQryTransferBank) {
  return requests::WithRecord(*this, pQryTransferBank, [this](BankQuery& query) {
    RequestPipeline req(*this, IdsOf(command::kQryTransferBank), query.lRequestID, query.accountID);
    req.queryRate()
        .fillAccount()
        .textFits(query.bankID, UNKNOWN_ERR)
        .loggedIn()
        .noSeparator("accountID", query.accountID)
        .noSeparator("bankID", query.bankID)
        .cleanWireText(kQryTransferBankLine, query)
        .queryGap(qryGap_.m_dBankLastQryTime, GapShare::kFull);
    return req.send(kQryTransferBankLine, query);
  });
}

int CKORVATraderApiEx::ReqQryTransferSerial(KORVAQryTransferSerialField* pQryTransferSerial) {
  return requests::WithRecord(*this, pQryTransferSerial, [this](SerialQuery& query) {
    RequestPipeline req(*this, IdsOf(command::kQryTransferSerial), query.lRequestID, query.accountID);
    req.queryRate()
        .fillAccount()
        .textFits(query.bankID, UNKNOWN_ERR)
        .textFits(query.bankAccount, UNKNOWN_ERR)
        .loggedIn()
        .noSeparator("accountID", query.accountID)
        .noSeparator("bankID", query.bankID)
        .noSeparator("bankAccount", query.bankAccount)
        .cleanWireText(kQryTransferSerialLine, query)
        .queryGap(qryGap_.m_dBankLastQryTime, GapShare::kFull);
    return req.send(kQryTransferSerialLine, query);
  });
}
