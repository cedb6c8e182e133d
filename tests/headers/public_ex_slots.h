#pragma once

#include <array>
#include <cstddef>

// The seven conditional-order methods that only CKORVATraderApiEx declares, in slot order.
// clang-format off
#define EX_ONLY_OPERATIONS(X) \
  X(59, ReqPricesTriggerModify) \
  X(60, ReqMatchTrigger) \
  X(61, ReqMatchTriggerModify) \
  X(62, ReqProfitLoss) \
  X(63, ReqProfitLossModify) \
  X(64, ReqArbitrage) \
  X(65, ReqArbitrageModify)
// clang-format on

struct PublicExSlot {
  const char* name;
  std::size_t slot;
};

constexpr std::size_t kExOnlyOperationCount = 7;

// The slots of those methods as the public header KORVATraderApiEx.h declares them. It is
// computed in a translation unit of its own: that header and the library's api_ex.h
// both define the class and never meet in one.
std::array<PublicExSlot, kExOnlyOperationCount> PublicExSlots();
