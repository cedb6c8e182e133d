// Quote answers, reports and query answers as the callback thread hands them over. Where
// a line's order is not the record's, the fields are listed here in record order with
// their line positions and put into line order by the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "answer_lines.h"
#include "session/topic_master.h"

using namespace KORVASTRADOAPI;
using namespace responses_test;
namespace fs = std::filesystem;

namespace {

// A field at its line position, counted from 1 after the command id.
template <class R>
struct Positioned {
  // Counted from 1 after the command id; inLineOrder throws for a position below 1 or one listed
  // twice.
  int position;
  LineField<R> field;
};

template <class R, class T>
Positioned<R> at(int position, T R::*target) {
  // T is deduced from the member pointer, so one helper serves members of every type.
  return {position, member(target)};
}

template <class R>
Positioned<R> topicAt(int position) {
  // Places topic<R>()'s field at the given position; the report lists use it as their last
  // position.
  return {position, topic<R>()};
}

// The flag as the last line of an answer writes it.
template <class R>
LineField<R> lastLine() {
  // The writer always puts 1 on the line and the checker reads no member, so the flag is checked
  // through the callback's end flag rather than the record.
  return {[](int, bool) { return std::string("1"); }, [](R&, int, bool) {}};
}

template <class R>
Positioned<R> flagAt(int position) {
  // Pairs the flag field with its position, like at does for a member.
  return {position, lastLine<R>()};
}

// The line's fields in line order; positions that the list leaves out are read and dropped.
template <class R>
std::vector<LineField<R>> inLineOrder(std::vector<Positioned<R>> listed) {
  // Sorting lets the lists be written in record order; stability does not matter, because a
  // repeated position throws below.
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
  std::vector<LineField<R>> fields;
  for (const Positioned<R>& entry : listed) {
    while (static_cast<int>(fields.size()) + 1 < entry.position) fields.push_back(skip<R>());
    // After padding, size + 1 can only be above the position, which happens for a position already
    // filled or one below 1; e.g. a second 2 meets size 2, and 3 != 2.
    if (static_cast<int>(fields.size()) + 1 != entry.position) throw std::logic_error("position listed twice");
    fields.push_back(entry.field);
  }
  // Ends at the highest listed position; nothing is padded after it.
  return fields;
}

// Fields in the record's own member order.
template <class R, class... Members>
std::vector<LineField<R>> inMemberOrder(Members R::*... targets) {
  // Line positions follow argument order, so the first member is position 1.
  return {member(targets)...};
}

template <class R>
void noPreset(R&) {}

// Adds the end-flag walk over line prefixes to AnswerLines' decode checks.
class QuoteLines : public AnswerLines {
 protected:
  // The last-line flag of every prefix of the full line: true only once the flag field,
  // written as 1, is on the line.
  template <class R>
  void expectFlagFalseUntilRead(int command, const char* callback, const std::vector<LineField<R>>& fields,
                                std::size_t flagPosition) {
    // Cleared once, so the n-th delivery in the loop is call index n.
    spi.clear();
    // count runs from 0, the command id alone, up to the full line, inclusive.
    for (std::size_t count = 0; count <= fields.size(); ++count) {
      // Writes the command id and the first count fields of the list.
      const std::string line = lineOf(command, fields, count, false);
      deliver(line);
      // Index count matches this iteration's delivery because nothing else is delivered inside the
      // loop.
      const auto call = spi.call(callback, count);
      ASSERT_TRUE(call) << line;
      // count is the number of fields written and flagPosition is 1-based, so the flag is on the
      // line from count == flagPosition on; e.g. for the notice list, counts 0 to 6 expect false
      // and 7 expects true.
      EXPECT_EQ(call->endFlag, count >= flagPosition) << line;
    }
  }
};

using QuoteRsp = KORVAQuoteRspField;
// Thirteen members at positions 1 to 13.
const std::vector<LineField<QuoteRsp>> kQuoteInsertAnswerFields = inMemberOrder<QuoteRsp>(
    &QuoteRsp::localOrderID, &QuoteRsp::qdoOrderID, &QuoteRsp::lRequestID, &QuoteRsp::fee, &QuoteRsp::margin,
    &QuoteRsp::orderTime, &QuoteRsp::orderStatus, &QuoteRsp::customCategory, &QuoteRsp::instrumentID,
    &QuoteRsp::accountID, &QuoteRsp::quoteID, &QuoteRsp::sessionID, &QuoteRsp::clientID);

// Listed 1 to 10 without a gap; having no fee, margin or orderTime, orderStatus moves up to
// position 4, where the insert answer has it at 7.
const std::vector<LineField<QuoteRsp>> kQuoteCancelAnswerFields = inLineOrder<QuoteRsp>({
    at(1, &QuoteRsp::localOrderID),
    at(2, &QuoteRsp::qdoOrderID),
    at(3, &QuoteRsp::lRequestID),
    at(4, &QuoteRsp::orderStatus),
    at(5, &QuoteRsp::customCategory),
    at(6, &QuoteRsp::instrumentID),
    at(7, &QuoteRsp::accountID),
    at(8, &QuoteRsp::quoteID),
    at(9, &QuoteRsp::sessionID),
    at(10, &QuoteRsp::clientID),
});

using QuoteRtn = KORVAQuoteRtnField;
// Position 21 is not listed and becomes a skip; orderStatus, listed in record order after
// entrusTeller, still lands at 17, and the topic number closes the line at 27.
const std::vector<LineField<QuoteRtn>> kQuoteReportFields = inLineOrder<QuoteRtn>({
    at(1, &QuoteRtn::exchangeID),      at(2, &QuoteRtn::clientID),      at(3, &QuoteRtn::orderSysID),
    at(4, &QuoteRtn::bOrderSysID),     at(5, &QuoteRtn::sOrderSysID),   at(6, &QuoteRtn::instrumentID),
    at(7, &QuoteRtn::localOrderID),    at(8, &QuoteRtn::seatCode),      at(9, &QuoteRtn::bOpenCloseType),
    at(10, &QuoteRtn::sOpenCloseType), at(11, &QuoteRtn::speculator),   at(12, &QuoteRtn::bOrderAmount),
    at(13, &QuoteRtn::sOrderAmount),   at(14, &QuoteRtn::bInsertPrice), at(15, &QuoteRtn::sInsertPrice),
    at(16, &QuoteRtn::qdoOrderID),     at(18, &QuoteRtn::accountID),    at(19, &QuoteRtn::instrumentType),
    at(20, &QuoteRtn::suspendTime),    at(22, &QuoteRtn::entrusTeller), at(17, &QuoteRtn::orderStatus),
    at(23, &QuoteRtn::sessionID),      at(24, &QuoteRtn::quoteID),      at(25, &QuoteRtn::errorMsg),
    at(26, &QuoteRtn::customCategory), topicAt<QuoteRtn>(27),
});

using Canceled = KORVAQuoteCanceledRtnField;
// Listed in record order; the positions cover 1 to 21 without a gap, with the topic number last at
// 22.
const std::vector<LineField<Canceled>> kQuoteCancelReportFields = inLineOrder<Canceled>({
    at(1, &Canceled::exchangeID),
    at(16, &Canceled::clientID),
    at(2, &Canceled::orderSysID),
    at(3, &Canceled::instrumentID),
    at(6, &Canceled::localOrderID),
    at(15, &Canceled::seatCode),
    at(7, &Canceled::bOpenCloseType),
    at(8, &Canceled::sOpenCloseType),
    at(9, &Canceled::speculator),
    at(10, &Canceled::qdoOrderID),
    at(4, &Canceled::accountID),
    at(17, &Canceled::entrusTeller),
    at(11, &Canceled::orderStatus),
    at(12, &Canceled::cancelAmount),
    at(13, &Canceled::fee),
    at(14, &Canceled::margin),
    at(5, &Canceled::sessionID),
    at(18, &Canceled::buySellType),
    at(20, &Canceled::quoteID),
    at(19, &Canceled::canceledTime),
    at(21, &Canceled::customCategory),
    topicAt<Canceled>(22),
});

using Match = KORVAQuoteMatchRtnField;
// Thirty-three members take positions 1 to 33 in member order.
std::vector<LineField<Match>> quoteTradeReportFields() {
  std::vector<LineField<Match>> fields = inMemberOrder<Match>(
      &Match::exchangeID, &Match::clientID, &Match::instrumentID, &Match::seatCode, &Match::localOrderID,
      &Match::openCloseType, &Match::speculator, &Match::qdoOrderID, &Match::OrderSysID, &Match::matchID,
      &Match::matchedAmount, &Match::matchedPrice, &Match::accountID, &Match::turnover, &Match::entrusTeller,
      &Match::matchedTime, &Match::fee, &Match::insertPrice, &Match::orderAmount, &Match::orderStatus, &Match::margin,
      &Match::buySellType, &Match::closeTodayAmount, &Match::closePrice, &Match::closeTodayPrice,
      &Match::adjustmentInfo, &Match::frozenCapita, &Match::dateCloseProfitLoss, &Match::instrumentType,
      &Match::sessionID, &Match::largeMarginDirect, &Match::quoteID, &Match::customCategory);
  // Appended after every member, so the topic number sits at 34.
  fields.push_back(topic<Match>());
  return fields;
}

using CancelErr = KORVAQuoteCancelErrField;
// Thirteen members at positions 1 to 13, with no topic or flag field.
const std::vector<LineField<CancelErr>> kQuoteCancelErrorFields = inMemberOrder<CancelErr>(
    &CancelErr::accountID, &CancelErr::sessionID, &CancelErr::localOrderID, &CancelErr::instrumentID,
    &CancelErr::instrumentType, &CancelErr::qdoOrderID, &CancelErr::orderStatus, &CancelErr::customCategory,
    &CancelErr::quoteID, &CancelErr::exchangeID, &CancelErr::OrderSysID, &CancelErr::errorMsg,
    &CancelErr::reservedType);

using ForQuoteRtn = KORVAForQuoteRtnField;
// Six members at positions 1 to 6, with no topic field.
const std::vector<LineField<ForQuoteRtn>> kForQuoteReportFields =
    inMemberOrder<ForQuoteRtn>(&ForQuoteRtn::qdoOrderID, &ForQuoteRtn::sessionID, &ForQuoteRtn::instrumentID,
                               &ForQuoteRtn::exchangeID, &ForQuoteRtn::accountID, &ForQuoteRtn::orderStatus);

using ForQuoteRsp = KORVAForQuoteRspField;
// Three members at positions 1 to 3.
const std::vector<LineField<ForQuoteRsp>> kForQuoteAnswerFields =
    inMemberOrder<ForQuoteRsp>(&ForQuoteRsp::lRequestID, &ForQuoteRsp::qdoOrderID, &ForQuoteRsp::commTime);

using QuoteOrder = KORVAQuoteOrderRtnField;
// The flag comes before customCategory at 27 and quoteID at 28, so a line may stop right after it.
constexpr std::size_t kQuoteOrderFlagPosition = 26;
// Positions 1 to 28 are all listed; lRequestID is first in record order but sits at 25 on the
// line.
const std::vector<LineField<QuoteOrder>> kQuoteOrderAnswerFields = inLineOrder<QuoteOrder>({
    at(25, &QuoteOrder::lRequestID),     at(1, &QuoteOrder::qdoOrderID),
    at(19, &QuoteOrder::orderStatus),    at(2, &QuoteOrder::instrumentID),
    at(20, &QuoteOrder::margin),         at(21, &QuoteOrder::fee),
    at(23, &QuoteOrder::localOrderID),   at(22, &QuoteOrder::accountID),
    at(17, &QuoteOrder::commTime),       at(16, &QuoteOrder::submitTime),
    at(13, &QuoteOrder::exchangeID),     at(3, &QuoteOrder::bOrderAmount),
    at(4, &QuoteOrder::bMatchedAmount),  at(5, &QuoteOrder::bCancelAmount),
    at(6, &QuoteOrder::bInsertPrice),    at(7, &QuoteOrder::bMatchedPrice),
    at(14, &QuoteOrder::bOpenCloseType), at(8, &QuoteOrder::sOrderAmount),
    at(9, &QuoteOrder::sMatchedAmount),  at(10, &QuoteOrder::sCancelAmount),
    at(11, &QuoteOrder::sInsertPrice),   at(12, &QuoteOrder::sMatchedPrice),
    at(15, &QuoteOrder::sOpenCloseType), at(18, &QuoteOrder::operStation),
    at(24, &QuoteOrder::sessionID),      at(28, &QuoteOrder::quoteID),
    at(27, &QuoteOrder::customCategory), flagAt<QuoteOrder>(kQuoteOrderFlagPosition),
});

using Notice = KORVAQryQuoteNoticeRtnField;
// The flag is the last field, right after lRequestID at 6.
constexpr std::size_t kNoticeFlagPosition = 7;
const std::vector<LineField<Notice>> kQuoteNoticeAnswerFields = inLineOrder<Notice>({
    at(6, &Notice::lRequestID),
    at(1, &Notice::quoteID),
    at(2, &Notice::exchangeID),
    at(3, &Notice::instrumentID),
    at(4, &Notice::source),
    at(5, &Notice::quoteTime),
    flagAt<Notice>(kNoticeFlagPosition),
});

using ForQuoteRow = KORVAQryForQuoteRtnField;
// The flag follows the seven members, so its position is 8, where lastLine is appended.
constexpr std::size_t kForQuoteRowFlagPosition = 8;
std::vector<LineField<ForQuoteRow>> forQuoteQueryAnswerFields() {
  std::vector<LineField<ForQuoteRow>> fields = inMemberOrder<ForQuoteRow>(
      &ForQuoteRow::lRequestID, &ForQuoteRow::accountID, &ForQuoteRow::qdoOrderID, &ForQuoteRow::instrumentID,
      &ForQuoteRow::exchangeID, &ForQuoteRow::SuspendTime, &ForQuoteRow::orderStatus);
  // Appended last, matching kForQuoteRowFlagPosition.
  fields.push_back(lastLine<ForQuoteRow>());
  return fields;
}

}  // namespace

