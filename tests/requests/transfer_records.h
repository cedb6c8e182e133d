#pragma once

// A bank-futures transfer that passes every local check: account 1001, request 9, bank
// B01 and its account, both passwords, 100.5 CNY.

#include <cstring>

#include "KORVAApiStruct.h"

namespace requests_test {

inline KORVASTRADOAPI::KORVAReqTransferField ExampleTransfer() {
  KORVASTRADOAPI::KORVAReqTransferField transfer{};
  transfer.lRequestID = 9;
  std::strcpy(transfer.bankID, "B01");
  std::strcpy(transfer.bankAccount, "6222000011112222");
  std::strcpy(transfer.bankPassword, "bank-secret");
  std::strcpy(transfer.accountID, "1001");
  std::strcpy(transfer.password, "fund-secret");
  std::strcpy(transfer.currency, "CNY");
  transfer.tradeAmount = 100.5;
  return transfer;
}

}  // namespace requests_test
