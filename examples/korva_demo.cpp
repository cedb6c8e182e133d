// The demo client: starts the simulated front (korva-sim-front) as a separate process on
// 127.0.0.1, then connects, logs in, trades
// (one order filled, one cancelled, one quote entered and cancelled, a price-trigger order
// placed, queried and cancelled, an option offset set and two legs combined, money moved in
// from the bank), looks at its positions and capital, logs out and releases through the
// English library, printing every callback it receives.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "KORVATraderApi.h"

using namespace KORVASTRADOAPI;
using namespace std::chrono_literals;

namespace {

// How long waitFor blocks for a callback count before it gives up and returns false, which turns
// ok false for the rest of main.
constexpr auto kAnswerTimeout = 5s;

// Prints each callback as it arrives and lets the main thread wait for one.
class PrintingSpi : public KORVATraderSpi {
 public:
  // Each override prints first and then calls arrived(), so a wait in main returns only after the
  // callback's line has been printed.
  void OnFrontConnected() override {
    std::printf("<- OnFrontConnected\n");
    arrived("OnFrontConnected");
  }
  void OnFrontDisconnected(int nReason) override {
    std::printf("<- OnFrontDisconnected reason=%d\n", nReason);
    arrived("OnFrontDisconnected");
  }
  // On success the session number is kept, because the cancels and the logout later name it; an
  // answer with an error leaves sessionID_ at -1.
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
    // The count also grows when the answer carries an error, so waitFor("OnRspUserLogin") returns
    // true for a refused login as well.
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
      std::printf("<- OnRspQryTradingNotice request=%ld failed: error=%d \"%s\"\n", notice->lRequestID, error->nErrorID,
                  error->errorMsg);
    } else {
      std::printf("<- OnRspQryTradingNotice sent %s, type %d:\n%s\n", notice->sendTime, notice->noticeType,
                  notice->fieldContent);
    }
    arrived("OnRspQryTradingNotice");
  }
  // A successful answer maps the local order number to the front's order number; main reads this
  // map to build a cancel.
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
      std::printf("<- OnRspCancelOrder front order=%ld refused: error=%d \"%s\"\n", answer->qdoOrderID, error->nErrorID,
                  error->errorMsg);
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
  // The answer comes as one callback per row, and only the row flagged last is counted, so waitFor
  // returns once the whole answer is in.
  void OnRspQryPosition(KORVAPositionInfoRtnField* position, KORVAErrorRtnField* error, bool last) override {
    if (error != nullptr) {
      std::printf("<- OnRspQryPosition refused: error=%d \"%s\"\n", error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspQryPosition %s %s side=%d %ld lots at %.4f, margin %.4f%s\n", position->exchangeID,
                  position->instrumentID, position->buySellType, position->positionAmount, position->positionAvgPrice,
                  position->dMargin, last ? " (last)" : "");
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
  void OnRspFromBankToFutureByFuture(KORVATransferRspField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      std::printf("<- OnRspFromBankToFutureByFuture refused: error=%d \"%s\"\n", error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspFromBankToFutureByFuture %.4f from bank %s, application %d\n", answer->tradeAmount,
                  answer->bankID, answer->applyNumber);
    }
    arrived("OnRspFromBankToFutureByFuture");
  }
  void OnRtnFromBankToFutureByFuture(KORVATransferRtnField* result, KORVAErrorRtnField*) override {
    std::printf("<- OnRtnFromBankToFutureByFuture %.4f done by the bank, serial %d\n", result->tradeAmount,
                result->bankSerialNum);
    arrived("OnRtnFromBankToFutureByFuture");
  }
  // Every row is counted, unlike the position and combination queries, so one row is enough to end
  // the wait; rows with an error are not printed.
  void OnRspQryTransferBank(KORVATransferBankRspField* bank, KORVAErrorRtnField* error, bool last) override {
    if (error == nullptr) {
      std::printf("<- OnRspQryTransferBank bank %s account %s %s, registered %s%s\n", bank->bankID, bank->bankAccount,
                  bank->currency, bank->registDate, last ? " (last)" : "");
    }
    arrived("OnRspQryTransferBank");
  }
  void OnRspQuoteInsertOrder(KORVAQuoteRspField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      std::printf("<- OnRspQuoteInsertOrder local=%ld refused: error=%d \"%s\"\n", answer->localOrderID,
                  error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspQuoteInsertOrder quote %s front order=%ld on %s, margin %.4f\n", answer->quoteID,
                  answer->qdoOrderID, answer->instrumentID, answer->margin);
      // A quote's front number goes into the same map as an order's, so the quote cancel looks it
      // up with frontOrderId.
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
  void OnRspExtInsertOrder(KORVAExtOrderRspDataField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      std::printf("<- OnRspExtInsertOrder local=%ld refused: error=%d \"%s\"\n", answer->localOrderID, error->nErrorID,
                  error->errorMsg);
    } else {
      std::printf("<- OnRspExtInsertOrder local=%ld conditional order=%ld kind=%d, margin frozen %.4f\n",
                  answer->localOrderID, answer->extQdoOrderID, answer->extOrderType, answer->frozenMargin);
      std::lock_guard<std::mutex> lock(mutex_);
      // Kept by local number, so the cancel of the price-trigger order can name it by
      // kTriggerLocalOrderId.
      extOrderIds_[answer->localOrderID] = answer->extQdoOrderID;
    }
    arrived("OnRspExtInsertOrder");
  }
  // This report comes once when the trigger order is placed and again when it is cancelled; main
  // waits for a total of 2.
  void OnRtnPricesTrigger(KORVAPricesTriggerRtnField* report) override {
    std::printf("<- OnRtnPricesTrigger conditional order=%ld %s trigger %.4f, status=%d \"%s\"\n",
                report->extQdoOrderID, report->instrumentID, report->comparePrice, report->orderStatus,
                report->statusMsg);
    arrived("OnRtnPricesTrigger");
  }
  void OnRspQryPricesTrigger(KORVAQryPricesTriggerField* order, KORVAErrorRtnField* error, bool last) override {
    if (error != nullptr) {
      std::printf("<- OnRspQryPricesTrigger refused: error=%d \"%s\"\n", error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspQryPricesTrigger conditional order=%ld %s %ld lots at %.4f when %.4f is reached%s\n",
                  order->extQdoOrderID, order->instrumentID, order->orderAmount, order->insertPrice,
                  order->comparePrice, last ? " (last)" : "");
    }
    arrived("OnRspQryPricesTrigger");
  }
  void OnRspExtCancelOrder(KORVAExtOrderRspDataField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      std::printf("<- OnRspExtCancelOrder local=%ld refused: error=%d \"%s\"\n", answer->localOrderID, error->nErrorID,
                  error->errorMsg);
    } else {
      std::printf("<- OnRspExtCancelOrder conditional order=%ld cancelled\n", answer->extQdoOrderID);
    }
    arrived("OnRspExtCancelOrder");
  }
  void OnRspOptOffset(KORVARspOptOffsetField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      std::printf("<- OnRspOptOffset failed: error=%d \"%s\"\n", error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspOptOffset request=%ld %s offset flag %d\n", answer->lRequestID, answer->instrumentID,
                  answer->ifOffset);
    }
    arrived("OnRspOptOffset");
  }
  void OnRtnOptOffset(KORVARtnOptOffsetField* report) override {
    std::printf("<- OnRtnOptOffset %s on %s: status %d \"%s\"\n", report->instrumentID, report->exchangeID,
                report->nErrorID, report->statusMsg);
    arrived("OnRtnOptOffset");
  }
  void OnRspCombPosi(KORVARspCombPosiField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      std::printf("<- OnRspCombPosi failed: error=%d \"%s\"\n", error->nErrorID, error->errorMsg);
    } else {
      std::printf("<- OnRspCombPosi request=%ld front order=%ld %s x%ld\n", answer->lRequestID, answer->orderID,
                  answer->comInstrumentID, answer->comAmount);
    }
    arrived("OnRspCombPosi");
  }
  void OnRtnCombPosi(KORVARtnCombPosiField* report) override {
    std::printf("<- OnRtnCombPosi front order=%ld %s: status %d \"%s\"\n", report->orderID, report->comInstrumentID,
                report->errorID, report->statusMsg);
    arrived("OnRtnCombPosi");
  }
  void OnRspQryCombPosition(KORVARspCombPositionField* row, KORVAErrorRtnField* error, bool last) override {
    if (error == nullptr) {
      std::printf("<- OnRspQryCombPosition %s x%ld margin %.2f%s\n", row->comInstrumentID, row->comAmount, row->margin,
                  last ? " (last)" : "");
    }
    // As with positions, only the last row ends the wait.
    if (last) arrived("OnRspQryCombPosition");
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

  // std::map::operator[] adds an entry with value 0 when the local number has no recorded answer,
  // so 0 comes back in that case.
  long frontOrderId(long localOrderId) {
    std::lock_guard<std::mutex> lock(mutex_);
    return frontOrderIds_[localOrderId];
  }

  long extOrderId(long localOrderId) {
    std::lock_guard<std::mutex> lock(mutex_);
    return extOrderIds_[localOrderId];
  }

  // counts_ holds totals since the start and is never reset, so waiting for a callback that has
  // already arrived once needs count 2. The predicate is checked before sleeping, so a callback
  // that arrived before the wait began is still seen.
  bool waitFor(const char* name, int count = 1) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, kAnswerTimeout, [&] { return counts_[name] >= count; });
  }

 private:
  // The count is changed under the same mutex that waitFor holds while it checks its predicate, so
  // a notification cannot slip in between the check and the sleep.
  void arrived(const char* name) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_[name];
    arrived_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<std::string, int> counts_;
  // -1 until a login answer without an error arrives.
  long sessionID_ = -1;
  std::map<long, long> frontOrderIds_;
  std::map<long, long> extOrderIds_;
};

