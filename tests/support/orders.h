#pragma once

// An order that passes every check of ReqInsertOrder: account 1001, local order 7,
// 2 lots of IF2301 bought at 4012.2, request 5.

#include <cstring>

#include "KORVAApiStruct.h"

namespace korva_test {

inline KORVASTRADOAPI::KORVAInsertOrderField ValidOrder() {
  KORVASTRADOAPI::KORVAInsertOrderField order{};
  std::strcpy(order.accountID, "1001");
  order.localOrderID = 7;
  std::strcpy(order.instrumentID, "IF2301");
  order.insertPrice = 4012.2;
  order.orderAmount = 2;
  order.buySellType = 1;
  order.lRequestID = 5;
  return order;
}

}  // namespace korva_test
