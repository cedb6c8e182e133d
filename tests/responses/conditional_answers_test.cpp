// Conditional-order answers and reports as the callback thread hands them over. Each
// line is built here from its field list, written out independently of the library's
// tables, with a distinct value per field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "answer_lines.h"
#include "port_handlers.h"
#include "support/fake_port.h"

using namespace KORVASTRADOAPI;
using namespace responses_test;

namespace {

// Adds flagOf to the shared answer-line fixture, to read only the flag of query answers.
class ConditionalLines : public responses_test::AnswerLines {
 protected:
  // The last-line flag that the one query answer line delivered.
  bool flagOf(const std::string& line) {
    // The spi is cleared first, so the call read back belongs to this line alone. A missing call
    // is flagged by EXPECT_TRUE and returns false.
    spi.clear();
    deliver(line);
    const auto call = spi.call("OnRspQryPricesTrigger");
    EXPECT_TRUE(call) << line;
    return call && call->endFlag;
  }
};

// The flag field of the query answer: not a member of the record.
template <class R>
LineField<R> flagField(const char* text) {
  // The writer supplies the given text at this wire position, and the reader stores nothing. Each
  // case can then set the flag freely while no record member depends on it.
  return {[text](int, bool) { return std::string(text); }, [](R&, int, bool) {}};
}

using ExtRsp = KORVAExtOrderRspDataField;
// The insert and cancel answers share this one list and record type. Only the command id and the
// callback differ.
const std::vector<LineField<ExtRsp>> kExtOrderAnswerFields = {
    member(&ExtRsp::localOrderID), member(&ExtRsp::qdoOrderID), member(&ExtRsp::extQdoOrderID),
    member(&ExtRsp::orderStatus),  member(&ExtRsp::lRequestID), member(&ExtRsp::extOrderType),
    member(&ExtRsp::frozenMargin), member(&ExtRsp::accountID),
};

using TriggerRtn = KORVAPricesTriggerRtnField;
const std::vector<LineField<TriggerRtn>> kPricesTriggerReportFields = {
    member(&TriggerRtn::accountID),          member(&TriggerRtn::localOrderID),
    member(&TriggerRtn::instrumentID),       member(&TriggerRtn::insertPrice),
    member(&TriggerRtn::orderAmount),        member(&TriggerRtn::speculator),
    member(&TriggerRtn::extOrderPriceType),  member(&TriggerRtn::buySellType),
    member(&TriggerRtn::openCloseType),      member(&TriggerRtn::compareFlag),
    member(&TriggerRtn::comparePrice),       member(&TriggerRtn::priceReference),
    member(&TriggerRtn::breakDownTimes),     member(&TriggerRtn::modifiedtime),
    member(&TriggerRtn::commTime),           member(&TriggerRtn::qdoOrderID),
    member(&TriggerRtn::canceledTime),       member(&TriggerRtn::frozentype),
    member(&TriggerRtn::extQdoOrderID),      member(&TriggerRtn::frozenMargin),
    member(&TriggerRtn::frozenAmount),       member(&TriggerRtn::orderStatus),
    member(&TriggerRtn::sessionID),          member(&TriggerRtn::limitAmount),
    member(&TriggerRtn::qtyCmpFlag),         member(&TriggerRtn::triggerType),
    member(&TriggerRtn::breakDownType),      member(&TriggerRtn::statusMsg),
    member(&TriggerRtn::orderTriggerStatus),
};

using TriggerQry = KORVAQryPricesTriggerField;
// Wire position of the flag among the fields after the command id (field #30 counting
// the command id as #1).
constexpr std::size_t kFlagIndex = 28;

// Thirty-four wire fields: two skips with no member at indices 14 and 15, and the flag at index 28
// (kFlagIndex), after orderStatus at 27.
std::vector<LineField<TriggerQry>> QueryAnswerFields(const char* flag) {
  return {
      member(&TriggerQry::accountID),
      member(&TriggerQry::localOrderID),
      member(&TriggerQry::instrumentID),
      member(&TriggerQry::insertPrice),
      member(&TriggerQry::orderAmount),
      member(&TriggerQry::speculator),
      member(&TriggerQry::orderType),
      member(&TriggerQry::buySellType),
      member(&TriggerQry::openCloseType),
      member(&TriggerQry::lRequestID),
      member(&TriggerQry::compareFlag),
      member(&TriggerQry::comparePrice),
      member(&TriggerQry::priceReference),
      member(&TriggerQry::breakDownTimes),
      skip<TriggerQry>(),
      skip<TriggerQry>(),
      member(&TriggerQry::validate),
      member(&TriggerQry::modifiedtime),
      member(&TriggerQry::commTime),
      member(&TriggerQry::commdate),
      member(&TriggerQry::qdoOrderID),
      member(&TriggerQry::canceledTime),
      member(&TriggerQry::frozentype),
      member(&TriggerQry::extQdoOrderID),
      member(&TriggerQry::extOrderType),
      member(&TriggerQry::frozenMargin),
      member(&TriggerQry::frozenAmount),
      member(&TriggerQry::orderStatus),
      flagField<TriggerQry>(flag),
      member(&TriggerQry::orderTriggerStatus),
      member(&TriggerQry::limitAmount),
      member(&TriggerQry::qtyCmpFlag),
      member(&TriggerQry::triggerType),
      member(&TriggerQry::breakDownType),
  };
}

}  // namespace