TEST_F(QuoteLines, QuoteInsertAnswer) {
  // The full member-order list of 13 fields for command 1121.
  expectDecodes<QuoteRsp>(1121, "OnRspQuoteInsertOrder", kQuoteInsertAnswerFields, noPreset<QuoteRsp>);
}

TEST_F(QuoteLines, QuoteCancelAnswerHasNoFeeMarginOrTime) {
  // Ten fields where the insert answer has thirteen; fee, margin and orderTime have no position at
  // all.
  expectDecodes<QuoteRsp>(1122, "OnRspQuoteCancelOrder", kQuoteCancelAnswerFields, noPreset<QuoteRsp>);
}

TEST_F(QuoteLines, ForQuoteAnswer) {
  expectDecodes<ForQuoteRsp>(1221, "OnRspForQuote", kForQuoteAnswerFields, noPreset<ForQuoteRsp>);
}

TEST_F(QuoteLines, QuoteReportSkipsItsTwentyFirstField) {
  // Passes only if the value at position 21 is read and dropped, leaving errorMsg and the fields
  // after it at their own positions.
  expectDecodes<QuoteRtn>(121, "OnRtnQuoteInsertOrder", kQuoteReportFields, noPreset<QuoteRtn>);
}

TEST_F(QuoteLines, QuoteCancelReport) {
  expectDecodes<Canceled>(122, "OnRtnQuoteCancelOrder", kQuoteCancelReportFields, noPreset<Canceled>);
}

