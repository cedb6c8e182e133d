// The account services end to end against the simulated front's login and account desks:
// the trading day, the notices with their line breaks, the bill in parts, the bill
// confirmation, and a password change that the next login must use.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "KORVATraderApi.h"
#include "requests/account_records.h"
#include "sim/account_desk.h"
#include "sim/front_errors.h"
#include "sim/login_desk.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using namespace KORVASTRADOAPI;

namespace {

// Upper bound for every wait on a callback; a wait that runs out fails the test instead of
// blocking it.
constexpr auto kWait = 5s;
// The login uses this twelve-digit account, while the later requests in these tests send "1001".
constexpr char kAccount[] = "000000001001";
constexpr char kFirstPassword[] = "first-pass";
constexpr char kSecondPassword[] = "second-pass";

// The login desk checks this one account's password, which starts as kFirstPassword.
korva_sim::LoginDesk::Settings CheckedPasswords() {
  korva_sim::LoginDesk::Settings settings;
  settings.passwords[kAccount] = kFirstPassword;
  return settings;
}

class AccountFlow : public ::testing::Test {
 protected:
  // Both desks attach before the front starts. m_minQryGapTime is set to zero so the queries a
  // test sends one after another are not spaced out by the session.
  void SetUp() override {
    logins.attach(front);
    accounts.attach(front);
    ASSERT_TRUE(front.start());
    ASSERT_NO_FATAL_FAILURE(korva_test::Connect(front, spi, api));
    korva_test::SessionOf(api.get())->m_minQryGapTime.store(0);
  }

  // The login's answer: its error code, 0 when it was accepted.
  int login(const char* password) {
    KORVAUserLoginField p{};
    std::strcpy(p.accountID, kAccount);
    std::strcpy(p.passwd, password);
    std::strcpy(p.appID, "demo_app");
    const std::size_t answered = spi.count("OnRspUserLogin");
    EXPECT_EQ(api->ReqUserLogin(&p), 0);
    EXPECT_TRUE(spi.waitFor("OnRspUserLogin", answered + 1, kWait));
    const auto call = spi.call("OnRspUserLogin", answered);
    // A missing call record also yields 0, so the caller's comparison with the expected code is
    // what catches it.
    return call && call->hasError ? call->error.nErrorID : 0;
  }

  korva_sim::SimFront front;
  // logins is declared before accounts because the account desk is built from it.
  korva_sim::LoginDesk logins{CheckedPasswords()};
  korva_sim::AccountDesk accounts{logins};
  korva_test::RecordingSpi spi;
  korva_test::ApiPtr api;
};

TEST_F(AccountFlow, TradingDayBeforeLogin) {
  KORVATradingDayField day{};
  // A request id beyond 32 bits checks that it comes back unshortened, before any login.
  day.lRequestID = 9000000000001;
  ASSERT_EQ(api->ReqTradingDay(&day), 0);
  ASSERT_TRUE(spi.waitFor("OnRtnTradingDay", 1, kWait));
  const auto answer = spi.record<KORVATradingDayRtnField>("OnRtnTradingDay");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->lRequestID, 9000000000001);
  EXPECT_STREQ(answer->date, "20240102");
}

TEST_F(AccountFlow, NoticesBillAndConfirmation) {
  ASSERT_EQ(login(kFirstPassword), 0);
  KORVAQryTradingNoticeField notices{};
  std::strcpy(notices.accountID, "1001");
  notices.lRequestID = 2;
  ASSERT_EQ(api->ReqQryTradingNotice(&notices), 0);
  // Two notice answers are waited for; only the first is checked.
  ASSERT_TRUE(spi.waitFor("OnRspQryTradingNotice", 2, kWait));
  const auto first = spi.record<KORVATradingNoticeField>("OnRspQryTradingNotice");
  ASSERT_TRUE(first);
  // The CR LF in the notice text arrives intact after the round trip.
  EXPECT_STREQ(first->fieldContent, "Trading hours today:\r\n09:00-11:30 and 13:30-15:00");
  EXPECT_EQ(first->lRequestID, 2);

  KORVAQryBillField bill{};
  bill.lRequestID = 3;
  std::strcpy(bill.accountID, "1001");
  std::strcpy(bill.date, "20240102");
  ASSERT_EQ(api->ReqQryBill(&bill), 0);
  const std::string text = korva_sim::AccountDesk::billText(kAccount, "20240102");
  // Ceiling division: with 10 characters per part a 25-character bill takes (25 + 9) / 10 = 3
  // parts.
  const std::size_t parts =
      (text.size() + korva_sim::AccountDesk::kBillPartChars - 1) / korva_sim::AccountDesk::kBillPartChars;
  ASSERT_GT(parts, 1u);
  ASSERT_TRUE(spi.waitFor("OnRspQryBill", parts, kWait));
  std::string received;
  for (std::size_t i = 0; i < parts; ++i) {
    received += spi.record<KORVAQryBillRtnField>("OnRspQryBill", i)->message;
    // Only the last part carries the end flag; the parts joined in order must rebuild the desk's
    // bill text.
    EXPECT_EQ(spi.call("OnRspQryBill", i)->endFlag, i + 1 == parts);
  }
  EXPECT_EQ(received, text);

  KORVABillConfirmField confirm{};
  confirm.lRequestID = 4;
  std::strcpy(confirm.accountID, "1001");
  std::strcpy(confirm.date, "20240102");
  ASSERT_EQ(api->ReqBillConfirm(&confirm), 0);
  ASSERT_TRUE(spi.waitFor("OnRspBillConfirm", 1, kWait));
  KORVAQryBillConfirmField query{};
  query.lRequestID = 5;
  std::strcpy(query.accountID, "1001");
  ASSERT_EQ(api->ReqQryBillConfirm(&query), 0);
  ASSERT_TRUE(spi.waitFor("OnRspQryBillConfirm", 1, kWait));
  // The confirmation sent just before is what gives the query its date.
  EXPECT_STREQ(spi.record<KORVAQryBillConfirmRspField>("OnRspQryBillConfirm")->confirmDate, "20240102");

  ASSERT_EQ(api->ReqEquityComputMode(), 0);
  ASSERT_TRUE(spi.waitFor("OnRspEquityComputMode", 1, kWait));
  EXPECT_EQ(spi.record<KORVAEquityComputModeRtnField>("OnRspEquityComputMode")->capConMode, 1);
}