// Prints a heading before each stage of the run.
void step(const char* what) { std::printf("\n-- %s\n", what); }

// Orders below this size are filled at once and this one rests, which is why the demo has an order
// left to cancel.
constexpr long kRestingLots = 10;  // the simulated front fills smaller orders at once

// The request number is 10 plus the local number, so order 1 goes out as request 11 and order 2 as
// request 12; the account and instrument are fixed.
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

// A quote with 5 lots on each side: a bid at 61.2 under an ask at 62.4.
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

// Used both to place the price-trigger order and to find its front number again when it is
// cancelled.
constexpr long kTriggerLocalOrderId = 4;
// Compare flags are the front's vocabulary, passed through by the library; the simulated
// front fires a price-trigger order with flag 1 once the price is at or above its trigger
// price.
constexpr KORVACompareFlagType kCompareAtOrAbove = 1;

// Buys 1 lot at 3930 once the market reaches 3950: a stop order the front holds.
KORVAPricesTriggerField priceTrigger() {
  // The order buys 1 lot to open at 3930 once the price is at or above 3950; the compare flag
  // carries that condition.
  KORVAPricesTriggerField trigger{};
  std::strcpy(trigger.accountID, "12345");
  trigger.localOrderID = kTriggerLocalOrderId;
  std::strcpy(trigger.instrumentID, "IF2412");
  trigger.insertPrice = 3930;
  trigger.comparePrice = 3950;
  trigger.compareFlag = kCompareAtOrAbove;
  trigger.orderAmount = 1;
  trigger.buySellType = 1;
  trigger.openCloseType = 1;
  trigger.lRequestID = 50;
  return trigger;
}