TEST_F(QuoteLines, QuoteTradeReport) {
  // The list comes from a function call, built fresh for this test.
  expectDecodes<Match>(123, "OnRtnQuoteMatchedInfo", quoteTradeReportFields(), noPreset<Match>);
}

TEST_F(QuoteLines, FailedQuoteCancelReport) {
  expectDecodes<CancelErr>(124, "OnRtnErrQuoteCancel", kQuoteCancelErrorFields, noPreset<CancelErr>);
}

TEST_F(QuoteLines, ForQuoteReport) {
  expectDecodes<ForQuoteRtn>(223, "OnRtnForQuote", kForQuoteReportFields, noPreset<ForQuoteRtn>);
}

TEST_F(QuoteLines, QuoteOrderQueryAnswer) {
  // Checks the record first; the walk below then covers every prefix from 0 to 28 fields.
  expectDecodes<QuoteOrder>(1136, "OnRspQryQuoteOrderInfo", kQuoteOrderAnswerFields, noPreset<QuoteOrder>);
  // Prefixes of up to 25 fields expect false; 26, 27 and 28 fields expect true.
  expectFlagFalseUntilRead<QuoteOrder>(1136, "OnRspQryQuoteOrderInfo", kQuoteOrderAnswerFields,
                                       kQuoteOrderFlagPosition);
}

