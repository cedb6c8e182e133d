// The fuzzer starts from every command id of the dispatch table: each id has a seed whose
// lines reach its handler whole and fill every field that the handler reads, and the
// dictionary names every id, so that mutations can turn one line into another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "fuzz/dispatch_harness.h"
#include "fuzz/dispatch_seeds.h"
#include "responses/recv_task.h"

using korva_fuzz::DispatchSeed;
using korva_fuzz::TracedCall;

namespace {

namespace fs = std::filesystem;

const fs::path kInputsDir = KORVA_FUZZ_INPUTS_DIR;
constexpr char kLineEnd[] = "\r\n";
constexpr std::size_t kLineEndLength = 2;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<int> dispatchIds() {
  std::set<int> ids;
  for (int row = 0; row < kCommandHandlerCount; ++row) ids.insert(kCommandHandlers[row].id);
  return ids;
}

// The command id of every line of a fuzz input, read as the dispatcher reads it.
std::set<int> lineIds(const std::string& input) {
  std::set<int> ids;
  for (std::size_t at = 1; at < input.size();) {  // byte 0 is the chunk plan's seed
    const std::size_t end = std::min(input.find(kLineEnd, at), input.size());
    ids.insert(std::atoi(input.substr(at, end - at).c_str()));
    at = end + kLineEndLength;
  }
  return ids;
}

std::string idsOf(const std::set<int>& ids) {
  std::string text;
  for (int id : ids) text += " " + std::to_string(id);
  return text;
}

// The ids of `want` that `have` lacks, as text; empty when none.
std::string missingIds(const std::set<int>& want, const std::set<int>& have) {
  std::set<int> missing;
  std::set_difference(want.begin(), want.end(), have.begin(), have.end(), std::inserter(missing, missing.end()));
  return idsOf(missing);
}

class SeedLines : public ::testing::Test {
 protected:
  void SetUp() override { harness.spi().setTracing(true); }

  // The callbacks of a stream handed over in whole reads, from the prepared session.
  std::vector<TracedCall> traceOfWholeReads(const std::string& stream) {
    korva_fuzz::PrepareSession(harness.session());
    CCallBackTask task(&harness.session());
    korva_fuzz::NodeFeeder feeder(harness.session(), task);
    harness.spi().clearTrace();
    for (std::size_t at = 0; at < stream.size(); at += data_node::kReadSize) {
      feeder.received(stream.data() + at, std::min(data_node::kReadSize, stream.size() - at));
    }
    return harness.spi().trace();
  }

  std::vector<std::string> violations;
  korva_fuzz::DispatchHarness harness{[this](const std::string& what) { violations.push_back(what); }};
};

}  // namespace

TEST(FuzzerStartingInputs, HoldALineOfEveryDispatchId) {
  std::set<int> reached;
  for (const fs::directory_entry& entry : fs::directory_iterator(kInputsDir / "corpus")) {
    const std::set<int> ids = lineIds(readFile(entry.path()));
    reached.insert(ids.begin(), ids.end());
  }
  for (const DispatchSeed& seed : korva_fuzz::DispatchSeeds()) {
    const std::set<int> ids = lineIds(seed.input);
    reached.insert(ids.begin(), ids.end());
  }
  EXPECT_EQ(missingIds(dispatchIds(), reached), "") << "ids without a line in the fuzzer's starting inputs";
}

TEST(FuzzerStartingInputs, OneSeedPerRowOfTheDispatchTableHoldsOnlyItsId) {
  const std::vector<DispatchSeed> seeds = korva_fuzz::DispatchSeeds();
  ASSERT_EQ(seeds.size(), static_cast<std::size_t>(kCommandHandlerCount));
  for (int row = 0; row < kCommandHandlerCount; ++row) {
    EXPECT_EQ(seeds[row].id, kCommandHandlers[row].id);
    EXPECT_EQ(lineIds(seeds[row].input), std::set<int>{kCommandHandlers[row].id});
  }
}

TEST(FuzzerStartingInputs, DictionaryNamesEveryDispatchIdAndNoOther) {
  std::ifstream in(kInputsDir / "dispatch.dict");
  const std::regex idToken(R"re(^[A-Za-z0-9_]*="([0-9]+)\|"$)re");
  std::set<int> named;
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    if (std::regex_match(line, match, idToken)) named.insert(std::stoi(match[1].str()));
  }
  EXPECT_EQ(missingIds(dispatchIds(), named), "") << "ids without a token";
  EXPECT_EQ(missingIds(named, dispatchIds()), "") << "tokens of ids that the dispatch table lacks";
}

// More fields than the seed line has change nothing the application gets: the line
// reaches the end of every field table. A longer line in a handler's table fails here
// until kSeedFields is raised.
TEST_F(SeedLines, FillEveryFieldThatTheHandlersRead) {
  for (const DispatchSeed& seed : korva_fuzz::DispatchSeeds()) {
    const std::string line = korva_fuzz::FullLine(seed.id);
    std::string longer = line;
    for (int i = 0; i < korva_fuzz::kSeedFields; ++i) longer += "|1";
    EXPECT_TRUE(traceOfWholeReads(line + kLineEnd) == traceOfWholeReads(longer + kLineEnd)) << seed.id;
  }
  EXPECT_TRUE(violations.empty());
}

// Through the fuzzer's entry point a seed's chunk plan hands over both lines whole.
TEST_F(SeedLines, ArriveWholeThroughTheFuzzerEntryAndRunClean) {
  for (const DispatchSeed& seed : korva_fuzz::DispatchSeeds()) {
    const std::vector<TracedCall> whole =
        traceOfWholeReads(korva_fuzz::FullLine(seed.id) + kLineEnd + korva_fuzz::ErrorFormLine(seed.id) + kLineEnd);
    harness.spi().clearTrace();
    harness.run(reinterpret_cast<const std::uint8_t*>(seed.input.data()), seed.input.size());
    EXPECT_TRUE(harness.spi().trace() == whole) << seed.id;
    EXPECT_TRUE(violations.empty()) << seed.id << ": " << violations.front();
    violations.clear();
  }
}
