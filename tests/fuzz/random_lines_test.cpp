// Random lines of every handled command, mutated field by field and fed through the
// callback thread's entry point at random split points. Properties: where the reads end
// changes nothing the application gets, every line of a command with a callback gets
// exactly one, a local line between two reads leaves the received lines alone, and no
// record ever holds a text without its NUL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fuzz/dispatch_harness.h"

using korva_fuzz::TracedCall;

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr unsigned kRounds = 60;
constexpr unsigned kLinesPerStream = 40;
constexpr std::size_t kMaxOverlongText = 300;
constexpr std::size_t kMaxRandomBytes = 40;
constexpr int kMaxMutations = 3;
constexpr int kMaxAddedFields = 6;

// The callbacks a line of each command reaches; a check-connect answer reaches one of two.
// Commands that are read without a callback have no row, among them a disconnect line
// that comes from the front: only the library itself declares a connection lost.
const std::map<int, std::set<std::string>> kCallbacksOf = {
    {25, {"OnRtnOrder"}},
    {26, {"OnRtnMatchedInfo"}},
    {27, {"OnRtnCancelOrder"}},
    {29, {"OnRtnErrCancelOrder"}},
    {1002, {"OnFrontConnected", "OnRtnErrorMsg"}},
    {1023, {"OnRspInsertOrder"}},
    {1024, {"OnRspCancelOrder"}},
    {1028, {"OnRtnErrorMsg"}},
    {1051, {"OnRspUserLogin"}},
    {1052, {"OnRspUserLogout"}},
    {1222, {"OnRspCancelAllOrder"}},
};

// A valid line of every handled command: the mixed seed of the fuzz corpus, one per line.
std::vector<std::string> templateLines() {
  std::ifstream in(std::string(KORVA_FUZZ_INPUTS_DIR) + "/corpus/mixed_stream", std::ios::binary);
  const std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  for (std::size_t at = 1; at < seed.size();) {  // byte 0 is the chunk plan's seed
    const std::size_t end = seed.find(kLineEnd, at);
    if (end == std::string::npos) break;
    lines.push_back(seed.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1) {
    fields.push_back(line.substr(at, bar - at));
  }
  fields.push_back(line.substr(at));
  return fields;
}

class LineMaker {
 public:
  explicit LineMaker(unsigned seed) : rng_(seed), templates_(templateLines()) {}

  bool ready() const { return !templates_.empty(); }

  // A template line, most often with a few fields replaced, cut off or added. The command
  // id stays, and no "\r\n" gets inside, so the stream holds exactly these lines.
  std::string line() {
    std::vector<std::string> fields = splitFields(templates_[below(templates_.size())]);
    if (below(4) != 0) {
      for (int left = 1 + static_cast<int>(below(kMaxMutations)); left > 0; --left) mutate(fields);
    }
    std::string text = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i) text += "|" + fields[i];
    for (std::size_t at; (at = text.find(kLineEnd)) != std::string::npos;) text[at + 1] = '.';
    return text;
  }

  std::mt19937& rng() { return rng_; }

 private:
  std::size_t below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(rng_); }

  void mutate(std::vector<std::string>& fields) {
    switch (below(3)) {
      case 0:
        if (fields.size() > 1) fields[1 + below(fields.size() - 1)] = hostileField();
        break;
      case 1:
        fields.resize(1 + below(fields.size()));
        break;
      default:
        for (std::size_t added = 1 + below(kMaxAddedFields); added > 0; --added) fields.push_back(hostileField());
    }
  }

  std::string hostileField() {
    static const std::vector<std::string> kOddValues = {"",
                                                        "99999999999999999999999",
                                                        "-9223372036854775809",
                                                        "-",
                                                        "+",
                                                        "--1",
                                                        "0x1p-1074",
                                                        "0x",
                                                        "nan",
                                                        "-inf",
                                                        "1e999",
                                                        "1e-999",
                                                        "err",
                                                        std::string("a\0b", 3),
                                                        "\r",
                                                        "\n",
                                                        " \t12",
                                                        "3.14.15"};
    switch (below(3)) {
      case 0:
        return kOddValues[below(kOddValues.size())];
      case 1:
        return std::string(1 + below(kMaxOverlongText), static_cast<char>('a' + below(26)));
      default: {
        std::string bytes(1 + below(kMaxRandomBytes), '\0');
        for (char& byte : bytes) byte = static_cast<char>(below(256));
        return bytes;
      }
    }
  }

  std::mt19937 rng_;
  std::vector<std::string> templates_;
};

int commandOf(const std::string& line) { return std::atoi(line.c_str()); }