TEST_F(ConditionalLines, EntryAnswer) {
  // The no-op adjuster leaves the expected record just as the field list builds it.
  expectDecodes<ExtRsp>(1329, "OnRspExtInsertOrder", kExtOrderAnswerFields, [](ExtRsp&) {});
}

TEST_F(ConditionalLines, CancelAnswer) {
  expectDecodes<ExtRsp>(1342, "OnRspExtCancelOrder", kExtOrderAnswerFields, [](ExtRsp&) {});
}

TEST_F(ConditionalLines, PriceTriggerReport) {
  expectDecodes<TriggerRtn>(131, "OnRtnPricesTrigger", kPricesTriggerReportFields, [](TriggerRtn&) {});
}

TEST_F(ConditionalLines, PriceTriggerQueryAnswer) {
  expectDecodes<TriggerQry>(1350, "OnRspQryPricesTrigger", QueryAnswerFields("0"), [](TriggerQry&) {});
}

// "1" and "01" both mean last, while "0", empty, "2" and "x" do not. Each case is checked on the
// full line and on a line cut right after the flag, so the fields after the flag cannot change the
// result.
TEST_F(ConditionalLines, QueryFlagStandsInTheMiddleOfTheLine) {
  const struct {
    const char* flag;
    bool expected;
  } cases[] = {{"1", true}, {"01", true}, {"0", false}, {"", false}, {"2", false}, {"x", false}};
  for (const auto& c : cases) {
    const std::vector<LineField<TriggerQry>> fields = QueryAnswerFields(c.flag);
    EXPECT_EQ(flagOf(lineOf(1350, fields, fields.size(), false)), c.expected) << c.flag;
    EXPECT_EQ(flagOf(lineOf(1350, fields, kFlagIndex + 1, false)), c.expected) << c.flag;
  }
}

// A line that ends before its flag is the last one, and the members after its end keep 0.
TEST_F(ConditionalLines, QueryLineCutBeforeTheFlagIsTheLast) {
  const std::vector<LineField<TriggerQry>> fields = QueryAnswerFields("0");
  // Cuts of 0 to 28 fields all end before the flag field, and each must read as last.
  for (std::size_t count = 0; count <= kFlagIndex; ++count) {
    EXPECT_TRUE(flagOf(lineOf(1350, fields, count, false))) << count;
  }
  // The record read here is the one from the final cut, 28 fields, which ends with orderStatus.
  const auto got = spi.record<TriggerQry>("OnRspQryPricesTrigger");
  ASSERT_TRUE(got);
  // lineOf gives field i the value 10 + i, and orderStatus sits at index 27.
  EXPECT_EQ(got->orderStatus, 10 + 27);  // the last field before the flag
  EXPECT_EQ(got->orderTriggerStatus, 0);
  EXPECT_EQ(got->breakDownType, 0);
}

// Error answers keep only the order keys and the request id; everything else stays zero.
TEST_F(ConditionalLines, ErrorAnswersCarryTheKeysOfTheRequest) {
  // Error layout as these cases use it: request id, an unused field, account, code, local order
  // id, qdo order id, message, instrument, "err". In the fourth case 8000000000002 and 90001
  // become the two order ids. "-00000001" reads as -1, and the account is not copied.
  const struct {
    const char* line;
    const char* callback;
    long requestID;
    long localOrderID;
    long qdoOrderID;
    int code;
  } cases[] = {
      {"1329|9000000000001|77|000000001001|-3|-1|-00000001|validate contains invalid charactor||err",
       "OnRspExtInsertOrder", 9000000000001L, -1, -1, -3},
      {"1329|5|-1|1001|-12|7|-00000001|too fast|rb2405|err", "OnRspExtInsertOrder", 5, 7, -1, -12},
      {"1342|5|77|000000001001|-31|-1|-00000001|Not login||err", "OnRspExtCancelOrder", 5, -1, -1, -31},
      {"1342|6|8001|000000001001|-52|8000000000002|90001|order not found|err", "OnRspExtCancelOrder", 6, 8000000000002L,
       90001, -52},
  };
  for (const auto& c : cases) {
    spi.clear();
    deliver(c.line);
    ASSERT_EQ(spi.count(c.callback), 1u) << c.line;
    const auto error = spi.error(c.callback);
    ASSERT_TRUE(error) << c.line;
    EXPECT_EQ(error->nErrorID, c.code);
    // The record is zeroed whole, padding included, so the memcmp below needs every other byte of
    // the delivered record to be zero too.
    ExtRsp want;
    std::memset(&want, 0, sizeof want);
    want.lRequestID = c.requestID;
    want.localOrderID = c.localOrderID;
    want.qdoOrderID = c.qdoOrderID;
    const auto got = spi.record<ExtRsp>(c.callback);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::memcmp(&want, &*got, sizeof want), 0) << c.line << "\n" << firstDifference(want, *got);
  }
}

