// Order answers and reports as the callback thread hands them over. Each handler's line is
// built here from its field list, written out independently of the library's tables,
// with a distinct value per field: every member must land where the list says.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "answer_lines.h"

using namespace KORVASTRADOAPI;

namespace {

using namespace responses_test;

// The order answers and reports share the frame's fixture.
using OrderLines = AnswerLines;

// Presets orderProperty to the character '0' before any field is applied, so a prefix that stops
// before orderProperty expects '0' there rather than zero; used for the insert and cancel answers
// and the order and cancel reports.
template <class R>
void orderPropertyZero(R& record) {
  record.orderProperty = '0';
}

using OrderRsp = KORVAOrderRspDataRtnField;

// Twenty-three fields; orderProperty is index 21, so a full line sets it to valueAt<char>(21),
// 'V', replacing the preset.
const std::vector<LineField<OrderRsp>> kInsertAnswerFields = {
    member(&OrderRsp::localOrderID),
    member(&OrderRsp::qdoOrderID),
    member(&OrderRsp::orderStatus),
    member(&OrderRsp::lRequestID),
    member(&OrderRsp::fee),
    member(&OrderRsp::margin),
    member(&OrderRsp::customCategory),
    member(&OrderRsp::accountID),
    member(&OrderRsp::instrumentID),
    member(&OrderRsp::sessionID),
    member(&OrderRsp::exchangeID),
    member(&OrderRsp::buySellType),
    member(&OrderRsp::openCloseType),
    member(&OrderRsp::instrumentType),
    member(&OrderRsp::speculator),
    member(&OrderRsp::insertPrice),
    member(&OrderRsp::profitLossPrice),
    member(&OrderRsp::minMatchAmount),
    member(&OrderRsp::orderAmount),
    member(&OrderRsp::insertType),
    member(&OrderRsp::orderType),
    member(&OrderRsp::orderProperty),
    member(&OrderRsp::clientID),
};

// The cancel answer carries the same members as the insert answer except fee and margin, which
// stay zero, and moves accountID and instrumentID to the end.
const std::vector<LineField<OrderRsp>> kCancelAnswerFields = {
    member(&OrderRsp::localOrderID),    member(&OrderRsp::qdoOrderID),     member(&OrderRsp::orderStatus),
    member(&OrderRsp::lRequestID),      member(&OrderRsp::customCategory), member(&OrderRsp::sessionID),
    member(&OrderRsp::exchangeID),      member(&OrderRsp::buySellType),    member(&OrderRsp::openCloseType),
    member(&OrderRsp::instrumentType),  member(&OrderRsp::speculator),     member(&OrderRsp::insertPrice),
    member(&OrderRsp::profitLossPrice), member(&OrderRsp::minMatchAmount), member(&OrderRsp::orderAmount),
    member(&OrderRsp::insertType),      member(&OrderRsp::orderType),      member(&OrderRsp::orderProperty),
    member(&OrderRsp::clientID),        member(&OrderRsp::accountID),      member(&OrderRsp::instrumentID),
};

using CancelAll = KORVACancelAllOrderRspField;
// Three fields and no preset: CancelAllAnswer passes an empty lambda.
const std::vector<LineField<CancelAll>> kCancelAllFields = {
    member(&CancelAll::lRequestID), member(&CancelAll::accountID), member(&CancelAll::orderStatus)};

using CancelErr = KORVAOrderCancelErrField;
// Index 16 is skip: the line carries the text skip16 there, which fills no member, and qdoOrderID,
// read next at index 17, must not shift back by one. With no preset, a short prefix expects
// orderProperty zero, and a line reaching index 11 expects 'L'.
const std::vector<LineField<CancelErr>> kCancelErrorFields = {
    member(&CancelErr::accountID),
    member(&CancelErr::sessionID),
    member(&CancelErr::localOrderID),
    member(&CancelErr::instrumentID),
    member(&CancelErr::insertPrice),
    member(&CancelErr::orderAmount),
    member(&CancelErr::buySellType),
    member(&CancelErr::openCloseType),
    member(&CancelErr::speculator),
    member(&CancelErr::insertType),
    member(&CancelErr::orderType),
    member(&CancelErr::orderProperty),
    member(&CancelErr::instrumentType),
    member(&CancelErr::minMatchAmount),
    member(&CancelErr::customCategory),
    member(&CancelErr::profitLossPrice),
    skip<CancelErr>(),
    member(&CancelErr::qdoOrderID),
    member(&CancelErr::orderStatus),
    member(&CancelErr::exchangeID),
    member(&CancelErr::OrderSysID),
    member(&CancelErr::errorMsg),
    member(&CancelErr::reservedType),
};

using Order = KORVAOrderRtnField;
// Index 15 is skipped, and the last entry, index 28, is the topic number 5028, which fills no
// member; a decoder that wrote it into any member would change the record.
const std::vector<LineField<Order>> kOrderReportFields = {
    member(&Order::localOrderID),
    member(&Order::qdoOrderID),
    member(&Order::orderStatus),
    member(&Order::sessionID),
    member(&Order::SuspendTime),
    member(&Order::OrderSysID),
    member(&Order::instrumentID),
    member(&Order::exchangeID),
    member(&Order::buySellType),
    member(&Order::openCloseType),
    member(&Order::instrumentType),
    member(&Order::speculator),
    member(&Order::insertType),
    member(&Order::insertPrice),
    member(&Order::accountID),
    skip<Order>(),
    member(&Order::cancelAmount),
    member(&Order::orderAmount),
    member(&Order::statusMsg),
    member(&Order::extQdoOrderID),
    member(&Order::orderType),
    member(&Order::customCategory),
    member(&Order::profitLossPrice),
    member(&Order::orderProperty),
    member(&Order::minMatchAmount),
    member(&Order::clientID),
    member(&Order::extOrderType),
    member(&Order::reservedType2),
    topic<Order>(),
};

using Match = KORVAMatchRtnField;
// Thirty members and then the topic at index 30, with the text 5030; with no preset, every member
// not yet reached stays zero.
const std::vector<LineField<Match>> kTradeReportFields = {
    member(&Match::localOrderID),
    member(&Match::matchID),
    member(&Match::instrumentID),
    member(&Match::buySellType),
    member(&Match::openCloseType),
    member(&Match::matchedPrice),
    member(&Match::orderAmount),
    member(&Match::matchedAmount),
    member(&Match::matchedTime),
    member(&Match::insertPrice),
    member(&Match::qdoOrderID),
    member(&Match::matchType),
    member(&Match::speculator),
    member(&Match::exchangeID),
    member(&Match::fee),
    member(&Match::sessionID),
    member(&Match::instrumentType),
    member(&Match::OrderSysID),
    member(&Match::insertType),
    member(&Match::accountID),
    member(&Match::orderStatus),
    member(&Match::margin),
    member(&Match::frozenCapita),
    member(&Match::adjustmentInfo),
    member(&Match::customCategory),
    member(&Match::turnover),
    member(&Match::orderType),
    member(&Match::clientID),
    member(&Match::dateCloseProfitLoss),
    member(&Match::remainingAmount),
    topic<Match>(),
};

using Canceled = KORVAOrderCanceledRtnField;
// Two skipped fields, at index 16 and 26, and the topic 5027 at index 27; orderProperty, at index
// 25 between them, gets 'A' + 25.
const std::vector<LineField<Canceled>> kCancelReportFields = {
    member(&Canceled::localOrderID),
    member(&Canceled::instrumentID),
    member(&Canceled::buySellType),
    member(&Canceled::openCloseType),
    member(&Canceled::cancelAmount),
    member(&Canceled::qdoOrderID),
    member(&Canceled::speculator),
    member(&Canceled::exchangeID),
    member(&Canceled::canceledTime),
    member(&Canceled::insertPrice),
    member(&Canceled::sessionID),
    member(&Canceled::OrderSysID),
    member(&Canceled::orderStatus),
    member(&Canceled::instrumentType),
    member(&Canceled::insertType),
    member(&Canceled::accountID),
    skip<Canceled>(),
    member(&Canceled::orderAmount),
    member(&Canceled::statusMsg),
    member(&Canceled::margin),
    member(&Canceled::fee),
    member(&Canceled::customCategory),
    member(&Canceled::minMatchAmount),
    member(&Canceled::profitLossPrice),
    member(&Canceled::clientID),
    member(&Canceled::orderProperty),
    skip<Canceled>(),
    topic<Canceled>(),
};

}  // namespace

