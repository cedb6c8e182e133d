// The line-buffer formatter against the stream formatter it replaced: for every record
// overload, random records (special doubles, extreme numbers, texts with control and
// non-ASCII bytes, texts filled to their last byte) give the same block byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "records/record_layouts.h"
#include "records/struct_formater.h"
#include "stream_formater.h"

using namespace KORVASTRADOAPI;
using records::RecordLayout;
using records::ValueForm;
using records::ValueKind;
using Reference = stream_formater::StructFormater;
using stream_formater::LogPlan;
using stream_formater::RepeatedMember;

namespace {

// Each overload formats this many random records. A failure reports the overload, the record index
// and the seed, so that run can be repeated.
constexpr int kRecordsPerOverload = 1500;
constexpr std::uint64_t kSeed = 20240105;

// Every draw comes from one mt19937_64, so values depend on the order of calls. One extra or
// missing draw anywhere shifts every later record.
class RandomValues {
 public:
  explicit RandomValues(std::uint64_t seed) : rng_(seed) {}

  // Records all zero bytes instead of random ones.
  bool zeroRecords = false;

  // chance(30) is true for draws 0 to 29 out of 100. below needs a nonzero bound because it takes
  // the draw modulo bound.
  bool chance(unsigned percent) { return below(100) < percent; }
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(rng_() % bound); }

  template <class Integer>
  Integer integer() {
    using Limits = std::numeric_limits<Integer>;
    // The special values cover zero, ±1 and both extremes; min()+1 is the most negative value
    // whose negation still fits. Three draws in ten pick one of them, and the rest convert a
    // 64-bit draw to the type.
    const Integer special[] = {0, -1, 1, Limits::min(), Limits::max(), static_cast<Integer>(Limits::min() + 1)};
    if (chance(30)) return special[below(std::size(special))];
    return static_cast<Integer>(rng_());
  }

