// The checks of the account-service requests, on the fake port: every refusal's result and
// local line (or none) and nothing sent, the order of the checks, the gaps on a clock the
// test moves, and what the caller's record holds afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "account_records.h"
#include "gap_cases.h"
#include "refusal_texts.h"
#include "support/request_rows.h"

using namespace KORVASTRADOAPI;
using namespace korva_test;
using namespace requests_test;

namespace {

// Zeroes all N bytes, then writes count copies of c at the start. When count is below N the text
// is exactly count characters followed by zeros: Chars(oldpasswd, 16, 'o') gives sixteen 'o's.
// count must not exceed N.
template <std::size_t N>
void Chars(char (&member)[N], std::size_t count, char c) {
  // Zeroing first removes the example's earlier text, which may be longer than count.
  std::memset(member, 0, N);
  std::memset(member, c, count);
}

// Each RequestOf pairs an example record that passes every check with the API member that sends
// it. Called with no argument, or with an adjustment that takes the record and the port, it gives
// a step that returns the call's result. kTradingDay()(on) runs that step directly on a port. The
// adjustment runs before the call and may act on the port as well as the record, as LogOut does.
const RequestOf kTradingDay(ExampleTradingDay(), &CKORVATraderApiEx::ReqTradingDay);
const RequestOf kProduct(ExampleProduct(), &CKORVATraderApiEx::ReqConfirmProductInfo);
const RequestOf kNotices(ExampleNoticeQuery(), &CKORVATraderApiEx::ReqQryTradingNotice);
const RequestOf kReset(ExampleReset(), &CKORVATraderApiEx::ReqResetPassword);
const RequestOf kBill(ExampleBillQuery(), &CKORVATraderApiEx::ReqQryBill);
const RequestOf kConfirm(ExampleBillConfirm(), &CKORVATraderApiEx::ReqBillConfirm);
const RequestOf kConfirmQuery(ExampleBillConfirmQuery(), &CKORVATraderApiEx::ReqQryBillConfirm);
const RequestOf kSubmit(ExampleSubmit(), &CKORVATraderApiEx::ReqSubmitUserSystemInfo);

// Trading day and product confirmation run no login check, since both still send after LogOut.
// Product and vendor ids take 32 characters and refuse 33 with -1 and no local line. A '|', or a
// CR or LF, refuses with -3. That line has an empty account field and -1 in the request id field.
TEST(AccountRequestChecks, TradingDayAndProduct) {
  // Each row holds a name, the step, the expected result and the expected local line, where ""
  // means no line is written.
  ExpectRows({
      {"trading day passes", kTradingDay(), kSent, ""},
      {"trading day before login", kTradingDay([](auto&, auto& on) { LogOut(on); }), kSent, ""},
      {"product passes", kProduct(), kSent, ""},
      {"product id of 32 characters passes", kProduct([](auto& p, auto&) { Chars(p.productID, 32, 'p'); }), kSent, ""},
      {"product id of 33 characters", kProduct([](auto& p, auto&) { Fill(p.productID, 'p'); }), -1, ""},
      {"vendor id of 33 characters", kProduct([](auto& p, auto&) { Fill(p.vendorID, 'v'); }), -1, ""},
      {"separator in product id reaches the error report",
       kProduct([](auto& p, auto&) { std::strcpy(p.productID, "Korva|1"); }), -3,
       "1028|-1|77||-3|-1|-00000001|productID contains invalid charactor||err"},
      {"separator in vendor id", kProduct([](auto& p, auto&) { std::strcpy(p.vendorID, "V|1"); }), -3,
       "1028|-1|77||-3|-1|-00000001|vendorID contains invalid charactor||err"},
      {"line feed in vendor id", kProduct([](auto& p, auto&) { std::strcpy(p.vendorID, "V\r\n1051|x"); }), -3,
       "1028|-1|77||-3|-1|-00000001|vendorID contains invalid charactor||err"},
      {"product before login", kProduct([](auto&, auto& on) { LogOut(on); }), kSent, ""},
  });
}

// Notice queries and password changes send without login. A 13-character account refuses with -2,
// and the line carries that account as given, unpadded. A separator in the account leaves the
// line's account field empty. Password refusals write no line: an empty one gives -217, and 17
// characters give -205 while 16 pass. '|' and CR/LF inside a password are sent.
TEST(AccountRequestChecks, NoticesAndPasswordChange) {
  ExpectRows({
      {"notices pass", kNotices(), kSent, ""},
      {"notices before login", kNotices([](auto&, auto& on) { LogOut(on); }), kSent, ""},
      {"notices: account of 13 characters",
       kNotices([](auto& q, auto&) { std::memcpy(q.accountID, "1234567890123", 13); }), -2,
       "1058|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "||err"},
      {"notices: separator in the account", kNotices([](auto& q, auto&) { std::strcpy(q.accountID, "10|1"); }), -3,
       "1058|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
      {"password change passes", kReset(), kSent, ""},
      {"password change before login", kReset([](auto&, auto& on) { LogOut(on); }), kSent, ""},
      {"empty old password", kReset([](auto& r, auto&) { r.oldpasswd[0] = '\0'; }), -217, ""},
      {"empty new password", kReset([](auto& r, auto&) { r.newpasswd[0] = '\0'; }), -217, ""},
      {"old password of 16 characters passes", kReset([](auto& r, auto&) { Chars(r.oldpasswd, 16, 'o'); }), kSent, ""},
      {"old password of 17 characters", kReset([](auto& r, auto&) { Chars(r.oldpasswd, 17, 'o'); }), -205, ""},
      {"new password filling its member", kReset([](auto& r, auto&) { Fill(r.newpasswd, 'n'); }), -205, ""},
      {"empty before long", kReset([](auto& r, auto&) {
         // Both faults at once: the expected -217 shows that emptiness is checked before length.
         r.oldpasswd[0] = '\0';
         Fill(r.newpasswd, 'n');
       }),
       -217, ""},
      {"password change: account of 13 characters",
       kReset([](auto& r, auto&) { std::memcpy(r.accountID, "1234567890123", 13); }), -2,
       "1050|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "||err"},
      {"password change: separator in the account", kReset([](auto& r, auto&) { std::strcpy(r.accountID, "10|1"); }),
       -3, "1050|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
      {"separators in passwords travel sealed", kReset([](auto& r, auto&) { std::strcpy(r.newpasswd, "a|b\r\nc"); }),
       kSent, ""},
  });
}

// Bill query, bill confirmation and the confirmation query refuse before login with -31, unlike
// notices. Their line has the padded account. Dates take 12 characters and refuse 13 with -208 and
// no line. A separator in the date shows 000000001001 in the line, so the account has been padded
// by the time the date is checked.
TEST(AccountRequestChecks, BillsAndEquityMode) {
  ExpectRows({
      {"bill passes", kBill(), kSent, ""},
      {"bill: date of 12 characters passes", kBill([](auto& q, auto&) { Chars(q.date, 12, '2'); }), kSent, ""},
      {"bill: date of 13 characters", kBill([](auto& q, auto&) { Fill(q.date, '2'); }), -208, ""},
      {"bill: separator in the account", kBill([](auto& q, auto&) { std::strcpy(q.accountID, "10|1"); }), -3,
       "1092|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
      {"bill: separator in the date", kBill([](auto& q, auto&) { std::strcpy(q.date, "2024|01"); }), -3,
       "1092|5|77|000000001001|-3|-1|-00000001|date contains invalid charactor||err"},
      {"bill: line feed in the date", kBill([](auto& q, auto&) { std::strcpy(q.date, "2024\n1"); }), -3,
       "1092|5|77|000000001001|-3|-1|-00000001|date contains invalid charactor||err"},
      {"bill before login", kBill([](auto&, auto& on) { LogOut(on); }), -31,
       "1092|5|77|000000001001|-31|-1|-00000001|Not login||err"},
      {"equity mode passes", [](PortApi& on) { return on.api.ReqEquityComputMode(); }, kSent, ""},
      {"equity mode before login reaches the error report",
       [](PortApi& on) {
         // Equity mode takes no record, so its line has -1 as request id and an empty account.
         LogOut(on);
         return on.api.ReqEquityComputMode();
       },
       -31, "1028|-1|77||-31|-1|-00000001|Not login||err"},
      {"confirm passes", kConfirm(), kSent, ""},
      {"confirm: date of 13 characters", kConfirm([](auto& c, auto&) { Fill(c.date, '2'); }), -208, ""},
      {"confirm: login before separators", kConfirm([](auto& c, auto& on) {
         // With both faults present, the expected -31 puts the login check ahead of the date's
         // separator check.
         LogOut(on);
         std::strcpy(c.date, "2024|01");
       }),
       -31, "1091|5|77|000000001001|-31|-1|-00000001|Not login||err"},
      {"confirm: separator in the account", kConfirm([](auto& c, auto&) { std::strcpy(c.accountID, "10|1"); }), -3,
       "1091|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
      {"confirm: separator in the date", kConfirm([](auto& c, auto&) { std::strcpy(c.date, "2024|01"); }), -3,
       "1091|5|77|000000001001|-3|-1|-00000001|date contains invalid charactor||err"},
      {"confirm query passes", kConfirmQuery(), kSent, ""},
      {"confirm query: separator in the account",
       kConfirmQuery([](auto& q, auto&) { std::strcpy(q.accountID, "10|1"); }), -3,
       "1093|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
      {"confirm query before login", kConfirmQuery([](auto&, auto& on) { LogOut(on); }), -31,
       "1093|5|77|000000001001|-31|-1|-00000001|Not login||err"},
  });
}

// Refusals without a line keep their own codes: a null record or a count above the member gives
// -508, an empty app id -501, an empty relay app id -502, a malformed IPv4 address -509, port 0
// -510, month 13 -511, an empty report -512, and a count of 0 or a report that does not open -506.
// The opened report has the form "1@…@0@". Two '@' only, or a '|' or CR/LF inside it, refuse with
// -507. A '|' in either id is caught with local order 0 and the unpadded account. A line feed in
// the app id is caught only after the report's checks, once the account is padded.
TEST(AccountRequestChecks, RelayedTerminalReport) {
  ExpectRows({
      {"report passes", kSubmit(), kSent, ""},
      {"null record", [](PortApi& on) { return on.api.ReqSubmitUserSystemInfo(nullptr); }, -508, ""},
      {"empty app id", kSubmit([](auto& s, auto&) { s.appID[0] = '\0'; }), -501, ""},
      {"empty relay app id", kSubmit([](auto& s, auto&) { s.relayAppID[0] = '\0'; }), -502, ""},
      {"separator in the app id: local order 0, account as given",
       kSubmit([](auto& s, auto&) { std::strcpy(s.appID, "app|1"); }), -3,
       "4000|5|77|1001|-3|0|-00000001|appID contains invalid charactor||err"},
      {"separator in the relay app id", kSubmit([](auto& s, auto&) { std::strcpy(s.relayAppID, "relay|1"); }), -3,
       "4000|5|77|1001|-3|0|-00000001|relayAppID contains invalid charactor||err"},
      {"separator in the account", kSubmit([](auto& s, auto&) { std::strcpy(s.accountID, "10|1"); }), -3,
       "4000|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
      {"not logged in", kSubmit([](auto&, auto& on) { LogOut(on); }), -31,
       "4000|5|77|000000001001|-31|-1|-00000001|Not login||err"},
      {"remote IP malformed", kSubmit([](auto& s, auto&) { std::strcpy(s.remoteIP, "10.0.0.256"); }), -509, ""},
      {"remote IP of IPv6 form passes", kSubmit([](auto& s, auto&) { std::strcpy(s.remoteIP, "fe80::1/64"); }), kSent,
       ""},
      {"port 0", kSubmit([](auto& s, auto&) { s.remotePort = 0; }), -510, ""},
      {"login time in month 13", kSubmit([](auto& s, auto&) { std::strcpy(s.loginTime, "2024-13-01 10:20:30"); }), -511,
       ""},
      {"empty report", kSubmit([](auto& s, auto&) { s.systemInfo[0] = '\0'; }), -512, ""},
      {"count beyond the member", kSubmit([](auto& s, auto&) { s.systemInfoLen = 1025; }), -508, ""},
      {"count of 0", kSubmit([](auto& s, auto&) { s.systemInfoLen = 0; }), -506, ""},
      {"report that does not open", kSubmit([](auto& s, auto&) { std::strcpy(s.systemInfo, "not sealed at all"); }),
       -506, ""},
      {"opened text with two '@'",
       kSubmit([](auto& s, auto&) { SetSealedReport(s.systemInfo, s.systemInfoLen, "1@record@0"); }), -507, ""},
      {"opened text with a separator",
       kSubmit([](auto& s, auto&) { SetSealedReport(s.systemInfo, s.systemInfoLen, "1@rec|ord@0@"); }), -507, ""},
      {"opened text with a line end",
       kSubmit([](auto& s, auto&) { SetSealedReport(s.systemInfo, s.systemInfoLen, "1@rec\r\n1051|x@0@"); }), -507, ""},
      {"line feed in the app id, after the report's own checks",
       kSubmit([](auto& s, auto&) { std::strcpy(s.appID, "app\n1"); }), -3,
       "4000|5|77|000000001001|-3|-1|-00000001|appID contains invalid charactor||err"},
  });
}

// Padding rewrites the caller's own record. The accountID is left-padded with zeros to 12
// characters, so "12345" becomes "000000012345", and it stays so after the call returns.
TEST(AccountRequestChecks, PadsTheCallersAccount) {
  PortApi on;
  KORVAQryBillField bill = ExampleBillQuery();
  std::strcpy(bill.accountID, "12345");
  EXPECT_EQ(on.api.ReqQryBill(&bill), kSent);
  EXPECT_STREQ(bill.accountID, "000000012345");
  KORVASubmitUserSystemInfoField submit = ExampleSubmit();
  EXPECT_EQ(on.api.ReqSubmitUserSystemInfo(&submit), kSent);
  EXPECT_STREQ(submit.accountID, "000000001001");
}

// The rate rules run first: session id -1 and the account as the caller gave it.
TEST(AccountRequestChecks, RateRulesComeFirst) {
  // AfterOneAdmitted sends one request first so that the next meets its rate rule. Only the bill
  // query falls under the query rule (-11, kTooFastQueries). Notices, confirmation and
  // confirmation query fall under the order rule (-12, kTooFastOrders).
  ExpectRows({
      {"notices", AfterOneAdmitted(kNotices()), -12, "1058|5|-1|1001|-12|-1|-00000001|" + kTooFastOrders + "||err"},
      {"bill", AfterOneAdmitted(kBill()), -11, "1092|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "||err"},
      {"confirm", AfterOneAdmitted(kConfirm()), -12, "1091|5|-1|1001|-12|-1|-00000001|" + kTooFastOrders + "||err"},
      {"confirm query", AfterOneAdmitted(kConfirmQuery()), -12,
       "1093|5|-1|1001|-12|-1|-00000001|" + kTooFastOrders + "||err"},
  });
}

// Requests without a rate rule are never held back by it.
TEST(AccountRequestChecks, NoRateRuleForTheOthers) {
  // After AdmitOneOfEach, three more rounds of every request that has no rate rule must all send.
  PortApi on;
  AdmitOneOfEach(on);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(kTradingDay()(on), kSent);
    EXPECT_EQ(kProduct()(on), kSent);
    EXPECT_EQ(kReset()(on), kSent);
    EXPECT_EQ(on.api.ReqEquityComputMode(), kSent);
    EXPECT_EQ(kSubmit()(on), kSent);
  }
  // takeLines drains the local lines. Empty means none of the fifteen calls was refused.
  EXPECT_TRUE(on.takeLines().empty());
}

// The gaps, on a clock the test moves; the session's default gap is 985 ms.
class AccountGaps : public GapTest {
 protected:
  // The gap refusal; the lines below show it as result -11 with the query text.
  static constexpr int kTooFast = kGapRefusal;

  // Each helper copies the account into a passing example record, so the account must fit the
  // member. Padding then turns it into 12 digits.
  int confirm(const char* account) {
    KORVABillConfirmField request = ExampleBillConfirm();
    std::strcpy(request.accountID, account);
    return on.api.ReqBillConfirm(&request);
  }
  int reset(const char* account) {
    KORVAResetPwdField request = ExampleReset();
    std::strcpy(request.accountID, account);
    return on.api.ReqResetPassword(&request);
  }
  int bill(const char* account) {
    KORVAQryBillField request = ExampleBillQuery();
    std::strcpy(request.accountID, account);
    return on.api.ReqQryBill(&request);
  }
};

// The password-change gap is one time shared by all accounts: 2002 at 500 ms collides with 1001 at
// 0 ms. Unlike the rate rule, this check runs after padding, so the line holds session 77 and
// 000000002002. At 985 ms the elapsed time equals the gap and the change passes, so only shorter
// gaps refuse.
TEST_F(AccountGaps, PasswordChangesCollideWhateverTheAccounts) {
  EXPECT_EQ(reset("1001"), kSent);
  at(500);
  EXPECT_EQ(reset("2002"), kTooFast);
  EXPECT_EQ(on.takeLine(), "1050|5|77|000000002002|-11|-1|-00000001|" + kTooFastQueries + "||err");
  at(985);
  EXPECT_EQ(reset("2002"), kSent);
}

// A request refused by an earlier check records no time. That covers -217 here, and -3 for CR/LF
// in the account, whose line has an empty account. So the valid change at the same instant still
// sends.
TEST_F(AccountGaps, RefusedChecksLeaveTheGapAlone) {
  KORVAResetPwdField empty = ExampleReset();
  empty.newpasswd[0] = '\0';
  EXPECT_EQ(on.api.ReqResetPassword(&empty), -217);
  EXPECT_EQ(reset("10\r\n01"), -3);
  EXPECT_EQ(on.takeLine(), "1050|5|77||-3|-1|-00000001|accountID contains invalid charactor||err");
  EXPECT_EQ(reset("1001"), kSent);
}

// Each step sets the clock, sends a confirmation for the account and expects the result. The step
// comments trace the remembered account and time.
TEST_F(AccountGaps, BillConfirmationKeepsTheGapForOneAccount) {
  struct Step {
    long atMs;
    const char* account;
    int result;
  };
  const Step steps[] = {
      {0, "1001", kSent},      // nothing remembered: no check, the account remembered
      {10, "1001", kSent},     // same account: checked, no time yet, so passes and records 10
      {20, "1001", kTooFast},  // within the gap
      {30, "2002", kSent},     // another account: no check
      {40, "1001", kSent},     // the remembered account is 2002 now: no check
      {50, "1001", kTooFast},  // checked against 10 ms
      {995, "1001", kSent},    // the gap has passed
  };
  for (const Step& step : steps) {
    // Tags any failure with the step's time.
    SCOPED_TRACE(step.atMs);
    at(step.atMs);
    EXPECT_EQ(confirm(step.account), step.result);
    const std::vector<std::string> lines = on.takeLines();
    // A gap refusal writes exactly one line and a send writes none. The line always names
    // 000000001001, since only that account is ever refused.
    ASSERT_EQ(lines.size(), step.result == kTooFast ? 1u : 0u);
    if (!lines.empty()) {
      EXPECT_EQ(lines[0], "1091|5|77|000000001001|-11|-1|-00000001|" + kTooFastQueries + "||err");
    }
  }
}

// Bill queries are checked against the time the confirmation stored, whatever the account. At 1 ms
// the query is 1 ms after the confirmation's 0 and refuses. At 985 it is exactly one gap later and
// passes, storing 985. At 986 it is 1 ms after that send and refuses.
TEST_F(AccountGaps, BillQueryFollowsTheSharedTime) {
  EXPECT_EQ(confirm("1001"), kSent);
  EXPECT_EQ(confirm("1001"), kSent);  // through the gap check: stores the time
  at(1);
  EXPECT_EQ(bill("2002"), kTooFast);
  EXPECT_EQ(on.takeLine(), "1092|5|77|000000002002|-11|-1|-00000001|" + kTooFastQueries + "||err");
  at(985);
  EXPECT_EQ(bill("2002"), kSent);
  at(986);
  EXPECT_EQ(bill("3003"), kTooFast);  // every bill query is checked, whatever the account
  // Bill queries leave the confirmation's remembered account unchanged.
  EXPECT_TRUE(on.api.qryGap_.m_otherLastAccountID == "000000001001");
}

// Equity mode keeps a time of its own. Its refusal at 100 ms does not stop a password change at
// the same instant. The change does not delay equity mode's pass at 985 ms, exactly one gap after
// its first send.
TEST_F(AccountGaps, EquityModeKeepsItsOwnGap) {
  EXPECT_EQ(on.api.ReqEquityComputMode(), kSent);
  at(100);
  EXPECT_EQ(on.api.ReqEquityComputMode(), kTooFast);
  // The line has -1 as request id and an empty account, as equity mode takes no record.
  EXPECT_EQ(on.takeLine(), "1028|-1|77||-11|-1|-00000001|" + kTooFastQueries + "||err");
  EXPECT_EQ(reset("1001"), kSent);  // another kind's time
  at(985);
  EXPECT_EQ(on.api.ReqEquityComputMode(), kSent);
}

}  // namespace
