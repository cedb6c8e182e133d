// The checks of the account-service requests on a session that never connects: every
// refusal's result and local line (or none), the order of the checks, the gaps on a
// clock the test moves, and what the caller's record holds afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "account_records.h"
#include "gap_queries.h"
#include "unconnected_api.h"

using namespace KORVASTRADOAPI;
using namespace requests_test;

namespace {

constexpr int kNotSent = -1;
const std::string kTooFastOrders =
    "The frequency of placing or canceling order is too fast, this order request operation is failed";
const std::string kTooFastQueries = "Query frequency is too fast, this query operation is failed";
const std::string kLongAccount = "The length of the account ID is longer than 12, please input again";

template <std::size_t N>
void Fill(char (&member)[N], char c) {
  std::memset(member, c, N);
}

template <std::size_t N>
void Chars(char (&member)[N], std::size_t count, char c) {
  std::memset(member, 0, N);
  std::memset(member, c, count);
}

// One request made on a fresh API object after `arrange`: its result and its local line.
struct Row {
  const char* name;
  std::function<int(UnconnectedApi&)> run;
  int result;
  std::string line;
};

template <class R>
std::function<int(UnconnectedApi&)> Request(R (*example)(), int (CKORVATraderApiEx::*method)(R*),
                                             std::function<void(R&, UnconnectedApi&)> arrange) {
  return [=](UnconnectedApi& api) {
    R record = example();
    arrange(record, api);
    return (api.api().*method)(&record);
  };
}

void ExpectRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UnconnectedApi api;
    EXPECT_EQ(row.run(api), row.result);
    EXPECT_EQ(api.takeLine(), row.line);
  }
}

auto TradingDay(std::function<void(KORVATradingDayField&, UnconnectedApi&)> arrange) {
  return Request(&ExampleTradingDay, &CKORVATraderApiEx::ReqTradingDay, arrange);
}
auto Product(std::function<void(KORVAProductField&, UnconnectedApi&)> arrange) {
  return Request(&ExampleProduct, &CKORVATraderApiEx::ReqConfirmProductInfo, arrange);
}
auto Notices(std::function<void(KORVAQryTradingNoticeField&, UnconnectedApi&)> arrange) {
  return Request(&ExampleNoticeQuery, &CKORVATraderApiEx::ReqQryTradingNotice, arrange);
}
auto Reset(std::function<void(KORVAResetPwdField&, UnconnectedApi&)> arrange) {
  return Request(&ExampleReset, &CKORVATraderApiEx::ReqResetPassword, arrange);
}
auto Bill(std::function<void(KORVAQryBillField&, UnconnectedApi&)> arrange) {
  return Request(&ExampleBillQuery, &CKORVATraderApiEx::ReqQryBill, arrange);
}
auto Confirm(std::function<void(KORVABillConfirmField&, UnconnectedApi&)> arrange) {
  return Request(&ExampleBillConfirm, &CKORVATraderApiEx::ReqBillConfirm, arrange);
}
auto ConfirmQuery(std::function<void(KORVAQryBillConfirmField&, UnconnectedApi&)> arrange) {
  return Request(&ExampleBillConfirmQuery, &CKORVATraderApiEx::ReqQryBillConfirm, arrange);
}
auto Submit(std::function<void(KORVASubmitUserSystemInfoField&, UnconnectedApi&)> arrange) {
  return Request(&ExampleSubmit, &CKORVATraderApiEx::ReqSubmitUserSystemInfo, arrange);
}

const auto kAsGiven = [](auto&, UnconnectedApi&) {};

