// Sees the application's declaration of CKORVATraderApiEx alone.
#include "public_ex_slots.h"

#include "KORVATraderApiEx.h"
#include "slot_of.h"

#define PUBLIC_EX_ROW(n, method) PublicExSlot{#method, SlotOf(&CKORVATraderApiEx::method)},

std::array<PublicExSlot, kExOnlyOperationCount> PublicExSlots() { return {{EX_ONLY_OPERATIONS(PUBLIC_EX_ROW)}}; }