TEST_F(QuoteLines, QuoteNoticeQueryAnswer) {
  expectDecodes<Notice>(1137, "OnRspQryQuoteNotice", kQuoteNoticeAnswerFields, noPreset<Notice>);
  // Here the flag is the last field, so only the full 7-field line sets it.
  expectFlagFalseUntilRead<Notice>(1137, "OnRspQryQuoteNotice", kQuoteNoticeAnswerFields, kNoticeFlagPosition);
}

TEST_F(QuoteLines, ForQuoteQueryAnswer) {
  // Built once so both checks use the same list.
  const std::vector<LineField<ForQuoteRow>> fields = forQuoteQueryAnswerFields();
  expectDecodes<ForQuoteRow>(1138, "OnRspQryForQuote", fields, noPreset<ForQuoteRow>);
  expectFlagFalseUntilRead<ForQuoteRow>(1138, "OnRspQryForQuote", fields, kForQuoteRowFlagPosition);
}

// Only a flag field of 1 (as the integer rule reads it) marks the last line.
TEST_F(QuoteLines, FlagValues) {
  struct Case {
    const char* line;
    bool last;
  };
  // Every case keeps lRequestID 5 at position 6 and varies only field 7: 1 and 01 give true; 0,
  // empty, 2, -1 and an absent field give false.
  const Case cases[] = {
      {"1137|Q1|CZCE|SR405|1|10:00:00|5|1", true},  {"1137|Q1|CZCE|SR405|1|10:00:00|5|0", false},
      {"1137|Q1|CZCE|SR405|1|10:00:00|5|", false},  {"1137|Q1|CZCE|SR405|1|10:00:00|5|01", true},
      {"1137|Q1|CZCE|SR405|1|10:00:00|5|2", false}, {"1137|Q1|CZCE|SR405|1|10:00:00|5|-1", false},
      {"1137|Q1|CZCE|SR405|1|10:00:00|5", false},
  };
  for (const Case& c : cases) {
    spi.clear();
    deliver(c.line);
    // Each line yields exactly one callback whatever its flag; only endFlag differs between cases.
    ASSERT_EQ(spi.count("OnRspQryQuoteNotice"), 1u) << c.line;
    EXPECT_EQ(spi.call("OnRspQryQuoteNotice")->endFlag, c.last) << c.line;
  }
}