// The simulated front, run as a separate process as a real front would be.
class FrontProcess {
 public:
  FrontProcess() = default;
  // Not copyable, because the object owns the child's process id and the stream of its output; the
  // destructor stops both.
  FrontProcess(const FrontProcess&) = delete;
  FrontProcess& operator=(const FrontProcess&) = delete;
  ~FrontProcess() { stop(); }

  // Starts the program on a free port and reads the address it prints once ready.
  bool start() {
    // The child's standard output goes into this pipe, and the parent reads the first line from
    // it.
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the write end as its stdout and does not keep the read end.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Copied into writable arrays because posix_spawn takes char* arguments.
    // KORVA_SIM_FRONT_PROGRAM must be a string literal to initialise the array, and posix_spawn
    // does not search PATH, so it must name the program's path.
    char program[] = KORVA_SIM_FRONT_PROGRAM;
    char portOption[] = "--port";
    // Port 0 asks the front to pick a free port, and the address it reports names the port it
    // chose.
    char anyPort[] = "0";
    char* argv[] = {program, portOption, anyPort, nullptr};
    const bool spawned = posix_spawn(&pid_, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end, so fgets sees end of file if the child exits early instead
    // of blocking forever.
    close(out[1]);
    if (!spawned) {
      pid_ = -1;
      close(out[0]);
      return false;
    }
    // From here on the FILE owns out[0], and fclose in stop() closes it.
    output_ = fdopen(out[0], "r");
    if (output_ == nullptr) {
      close(out[0]);
      return false;
    }
    char line[kLineSize];
    char address[kLineSize];
    // The address is read with %255s, which leaves room for the NUL in a buffer of kLineSize 256.
    // If this read fails, pid_ stays set and the child keeps running until stop(), which the
    // destructor also calls.
    if (std::fgets(line, sizeof line, output_) == nullptr || std::sscanf(line, "listening on %255s", address) != 1) {
      return false;
    }
    address_ = address;
    return true;
  }

  // Can be called more than once, because pid_ and output_ are reset after their first use.
  // waitpid reaps the child after SIGTERM so that no zombie is left.
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (output_ != nullptr) {
      std::fclose(output_);
      output_ = nullptr;
    }
  }

