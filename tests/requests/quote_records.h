#pragma once

// A quote that passes every local check: account 1001, request 5, local number 7,
// instrument SR405, quote Q1, 2 lots bid at 5100 and 3 offered at 5102.

#include <cstring>

#include "KORVAApiStruct.h"

namespace requests_test {

inline KORVASTRADOAPI::KORVAQuoteInsertField ExampleQuote() {
  KORVASTRADOAPI::KORVAQuoteInsertField quote{};
  std::strcpy(quote.accountID, "1001");
  quote.lRequestID = 5;
  quote.localOrderID = 7;
  std::strcpy(quote.instrumentID, "SR405");
  std::strcpy(quote.quoteID, "Q1");
  quote.bOrderAmount = 2;
  quote.sOrderAmount = 3;
  quote.bInsertPrice = 5100;
  quote.sInsertPrice = 5102;
  return quote;
}

}  // namespace requests_test