// The quote order answer's flag is followed by two members; a line ending right after
// the flag still takes it.
TEST_F(QuoteLines, QuoteOrderFlagBeforeItsLastTwoMembers) {
  // kQuoteOrderFlagPosition - 1 gives 25 fields, ending at lRequestID; the flag is then appended
  // by hand.
  const std::string upToFlag = lineOf(1136, kQuoteOrderAnswerFields, kQuoteOrderFlagPosition - 1, false);
  // A flag of 2 still delivers the record, just not as the last line.
  for (const char* flag : {"1", "2"}) {
    spi.clear();
    deliver(upToFlag + "|" + flag);
    const auto record = spi.record<QuoteOrder>("OnRspQryQuoteOrderInfo");
    ASSERT_TRUE(record);
    // Members after the flag stay zero-filled, that is empty strings, when the line stops at the
    // flag.
    EXPECT_STREQ(record->customCategory, "");
    EXPECT_STREQ(record->quoteID, "");
    EXPECT_EQ(spi.call("OnRspQryQuoteOrderInfo")->endFlag, std::string(flag) == "1");
  }
  spi.clear();
  // With both trailing fields present, they decode at positions 27 and 28 and the flag of 1 still
  // holds.
  deliver(upToFlag + "|1|cat|Q-77");
  const auto full = spi.record<QuoteOrder>("OnRspQryQuoteOrderInfo");
  EXPECT_STREQ(full->customCategory, "cat");
  EXPECT_STREQ(full->quoteID, "Q-77");
  EXPECT_TRUE(spi.call("OnRspQryQuoteOrderInfo")->endFlag);
}

