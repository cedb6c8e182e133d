// The demo client: starts a simulated front on 127.0.0.1, then connects, logs in, trades
// (one order filled, one cancelled, one quote entered and cancelled), looks at its
// positions and capital, logs out and releases through the English library, printing
// every callback it receives.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "KORVATraderApi.h"
#include "sim/account_desk.h"
#include "sim/login_desk.h"
#include "sim/order_desk.h"
#include "sim/query_desk.h"
#include "sim/quote_desk.h"
#include "sim/sim_front.h"

using namespace KORVASTRADOAPI;
using namespace std::chrono_literals;

namespace {

constexpr auto kAnswerTimeout = 5s;

// Prints each callback as it arrives and lets the main thread wait for one.
class PrintingSpi : public KORVATraderSpi {
 public:
  void OnFrontConnected() override {
    std::printf("<- OnFrontConnected\n");
    arrived("OnFrontConnected");
  }
  void OnFrontDisconnected(int nReason) override {
    std::printf("<- OnFrontDisconnected reason=%d\n", nReason);
    arrived("OnFrontDisconnected");
  }
  void OnRspUserLogin(KORVAUserLoginInfoRtnField* login, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      std::printf("<- OnRspUserLogin request=%ld account=%s failed: error=%d \"%s\"\n", login->lRequestID,
                  login->accountID, error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspUserLogin request=%ld account=%s session=%ld first local order=%ld trading day=%s\n",
                  login->lRequestID, login->accountID, login->sessionID, login->initLocalOrderID, login->tradingDay);
      std::lock_guard<std::mutex> lock(mutex_);
      sessionID_ = login->sessionID;
    }
    arrived("OnRspUserLogin");
  }
  void OnRspUserLogout(KORVAUserLogoutInfoRtnField* logout, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      std::printf("<- OnRspUserLogout request=%ld account=%s failed: error=%d \"%s\"\n", logout->lRequestID,
                  logout->accountID, error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspUserLogout request=%ld account=%s logged out\n", logout->lRequestID, logout->accountID);
    }
    arrived("OnRspUserLogout");
  }
  void OnRtnTradingDay(KORVATradingDayRtnField* day) override {
    std::printf("<- OnRtnTradingDay request=%ld trading day=%s\n", day->lRequestID, day->date);
    arrived("OnRtnTradingDay");
  }
  void OnRspQryTradingNotice(KORVATradingNoticeField* notice, KORVAErrorRtnField* error, bool) override {
    if (error != nullptr) {
      std::printf("<- OnRspQryTradingNotice request=%ld failed: error=%d \"%s\"\n", notice->lRequestID,
                  error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspQryTradingNotice sent %s, type %d:\n%s\n", notice->sendTime, notice->noticeType,
                  notice->fieldContent);
    }
    arrived("OnRspQryTradingNotice");
  }
  void OnRspInsertOrder(KORVAOrderRspDataRtnField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      std::printf("<- OnRspInsertOrder local=%ld refused: error=%d \"%s\"\n", answer->localOrderID, error->nErrorID,
                  error->errorMsg);
    } else {
      std::printf("<- OnRspInsertOrder local=%ld front order=%ld %s %ld lots at %.4f, status=%d\n",
                  answer->localOrderID, answer->qdoOrderID, answer->instrumentID, answer->orderAmount,
                  answer->insertPrice, answer->orderStatus);
      std::lock_guard<std::mutex> lock(mutex_);
      frontOrderIds_[answer->localOrderID] = answer->qdoOrderID;
    }
    arrived("OnRspInsertOrder");
  }
  void OnRtnOrder(KORVAOrderRtnField* order) override {
    std::printf("<- OnRtnOrder front order=%ld %s status=%d \"%s\"\n", order->qdoOrderID, order->instrumentID,
                order->orderStatus, order->statusMsg);
    arrived("OnRtnOrder");
  }
  void OnRtnMatchedInfo(KORVAMatchRtnField* trade) override {
    std::printf("<- OnRtnMatchedInfo front order=%ld trade=%s %ld lots at %.4f, fee %.4f\n", trade->qdoOrderID,
                trade->matchID, trade->matchedAmount, trade->matchedPrice, trade->fee);
    arrived("OnRtnMatchedInfo");
  }
  void OnRspCancelOrder(KORVAOrderRspDataRtnField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      std::printf("<- OnRspCancelOrder front order=%ld refused: error=%d \"%s\"\n", answer->qdoOrderID,
                  error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspCancelOrder front order=%ld accepted\n", answer->qdoOrderID);
    }
    arrived("OnRspCancelOrder");
  }
  void OnRtnCancelOrder(KORVAOrderCanceledRtnField* cancel) override {
    std::printf("<- OnRtnCancelOrder front order=%ld %ld lots cancelled \"%s\"\n", cancel->qdoOrderID,
                cancel->cancelAmount, cancel->statusMsg);
    arrived("OnRtnCancelOrder");
  }
  void OnRspQryPosition(KORVAPositionInfoRtnField* position, KORVAErrorRtnField* error, bool last) override {
    if (error != nullptr) {
      std::printf("<- OnRspQryPosition refused: error=%d \"%s\"\n", error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspQryPosition %s %s side=%d %ld lots at %.4f, margin %.4f%s\n", position->exchangeID,
                  position->instrumentID, position->buySellType, position->positionAmount,
                  position->positionAvgPrice, position->dMargin, last ? " (last)" : "");
    }
    if (last) arrived("OnRspQryPosition");
  }
  void OnRspCustomerCapital(KORVACapitalInfoRtnField* capital, KORVAErrorRtnField* error, bool) override {
    if (error != nullptr) {
      std::printf("<- OnRspCustomerCapital refused: error=%d \"%s\"\n", error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspCustomerCapital account=%s equity %.4f, margin %.4f, fees %.4f, available %.4f %s\n",
                  capital->accountID, capital->todayEquity, capital->margin, capital->fee, capital->available,
                  capital->currencyID);
    }
    arrived("OnRspCustomerCapital");
  }
  void OnRspQuoteInsertOrder(KORVAQuoteRspField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      std::printf("<- OnRspQuoteInsertOrder local=%ld refused: error=%d \"%s\"\n", answer->localOrderID,
                  error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspQuoteInsertOrder quote %s front order=%ld on %s, margin %.4f\n", answer->quoteID,
                  answer->qdoOrderID, answer->instrumentID, answer->margin);
      std::lock_guard<std::mutex> lock(mutex_);
      frontOrderIds_[answer->localOrderID] = answer->qdoOrderID;
    }
    arrived("OnRspQuoteInsertOrder");
  }
  void OnRtnQuoteInsertOrder(KORVAQuoteRtnField* quote) override {
    std::printf("<- OnRtnQuoteInsertOrder front order=%ld %s bid %ld at %.4f, ask %ld at %.4f, status=%d\n",
                quote->qdoOrderID, quote->instrumentID, quote->bOrderAmount, quote->bInsertPrice, quote->sOrderAmount,
                quote->sInsertPrice, quote->orderStatus);
    arrived("OnRtnQuoteInsertOrder");
  }
  void OnRspQuoteCancelOrder(KORVAQuoteRspField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      std::printf("<- OnRspQuoteCancelOrder refused: error=%d \"%s\"\n", error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspQuoteCancelOrder quote %s front order=%ld accepted\n", answer->quoteID, answer->qdoOrderID);
    }
    arrived("OnRspQuoteCancelOrder");
  }
  void OnRtnQuoteCancelOrder(KORVAQuoteCanceledRtnField* cancel) override {
    std::printf("<- OnRtnQuoteCancelOrder front order=%ld quote %s, %ld lots cancelled\n", cancel->qdoOrderID,
                cancel->quoteID, cancel->cancelAmount);
    arrived("OnRtnQuoteCancelOrder");
  }
  void OnRtnErrorMsg(KORVAErrorRtnField* error) override {
    std::printf("<- OnRtnErrorMsg request=%ld account=%s error=%d \"%s\"\n", error->requestID, error->accountID,
                error->nErrorID, error->errorMsg);
    arrived("OnRtnErrorMsg");
  }

  long sessionID() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sessionID_;
  }

  long frontOrderId(long localOrderId) {
    std::lock_guard<std::mutex> lock(mutex_);
    return frontOrderIds_[localOrderId];
  }

  bool waitFor(const char* name, int count = 1) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, kAnswerTimeout, [&] { return counts_[name] >= count; });
  }

 private:
  void arrived(const char* name) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_[name];
    arrived_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<std::string, int> counts_;
  long sessionID_ = -1;
  std::map<long, long> frontOrderIds_;
};

