// Saved fuzz inputs replayed through the dispatch harness in the ordinary builds: the seed
// corpus and every input that once broke the library must run clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/dispatch_harness.h"

namespace {

namespace fs = std::filesystem;

const fs::path kInputsDir = KORVA_FUZZ_INPUTS_DIR;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> savedInputs() {
  std::vector<fs::path> inputs;
  for (const char* dir : {"corpus", "crashes"}) {
    const fs::path path = kInputsDir / dir;
    if (!fs::is_directory(path)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

class SavedInputs : public ::testing::Test {
 protected:
  void run(const std::string& input) { harness.run(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()); }

  std::vector<std::string> violations;
  korva_fuzz::DispatchHarness harness{[this](const std::string& what) { violations.push_back(what); }};
};

}  // namespace

TEST_F(SavedInputs, EverySavedInputRunsClean) {
  const std::vector<fs::path> inputs = savedInputs();
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    run(readFile(input));
    EXPECT_TRUE(violations.empty()) << input << ": " << violations.front();
    violations.clear();
  }
}

// The seeds are worth their place only while they reach every handler that calls back.
// The stream goes in whole reads here, so no chunk plan can turn a line into a local one.
TEST_F(SavedInputs, MixedSeedReachesEveryCallbackOfTheHandledLines) {
  const std::string stream = readFile(kInputsDir / "corpus" / "mixed_stream").substr(1);
  korva_fuzz::PrepareSession(harness.session());
  CCallBackTask task(&harness.session());
  korva_fuzz::NodeFeeder feeder(harness.session(), task);
  harness.spi().setTracing(true);
  for (std::size_t at = 0; at < stream.size(); at += data_node::kReadSize) {
    feeder.received(stream.data() + at, std::min(data_node::kReadSize, stream.size() - at));
  }
  std::set<std::string> reached;
  for (const korva_fuzz::TracedCall& call : harness.spi().trace()) reached.insert(call.name);
  const std::set<std::string> handled = {"OnFrontConnected", "OnRtnErrorMsg",       "OnRspUserLogin",
                                         "OnRspUserLogout",  "OnRtnOrder",          "OnRtnMatchedInfo",
                                         "OnRtnCancelOrder", "OnRtnErrCancelOrder", "OnRspInsertOrder",
                                         "OnRspCancelOrder", "OnRspCancelAllOrder"};
  for (const std::string& name : handled) EXPECT_EQ(reached.count(name), 1u) << name;
  // The seed's disconnect line comes as received from the front: it reaches nobody.
  EXPECT_EQ(reached.count("OnFrontDisconnected"), 0u);
  EXPECT_TRUE(violations.empty());
}