// Error lines, from the front or made locally: the record stays zero, the error record
// carries the line, and a query answer ends there.
TEST_F(QuoteLines, ErrorLinesDeliverAZeroRecordAndTheErrorRecord) {
  struct Case {
    const char* line;
    const char* callback;
    std::size_t recordSize;
    bool query;
    // Expected value of the seventh field: -00000001 reads as -1 and 000000004 as 4, so the field
    // is parsed as a signed integer.
    long qdoOrderID;
  };
  // Every line carries requestID 5, sessionID 77 and the same account; the three query answers,
  // 1136 to 1138, are the ones marked query.
  const Case cases[] = {
      {"1121|5|77|000000001001|-3|7|-00000001|quoteID contains invalid charactor|IF2301|err", "OnRspQuoteInsertOrder",
       sizeof(QuoteRsp), false, -1},
      {"1122|5|77|000000001001|-52|-1|9000000000001|Cannot find the order ID for the contract|IF2301|err",
       "OnRspQuoteCancelOrder", sizeof(QuoteRsp), false, 9000000000001L},
      {"1221|5|77|000000001001|-38|-1|-00000001|Invalid contract||err", "OnRspForQuote", sizeof(ForQuoteRsp), false,
       -1},
      {"1136|5|77|000000001001|-11|3|000000004|too fast|IF2301|err", "OnRspQryQuoteOrderInfo", sizeof(QuoteOrder), true,
       4},
      {"1137|5|77|000000001001|-31|-1|-00000001|Not login|IF2301|err", "OnRspQryQuoteNotice", sizeof(Notice), true, -1},
      {"1138|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor||err", "OnRspQryForQuote",
       sizeof(ForQuoteRow), true, -1},
  };
  for (const Case& c : cases) {
    spi.clear();
    deliver(c.line);
    const auto call = spi.call(c.callback);
    ASSERT_TRUE(call) << c.line;
    EXPECT_TRUE(call->hasError) << c.line;
    EXPECT_EQ(call->error.requestID, 5);
    EXPECT_EQ(call->error.sessionID, 77);
    EXPECT_EQ(call->error.qdoOrderID, c.qdoOrderID);
    EXPECT_STREQ(call->error.accountID, "000000001001");
    // The record handed over has the full struct size and all zero bytes, so no value from the
    // error line ends up in these quote records.
    ASSERT_EQ(call->recordBytes.size(), c.recordSize);
    EXPECT_EQ(call->recordBytes, std::string(c.recordSize, '\0')) << c.line;
    // Only the query answers end on an error line; the other callbacks report false.
    EXPECT_EQ(call->endFlag, c.query) << c.line;
  }
}

// Reports never test for error lines.
TEST_F(QuoteLines, ReportsEndingInErrAreDecodedAsReports) {
  // The first member of CancelErr is accountID, so the trailing err becomes its value.
  deliver("124|err");
  // 12 fills qdoOrderID and err is just the next field, sessionID.
  deliver("223|12|err");
  EXPECT_STREQ(spi.record<CancelErr>("OnRtnErrQuoteCancel")->accountID, "err");
  EXPECT_EQ(spi.record<ForQuoteRtn>("OnRtnForQuote")->qdoOrderID, 12);
}

// Gives each test a fresh directory for the flow files and the record log, and removes it
// afterwards.
class QuoteLinesWithFiles : public QuoteLines {
 protected:
  void SetUp() override {
    QuoteLines::SetUp();
    // mkdtemp rewrites XXXXXX in place, so the array must be writable; on success it holds the
    // directory name.
    char pattern[] = "/tmp/korva_quote_lines_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The log is closed and the topic master deleted before the directory goes; the topic master
    // is either the one a test allocated or null.
    session.log_.close();
    delete session.m_topicMaster;
    session.m_topicMaster = nullptr;
    fs::remove_all(dir_);
    QuoteLines::TearDown();
  }