void step(const char* what) { std::printf("\n-- %s\n", what); }

constexpr long kRestingLots = 10;  // the simulated front fills smaller orders at once

KORVAInsertOrderField order(long localOrderId, long lots) {
  KORVAInsertOrderField order{};
  std::strcpy(order.accountID, "12345");
  order.localOrderID = localOrderId;
  std::strcpy(order.instrumentID, "IF2412");
  order.insertPrice = 3925.4;
  order.orderAmount = lots;
  order.buySellType = 1;
  order.openCloseType = 1;
  order.speculator = 0;
  order.orderType = 0;
  order.instrumentType = 0;
  order.lRequestID = 10 + localOrderId;
  return order;
}

KORVAQuoteInsertField quote(long localOrderId) {
  KORVAQuoteInsertField quote{};
  std::strcpy(quote.accountID, "12345");
  quote.lRequestID = 40;
  quote.localOrderID = localOrderId;
  std::strcpy(quote.instrumentID, "IO2412-C-3900");
  std::strcpy(quote.quoteID, "MM-1");
  quote.bOrderAmount = 5;
  quote.sOrderAmount = 5;
  quote.bInsertPrice = 61.2;
  quote.sInsertPrice = 62.4;
  quote.bOpenCloseType = 1;
  quote.sOpenCloseType = 1;
  return quote;
}

