/*
 * Reports a refused request to the application's error callback, with the account and a message
 * that tells a refused query from a refused order.
 */
#include "session/rate_rule.h"

#include <cstring>

#include "KORVATraderApi.h"
#include "common/api_lan.h"
#include "errors/error_table.h"

void CRateRule::RateError(const char* account, KORVASTRADOAPI::KORVATraderSpi* spi, int type) {
  if (spi == nullptr) return;
  KORVASTRADOAPI::KORVAErrorRtnField error{};
  if (account != nullptr) std::strncpy(error.accountID, account, sizeof error.accountID - 1);
  error.localOrderID = -1;
  error.qdoOrderID = -1;
  // Any nonzero type picks the query message; zero picks the order message.
  const CodeMsgPair& reason = type != 0 ? FAST_RATE_QRY : FAST_RATE_ORD;
  error.nErrorID = reason.code();
  // Copying at most size minus one leaves the zeroed last byte as the terminator.
  std::strncpy(error.errorMsg, reason.msg(g_api_lan).c_str(), sizeof error.errorMsg - 1);
  spi->OnRtnErrorMsg(&error);
}