TEST(AccountRequestChecks, TradingDayAndProduct) {
  ExpectRows({
      {"trading day passes", TradingDay(kAsGiven), kNotSent, ""},
      {"trading day before login", TradingDay([](auto&, auto& api) { LogOut(api); }), kNotSent, ""},
      {"product passes", Product(kAsGiven), kNotSent, ""},
      {"product id of 32 characters passes", Product([](auto& p, auto&) { Chars(p.productID, 32, 'p'); }), kNotSent,
       ""},
      {"product id of 33 characters", Product([](auto& p, auto&) { Fill(p.productID, 'p'); }), -1, ""},
      {"vendor id of 33 characters", Product([](auto& p, auto&) { Fill(p.vendorID, 'v'); }), -1, ""},
      {"separator in product id reaches the error report",
       Product([](auto& p, auto&) { std::strcpy(p.productID, "Korva|1"); }), -3,
       "1028|-1|77||-3|-1|-00000001|productID contains invalid charactor||err"},
      {"separator in vendor id", Product([](auto& p, auto&) { std::strcpy(p.vendorID, "V|1"); }), -3,
       "1028|-1|77||-3|-1|-00000001|vendorID contains invalid charactor||err"},
      {"line feed in vendor id", Product([](auto& p, auto&) { std::strcpy(p.vendorID, "V\r\n1051|x"); }), -3,
       "1028|-1|77||-3|-1|-00000001|vendorID contains invalid charactor||err"},
      {"product before login", Product([](auto&, auto& api) { LogOut(api); }), kNotSent, ""},
  });
}