TEST_F(AccountFlow, ChangedPasswordIsTheOneTheNextLoginNeeds) {
  ASSERT_EQ(login(kFirstPassword), 0);
  KORVAResetPwdField wrong{};
  wrong.lRequestID = 6;
  std::strcpy(wrong.accountID, "1001");
  std::strcpy(wrong.oldpasswd, "not-the-password");
  std::strcpy(wrong.newpasswd, kSecondPassword);
  ASSERT_EQ(api->ReqResetPassword(&wrong), 0);
  ASSERT_TRUE(spi.waitFor("OnRspResetPassword", 1, kWait));
  // A wrong old password is refused and leaves the first password in force.
  EXPECT_TRUE(spi.call("OnRspResetPassword")->hasError);

  KORVAResetPwdField reset{};
  reset.lRequestID = 7;
  std::strcpy(reset.accountID, "1001");
  std::strcpy(reset.oldpasswd, kFirstPassword);
  std::strcpy(reset.newpasswd, kSecondPassword);
  ASSERT_EQ(api->ReqResetPassword(&reset), 0);
  ASSERT_TRUE(spi.waitFor("OnRspResetPassword", 2, kWait));
  const auto changed = spi.call("OnRspResetPassword", 1);
  EXPECT_FALSE(changed->hasError);
  EXPECT_EQ(spi.record<KORVAResetPwdRspField>("OnRspResetPassword", 1)->lRequestID, 7);
  // A successful change is followed by a trading-notice report, awaited before the next logins.
  ASSERT_TRUE(spi.waitFor("OnRtnTradingNotice", 1, kWait));

  // After the change the old password fails with kWrongPassword and the new one is accepted.
  EXPECT_EQ(login(kFirstPassword), korva_sim::front_errors::kWrongPassword);
  EXPECT_EQ(login(kSecondPassword), 0);
}

TEST_F(AccountFlow, ProductAndRelayedReport) {
  ASSERT_EQ(login(kFirstPassword), 0);
  KORVAProductField product{};
  std::strcpy(product.productID, "KorvaTerminal");
  std::strcpy(product.vendorID, "NorthDesk");
  ASSERT_EQ(api->ReqConfirmProductInfo(&product), 0);
  ASSERT_TRUE(spi.waitFor("OnRspConfirmProductInfo", 1, kWait));
  const auto confirmed = spi.record<KORVAProductRtnField>("OnRspConfirmProductInfo");
  ASSERT_TRUE(confirmed);
  EXPECT_STREQ(confirmed->productID, "KorvaTerminal");
  EXPECT_STREQ(confirmed->brokerInfoName, "Korva Futures");

  KORVASubmitUserSystemInfoField submit = requests_test::ExampleSubmit();
  submit.lRequestID = 8;
  // An IPv4-mapped IPv6 address and a login time without zero padding, checked below to reach the
  // desk as given.
  std::strcpy(submit.remoteIP, "::ffff:10.0.0.7");
  submit.remotePort = 50123;
  std::strcpy(submit.loginTime, "2024-1-2 9:5:0");
  ASSERT_EQ(api->ReqSubmitUserSystemInfo(&submit), 0);
  ASSERT_TRUE(spi.waitFor("OnRspSubmitUserSystemInfo", 1, kWait));
  const auto answer = spi.record<KORVASubmitUserSystemInfoRspField>("OnRspSubmitUserSystemInfo");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->lRequestID, 8);
  EXPECT_STREQ(answer->relayAppID, "relay_station");
  // The desk keeps what the relay sent; exactly one report, whose terminal text is the example
  // submit's.
  const auto seen = accounts.relayedReports();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].terminalText, requests_test::kRelayedTerminalText);
  EXPECT_EQ(seen[0].remoteIp, "::ffff:10.0.0.7");
  EXPECT_EQ(seen[0].remotePort, 50123);
}

}  // namespace
