// Account-service answers and the trading-notice report as the callback thread hands
// them over: the field lists, the notices' line breaks, the last-line flags, the error
// lines with what each answer takes from them, and where the refusals of the two answers
// without an error record go.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "answer_lines.h"

using namespace KORVASTRADOAPI;
using namespace responses_test;

namespace {

// Leaves the zeroed expected record untouched; a preset would set members that are not on the
// line.
template <class R>
void noPreset(R&) {}

// Turns member pointers into line fields in wire order; each field's value comes from its position
// in the list.
template <class R, class... Members>
std::vector<LineField<R>> inOrder(Members R::*... targets) {
  return {member(targets)...};
}

using TradingDay = KORVATradingDayRtnField;
using Product = KORVAProductRtnField;
using EquityMode = KORVAEquityComputModeRtnField;
using NoticeReport = KORVATradingNoticeInfoField;
using Notice = KORVATradingNoticeField;
using ResetPwd = KORVAResetPwdRspField;
using Bill = KORVAQryBillRtnField;
using BillConfirm = KORVABillConfirmRspField;
using ConfirmQuery = KORVAQryBillConfirmRspField;
using SubmitInfo = KORVASubmitUserSystemInfoRspField;

// 1058: the notice's four members, one field read over, the request id, and a flag field
// that the library reads and does not use.
std::vector<LineField<Notice>> NoticeAnswerFields() {
  // The four notice members come first, in the order the report line uses too.
  std::vector<LineField<Notice>> fields =
      inOrder<Notice>(&Notice::accountID, &Notice::sendTime, &Notice::noticeType, &Notice::fieldContent);
  // The fifth field is read over: its text ("skip4") puts nothing into the record.
  fields.push_back(skip<Notice>());
  fields.push_back(member(&Notice::lRequestID));
  // The flag field is written as "0", yet the test passes FlagPlace{} with no index, so every
  // notice answer must still arrive as a last line.
  fields.push_back(notLastFlag<Notice>());
  return fields;
}

// Counting fields after the command id: lRequestID 0, accountID 1, message 2, flag 3. A line cut
// to three fields or fewer is a last line; a full line with "0" is not.
constexpr std::size_t kBillFlagPosition = 3;
std::vector<LineField<Bill>> BillAnswerFields() {
  std::vector<LineField<Bill>> fields = inOrder<Bill>(&Bill::lRequestID, &Bill::accountID, &Bill::message);
  fields.push_back(notLastFlag<Bill>());
  return fields;
}

class AccountLines : public AnswerLines {};

// Two fields, so three prefixes (zero, one and two fields), each sent with fitting and with
// overlong texts.
TEST_F(AccountLines, TradingDayReport) {
  expectDecodes<TradingDay>(1003, "OnRtnTradingDay", inOrder<TradingDay>(&TradingDay::lRequestID, &TradingDay::date),
                            noPreset<TradingDay>);
}

TEST_F(AccountLines, ProductAnswer) {
  expectDecodes<Product>(1004, "OnRspConfirmProductInfo",
                         inOrder<Product>(&Product::productID, &Product::vendorID, &Product::productOnlineCount,
                                          &Product::brokerInfoName, &Product::frontID),
                         noPreset<Product>);
}

TEST_F(AccountLines, EquityModeAnswer) {
  expectDecodes<EquityMode>(1081, "OnRspEquityComputMode",
                            inOrder<EquityMode>(&EquityMode::capConMode, &EquityMode::priceNote), noPreset<EquityMode>);
}

TEST_F(AccountLines, NoticeReport) {
  expectDecodes<NoticeReport>(1060, "OnRtnTradingNotice",
                              inOrder<NoticeReport>(&NoticeReport::accountID, &NoticeReport::sendTime,
                                                    &NoticeReport::noticeType, &NoticeReport::fieldContent),
                              noPreset<NoticeReport>);
}

// FlagPlace{} has no index, so endFlag is expected true for every prefix, the full line with its
// "0" flag included.
TEST_F(AccountLines, NoticeAnswerIsAlwaysTheLastLine) {
  expectDecodes<Notice>(1058, "OnRspQryTradingNotice", NoticeAnswerFields(), noPreset<Notice>, FlagPlace{});
}

TEST_F(AccountLines, PasswordAnswer) {
  expectDecodes<ResetPwd>(1050, "OnRspResetPassword",
                          inOrder<ResetPwd>(&ResetPwd::lRequestID, &ResetPwd::accountID, &ResetPwd::execState),
                          noPreset<ResetPwd>);
}

TEST_F(AccountLines, BillAnswerWithItsFlag) {
  // Passing the flag position makes the check expect false only for the full four-field line.
  expectDecodes<Bill>(1092, "OnRspQryBill", BillAnswerFields(), noPreset<Bill>, FlagPlace{kBillFlagPosition});
}

TEST_F(AccountLines, BillConfirmAnswer) {
  expectDecodes<BillConfirm>(
      1091, "OnRspBillConfirm",
      inOrder<BillConfirm>(&BillConfirm::lRequestID, &BillConfirm::accountID, &BillConfirm::execState),
      noPreset<BillConfirm>);
}

TEST_F(AccountLines, BillConfirmQueryAnswer) {
  expectDecodes<ConfirmQuery>(1093, "OnRspQryBillConfirm",
                              inOrder<ConfirmQuery>(&ConfirmQuery::lRequestID, &ConfirmQuery::accountID,
                                                    &ConfirmQuery::confirmDate, &ConfirmQuery::confirmTime),
                              noPreset<ConfirmQuery>);
}

TEST_F(AccountLines, SubmitAnswer) {
  expectDecodes<SubmitInfo>(
      4000, "OnRspSubmitUserSystemInfo",
      inOrder<SubmitInfo>(&SubmitInfo::lRequestID, &SubmitInfo::accountID, &SubmitInfo::appID, &SubmitInfo::relayAppID),
      noPreset<SubmitInfo>);
}

// Two line feeds are a line break: CR LF, from the left, without overlap.
TEST_F(AccountLines, NoticeTextsGetTheirLineBreaksBack) {
  // Pairs are replaced from the left and never overlap: three feeds give one CR LF and a feed,
  // four give two CR LFs, and a lone feed, trailing or not, stays as it is.
  struct Case {
    std::string sent;
    std::string delivered;
  };
  const Case cases[] = {
      {"first\n\nsecond", "first\r\nsecond"},
      {"a\n\n\nb", "a\r\n\nb"},
      {"a\n\n\n\nb", "a\r\n\r\nb"},
      {"\n\n", "\r\n"},
      {"one\nfeed", "one\nfeed"},
      {"tail\n", "tail\n"},
  };
  for (const Case& c : cases) {
    spi.clear();
    deliver("1060|000000001001|2024-01-02 09:00:00|3|" + c.sent);
    // The answer line adds the read-over "x", request id 5 and a "0" flag.
    deliver("1058|000000001001|2024-01-02 09:00:00|3|" + c.sent + "|x|5|0");
    const auto report = spi.record<NoticeReport>("OnRtnTradingNotice");
    const auto answer = spi.record<Notice>("OnRspQryTradingNotice");
    ASSERT_TRUE(report && answer) << c.sent;
    EXPECT_EQ(std::string(report->fieldContent), c.delivered);
    EXPECT_EQ(std::string(answer->fieldContent), c.delivered);
    EXPECT_EQ(report->noticeType, 3);
    EXPECT_EQ(answer->lRequestID, 5);
    // The notice answer is a last line even though its flag field says "0".
    EXPECT_TRUE(spi.call("OnRspQryTradingNotice")->endFlag);
  }
}

TEST_F(AccountLines, BillInThreeParts) {
  // 1023 characters of message, expected to arrive whole in the last part.
  const std::string message(1023, 'm');
  // Flags "0", "0", "1" give end flags false, false, true, one callback per line.
  for (const char* flag : {"0", "0", "1"}) deliver("1092|9000000000007|000000001001|" + message + "|" + flag);
  ASSERT_EQ(spi.count("OnRspQryBill"), 3u);
  EXPECT_FALSE(spi.call("OnRspQryBill", 0)->endFlag);
  EXPECT_FALSE(spi.call("OnRspQryBill", 1)->endFlag);
  EXPECT_TRUE(spi.call("OnRspQryBill", 2)->endFlag);
  const auto part = spi.record<Bill>("OnRspQryBill", 2);
  ASSERT_TRUE(part);
  EXPECT_EQ(std::string(part->message), message);
  EXPECT_EQ(part->lRequestID, 9000000000007);
}

// Error lines: each answer gets the error record, and its record holds zero except what
// that answer takes from the error line.
TEST_F(AccountLines, ErrorLines) {
  // After the command id: request id, session 77, account, error id -11, then the further fields
  // and the message. The same tail goes to six answers, and each record keeps only what that
  // answer takes from it.
  const std::string tail = "|9000000000005|77|000000001001|-11|-1|-00000001|Query frequency is too fast||err";
  for (const char* command : {"1050", "1091", "1092", "1093", "1058", "4000"}) deliver(command + tail);

  const auto reset = spi.record<ResetPwd>("OnRspResetPassword");
  ASSERT_TRUE(reset);
  // The password answer takes nothing from the error line: execState and request id stay zero.
  EXPECT_EQ(reset->execState, 0);
  EXPECT_EQ(reset->lRequestID, 0);

  const auto confirm = spi.record<BillConfirm>("OnRspBillConfirm");
  ASSERT_TRUE(confirm);
  // The bill confirmation's record has execState 1 on an error line, while its request id and
  // account stay empty.
  EXPECT_EQ(confirm->execState, 1);
  EXPECT_EQ(confirm->lRequestID, 0);
  EXPECT_STREQ(confirm->accountID, "");

  const auto bill = spi.record<Bill>("OnRspQryBill");
  ASSERT_TRUE(bill);
  // Bill and notice answers on an error line arrive as last lines with a zero request id.
  EXPECT_TRUE(spi.call("OnRspQryBill")->endFlag);
  EXPECT_EQ(bill->lRequestID, 0);

  const auto notice = spi.record<Notice>("OnRspQryTradingNotice");
  ASSERT_TRUE(notice);
  EXPECT_TRUE(spi.call("OnRspQryTradingNotice")->endFlag);
  EXPECT_EQ(notice->lRequestID, 0);

  const auto query = spi.record<ConfirmQuery>("OnRspQryBillConfirm");
  ASSERT_TRUE(query);
  EXPECT_STREQ(query->confirmDate, "");

  const auto submit = spi.record<SubmitInfo>("OnRspSubmitUserSystemInfo");
  ASSERT_TRUE(submit);
  // The system-info answer takes the request id and account from the error line but neither app
  // id.
  EXPECT_EQ(submit->lRequestID, 9000000000005);
  EXPECT_STREQ(submit->accountID, "000000001001");
  EXPECT_STREQ(submit->appID, "");
  EXPECT_STREQ(submit->relayAppID, "");

  for (const char* callback : {"OnRspResetPassword", "OnRspBillConfirm", "OnRspQryBill", "OnRspQryBillConfirm",
                               "OnRspQryTradingNotice", "OnRspSubmitUserSystemInfo"}) {
    const auto call = spi.call(callback);
    ASSERT_TRUE(call) << callback;
    EXPECT_TRUE(call->hasError) << callback;
    EXPECT_EQ(call->error.nErrorID, -11) << callback;
    // Every one of the six carries the error record with id -11 and the line's request id.
    EXPECT_EQ(call->error.requestID, 9000000000005) << callback;
  }
  // Exactly six callbacks, one per line: no error line also reaches the error report.
  EXPECT_EQ(spi.totalCount(), 6u);
}

// The refusals of the product confirmation and the equity mode are error reports: their
// answers carry no error record, so a refusal never arrives there as data.
TEST_F(AccountLines, RefusalsWithoutAnErrorRecordReachTheErrorReport) {
  // Command 1028 lines with request id -1, session 77 and an empty account go only to
  // OnRtnErrorMsg, never to either answer's callback.
  deliver("1028|-1|77||-3|-1|-00000001|productID contains invalid charactor||err");
  deliver("1028|-1|77||-31|-1|-00000001|Not login||err");
  EXPECT_EQ(spi.count("OnRspConfirmProductInfo"), 0u);
  EXPECT_EQ(spi.count("OnRspEquityComputMode"), 0u);
  ASSERT_EQ(spi.count("OnRtnErrorMsg"), 2u);
  const auto separator = spi.record<KORVAErrorRtnField>("OnRtnErrorMsg", 0);
  const auto notLoggedIn = spi.record<KORVAErrorRtnField>("OnRtnErrorMsg", 1);
  ASSERT_TRUE(separator && notLoggedIn);
  EXPECT_EQ(separator->nErrorID, -3);
  EXPECT_STREQ(separator->errorMsg, "productID contains invalid charactor");
  EXPECT_EQ(notLoggedIn->nErrorID, -31);
  // The session id comes from the field after the request id in the 1028 line.
  EXPECT_EQ(notLoggedIn->sessionID, 77);
}

}  // namespace
