#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korva_fuzz {

// Starting inputs of the dispatch fuzzer made from the dispatch table, one per command
// id, so that the fuzzer enters every handler from its first runs instead of having to
// guess ids; a new row of the table gets its seed with it. After the chunk plan's byte a
// seed holds two lines of its id: one with a value in every field, so that the handler's
// field table is walked to its end, and one in the error form, so that answers take
// their error path too.
struct DispatchSeed {
  int id;
  std::string input;
};

// At least the field count of the longest line that any handler reads (a test checks it).
constexpr int kSeedFields = 48;
// Fields of the common error form before its "err": request id, session id, account,
// error code, local and system order numbers, message and instrument.
constexpr int kErrorFormFields = 8;
// A plan byte whose first chunk is a received read longer than any seed, so that the
// seed's lines arrive whole (a test checks it).
constexpr std::uint8_t kSeedPlanByte = 0;

// "<id>" and kSeedFields fields of "1": a number, a one-character text, and a last-line
// flag and transfer type that the handlers act on.
std::string FullLine(int id);
// "<id>", kErrorFormFields fields of "1" and "err".
std::string ErrorFormLine(int id);
// One seed per row of the dispatch table, in the table's order.
std::vector<DispatchSeed> DispatchSeeds();

}  // namespace korva_fuzz