void showLoginSeenByFront(const korva_sim::LoginDesk& desk) {
  const std::vector<korva_sim::LoginSeen> logins = desk.logins();
  if (logins.empty()) return;
  const korva_sim::LoginSeen& seen = logins.back();
  std::printf("   front opened the sealed fields: account=%s password of %zu characters, app id=%s, local ip=%s,"
              " mac=%s, topic start=%ld\n",
              seen.account.c_str(), seen.password.size(), seen.appId.c_str(), seen.localIp.c_str(), seen.mac.c_str(),
              seen.topicId);
  std::printf("   terminal report: collector result %d, record of %zu fields%s%s\n", seen.sysInfoResult,
              seen.terminalRecord.size(), seen.problem.empty() ? "" : ", problem: ", seen.problem.c_str());
}

}  // namespace

int main() {
  korva_sim::SimFront front;
  korva_sim::LoginDesk desk;
  desk.attach(front);
  korva_sim::OrderDesk::Settings trading;
  trading.restFromAmount = kRestingLots;
  korva_sim::OrderDesk orders(trading);
  orders.attach(front);
  korva_sim::QueryDesk queries(orders);
  queries.attach(front);
  korva_sim::QuoteDesk quotes;
  quotes.attach(front);
  korva_sim::AccountDesk accounts(desk);
  accounts.attach(front);
  if (!front.start()) {
    std::fprintf(stderr, "cannot start the simulated front on 127.0.0.1\n");
    return 1;
  }
  int major = 0;
  int minor = 0;
  const char* version = KORVATraderApi::GetVersion(major, minor);
  std::printf("KORVA trader API %s (%d.%d), simulated front at %s\n", version, major, minor,
              front.frontAddress().c_str());

  PrintingSpi spi;
  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  std::string address = front.frontAddress();

  step("Init: connect and run the check-connect exchange");
  const int connected = api->Init(&address[0], &spi);
  std::printf("   Init returned %d\n", connected);
  bool ok = connected == 0 && spi.waitFor("OnFrontConnected");

  step("ReqUserLogin: the password, addresses and auth code travel sealed with the session key");
  KORVAUserLoginField login{};
  login.lRequestID = 1;
  std::strcpy(login.accountID, "12345");
  std::strcpy(login.passwd, "demo-password");
  login.companyID = 1;
  std::strcpy(login.appID, "korva_demo");
  std::strcpy(login.authCode, "demo-auth-code");
  const int loginSent = api->ReqUserLogin(&login);
  std::printf("   ReqUserLogin returned %d (account filled to %s)\n", loginSent, login.accountID);
  ok = ok && loginSent == 0 && spi.waitFor("OnRspUserLogin");
  showLoginSeenByFront(desk);

  step("ReqTradingDay");
  KORVATradingDayField day{};
  day.lRequestID = 3;
  std::printf("   ReqTradingDay returned %d\n", api->ReqTradingDay(&day));
  ok = ok && spi.waitFor("OnRtnTradingDay");

  step("ReqQryTradingNotice: the notices of the account, their line breaks restored");
  KORVAQryTradingNoticeField notices{};
  notices.lRequestID = 4;
  std::strcpy(notices.accountID, "12345");
  std::printf("   ReqQryTradingNotice returned %d\n", api->ReqQryTradingNotice(&notices));
  ok = ok && spi.waitFor("OnRspQryTradingNotice", 2);

  step("ReqInsertOrder: 2 lots, which the front fills at once");
  KORVAInsertOrderField filled = order(1, 2);
  std::printf("   ReqInsertOrder returned %d\n", api->ReqInsertOrder(&filled));
  ok = ok && spi.waitFor("OnRspInsertOrder") && spi.waitFor("OnRtnMatchedInfo") && spi.waitFor("OnRtnOrder", 2);

  step("ReqInsertOrder: 10 lots, which rest on the book");
  KORVAInsertOrderField resting = order(2, kRestingLots);
  std::printf("   ReqInsertOrder returned %d\n", api->ReqInsertOrder(&resting));
  ok = ok && spi.waitFor("OnRspInsertOrder", 2) && spi.waitFor("OnRtnOrder", 3);

  step("ReqCancelOrder: the resting order");
  KORVACancelOrderField cancel{};
  std::strcpy(cancel.accountID, "12345");
  cancel.qdoOrderID = spi.frontOrderId(resting.localOrderID);
  cancel.localOrderID = resting.localOrderID;
  std::strcpy(cancel.instrumentID, resting.instrumentID);
  cancel.lRequestID = 20;
  cancel.sessionID = spi.sessionID();
  std::printf("   ReqCancelOrder returned %d\n", api->ReqCancelOrder(&cancel));
  ok = ok && spi.waitFor("OnRspCancelOrder") && spi.waitFor("OnRtnCancelOrder");

  step("ReqQryPosition: every instrument");
  KORVAPositionField positions{};
  positions.lRequestID = 30;
  std::strcpy(positions.accountID, "12345");
  std::printf("   ReqQryPosition returned %d\n", api->ReqQryPosition(&positions));
  ok = ok && spi.waitFor("OnRspQryPosition");

  step("ReqQryCustomerCapital");
  KORVACapitalField capital{};
  capital.lRequestID = 31;
  std::strcpy(capital.accountID, "12345");
  std::printf("   ReqQryCustomerCapital returned %d\n", api->ReqQryCustomerCapital(&capital));
  ok = ok && spi.waitFor("OnRspCustomerCapital");

  step("ReqQuoteInsert: a two-sided quote, which rests until cancelled");
  KORVAQuoteInsertField twoSided = quote(3);
  std::printf("   ReqQuoteInsert returned %d\n", api->ReqQuoteInsert(&twoSided));
  ok = ok && spi.waitFor("OnRspQuoteInsertOrder") && spi.waitFor("OnRtnQuoteInsertOrder");

  step("ReqQuoteCancel: the quote");
  KORVACancelOrderField quoteCancel{};
  std::strcpy(quoteCancel.accountID, "12345");
  quoteCancel.qdoOrderID = spi.frontOrderId(twoSided.localOrderID);
  quoteCancel.localOrderID = twoSided.localOrderID;
  std::strcpy(quoteCancel.instrumentID, twoSided.instrumentID);
  quoteCancel.lRequestID = 41;
  quoteCancel.sessionID = spi.sessionID();
  std::printf("   ReqQuoteCancel returned %d\n", api->ReqQuoteCancel(&quoteCancel));
  ok = ok && spi.waitFor("OnRspQuoteCancelOrder") && spi.waitFor("OnRtnQuoteCancelOrder");

  step("ReqUserLogout");
  KORVAUserLogoutField logout{};
  logout.lRequestID = 2;
  std::strcpy(logout.accountID, "12345");
  logout.sessionID = spi.sessionID();
  const int logoutSent = api->ReqUserLogout(&logout);
  std::printf("   ReqUserLogout returned %d\n", logoutSent);
  ok = ok && logoutSent == 0 && spi.waitFor("OnRspUserLogout");

  step("Release");
  api->Release();
  front.stop();
  std::printf("\n%s\n", ok ? "demo finished" : "demo failed");
  return ok ? 0 : 1;
}
