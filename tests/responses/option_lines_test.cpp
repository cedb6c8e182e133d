// Option offset, perform offset, exercise-abandon and combination answers and reports as
// the callback thread hands them over: each line built here from its field list, every
// prefix of it, the last-line flags, the example lines and the error lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "answer_lines.h"

using namespace KORVASTRADOAPI;
using namespace responses_test;

namespace {

using OptionLines = AnswerLines;

// Passed as the presets of every run in this file, so the expected record starts all zero and only
// the listed fields fill it; a prefix that stops early expects every member it did not reach to be
// zero.
template <class R>
void noPreset(R&) {}

using OptOffset = KORVARspOptOffsetField;
// Shared by the place (1185) and cancel (1187) answers. Each entry's value comes from its index,
// so lRequestID is built from index 0 and ifOffset from index 4; a decoder that swapped any two
// members would give a record that compares unequal.
const std::vector<LineField<OptOffset>> kOptOffsetAnswer = {
    member(&OptOffset::lRequestID), member(&OptOffset::accountID), member(&OptOffset::exchangeID),
    member(&OptOffset::instrumentID), member(&OptOffset::ifOffset)};
// The query answer adds a last-line flag as its sixth field, index 5, which is the place
// kOptOffsetFlag names.
const std::vector<LineField<OptOffset>> kOptOffsetQueryAnswer = {
    member(&OptOffset::lRequestID),   member(&OptOffset::accountID), member(&OptOffset::exchangeID),
    member(&OptOffset::instrumentID), member(&OptOffset::ifOffset),  notLastFlag<OptOffset>()};

using OptOffsetRtn = KORVARtnOptOffsetField;
// Reports start at the exchange, with no request number and no last-line flag; the status code and
// text come last, as in the example 1186|SHFE|000000000123|IO1|1|0|ok.
const std::vector<LineField<OptOffsetRtn>> kOptOffsetReport = {
    member(&OptOffsetRtn::exchangeID), member(&OptOffsetRtn::accountID), member(&OptOffsetRtn::instrumentID),
    member(&OptOffsetRtn::ifOffset),   member(&OptOffsetRtn::nErrorID),  member(&OptOffsetRtn::statusMsg)};

// The account comes before the exchange, unlike the record.
using PerformOffset = KORVARspPerformOffsetField;
// The same four fields serve the place, cancel and query answers (1180, 1182, 1045), and none of
// them ends in a last-line flag.
const std::vector<LineField<PerformOffset>> kPerformOffsetAnswer = {
    member(&PerformOffset::lRequestID), member(&PerformOffset::accountID), member(&PerformOffset::exchangeID),
    member(&PerformOffset::ifOffset)};

using PerformOffsetRtn = KORVARtnPerformOffsetField;
// There is no instrument here: ifOffset follows the account directly, then the status code and
// text.
const std::vector<LineField<PerformOffsetRtn>> kPerformOffsetReport = {
    member(&PerformOffsetRtn::exchangeID), member(&PerformOffsetRtn::accountID), member(&PerformOffsetRtn::ifOffset),
    member(&PerformOffsetRtn::nErrorID), member(&PerformOffsetRtn::statusMsg)};

using Abandon = KORVARspAutoExecAbandField;
// Place and cancel answers for exercise abandonment carry three fields; the query form below adds
// the flag at index 3.
const std::vector<LineField<Abandon>> kAbandonAnswer = {member(&Abandon::lRequestID), member(&Abandon::accountID),
                                                        member(&Abandon::instrumentID)};
const std::vector<LineField<Abandon>> kAbandonQueryAnswer = {member(&Abandon::lRequestID), member(&Abandon::accountID),
                                                             member(&Abandon::instrumentID), notLastFlag<Abandon>()};

using AbandonRtn = KORVARtnAutoExecAbandField;
// Reports of this kind drop the request number and end in the status code and text.
const std::vector<LineField<AbandonRtn>> kAbandonReport = {
    member(&AbandonRtn::accountID), member(&AbandonRtn::instrumentID), member(&AbandonRtn::nErrorID),
    member(&AbandonRtn::statusMsg)};

using Comb = KORVARspCombPosiField;
// Eleven fields and no flag; the order keys (localOrderID, orderID, sessionID) come ahead of the
// exchange and account.
const std::vector<LineField<Comb>> kCombAnswer = {
    member(&Comb::lRequestID),    member(&Comb::localOrderID), member(&Comb::orderID),   member(&Comb::sessionID),
    member(&Comb::orderStatus),   member(&Comb::exchangeID),   member(&Comb::accountID), member(&Comb::comInstrumentID),
    member(&Comb::comSpeculator), member(&Comb::comStatus),    member(&Comb::comAmount)};

using CombRtn = KORVARtnCombPosiField;
const std::vector<LineField<CombRtn>> kCombReport = {
    member(&CombRtn::localOrderID),    member(&CombRtn::orderID),       member(&CombRtn::sessionID),
    member(&CombRtn::orderStatus),     member(&CombRtn::exchangeID),    member(&CombRtn::accountID),
    member(&CombRtn::comInstrumentID), member(&CombRtn::comSpeculator), member(&CombRtn::comStatus),
    member(&CombRtn::comAmount),       member(&CombRtn::errorID),       member(&CombRtn::statusMsg)};

// The quantity comes after the margin, unlike the record.
using CombPosition = KORVARspCombPositionField;
// In the example 1046|9|000000000001|DCE|SP a1&b1|1|1234.5|3|1, 1234.5 is the margin, 3 the
// quantity and the final 1 the flag.
const std::vector<LineField<CombPosition>> kCombPositionAnswer = {
    member(&CombPosition::lRequestID),      member(&CombPosition::accountID),     member(&CombPosition::exchangeID),
    member(&CombPosition::comInstrumentID), member(&CombPosition::comSpeculator), member(&CombPosition::margin),
    member(&CombPosition::comAmount),       notLastFlag<CombPosition>()};

using CombInstrument = KORVARspCombInstrumentField;
// strategyType and priority sit between the combined instrument and the speculator; the flag is
// again at index 7.
const std::vector<LineField<CombInstrument>> kCombInstrumentAnswer = {
    member(&CombInstrument::lRequestID),    member(&CombInstrument::accountID),
    member(&CombInstrument::exchangeID),    member(&CombInstrument::comInstrumentID),
    member(&CombInstrument::strategyType),  member(&CombInstrument::priority),
    member(&CombInstrument::comSpeculator), notLastFlag<CombInstrument>()};

// Each of these constants is the index of notLastFlag in its list: five members precede it in
// kOptOffsetQueryAnswer.
constexpr std::size_t kOptOffsetFlag = 5;
// Three members precede the flag in kAbandonQueryAnswer.
constexpr std::size_t kAbandonFlag = 3;
// Shared by both combination queries, whose lists each hold seven members before the flag.
constexpr std::size_t kCombQueryFlag = 7;

// The place and cancel answers decode alike; spi.clear between runs starts each run from an empty
// recording, so the callback counts it checks begin at zero.
TEST_F(OptionLines, OptionOffsetAnswers) {
  expectDecodes<OptOffset>(1185, "OnRspOptOffset", kOptOffsetAnswer, noPreset<OptOffset>);
  spi.clear();
  expectDecodes<OptOffset>(1187, "OnRspCancelOptOffset", kOptOffsetAnswer, noPreset<OptOffset>);
  spi.clear();
  expectDecodes<OptOffset>(1044, "OnRspQryOptOffset", kOptOffsetQueryAnswer, noPreset<OptOffset>,
                           FlagPlace{kOptOffsetFlag});
}

// Reports 1186 and 1188 reuse one field list and differ only in the callback they reach.
TEST_F(OptionLines, OptionOffsetReports) {
  expectDecodes<OptOffsetRtn>(1186, "OnRtnOptOffset", kOptOffsetReport, noPreset<OptOffsetRtn>);
  spi.clear();
  expectDecodes<OptOffsetRtn>(1188, "OnRtnCancelOptOffset", kOptOffsetReport, noPreset<OptOffsetRtn>);
}

// The query answer 1045 uses the same list as 1180 and 1182 and is given no flag position; its
// error line below likewise expects no end flag.
TEST_F(OptionLines, PerformOffsetAnswersCarryNoFlag) {
  expectDecodes<PerformOffset>(1180, "OnRspPerformOffset", kPerformOffsetAnswer, noPreset<PerformOffset>);
  spi.clear();
  expectDecodes<PerformOffset>(1182, "OnRspCancelPerformOffset", kPerformOffsetAnswer, noPreset<PerformOffset>);
  spi.clear();
  expectDecodes<PerformOffset>(1045, "OnRspQryPerformOffset", kPerformOffsetAnswer, noPreset<PerformOffset>);
}

// 1181 and 1183 share the report list, which has no instrument member.
TEST_F(OptionLines, PerformOffsetReports) {
  expectDecodes<PerformOffsetRtn>(1181, "OnRtnPerformOffset", kPerformOffsetReport, noPreset<PerformOffsetRtn>);
  spi.clear();
  expectDecodes<PerformOffsetRtn>(1183, "OnRtnCancelPerformOffset", kPerformOffsetReport, noPreset<PerformOffsetRtn>);
}

// Query 1047 differs from 1190 and 1192 only by the trailing flag at index 3.
TEST_F(OptionLines, ExerciseAbandonAnswers) {
  expectDecodes<Abandon>(1190, "OnRspAutoExecAband", kAbandonAnswer, noPreset<Abandon>);
  spi.clear();
  expectDecodes<Abandon>(1192, "OnRspCancelAutoExecAband", kAbandonAnswer, noPreset<Abandon>);
  spi.clear();
  expectDecodes<Abandon>(1047, "OnRspQryAutoExecAband", kAbandonQueryAnswer, noPreset<Abandon>,
                         FlagPlace{kAbandonFlag});
}

// 1191 and 1193 share the four-field report list.
TEST_F(OptionLines, ExerciseAbandonReports) {
  expectDecodes<AbandonRtn>(1191, "OnRtnAutoExecAband", kAbandonReport, noPreset<AbandonRtn>);
  spi.clear();
  expectDecodes<AbandonRtn>(1193, "OnRtnCancelAutoExecAband", kAbandonReport, noPreset<AbandonRtn>);
}

// The answer (1150) and the report (1151) use different record types, each decoded from its own
// list.
TEST_F(OptionLines, CombinationAnswerAndReport) {
  expectDecodes<Comb>(1150, "OnRspCombPosi", kCombAnswer, noPreset<Comb>);
  spi.clear();
  expectDecodes<CombRtn>(1151, "OnRtnCombPosi", kCombReport, noPreset<CombRtn>);
}

// Both queries end in a flag at index 7, so one constant serves both.
TEST_F(OptionLines, CombinationQueryAnswers) {
  expectDecodes<CombPosition>(1046, "OnRspQryCombPosition", kCombPositionAnswer, noPreset<CombPosition>,
                              FlagPlace{kCombQueryFlag});
  spi.clear();
  expectDecodes<CombInstrument>(1048, "OnRspQryCombInstrument", kCombInstrumentAnswer, noPreset<CombInstrument>,
                                FlagPlace{kCombQueryFlag});
}

// Hand-written lines, apart from the generated ones, check the decoded members against literal
// values.
TEST_F(OptionLines, ExampleLines) {
  deliver("1186|SHFE|000000000123|IO1|1|0|ok");
  deliver("1188|SHFE|000000000123|IO1|1|0|ok");
  // The two reports carry identical text, so both records must hold the same values.
  for (const char* callback : {"OnRtnOptOffset", "OnRtnCancelOptOffset"}) {
    const auto report = spi.record<OptOffsetRtn>(callback);
    ASSERT_TRUE(report) << callback;
    EXPECT_STREQ(report->exchangeID, "SHFE");
    EXPECT_STREQ(report->accountID, "000000000123");
    EXPECT_STREQ(report->instrumentID, "IO1");
    EXPECT_EQ(report->ifOffset, 1);
    EXPECT_EQ(report->nErrorID, 0);
    EXPECT_STREQ(report->statusMsg, "ok");
  }
  // Fields in order: request 9, account, exchange DCE, combined instrument with a space and an
  // ampersand, speculator 1, margin 1234.5, quantity 3, flag 1.
  deliver("1046|9|000000000001|DCE|SP a1&b1|1|1234.5|3|1");
  const auto position = spi.record<CombPosition>("OnRspQryCombPosition");
  ASSERT_TRUE(position);
  EXPECT_EQ(position->lRequestID, 9);
  EXPECT_EQ(position->comSpeculator, 1);
  // 1234.5 is exact in binary, so an exact double comparison holds.
  EXPECT_EQ(position->margin, 1234.5);
  EXPECT_EQ(position->comAmount, 3);
  EXPECT_STREQ(position->comInstrumentID, "SP a1&b1");
  // The trailing 1 is the flag, so this answer is the last one.
  EXPECT_TRUE(spi.call("OnRspQryCombPosition")->endFlag);
}

TEST_F(OptionLines, FlagValues) {
  struct Case {
    const char* line;
    const char* callback;
    bool last;
  };
  // From these cases: a flag of 0, 2 or an empty text means more lines follow; 1 or 01 marks the
  // last line, and a line that stops before the flag also counts as last.
  const Case cases[] = {
      {"1044|5|000000000001|E|IO|1|0", "OnRspQryOptOffset", false},
      {"1044|5|000000000001|E|IO|1", "OnRspQryOptOffset", true},
      {"1044|5|000000000001|E|IO|1|", "OnRspQryOptOffset", false},
      {"1044|5|000000000001|E|IO|1|1", "OnRspQryOptOffset", true},
      {"1047|5|000000000001|IO|2", "OnRspQryAutoExecAband", false},
      {"1047|5|000000000001|IO|01", "OnRspQryAutoExecAband", true},
      {"1048|5|000000000001|DCE|SP a&b|1|2|1|0", "OnRspQryCombInstrument", false},
      {"1048|5|000000000001|DCE|SP a&b|1|2|1|1", "OnRspQryCombInstrument", true},
  };
  // Clearing before each case makes the count of 1 show that one line gives exactly one callback.
  for (const Case& c : cases) {
    spi.clear();
    deliver(c.line);
    ASSERT_EQ(spi.count(c.callback), 1u) << c.line;
    EXPECT_EQ(spi.call(c.callback)->endFlag, c.last) << c.line;
  }
}

TEST_F(OptionLines, LongExchangeKeepsSevenCharacters) {
  // A nine-character exchange keeps only its first seven characters and a terminator, as the
  // comparison with ABCDEFG shows.
  deliver("1185|5|000000000001|ABCDEFGHI|IO|1");
  EXPECT_STREQ(spi.record<OptOffset>("OnRspOptOffset")->exchangeID, "ABCDEFG");
}

// Error lines, from the front or made locally: the record stays zero and the error record
// carries the line; a query answer ends there.
TEST_F(OptionLines, ErrorLinesDeliverAZeroRecordAndTheErrorRecord) {
  struct Case {
    const char* line;
    const char* callback;
    std::size_t recordSize;
    bool query;
  };
  // Each line reads command|request 5|session 77|account|code|number|-00000001|message|text|err.
  // The end flag is expected only on the query answers that carry a flag (1044, 1047, 1046, 1048),
  // not on 1045.
  const Case cases[] = {
      {"1185|5|77|000000001001|-31|-1|-00000001|Not login|IO1|err", "OnRspOptOffset", sizeof(OptOffset), false},
      {"1187|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor||err", "OnRspCancelOptOffset",
       sizeof(OptOffset), false},
      {"1044|5|77|000000001001|-11|-1|-00000001|too fast|IO1|err", "OnRspQryOptOffset", sizeof(OptOffset), true},
      {"1180|5|77|000000001001|-12|-1|-00000001|too fast|SHFE|err", "OnRspPerformOffset", sizeof(PerformOffset), false},
      {"1182|5|77|000000001001|-31|-1|-00000001|Not login|SHFE|err", "OnRspCancelPerformOffset", sizeof(PerformOffset),
       false},
      {"1045|5|77|000000001001|-11|-1|-00000001|too fast||err", "OnRspQryPerformOffset", sizeof(PerformOffset), false},
      {"1190|5|77|000000001001|-31|-1|-00000001|Not login|IO1|err", "OnRspAutoExecAband", sizeof(Abandon), false},
      {"1192|5|77|000000001001|-31|-1|-00000001|Not login|IO1|err", "OnRspCancelAutoExecAband", sizeof(Abandon), false},
      {"1047|5|77|000000001001|-11|-1|-00000001|too fast|IO1|err", "OnRspQryAutoExecAband", sizeof(Abandon), true},
      {"1150|5|77|000000001001|-12|8|-00000001|too fast|SP a&b|err", "OnRspCombPosi", sizeof(Comb), false},
      {"1046|5|77|000000001001|-11|-1|-00000001|too fast||err", "OnRspQryCombPosition", sizeof(CombPosition), true},
      {"1048|5|77|000000001001|-31|-1|-00000001|Not login|DCE|err", "OnRspQryCombInstrument", sizeof(CombInstrument),
       true},
  };
  for (const Case& c : cases) {
    spi.clear();
    deliver(c.line);
    const auto call = spi.call(c.callback);
    ASSERT_TRUE(call) << c.line;
    EXPECT_TRUE(call->hasError) << c.line;
    EXPECT_EQ(call->error.requestID, 5);
    EXPECT_EQ(call->error.sessionID, 77);
    EXPECT_STREQ(call->error.accountID, "000000001001");
    // The recording keeps the record's raw bytes; their count must match the answer's record type
    // before their content is compared.
    ASSERT_EQ(call->recordBytes.size(), c.recordSize);
    // Every byte of the record must be zero: an error line fills none of the answer's members.
    EXPECT_EQ(call->recordBytes, std::string(c.recordSize, '\0')) << c.line;
    EXPECT_EQ(call->endFlag, c.query) << c.line;
  }
}

// A report's status code and text are data: a report ending in "err" is a report.
TEST_F(OptionLines, ReportsAreNeverErrorLines) {
  // Each report ends in -5|err, the same tail an error line has, yet each is decoded as a report.
  deliver("1186|SHFE|000000000123|IO1|1|-5|err");
  deliver("1181|SHFE|000000000123|1|-5|err");
  deliver("1191|000000000123|IO1|-5|err");
  // Fields in order: localOrderID 8, orderID 9000000000001, sessionID 77, orderStatus 1, DCE,
  // account, SP a&b, speculator 1, status 0, amount 5, errorID -5, then err as statusMsg.
  deliver("1151|8|9000000000001|77|1|DCE|000000000123|SP a&b|1|0|5|-5|err");
  EXPECT_EQ(spi.record<OptOffsetRtn>("OnRtnOptOffset")->nErrorID, -5);
  EXPECT_STREQ(spi.record<OptOffsetRtn>("OnRtnOptOffset")->statusMsg, "err");
  EXPECT_STREQ(spi.record<PerformOffsetRtn>("OnRtnPerformOffset")->statusMsg, "err");
  EXPECT_STREQ(spi.record<AbandonRtn>("OnRtnAutoExecAband")->statusMsg, "err");
  const auto comb = spi.record<CombRtn>("OnRtnCombPosi");
  ASSERT_TRUE(comb);
  EXPECT_EQ(comb->orderID, 9000000000001L);
  EXPECT_EQ(comb->errorID, -5);
  EXPECT_STREQ(comb->statusMsg, "err");
  // Four lines give four callbacks: no report turned into an extra error callback.
  EXPECT_EQ(spi.totalCount(), 4u);
}

}  // namespace