  double number() {
    using Limits = std::numeric_limits<double>;
    // These cover signed zeros, NaNs of both signs, the infinities, the finite extremes, denormals
    // and ordinary decimals of several sizes.
    const double special[] = {0.0,
                              -0.0,
                              Limits::quiet_NaN(),
                              -Limits::quiet_NaN(),
                              Limits::infinity(),
                              -Limits::infinity(),
                              Limits::max(),
                              -Limits::max(),
                              Limits::min(),
                              Limits::denorm_min(),
                              -Limits::denorm_min(),
                              1e300,
                              -1e-300,
                              0.5,
                              100,
                              12345678,
                              1234567.89,
                              0.00001,
                              1234.5,
                              999999.5,
                              9999995,
                              0.0001,
                              -23.25,
                              71230.5};
    // The split is 40% special values, 30% raw 64-bit patterns (any NaN payload included) and 30%
    // whole numbers in ±1000000 times 10^k, with k from -15 to 14.
    if (chance(40)) return special[below(std::size(special))];
    if (chance(50)) {
      std::uint64_t bits = rng_();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    const double scale = std::pow(10.0, static_cast<double>(below(30)) - 15);
    return (static_cast<double>(rng_() % 2000001) - 1000000) * scale;
  }

  // Printable, control, DEL and non-ASCII bytes; a NUL only when asked for.
  char byte(bool mayBeNul) {
    // Kind 0 gives NUL only when allowed, otherwise it joins kind 1 as a control byte 0x01 to
    // 0x1F. Kind 2 gives DEL, kinds 3 and 4 give 0x80 to 0xFF, and kinds 5 to 9 give printable
    // 0x20 to 0x7E.
    const std::size_t kind = below(10);
    if (mayBeNul && kind == 0) return '\0';
    if (kind <= 1) return static_cast<char>(1 + below(0x1F));
    if (kind == 2) return '\x7F';
    if (kind <= 4) return static_cast<char>(0x80 + below(0x80));
    return static_cast<char>(0x20 + below(0x5F));
  }

  // A text cut by a NUL somewhere, or filled to its last byte without one.
  void text(char* member, std::size_t size) {
    // In three cases out of ten all size bytes are non-NUL. Otherwise, with size 8 and length 3,
    // bytes 0 to 2 are non-NUL, byte 3 becomes NUL and bytes 4 to 7 may be anything, NUL included;
    // a formatter must ignore them.
    const bool full = chance(30);
    const std::size_t length = full ? size : below(size);
    for (std::size_t i = 0; i < size; ++i) member[i] = byte(i > length);
    if (!full) member[length] = '\0';
  }

  // The tag has 0 to 23 bytes and no NUL, since it is passed on as a C string and a NUL would cut
  // it short.
  std::string tag() {
    std::string text(below(24), ' ');
    for (char& c : text) c = byte(false);
    return text;
  }

 private:
  std::mt19937_64 rng_;
};

// memcpy writes the value without any need for the member's bytes to be aligned for Number.
template <class Number>
void Store(char* bytes, Number value) {
  std::memcpy(bytes, &value, sizeof value);
}

// The member's recorded kind picks the generator; a kChar member is NUL one time in five, and a
// kText member is filled across its whole form.size.
void Fill(RandomValues& random, ValueForm form, char* bytes) {
  switch (form.kind) {
    case ValueKind::kShort:
      return Store(bytes, random.integer<short>());
    case ValueKind::kInt:
      return Store(bytes, random.integer<int>());
    case ValueKind::kLong:
      return Store(bytes, random.integer<long>());
    case ValueKind::kDouble:
      return Store(bytes, random.number());
    case ValueKind::kChar:
      *bytes = random.chance(20) ? '\0' : random.byte(false);
      return;
    case ValueKind::kText:
      return random.text(bytes, form.size);
  }
}

// Random bytes everywhere, then a random value of its kind in every member.
template <class R>
R RandomRecord(RandomValues& random) {
  // With zeroRecords the record returns at once and draws nothing. Otherwise every byte, padding
  // and unlisted bytes included, starts random before the listed members are overwritten.
  R record;
  if (random.zeroRecords) {
    std::memset(&record, 0, sizeof record);
    return record;
  }
  auto* raw = reinterpret_cast<unsigned char*>(&record);
  for (std::size_t i = 0; i < sizeof record; ++i) raw[i] = static_cast<unsigned char>(random.below(256));
  // Only members listed in RecordLayout get a typed value. member.bytes yields a const pointer, so
  // it is cast to write into this local record.
  for (const auto& member : RecordLayout<R>::kMembers) {
    Fill(random, member.form, const_cast<char*>(member.bytes(record)));
  }
  return record;
}

// Each entry draws one record and feeds the same record, with any extra arguments, to both
// formatters. type labels failures.
struct Overload {
  const char* type;
  // Formats one record made by `random` with both formatters.
  std::function<void(RandomValues&, StructFormater&, Reference&)> format;
};

// The plan is captured by copy and is passed only to the reference, telling it which members to
// omit or repeat so its block lines up with the new formatter's.
template <class R>
Overload Plain(const LogPlan& plan = {}) {
  return {RecordLayout<R>::kTypeName, [plan](RandomValues& random, StructFormater& now, Reference& before) {
            const R record = RandomRecord<R>(random);
            now.Format(&record);
            before.Block(record, plan);
          }};
}

template <class R>
Overload WithFlag(const LogPlan& plan = {}) {
  // The flag is drawn after the record, and the reference writes it under the label "Flag".
  return {RecordLayout<R>::kTypeName, [plan](RandomValues& random, StructFormater& now, Reference& before) {
            const R record = RandomRecord<R>(random);
            const bool flag = random.chance(50);
            now.Format(&record, flag);
            before.Block(record, "Flag", flag, plan);
          }};
}

// label is the name the reference prints for the extra int, "rv" or "iTopicID" in the list below.
template <class R>
Overload WithNumber(const char* label, const LogPlan& plan = {}) {
  return {RecordLayout<R>::kTypeName, [label, plan](RandomValues& random, StructFormater& now, Reference& before) {
            const R record = RandomRecord<R>(random);
            const int number = random.integer<int>();
            now.Format(&record, number);
            before.Block(record, label, number, plan);
          }};
}

// The plans of the overloads that do not show every member once, as the stream formatter
// had them.
constexpr const char* kCombInstrumentOmitted[] = {"comSpeculator"};
constexpr const char* kLoginAnswerOmitted[] = {"tradingDay"};
// The reference leaves these login members out of its login block.
constexpr const char* kLoginSecrets[] = {"passwd", "appID", "authCode"};
constexpr const char* kCancelOmitted[] = {"buySellType"};
constexpr const char* kMarketDataOmitted[] = {"exchangeInstID", "BidPrice2",  "BidVolume2",  "AskPrice2",  "AskVolume2",
                                              "BidPrice3",      "BidVolume3", "AskPrice3",   "AskVolume3", "BidPrice4",
                                              "BidVolume4",     "AskPrice4",  "AskVolume4",  "BidPrice5",  "BidVolume5",
                                              "AskPrice5",      "AskVolume5", "AveragePrice"};
constexpr const char* kInstrumentOmitted[] = {"orderTopLimit", "instrumentType", "computeMode", "atMoneyNorm",
                                              "settlementPrice"};
constexpr const char* kCapitalOmitted[] = {"margin", "fundMortgageAvailable"};
constexpr RepeatedMember kCapitalRepeats[] = {{"fundMortgageOut", "fundMortgageOut"}};
constexpr const char* kQuoteReportOmitted[] = {"bOrderSysID", "sOrderSysID", "speculator", "qdoOrderID"};
constexpr RepeatedMember kQuoteReportRepeats[] = {{"accountID", "entrusTeller"}, {"accountID", "orderStatus"}};
constexpr const char* kMatchOmitted[] = {"remainingAmount"};
constexpr const char* kQuoteOrderOmitted[] = {"localOrderID"};
constexpr RepeatedMember kExchangeInstrumentRepeats[] = {{"instrumentID", "exchangeID"},
                                                         {"settlementPrice", "instrumentType"}};

// List order fixes the draw order. Some record types appear twice, once for each of two Format
// overloads.
std::vector<Overload> Overloads() {
  return {
      Plain<KORVARspAutoExecAbandField>(),
      WithFlag<KORVARspAutoExecAbandField>(),
      Plain<KORVARtnAutoExecAbandField>(),
      Plain<KORVARspOptOffsetField>(),
      WithFlag<KORVARspOptOffsetField>(),
      Plain<KORVARtnOptOffsetField>(),
      Plain<KORVARspPerformOffsetField>(),
      WithFlag<KORVARspPerformOffsetField>(),
      Plain<KORVARtnPerformOffsetField>(),
      Plain<KORVARtnCombPosiField>(),
      Plain<KORVARspCombPosiField>(),
      Plain<KORVARspCombInstrumentField>(LogPlan{kCombInstrumentOmitted, {}}),
      Plain<KORVARspCombPositionField>(),
      Plain<KORVAUserLoginInfoRtnField>(LogPlan{kLoginAnswerOmitted, {}}),
      {"KORVAErrorRtnField",
       [](RandomValues& random, StructFormater& now, Reference& before) {
         // The tag is drawn after the error record and reaches both formatters as the same C
         // string.
         const auto error = RandomRecord<KORVAErrorRtnField>(random);
         const std::string tag = random.tag();
         now.Format(&error, tag.c_str());
         before.ErrorBlock(error, tag.c_str());
       }},
      {"KORVAUserLoginField",
       [](RandomValues& random, StructFormater& now, Reference& before) {
         const auto login = RandomRecord<KORVAUserLoginField>(random);
         // rv and topic are drawn in this order, after the record, and both formatters get the
         // same pair.
         const int rv = random.integer<int>();
         const int topic = random.integer<int>();
         now.Format(&login, rv, topic);
         before.LoginBlock(login, rv, topic, LogPlan{kLoginSecrets, {}});
       }},
      WithNumber<KORVACancelOrderField>("rv", LogPlan{kCancelOmitted, {}}),
      WithNumber<KORVAInsertOrderField>("rv"),
      WithNumber<KORVAQuoteInsertField>("rv"),
      WithNumber<KORVAPricesTriggerField>("rv"),
      Plain<KORVAPricesTriggerRtnField>(LogPlan{{}, {}, "breakDownTimes"}),
      Plain<KORVAExtOrderRspDataField>(),
      Plain<KORVADepthMarketDataField>(LogPlan{kMarketDataOmitted, {}}),
      Plain<KORVAExchangeStatusRtnField>(),
      Plain<KORVAInstrumentRtnField>(LogPlan{kInstrumentOmitted, {}}),
      Plain<KORVACapitalInfoRtnField>(LogPlan{kCapitalOmitted, kCapitalRepeats}),
      Plain<KORVAQuoteRspField>(),
      Plain<KORVAOrderRspDataRtnField>(LogPlan{{}, {}, "sessionID"}),
      WithNumber<KORVAQuoteMatchRtnField>("iTopicID"),
      WithNumber<KORVAQuoteCanceledRtnField>("iTopicID"),
      WithNumber<KORVAQuoteRtnField>("iTopicID", LogPlan{kQuoteReportOmitted, kQuoteReportRepeats}),
      WithNumber<KORVAMatchRtnField>("iTopicID", LogPlan{kMatchOmitted, {}}),
      WithNumber<KORVAOrderCanceledRtnField>("iTopicID"),
      WithNumber<KORVAOrderRtnField>("iTopicID"),
      WithFlag<KORVAQuoteOrderRtnField>(LogPlan{kQuoteOrderOmitted, {}}),
      WithFlag<KORVAExchangeInstrumentRtnField>(LogPlan{{}, kExchangeInstrumentRepeats}),
      WithFlag<KORVAAbiInstrumentRtnField>(),
      WithFlag<KORVAMatchedRtnField>(),
      WithFlag<KORVAPositionInfoRtnField>(),
      WithFlag<KORVAOrderCommRtnField>(),
  };
}

}  // namespace