TEST_F(OrderLines, InsertOrderAnswer) {
  // Command 1023: every prefix of the line, with fitting and with overlong texts, must decode to
  // the list's values over the '0' preset.
  expectDecodes<OrderRsp>(1023, "OnRspInsertOrder", kInsertAnswerFields, orderPropertyZero<OrderRsp>);
}

TEST_F(OrderLines, CancelOrderAnswer) {
  // 1024 uses the cancel order of fields but the same record type as the insert answer.
  expectDecodes<OrderRsp>(1024, "OnRspCancelOrder", kCancelAnswerFields, orderPropertyZero<OrderRsp>);
}

TEST_F(OrderLines, CancelAllAnswer) {
  expectDecodes<CancelAll>(1222, "OnRspCancelAllOrder", kCancelAllFields, [](CancelAll&) {});
}

TEST_F(OrderLines, FailedCancelReportHasNoPreset) {
  // Command 29 with no preset, so the decoded record must keep orderProperty zero until its field
  // at index 11 arrives.
  expectDecodes<CancelErr>(29, "OnRtnErrCancelOrder", kCancelErrorFields, [](CancelErr&) {});
}

TEST_F(OrderLines, OrderReport) {
  // Command 25; the preset '0' holds until the field at index 23 replaces it.
  expectDecodes<Order>(25, "OnRtnOrder", kOrderReportFields, orderPropertyZero<Order>);
}

