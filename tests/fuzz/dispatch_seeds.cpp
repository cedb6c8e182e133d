/*
 * Turns each dispatch table row into a seed: the plan byte, then a full line and an error-form
 * line of the row's id, each ended by "\r\n"; the tests rebuild the same lines through FullLine
 * and ErrorFormLine.
 */
#include "fuzz/dispatch_seeds.h"

#include "responses/recv_task.h"

namespace korva_fuzz {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kSeedValue[] = "1";
constexpr char kErrorMark[] = "err";

std::string lineWithFields(int id, int fields) {
  std::string line = std::to_string(id);
  // lineWithFields(25, 2) gives "25|1|1"; with zero fields only the bare id remains.
  for (int i = 0; i < fields; ++i) line += std::string("|") + kSeedValue;
  return line;
}

}  // namespace

std::string FullLine(int id) { return lineWithFields(id, kSeedFields); }

std::string ErrorFormLine(int id) { return lineWithFields(id, kErrorFormFields) + "|" + kErrorMark; }

std::vector<DispatchSeed> DispatchSeeds() {
  std::vector<DispatchSeed> seeds;
  for (int row = 0; row < kCommandHandlerCount; ++row) {
    const int id = kCommandHandlers[row].id;
    std::string input(1, static_cast<char>(kSeedPlanByte));
    input += FullLine(id) + kLineEnd + ErrorFormLine(id) + kLineEnd;
    seeds.push_back({id, std::move(input)});
  }
  return seeds;
}

}  // namespace korva_fuzz