// The formatters are rebuilt for every record so that no text carries over. random is shared
// across overloads, so each overload's records depend on every draw before them.
TEST(RecordLogCompare, EveryOverloadWritesWhatTheStreamFormatterWrote) {
  RandomValues random(kSeed);
  for (const Overload& overload : Overloads()) {
    for (int i = 0; i < kRecordsPerOverload; ++i) {
      StructFormater now;
      Reference before;
      overload.format(random, now, before);
      ASSERT_EQ(now.ToString(), before.ToString()) << overload.type << ", record " << i << ", seed " << kSeed;
    }
  }
}

// Zeroed records consume no draws, so each overload formats one all-zero record while its extra
// arguments stay random.
TEST(RecordLogCompare, ZeroedRecordsToo) {
  RandomValues random(kSeed);
  random.zeroRecords = true;
  for (const Overload& overload : Overloads()) {
    StructFormater now;
    Reference before;
    overload.format(random, now, before);
    ASSERT_EQ(now.ToString(), before.ToString()) << overload.type;
  }
}

// Each now.Format of a single value must match a reference Line labelled "val", and a text must
// match TextLine.
TEST(RecordLogCompare, ValueLinesBuiltByHand) {
  RandomValues random(kSeed);
  for (int i = 0; i < kRecordsPerOverload; ++i) {
    StructFormater now;
    Reference before;
    const int number = random.integer<int>();
    const long wide = random.integer<long>();
    const double real = random.number();
    // byte(true) lets the char be NUL.
    const char c = random.byte(true);
    char text[64];
    // text fills 63 bytes, possibly without a NUL, and the 64th byte is set to NUL so even a full
    // text ends inside the array.
    random.text(text, sizeof text - 1);
    text[sizeof text - 1] = '\0';
    now.FormatDesc("\r\n#### head ####");
    now.Format(number);
    now.Format(wide);
    now.Format(real);
    now.Format(c);
    now.Format(text);
    now.AppendDesc("tail");
    before.FormatDesc("\r\n#### head ####");
    before.Line("val", number);
    before.Line("val", wide);
    before.Line("val", real);
    before.Line("val", c);
    before.TextLine(text);
    before.AppendDesc("tail");
    ASSERT_EQ(now.ToString(), before.ToString()) << "case " << i;
  }
}

// A hand-built block longer than any record block leaves the line buffer for the heap.
TEST(RecordLogCompare, TextsLongerThanTheLineBuffer) {
  RandomValues random(kSeed);
  // At three times kInlineSize of non-NUL bytes, the description and the text line together cannot
  // fit the inline buffer.
  std::string text(3 * records::LogText::kInlineSize, ' ');
  for (char& c : text) c = random.byte(false);
  StructFormater now;
  Reference before;
  now.FormatDesc(text.c_str());
  now.Format(text.c_str());
  before.FormatDesc(text.c_str());
  before.TextLine(text.c_str());
  EXPECT_EQ(now.ToString(), before.ToString());
  // Text must end with its NUL exactly at the block's size, with no NUL inside it.
  EXPECT_EQ(std::strlen(now.Text()), now.ToString().size());
}