TEST_F(OrderLines, TradeReport) {
  // Command 26 with no preset.
  expectDecodes<Match>(26, "OnRtnMatchedInfo", kTradeReportFields, [](Match&) {});
}

TEST_F(OrderLines, CancelReport) {
  // Command 27, with the preset '0' until index 25.
  expectDecodes<Canceled>(27, "OnRtnCancelOrder", kCancelReportFields, orderPropertyZero<Canceled>);
}

// Error answers: the front's form and the local forms of rejected requests. The record
// keeps its presets and gets the order's keys from the error record (1023, 1024), or
// nothing at all (1222).
TEST_F(OrderLines, ErrorLinesReachTheErrorArgumentWithTheOrderKeys) {
  char commonForm[512];
  // Formatted to place 64-bit values: the line reads
  // 1024|9000000000001|12|000000001001|-52|8000000000002|000000000|no order number|cu2401|err.
  std::snprintf(commonForm, sizeof commonForm, "%d|%ld|%d|%s|%d|%ld|%09d|%s|%s|err", 1024, 9000000000001L, 12,
                "000000001001", -52, 8000000000002L, 0, "no order number", "cu2401");
  char priceForm[512];
  // Here the session number, 9000000000003, is the 64-bit value, and the seventh field is a plain
  // 0.
  std::snprintf(priceForm, sizeof priceForm, "%d|%ld|%ld|%s|%d|%ld|%d|%s|%s|err", 1023, 77L, 9000000000003L,
                "000000001001", -41, 6L, 0, "bad price", "IF2301");
  struct Case {
    std::string line;
    const char* callback;
    long requestID;
    long sessionID;
    long localOrderID;
    long qdoOrderID;
    int code;
    const char* message;
    const char* instrument;
  };
  // From the three cases, an error line reads command|request|session|account|code|local order|qdo
  // order|message|instrument|err: in the first, 7 goes to localOrderID and -00000001 to qdoOrderID
  // as -1.
  const Case cases[] = {
      {"1023|5|3|000000001001|-31|7|-00000001|Not login|IF2301|err", "OnRspInsertOrder", 5, 3, 7, -1, -31, "Not login",
       "IF2301"},
      {commonForm, "OnRspCancelOrder", 9000000000001L, 12, 8000000000002L, 0, -52, "no order number", "cu2401"},
      {priceForm, "OnRspInsertOrder", 77, 9000000000003L, 6, 0, -41, "bad price", "IF2301"},
  };
  for (const Case& c : cases) {
    spi.clear();
    deliver(c.line);
    ASSERT_EQ(spi.count(c.callback), 1u) << c.line;
    const auto error = spi.error(c.callback);
    ASSERT_TRUE(error) << c.line;
    EXPECT_EQ(error->requestID, c.requestID);
    EXPECT_EQ(error->nErrorID, c.code);
    EXPECT_STREQ(error->errorMsg, c.message);
    // The expected record is the '0' preset plus exactly the keys taken from the error line; every
    // other byte must stay zero.
    OrderRsp want;
    std::memset(&want, 0, sizeof want);
    want.orderProperty = '0';
    want.lRequestID = c.requestID;
    want.sessionID = c.sessionID;
    want.localOrderID = c.localOrderID;
    want.qdoOrderID = c.qdoOrderID;
    std::strcpy(want.accountID, "000000001001");
    std::strcpy(want.instrumentID, c.instrument);
    const auto got = spi.record<OrderRsp>(c.callback);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::memcmp(&want, &*got, sizeof want), 0) << c.line << "\n" << firstDifference(want, *got);
  }
}

