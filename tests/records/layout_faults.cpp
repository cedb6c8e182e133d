// Faults planted in a record's layout, one per compile (LAYOUT_FAULT_<name>): each must
// stop the compiler with its own message, and the right layout must compile.
#include "records/member_table.h"

namespace {

struct Order {
  int id;
  short side;  // would fit in the padding before price
  double price;
  int amount;
  char flag;  // would fit in the padding at the end of the record
};

struct OrderLayout {
  using R = Order;
  static constexpr records::LoggedMember<R> kMembers[] = {
#if defined(LAYOUT_FAULT_missing_first)
      KORVA_LOGGED(side),
      KORVA_LOGGED(price),
      KORVA_LOGGED(amount),
      KORVA_LOGGED(flag),
#elif defined(LAYOUT_FAULT_missing_in_padding)
      KORVA_LOGGED(id),
      KORVA_LOGGED(price),
      KORVA_LOGGED(amount),
      KORVA_LOGGED(flag),
#elif defined(LAYOUT_FAULT_missing_middle)
      KORVA_LOGGED(id),
      KORVA_LOGGED(side),
      KORVA_LOGGED(amount),
      KORVA_LOGGED(flag),
#elif defined(LAYOUT_FAULT_missing_last)
      KORVA_LOGGED(id),
      KORVA_LOGGED(side),
      KORVA_LOGGED(price),
      KORVA_LOGGED(amount),
#elif defined(LAYOUT_FAULT_swapped)
      KORVA_LOGGED(id), KORVA_LOGGED(side), KORVA_LOGGED(amount), KORVA_LOGGED(price), KORVA_LOGGED(flag),
#elif defined(LAYOUT_FAULT_repeated)
      KORVA_LOGGED(id),    KORVA_LOGGED(side),   KORVA_LOGGED(price),
      KORVA_LOGGED(price), KORVA_LOGGED(amount), KORVA_LOGGED(flag),
#else
      KORVA_LOGGED(id), KORVA_LOGGED(side), KORVA_LOGGED(price), KORVA_LOGGED(amount), KORVA_LOGGED(flag),
#endif
  };
};

static_assert(records::ListsEveryMemberInOrder<OrderLayout>());

}  // namespace