  std::string readFile(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void openLog() {
    ASSERT_TRUE(session.log_.open((dir_ / "api.log").c_str()));
    session.log_.setLevel(kRecordLogLevel);
  }

  // Level 3 is the level at which record blocks appear; ResponsesFlow checks that levels 2 and 4
  // write none.
  static constexpr unsigned kRecordLogLevel = 3;
  fs::path dir_;
};

// The three private reports store their number for the report's account once the
// callback has returned; numbers of 0 or less, and lines cut before the number, store
// nothing.
TEST_F(QuoteLinesWithFiles, PrivateReportsStoreTheirTopicNumber) {
  // Allocated here and freed in TearDown; flow files go under dir_/flow.
  session.m_topicMaster = new KORVATopicMaster((dir_ / "flow").c_str());
  struct Case {
    std::string line;
    const char* account;
    const char* bytes;  // the flow file afterwards; null: no file
  };
  // Builds a 27-field quote report with the account at position 18 and the number as its last
  // field.
  auto quoteReport = [](const char* account, const char* number) {
    return "121|CZCE|C1|S1|SB1|SS1|SR405|7|seat|0|1|0|2|3|5100.5|5101.5|9|1|" + std::string(account) +
           "|0|09:30:00|ignored|teller|77|Q1||cat|" + number;
  };
  // Builds a 22-field cancel report with the account at position 4 and the number last.
  auto cancelReport = [](const char* account, const char* number) {
    return "122|CZCE|S1|SR405|" + std::string(account) +
           "|77|7|0|1|0|9|5|2|0.5|100.0|seat|C1|teller|1|10:00:00|Q1|cat|" + number;
  };
  // Builds a 34-field trade report with the account at position 13 and the number last.
  auto tradeReport = [](const char* account, const char* number) {
    std::string line = "123|CZCE|C1|SR405|seat|7|0|0|9|S1|M1|2|5100.5|" + std::string(account);
    line += "|10202.0|teller|10:00:01|1.0|5100.5|2|2|100.0|1|0|0.0|0.0||0.0|0.0|0|77|large|Q1|cat|";
    return line + number;
  };
  // Each case uses its own account, so every expectation reads a file that no earlier case could
  // have written.
  const Case cases[] = {
      {quoteReport("000000000121", "57"), "000000000121", "\x01\x00\x39\x00\x00\x00"},
      {cancelReport("000000000122", "300"), "000000000122", "\x01\x00\x2c\x01\x00\x00"},
      {tradeReport("000000000123", "70000"), "000000000123", "\x01\x00\x70\x11\x01\x00"},
      {quoteReport("000000000124", "0"), "000000000124", nullptr},
      {cancelReport("000000000125", "-5"), "000000000125", nullptr},
      {tradeReport("000000000126", "").substr(0, tradeReport("000000000126", "").size() - 1), "000000000126",
       nullptr},  // ends before the number
  };
  // The expected bytes are compared by length because they contain zero bytes, which would end a C
  // string early.
  constexpr std::size_t kFlowBytes = 6;
  for (const Case& c : cases) {
    deliver(c.line);
    const fs::path file = dir_ / "flow" / (std::string("KTRADE_") + c.account + ".dat");
    if (c.bytes == nullptr) {
      EXPECT_FALSE(fs::exists(file)) << c.line;
    } else {
      EXPECT_EQ(readFile(file), std::string(c.bytes, kFlowBytes)) << c.line;
    }
  }
  // Each of the six lines reached its callback once, whether or not it stored a number.
  EXPECT_EQ(spi.totalCount(), std::size(cases));
}

TEST_F(QuoteLinesWithFiles, RecordLogTagsAndSilentHandlers) {
  openLog();
  deliver("1121|5|77|000000001001|-3|7|-00000001|bad|IF2301|err");
  deliver("1122|5|77|000000001001|-52|-1|0|gone|IF2301|err");
  deliver("1136|6|77|000000001001|-11|-1|-00000001|fast|IF2301|err");
  // These five lines are well formed, and their handlers must add no block.
  deliver("1137|Q1|CZCE|SR405|1|10:00:00|5|1");
  deliver("1138|5|000000001001|9|SR405|CZCE|10:00:00|1|1");
  deliver("1221|5|9|10:00:00");
  deliver("124|000000001001|77|7|SR405");
  deliver("223|9|77|SR405|CZCE|000000001001|1");
  const std::string text = readFile(dir_ / "api.log");
  EXPECT_NE(text.find("RspQuoteInsertrequestID=[5]"), std::string::npos) << text;
  EXPECT_NE(text.find("RspQuoteCancelOrderrequestID=[5]"), std::string::npos) << text;
  EXPECT_NE(text.find("RspQryQuoteOrderInforequestID=[6]"), std::string::npos) << text;
  // Only begin markers are counted, so each block counts once; the search resumes one past the
  // last hit.
  std::size_t blocks = 0;
  for (std::size_t at = text.find("begin #####"); at != std::string::npos; at = text.find("begin #####", at + 1)) {
    ++blocks;
  }
  // The count fixes the total at three, so any block from the five other lines fails the test.
  EXPECT_EQ(blocks, 3u) << text;
}

TEST_F(QuoteLinesWithFiles, QuoteAnswerLogsItsRecord) {
  openLog();
  // Full lines, with every field of their lists, so the whole record is there to log.
  deliver(lineOf(1121, kQuoteInsertAnswerFields, kQuoteInsertAnswerFields.size(), false));
  deliver(lineOf(121, kQuoteReportFields, kQuoteReportFields.size(), false));
  const std::string text = readFile(dir_ / "api.log");
  EXPECT_NE(text.find("##### KORVAQuoteRspField begin #####"), std::string::npos) << text;
  EXPECT_NE(text.find("##### KORVAQuoteRtnField begin #####"), std::string::npos) << text;
}