  const std::string& address() const { return address_; }

 private:
  static constexpr int kLineSize = 256;

  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  std::string address_;
};

}  // namespace

int main() {
  FrontProcess front;
  if (!front.start()) {
    std::fprintf(stderr, "cannot start the simulated front (%s) on 127.0.0.1\n", KORVA_SIM_FRONT_PROGRAM);
    return 1;
  }
  int major = 0;
  int minor = 0;
  // GetVersion fills major and minor through references and returns the version text.
  const char* version = KORVATraderApi::GetVersion(major, minor);
  std::printf("KORVA trader API %s (%d.%d), simulated front at %s\n", version, major, minor, front.address().c_str());

  PrintingSpi spi;
  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  // Init takes a writable char*, so the address is copied into a string whose buffer can be
  // passed.
  std::string address = front.address();

  step("Init: connect and run the check-connect exchange");
  const int connected = api->Init(&address[0], &spi);
  std::printf("   Init returned %d\n", connected);
  // From here each step is chained with ok && ..., so after the first failure the later waits are
  // skipped. The requests themselves are still sent, because they are made inside the printf
  // calls.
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
  // The wait is for two notice callbacks in total, because each notice row is counted.
  ok = ok && spi.waitFor("OnRspQryTradingNotice", 2);

  step("ReqInsertOrder: 2 lots, which the front fills at once");
  KORVAInsertOrderField filled = order(1, 2);
  std::printf("   ReqInsertOrder returned %d\n", api->ReqInsertOrder(&filled));
  // The order of 2 lots fills at once, so main waits for one answer, one trade and two order
  // reports.
  ok = ok && spi.waitFor("OnRspInsertOrder") && spi.waitFor("OnRtnMatchedInfo") && spi.waitFor("OnRtnOrder", 2);

  step("ReqInsertOrder: 10 lots, which rest on the book");
  KORVAInsertOrderField resting = order(2, kRestingLots);
  std::printf("   ReqInsertOrder returned %d\n", api->ReqInsertOrder(&resting));
  // The totals carry over from the filled order: this is the second insert answer and the third
  // order report, one report for the resting order.
  ok = ok && spi.waitFor("OnRspInsertOrder", 2) && spi.waitFor("OnRtnOrder", 3);

  step("ReqCancelOrder: the resting order");
  KORVACancelOrderField cancel{};
  std::strcpy(cancel.accountID, "12345");
  // The front's number comes from the insert answer recorded by the callback; the wait above makes
  // sure that answer arrived first when ok is still true.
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
  // The quote is cancelled through the same cancel record, using the front number kept from
  // OnRspQuoteInsertOrder.
  quoteCancel.qdoOrderID = spi.frontOrderId(twoSided.localOrderID);
  quoteCancel.localOrderID = twoSided.localOrderID;
  std::strcpy(quoteCancel.instrumentID, twoSided.instrumentID);
  quoteCancel.lRequestID = 41;
  quoteCancel.sessionID = spi.sessionID();
  std::printf("   ReqQuoteCancel returned %d\n", api->ReqQuoteCancel(&quoteCancel));
  ok = ok && spi.waitFor("OnRspQuoteCancelOrder") && spi.waitFor("OnRtnQuoteCancelOrder");
  step("ReqPricesTrigger: 1 lot at 3930 once IF2412 reaches 3950, held by the front");
  KORVAPricesTriggerField trigger = priceTrigger();
  std::printf("   ReqPricesTrigger returned %d\n", api->ReqPricesTrigger(&trigger));
  // This is the first OnRspExtInsertOrder of the run, and the first OnRtnPricesTrigger reports the
  // order held by the front.
  ok = ok && spi.waitFor("OnRspExtInsertOrder") && spi.waitFor("OnRtnPricesTrigger");

  step("ReqQryExtOrder: the price-trigger orders of the account");
  KORVAQryExtOrderField query{};
  std::strcpy(query.accountID, "12345");
  query.lRequestID = 51;
  query.extOrderType = 1;
  std::printf("   ReqQryExtOrder returned %d\n", api->ReqQryExtOrder(&query));
  ok = ok && spi.waitFor("OnRspQryPricesTrigger");

  step("ReqCancelExtOrder: the price-trigger order, before it fires");
  KORVACancelExtOrderField cancelTrigger{};
  std::strcpy(cancelTrigger.accountID, "12345");
  cancelTrigger.lRequestID = 52;
  cancelTrigger.localOrderID = kTriggerLocalOrderId;
  // The number recorded from the OnRspExtInsertOrder answer, looked up by the local number the
  // trigger was placed with.
  cancelTrigger.extQdoOrderID = spi.extOrderId(kTriggerLocalOrderId);
  cancelTrigger.extOrderType = 1;
  std::printf("   ReqCancelExtOrder returned %d\n", api->ReqCancelExtOrder(&cancelTrigger));
  // The cancel produces a second trigger report, so the total awaited is 2.
  ok = ok && spi.waitFor("OnRspExtCancelOrder") && spi.waitFor("OnRtnPricesTrigger", 2);

  step("ReqOptOffset: offset the option position of an instrument");
  KORVAOptOffsetField offset{};
  offset.lRequestID = 60;
  std::strcpy(offset.accountID, "12345");
  std::strcpy(offset.exchangeID, "CFFEX");
  std::strcpy(offset.instrumentID, "IO2412-C-3900");
  offset.ifOffset = 1;
  std::printf("   ReqOptOffset returned %d\n", api->ReqOptOffset(&offset));
  ok = ok && spi.waitFor("OnRspOptOffset") && spi.waitFor("OnRtnOptOffset");

  step("ReqCombPosi and ReqQryCombPosition: combine two legs, then list the combinations");
  KORVACombPosiField comb{};
  comb.lRequestID = 61;
  comb.localOrderID = 4;
  std::strcpy(comb.accountID, "12345");
  std::strcpy(comb.exchangeID, "DCE");
  std::strcpy(comb.comInstrumentID, "SP m2409&m2501");
  comb.comAmount = 2;
  std::printf("   ReqCombPosi returned %d\n", api->ReqCombPosi(&comb));
  // Combining answers once and then reports the outcome once; the query that follows waits for its
  // last row.
  ok = ok && spi.waitFor("OnRspCombPosi") && spi.waitFor("OnRtnCombPosi");
  KORVAQryCombPositionField combinations{};
  combinations.lRequestID = 62;
  std::strcpy(combinations.accountID, "12345");
  std::printf("   ReqQryCombPosition returned %d\n", api->ReqQryCombPosition(&combinations));
  ok = ok && spi.waitFor("OnRspQryCombPosition");

  step("ReqFromBankToFutureByFuture: both passwords travel sealed with the session key");
  KORVAReqTransferField transfer{};
  transfer.lRequestID = 70;
  std::strcpy(transfer.bankID, "B0102");
  std::strcpy(transfer.bankAccount, "6222000011112222");
  std::strcpy(transfer.bankPassword, "bank-pw");
  std::strcpy(transfer.accountID, "12345");
  std::strcpy(transfer.password, "fund-pw");
  std::strcpy(transfer.currency, "CNY");
  transfer.tradeAmount = 20000.0;
  std::printf("   ReqFromBankToFutureByFuture returned %d\n", api->ReqFromBankToFutureByFuture(&transfer));
  // The answer accepts the transfer and a separate return reports it done; both are awaited.
  ok = ok && spi.waitFor("OnRspFromBankToFutureByFuture") && spi.waitFor("OnRtnFromBankToFutureByFuture");

  step("ReqQryTransferBank: the banks registered for the account");
  KORVAQryTransferBankField banks{};
  banks.lRequestID = 71;
  std::strcpy(banks.accountID, "12345");
  std::printf("   ReqQryTransferBank returned %d\n", api->ReqQryTransferBank(&banks));
  ok = ok && spi.waitFor("OnRspQryTransferBank");

  step("ReqUserLogout");
  KORVAUserLogoutField logout{};
  logout.lRequestID = 2;
  std::strcpy(logout.accountID, "12345");
  // The session comes from the login answer; it is -1 if the login was refused.
  logout.sessionID = spi.sessionID();
  const int logoutSent = api->ReqUserLogout(&logout);
  std::printf("   ReqUserLogout returned %d\n", logoutSent);
  ok = ok && logoutSent == 0 && spi.waitFor("OnRspUserLogout");

  step("Release");
  // The API object is released while the front process is still running, and it must not be used
  // after Release. The front is then stopped before the result is printed.
  api->Release();
  front.stop();
  std::printf("\n%s\n", ok ? "demo finished" : "demo failed");
  return ok ? 0 : 1;
}