// A query error line ends its answer: the flag is set and the record is all zero. Only the error
// record carries the request id 5.
TEST_F(ConditionalLines, QueryErrorLineIsTheLastWithAZeroRecord) {
  deliver("1350|5|77|000000001001|-31|-1|-00000001|Not login||err");
  const auto call = spi.call("OnRspQryPricesTrigger");
  ASSERT_TRUE(call);
  EXPECT_TRUE(call->hasError);
  EXPECT_TRUE(call->endFlag);
  EXPECT_EQ(call->error.requestID, 5);
  const auto got = spi.record<TriggerQry>("OnRspQryPricesTrigger");
  ASSERT_TRUE(got);
  TriggerQry zero;
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(std::memcmp(&zero, &*got, sizeof zero), 0);
}

TEST_F(ConditionalLines, ReportEndingInErrIsAReport) {
  // The report layout has no error form, so "err" is read as the third field, the instrument.
  deliver("131|000000001001|7|err");
  const auto call = spi.call("OnRtnPricesTrigger");
  ASSERT_TRUE(call);
  EXPECT_FALSE(call->hasError);
  const auto got = spi.record<TriggerRtn>("OnRtnPricesTrigger");
  ASSERT_TRUE(got);
  EXPECT_STREQ(got->accountID, "000000001001");
  EXPECT_EQ(got->localOrderID, 7);
  EXPECT_STREQ(got->instrumentID, "err");
}

TEST_F(ConditionalLines, OverlongAccountKeepsItsFirstTwelveCharacters) {
  // The eighth field is the account. Twenty letters arrive and only the first twelve are kept.
  deliver("1329|1|2|3|4|5|6|7.5|ABCDEFGHIJKLMNOPQRST");
  const auto got = spi.record<ExtRsp>("OnRspExtInsertOrder");
  ASSERT_TRUE(got);
  EXPECT_STREQ(got->accountID, "ABCDEFGHIJKL");
}

// The answers of the other three query kinds and the conditional-order notice have no
// callback: they are read and dropped, local refusals included.
TEST_F(ConditionalLines, OtherQueryKindsAndTheNoticeAreDropped) {
  // Commands 1351, 1352, 1353 and 1042 produce no callback at all, even for 1352's error line.
  for (const char* line : {"1351|000000001001|7|IF2406", "1352|5|77|000000001001|-31|-1|-00000001|Not login||err",
                           "1353|x", "1042|000000001001|7"}) {
    deliver(line);
  }
  EXPECT_EQ(spi.totalCount(), 0u);
}

// At level 3 each of the four lines makes one callback, but only three blocks are logged. The
// answer and report blocks name their record type and the refusal block names its callback. The
// query answer logs nothing.
TEST(ConditionalRecordLog, AnswersAndReportsLeaveBlocksTheQueryAnswerNone) {
  korva_test::FakePort port;
  port.level = 3;
  korva_test::RecordingSpi spi;
  PortHandlers handlers(port, spi);
  const std::string answer = "1329|7|50001|90001|1|5|1|12.5|000000001001";
  const std::string report = "131|000000001001|7|rb2405";
  const std::string refusal = "1342|5|77|000000001001|-31|-1|-00000001|Not login||err";
  const std::string queried = "1350|000000001001|7";
  handlers.RspExtInsertOrder(answer.data(), static_cast<int>(answer.size()));
  handlers.RtnPricesTrigger(report.data(), static_cast<int>(report.size()));
  handlers.RspExtCancelOrder(refusal.data(), static_cast<int>(refusal.size()));
  handlers.RspQryPricesTrigger(queried.data(), static_cast<int>(queried.size()));
  EXPECT_EQ(spi.totalCount(), 4u);
  ASSERT_EQ(port.logged.size(), 3u);
  EXPECT_NE(port.logged[0].find("KORVAExtOrderRspDataField"), std::string::npos) << port.logged[0];
  EXPECT_NE(port.logged[1].find("KORVAPricesTriggerRtnField"), std::string::npos) << port.logged[1];
  EXPECT_NE(port.logged[2].find("RspExtCancelOrder"), std::string::npos) << port.logged[2];
}