class RandomLines : public ::testing::Test {
 protected:
  using ChunkSizes = std::function<std::size_t()>;

  // Feeds the stream as received reads of the given sizes; a local line, when given, goes
  // in as its own node after the read that ends at or past `localAfter`.
  std::vector<TracedCall> deliver(const std::string& stream, const ChunkSizes& sizes, const std::string& local = "",
                                  std::size_t localAfter = 0) {
    korva_fuzz::PrepareSession(harness.session());
    CCallBackTask task(&harness.session());
    korva_fuzz::NodeFeeder feeder(harness.session(), task);
    harness.spi().clearTrace();
    bool localSent = local.empty();
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t length = std::min({sizes(), data_node::kReadSize, stream.size() - at});
      feeder.received(stream.data() + at, length);
      at += length;
      if (!localSent && at >= localAfter) {
        feeder.local(local.data(), local.size());
        localSent = true;
      }
    }
    return harness.spi().trace();
  }

  std::vector<TracedCall> deliverWhole(const std::string& stream) {
    return deliver(stream, [] { return data_node::kReadSize; });
  }

  void SetUp() override { harness.spi().setTracing(true); }

  std::vector<std::string> violations;
  korva_fuzz::DispatchHarness harness{[this](const std::string& what) { violations.push_back(what); }};
};

struct Stream {
  std::string bytes;
  std::vector<std::string> lines;
};

Stream makeStream(LineMaker& maker) {
  Stream stream;
  for (unsigned i = 0; i < kLinesPerStream; ++i) {
    stream.lines.push_back(maker.line());
    stream.bytes += stream.lines.back() + kLineEnd;
  }
  return stream;
}

}  // namespace

TEST_F(RandomLines, SplitPointsChangeNothingTheApplicationGets) {
  for (unsigned round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    LineMaker maker(round);
    ASSERT_TRUE(maker.ready());
    const Stream stream = makeStream(maker);
    const std::vector<TracedCall> whole = deliverWhole(stream.bytes);
    korva_fuzz::ChunkPlan plan(static_cast<std::uint8_t>(round));
    std::uniform_int_distribution<std::size_t> anySize(1, data_node::kReadSize);
    const std::vector<ChunkSizes> splits = {
        [] { return std::size_t{1}; },
        [&plan] { return plan.nextSize(); },
        [&] { return anySize(maker.rng()); },
    };
    for (const ChunkSizes& split : splits) EXPECT_TRUE(deliver(stream.bytes, split) == whole);
    ASSERT_TRUE(violations.empty()) << violations.front();
  }
}

TEST_F(RandomLines, EveryLineOfACommandWithACallbackGetsExactlyOne) {
  for (unsigned round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    LineMaker maker(kRounds + round);
    const Stream stream = makeStream(maker);
    const std::vector<TracedCall> calls = deliverWhole(stream.bytes);
    std::size_t next = 0;
    for (const std::string& line : stream.lines) {
      const auto expected = kCallbacksOf.find(commandOf(line));
      if (expected == kCallbacksOf.end()) continue;
      ASSERT_LT(next, calls.size()) << "no callback for " << line;
      EXPECT_EQ(expected->second.count(calls[next].name), 1u) << calls[next].name << " for " << line;
      ++next;
    }
    EXPECT_EQ(next, calls.size());
    ASSERT_TRUE(violations.empty()) << violations.front();
  }
}

TEST_F(RandomLines, LocalLineBetweenReadsLeavesTheReceivedLinesAlone) {
  const std::string local = "1028|5|8001|000000012345|-1|0|000000000|local line marker|IF2406|err";
  const std::vector<TracedCall> localAlone = deliverWhole(local + kLineEnd);
  ASSERT_EQ(localAlone.size(), 1u);
  for (unsigned round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    LineMaker maker(2 * kRounds + round);
    const Stream stream = makeStream(maker);
    const std::vector<TracedCall> whole = deliverWhole(stream.bytes);
    korva_fuzz::ChunkPlan plan(static_cast<std::uint8_t>(round));
    const std::size_t localAfter = std::uniform_int_distribution<std::size_t>(1, stream.bytes.size())(maker.rng());
    std::vector<TracedCall> mixed = deliver(
        stream.bytes, [&plan] { return plan.nextSize(); }, local, localAfter);
    const auto found = std::find(mixed.begin(), mixed.end(), localAlone.front());
    ASSERT_NE(found, mixed.end());
    mixed.erase(found);
    EXPECT_TRUE(mixed == whole);
    ASSERT_TRUE(violations.empty()) << violations.front();
  }
}