TEST_F(OrderLines, CancelAllErrorLineDeliversAZeroRecord) {
  // Unlike 1023 and 1024, the error line for 1222 leaves the whole record zero, with no keys
  // copied into it.
  deliver("1222|9|3|000000001001|-31|0|-00000001|Not login||err");
  const auto error = spi.error("OnRspCancelAllOrder");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->nErrorID, -31);
  const auto got = spi.record<CancelAll>("OnRspCancelAllOrder");
  ASSERT_TRUE(got);
  CancelAll zero;
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(std::memcmp(&zero, &*got, sizeof zero), 0);
}

// Reports never test for error lines, whatever their last field says.
TEST_F(OrderLines, ReportsEndingInErrAreDecodedAsReports) {
  // 29|err puts err into the first field, accountID, and the call has no error; 25|12|err gives
  // localOrderID 12.
  deliver("29|err");
  deliver("25|12|err");
  const auto failedCancel = spi.record<CancelErr>("OnRtnErrCancelOrder");
  ASSERT_TRUE(failedCancel);
  EXPECT_STREQ(failedCancel->accountID, "err");
  EXPECT_FALSE(spi.call("OnRtnErrCancelOrder")->hasError);
  const auto order = spi.record<Order>("OnRtnOrder");
  ASSERT_TRUE(order);
  EXPECT_EQ(order->localOrderID, 12);
}

// A line that is not NUL-terminated is read up to its length only (AddressSanitizer
// watches the end of the buffer).
TEST_F(OrderLines, UnterminatedLinesAreReadUpToTheirLength) {
  // The overlong full line, the same line with its last three characters cut, and a short line
  // ending in err: three callbacks in all.
  const std::string full = lineOf(1023, kInsertAnswerFields, kInsertAnswerFields.size(), true);
  for (const std::string& line : {full, full.substr(0, full.size() - 3), std::string("1023|1|2|3|err")}) {
    // The vector holds no terminator after the text, so the decoder has exactly size bytes to
    // read.
    std::vector<char> exact(line.begin(), line.end());
    task.runIn(exact.data(), static_cast<int>(exact.size()));
  }
  EXPECT_EQ(spi.count("OnRspInsertOrder"), 3u);
  // Callback 1 is the cut line: the last field, clientID, runs 40 characters past its member, so
  // losing three keeps orderProperty and every earlier field intact.
  EXPECT_EQ(spi.record<OrderRsp>("OnRspInsertOrder", 1)->orderProperty, 'V');  // 'A' + 21, the field kept
}

// Garbage of every kind (no separators, empty fields, signs, letters, NULs, huge numbers,
// "err" in odd places): exactly one callback per line, nothing read or written out of
// bounds.
TEST_F(OrderLines, GarbageLinesGiveOneCallbackEachAndNothingElse) {
  // Pieces chosen to stress the parser: empty fields, bare signs, numbers beyond the 64-bit range,
  // a 300-character run, letters where numbers are expected, whitespace and an embedded NUL.
  const std::string pieces[] = {"|",
                                "||",
                                "-",
                                "0",
                                "7",
                                "99999999999999999999999",
                                "-9223372036854775809",
                                "x",
                                "err",
                                std::string(300, 'z'),
                                "1e308",
                                "nan",
                                " ",
                                "\r",
                                std::string(1, '\0')};
  // Every order handler in this file, keyed by its command prefix.
  const struct {
    const char* prefix;
    const char* callback;
  } handlers[] = {{"1023", "OnRspInsertOrder"},  {"1024", "OnRspCancelOrder"}, {"1222", "OnRspCancelAllOrder"},
                  {"29", "OnRtnErrCancelOrder"}, {"25", "OnRtnOrder"},         {"26", "OnRtnMatchedInfo"},
                  {"27", "OnRtnCancelOrder"}};
  // A fixed seed makes each run build the same lines, so a failing line can be reproduced.
  std::mt19937 random(20240102);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  // Zero to sixty pieces, so a line may be just the prefix and a separator.
  std::uniform_int_distribution<int> length(0, 60);
  for (const auto& handler : handlers) {
    for (int n = 0; n < 300; ++n) {
      std::string line = std::string(handler.prefix) + "|";
      for (int i = length(random); i > 0; --i) line += pieces[pick(random)];
      // The vector has no terminator, so any read past the line's length falls outside the buffer.
      std::vector<char> exact(line.begin(), line.end());
      task.runIn(exact.data(), static_cast<int>(exact.size()));
    }
    // No clear between handlers: each callback name keeps its own count, so each must reach
    // exactly 300.
    EXPECT_EQ(spi.count(handler.callback), 300u) << handler.prefix;
  }
  // Seven handlers of 300 lines give 2100 callbacks in total; any extra callback, such as a
  // separate error call, would break this.
  EXPECT_EQ(spi.totalCount(), 300u * std::size(handlers));
}