TEST(AccountRequestChecks, NoticesAndPasswordChange) {
  ExpectRows({
      {"notices pass", Notices(kAsGiven), kNotSent, ""},
      {"notices before login", Notices([](auto&, auto& api) { LogOut(api); }), kNotSent, ""},
      {"notices: account of 13 characters",
       Notices([](auto& q, auto&) { std::memcpy(q.accountID, "1234567890123", 13); }), -2,
       "1058|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "||err"},
      {"notices: separator in the account",
       Notices([](auto& q, auto&) { std::strcpy(q.accountID, "10|1"); }), -3,
       "1058|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
      {"password change passes", Reset(kAsGiven), kNotSent, ""},
      {"password change before login", Reset([](auto&, auto& api) { LogOut(api); }), kNotSent, ""},
      {"empty old password", Reset([](auto& r, auto&) { r.oldpasswd[0] = '\0'; }), -217, ""},
      {"empty new password", Reset([](auto& r, auto&) { r.newpasswd[0] = '\0'; }), -217, ""},
      {"old password of 16 characters passes", Reset([](auto& r, auto&) { Chars(r.oldpasswd, 16, 'o'); }),
       kNotSent, ""},
      {"old password of 17 characters", Reset([](auto& r, auto&) { Chars(r.oldpasswd, 17, 'o'); }), -205, ""},
      {"new password filling its member", Reset([](auto& r, auto&) { Fill(r.newpasswd, 'n'); }), -205, ""},
      {"empty before long", Reset([](auto& r, auto&) {
         r.oldpasswd[0] = '\0';
         Fill(r.newpasswd, 'n');
       }),
       -217, ""},
      {"password change: account of 13 characters",
       Reset([](auto& r, auto&) { std::memcpy(r.accountID, "1234567890123", 13); }), -2,
       "1050|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "||err"},
      {"password change: separator in the account",
       Reset([](auto& r, auto&) { std::strcpy(r.accountID, "10|1"); }), -3,
       "1050|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
      {"separators in passwords travel sealed",
       Reset([](auto& r, auto&) { std::strcpy(r.newpasswd, "a|b\r\nc"); }), kNotSent, ""},
  });
}

TEST(AccountRequestChecks, BillsAndEquityMode) {
  ExpectRows({
      {"bill passes", Bill(kAsGiven), kNotSent, ""},
      {"bill: date of 12 characters passes", Bill([](auto& q, auto&) { Chars(q.date, 12, '2'); }), kNotSent, ""},
      {"bill: date of 13 characters", Bill([](auto& q, auto&) { Fill(q.date, '2'); }), -208, ""},
      {"bill: separator in the account", Bill([](auto& q, auto&) { std::strcpy(q.accountID, "10|1"); }), -3,
       "1092|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
      {"bill: separator in the date", Bill([](auto& q, auto&) { std::strcpy(q.date, "2024|01"); }), -3,
       "1092|5|77|000000001001|-3|-1|-00000001|date contains invalid charactor||err"},
      {"bill: line feed in the date", Bill([](auto& q, auto&) { std::strcpy(q.date, "2024\n1"); }), -3,
       "1092|5|77|000000001001|-3|-1|-00000001|date contains invalid charactor||err"},
      {"bill before login", Bill([](auto&, auto& api) { LogOut(api); }), -31,
       "1092|5|77|000000001001|-31|-1|-00000001|Not login||err"},
      {"equity mode passes", [](UnconnectedApi& api) { return api.api().ReqEquityComputMode(); }, kNotSent, ""},
      {"equity mode before login reaches the error report",
       [](UnconnectedApi& api) {
         LogOut(api);
         return api.api().ReqEquityComputMode();
       },
       -31, "1028|-1|77||-31|-1|-00000001|Not login||err"},
      {"confirm passes", Confirm(kAsGiven), kNotSent, ""},
      {"confirm: date of 13 characters", Confirm([](auto& c, auto&) { Fill(c.date, '2'); }), -208, ""},
      {"confirm: login before separators", Confirm([](auto& c, auto& api) {
         LogOut(api);
         std::strcpy(c.date, "2024|01");
       }),
       -31, "1091|5|77|000000001001|-31|-1|-00000001|Not login||err"},
      {"confirm: separator in the account", Confirm([](auto& c, auto&) { std::strcpy(c.accountID, "10|1"); }), -3,
       "1091|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
      {"confirm: separator in the date", Confirm([](auto& c, auto&) { std::strcpy(c.date, "2024|01"); }), -3,
       "1091|5|77|000000001001|-3|-1|-00000001|date contains invalid charactor||err"},
      {"confirm query passes", ConfirmQuery(kAsGiven), kNotSent, ""},
      {"confirm query: separator in the account",
       ConfirmQuery([](auto& q, auto&) { std::strcpy(q.accountID, "10|1"); }), -3,
       "1093|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
      {"confirm query before login", ConfirmQuery([](auto&, auto& api) { LogOut(api); }), -31,
       "1093|5|77|000000001001|-31|-1|-00000001|Not login||err"},
  });
}

TEST(AccountRequestChecks, RelayedTerminalReport) {
  ExpectRows({
      {"report passes", Submit(kAsGiven), kNotSent, ""},
      {"null record", [](UnconnectedApi& api) { return api.api().ReqSubmitUserSystemInfo(nullptr); }, -508, ""},
      {"empty app id", Submit([](auto& s, auto&) { s.appID[0] = '\0'; }), -501, ""},
      {"empty relay app id", Submit([](auto& s, auto&) { s.relayAppID[0] = '\0'; }), -502, ""},
      {"separator in the app id: local order 0, account as given",
       Submit([](auto& s, auto&) { std::strcpy(s.appID, "app|1"); }), -3,
       "4000|5|77|1001|-3|0|-00000001|appID contains invalid charactor||err"},
      {"separator in the relay app id", Submit([](auto& s, auto&) { std::strcpy(s.relayAppID, "relay|1"); }), -3,
       "4000|5|77|1001|-3|0|-00000001|relayAppID contains invalid charactor||err"},
      {"separator in the account", Submit([](auto& s, auto&) { std::strcpy(s.accountID, "10|1"); }), -3,
       "4000|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
      {"not logged in", Submit([](auto&, auto& api) { LogOut(api); }), -31,
       "4000|5|77|000000001001|-31|-1|-00000001|Not login||err"},
      {"remote IP malformed", Submit([](auto& s, auto&) { std::strcpy(s.remoteIP, "10.0.0.256"); }), -509, ""},
      {"remote IP of IPv6 form passes", Submit([](auto& s, auto&) { std::strcpy(s.remoteIP, "fe80::1/64"); }),
       kNotSent, ""},
      {"port 0", Submit([](auto& s, auto&) { s.remotePort = 0; }), -510, ""},
      {"login time in month 13", Submit([](auto& s, auto&) { std::strcpy(s.loginTime, "2024-13-01 10:20:30"); }),
       -511, ""},
      {"empty report", Submit([](auto& s, auto&) { s.systemInfo[0] = '\0'; }), -512, ""},
      {"count beyond the member", Submit([](auto& s, auto&) { s.systemInfoLen = 1025; }), -508, ""},
      {"count of 0", Submit([](auto& s, auto&) { s.systemInfoLen = 0; }), -506, ""},
      {"report that does not open", Submit([](auto& s, auto&) { std::strcpy(s.systemInfo, "not sealed at all"); }),
       -506, ""},
      {"opened text with two '@'",
       Submit([](auto& s, auto&) { SetSealedReport(s.systemInfo, s.systemInfoLen, "1@record@0"); }), -507, ""},
      {"opened text with a separator",
       Submit([](auto& s, auto&) { SetSealedReport(s.systemInfo, s.systemInfoLen, "1@rec|ord@0@"); }), -507, ""},
      {"opened text with a line end",
       Submit([](auto& s, auto&) { SetSealedReport(s.systemInfo, s.systemInfoLen, "1@rec\r\n1051|x@0@"); }), -507,
       ""},
      {"line feed in the app id, after the report's own checks",
       Submit([](auto& s, auto&) { std::strcpy(s.appID, "app\n1"); }), -3,
       "4000|5|77|000000001001|-3|-1|-00000001|appID contains invalid charactor||err"},
  });
}

TEST(AccountRequestChecks, PadsTheCallersAccount) {
  UnconnectedApi api;
  KORVAQryBillField bill = ExampleBillQuery();
  std::strcpy(bill.accountID, "12345");
  EXPECT_EQ(api.api().ReqQryBill(&bill), kNotSent);
  EXPECT_STREQ(bill.accountID, "000000012345");
  KORVASubmitUserSystemInfoField submit = ExampleSubmit();
  EXPECT_EQ(api.api().ReqSubmitUserSystemInfo(&submit), kNotSent);
  EXPECT_STREQ(submit.accountID, "000000001001");
}

// The rate rules run first: session id -1 and the account as the caller gave it.
TEST(AccountRequestChecks, RateRulesComeFirst) {
  const std::vector<Row> rows = {
      {"notices", Notices(kAsGiven), -12, "1058|5|-1|1001|-12|-1|-00000001|" + kTooFastOrders + "||err"},
      {"bill", Bill(kAsGiven), -11, "1092|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "||err"},
      {"confirm", Confirm(kAsGiven), -12, "1091|5|-1|1001|-12|-1|-00000001|" + kTooFastOrders + "||err"},
      {"confirm query", ConfirmQuery(kAsGiven), -12, "1093|5|-1|1001|-12|-1|-00000001|" + kTooFastOrders + "||err"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UnconnectedApi api;
    api.allowOneRequestAMinute();
    EXPECT_EQ(row.run(api), kNotSent);  // opens the window
    EXPECT_EQ(row.run(api), row.result);
    EXPECT_EQ(api.takeLine(), row.line);
  }
}

// Requests without a rate rule are never held back by it.
TEST(AccountRequestChecks, NoRateRuleForTheOthers) {
  UnconnectedApi api;
  api.allowOneRequestAMinute();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TradingDay(kAsGiven)(api), kNotSent);
    EXPECT_EQ(Product(kAsGiven)(api), kNotSent);
    EXPECT_EQ(Reset(kAsGiven)(api), kNotSent);
    EXPECT_EQ(api.api().ReqEquityComputMode(), kNotSent);
    EXPECT_EQ(Submit(kAsGiven)(api), kNotSent);
  }
  EXPECT_TRUE(api.takeLines().empty());
}

// The gaps, on a clock the test moves; the session's default gap is 985 ms.
class AccountGaps : public ::testing::Test {
 protected:
  static constexpr long kStartUs = 1000000000000;
  static constexpr int kTooFast = -11;

  void SetUp() override {
    gFakeNowUs = kStartUs;
    api.api().m_qryGap.clock = &FakeNow;
  }
  void at(long ms) { gFakeNowUs = kStartUs + ms * 1000; }

  int confirm(const char* account) {
    KORVABillConfirmField request = ExampleBillConfirm();
    std::strcpy(request.accountID, account);
    return api.api().ReqBillConfirm(&request);
  }
  int reset(const char* account) {
    KORVAResetPwdField request = ExampleReset();
    std::strcpy(request.accountID, account);
    return api.api().ReqResetPassword(&request);
  }
  int bill(const char* account) {
    KORVAQryBillField request = ExampleBillQuery();
    std::strcpy(request.accountID, account);
    return api.api().ReqQryBill(&request);
  }

  UnconnectedApi api;
};

TEST_F(AccountGaps, PasswordChangesCollideWhateverTheAccounts) {
  EXPECT_EQ(reset("1001"), kNotSent);
  at(500);
  EXPECT_EQ(reset("2002"), kTooFast);
  EXPECT_EQ(api.takeLine(), "1050|5|77|000000002002|-11|-1|-00000001|" + kTooFastQueries + "||err");
  at(985);
  EXPECT_EQ(reset("2002"), kNotSent);
}

TEST_F(AccountGaps, RefusedChecksLeaveTheGapAlone) {
  KORVAResetPwdField empty = ExampleReset();
  empty.newpasswd[0] = '\0';
  EXPECT_EQ(api.api().ReqResetPassword(&empty), -217);
  EXPECT_EQ(reset("10\r\n01"), -3);
  EXPECT_EQ(api.takeLine(), "1050|5|77||-3|-1|-00000001|accountID contains invalid charactor||err");
  EXPECT_EQ(reset("1001"), kNotSent);
}

TEST_F(AccountGaps, BillConfirmationKeepsTheGapForOneAccount) {
  struct Step {
    long atMs;
    const char* account;
    int result;
  };
  const Step steps[] = {
      {0, "1001", kNotSent},    // nothing remembered: no check, the account remembered
      {10, "1001", kNotSent},   // same account: checked, no time yet, so passes and records 10
      {20, "1001", kTooFast},   // within the gap
      {30, "2002", kNotSent},   // another account: no check
      {40, "1001", kNotSent},   // the remembered account is 2002 now: no check
      {50, "1001", kTooFast},   // checked against 10 ms
      {995, "1001", kNotSent},  // the gap has passed
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.atMs);
    at(step.atMs);
    EXPECT_EQ(confirm(step.account), step.result);
    const std::vector<std::string> lines = api.takeLines();
    ASSERT_EQ(lines.size(), step.result == kTooFast ? 1u : 0u);
    if (!lines.empty()) {
      EXPECT_EQ(lines[0], "1091|5|77|000000001001|-11|-1|-00000001|" + kTooFastQueries + "||err");
    }
  }
}

TEST_F(AccountGaps, BillQueryFollowsTheSharedTime) {
  EXPECT_EQ(confirm("1001"), kNotSent);
  EXPECT_EQ(confirm("1001"), kNotSent);  // through the gap check: stores the time
  at(1);
  EXPECT_EQ(bill("2002"), kTooFast);
  EXPECT_EQ(api.takeLine(), "1092|5|77|000000002002|-11|-1|-00000001|" + kTooFastQueries + "||err");
  at(985);
  EXPECT_EQ(bill("2002"), kNotSent);
  at(986);
  EXPECT_EQ(bill("3003"), kTooFast);  // every bill query is checked, whatever the account
  EXPECT_TRUE(api.api().m_qryGap.m_otherLastAccountID == "000000001001");
}

TEST_F(AccountGaps, EquityModeKeepsItsOwnGap) {
  EXPECT_EQ(api.api().ReqEquityComputMode(), kNotSent);
  at(100);
  EXPECT_EQ(api.api().ReqEquityComputMode(), kTooFast);
  EXPECT_EQ(api.takeLine(), "1028|-1|77||-11|-1|-00000001|" + kTooFastQueries + "||err");
  EXPECT_EQ(reset("1001"), kNotSent);  // another kind's time
  at(985);
  EXPECT_EQ(api.api().ReqEquityComputMode(), kNotSent);
}

}  // namespace
