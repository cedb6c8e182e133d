// What the three small examples share: their command line, a callback object that the
// main thread can wait on, and the steps before and after the part each example is about:
// connect and log in (connectAndLogIn), log out and release (logOutAndRelease). Start with
// login_and_order.cpp and this file. Only the installed public headers are used.
#ifndef KORVA_EXAMPLE_SUPPORT_H
#define KORVA_EXAMPLE_SUPPORT_H

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "KORVATraderApi.h"

namespace example {

using namespace KORVASTRADOAPI;

// Start the simulated front with `korva-sim-front --port 17001`; it takes any account and
// password.
const char* const kDefaultFront = "tcp://127.0.0.1:17001";
const char* const kDefaultAccount = "12345";
const char* const kDefaultPassword = "example-password";
// Issued by the front's operator for each application; the simulated front takes any.
const char* const kAppID = "korva_example";
const char* const kAuthCode = "example-auth-code";

// Flag values are the front's vocabulary, passed through unchanged by the library. These
// are the ones the examples send; the simulated front takes any value.
const KORVABuySellTypeType kBuy = 1;
const KORVAOpenCloseTypeType kOpen = 1;

// An answer comes in well under a second; a loaded machine gets a generous margin.
const std::chrono::seconds kAnswerWait(10);

// `program [FRONT [ACCOUNT [PASSWORD]]]`
struct Options {
  std::string front = kDefaultFront;
  std::string account = kDefaultAccount;
  std::string password = kDefaultPassword;
};

inline bool parseOptions(int argc, char** argv, Options& options) {
  if (argc > 4 || (argc > 1 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: %s [FRONT [ACCOUNT [PASSWORD]]]  (default front %s)\n", argv[0], kDefaultFront);
    return false;
  }
  if (argc > 1) options.front = argv[1];
  if (argc > 2) options.account = argv[2];
  if (argc > 3) options.password = argv[3];
  return true;
}

// Copies `text` into a fixed-size field of a record, cut to fit, always ending in NUL.
template <std::size_t N>
void copyField(char (&field)[N], const std::string& text) {
  std::strncpy(field, text.c_str(), N - 1);
  field[N - 1] = '\0';
}

// Prints a request's result: 0 when its line was sent to the front, -1 when the session is
// disconnected, another negative number (an error code) when the library refused the
// record. The answer comes later, on the callback thread.
inline bool sent(const char* request, int result) {
  std::printf("-> %s: %d\n", request, result);
  return result == 0;
}

// Callbacks run on a thread of the library, one at a time. This object records which ones
// arrived so that the main thread can wait for them; an example derives from it, overrides
// the callbacks it is about and calls arrived() in each.
class WaitingSpi : public KORVATraderSpi {
 public:
  void OnFrontConnected() override {
    std::printf("<- OnFrontConnected\n");
    arrived("OnFrontConnected");
  }

  void OnRspUserLogin(KORVAUserLoginInfoRtnField* login, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      failed("OnRspUserLogin", error);
    } else {
      std::printf("<- OnRspUserLogin session %ld, trading day %s\n", login->sessionID, login->tradingDay);
      std::lock_guard<std::mutex> lock(mutex_);
      loggedIn_ = true;
      sessionID_ = login->sessionID;
      nextLocalOrderID_ = login->initLocalOrderID;
    }
    arrived("OnRspUserLogin");
  }

  void OnRspUserLogout(KORVAUserLogoutInfoRtnField*, KORVAErrorRtnField* error) override {
    if (error != nullptr) failed("OnRspUserLogout", error);
    arrived("OnRspUserLogout");
  }

  // Waits until `name` has arrived `count` times in all; false after kAnswerWait.
  bool waitFor(const std::string& name, int count = 1) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool came = changed_.wait_for(lock, kAnswerWait, [&] { return counts_[name] >= count; });
    if (!came) {
      std::fprintf(stderr, "no %s within %lld s\n", name.c_str(), static_cast<long long>(kAnswerWait.count()));
    }
    return came;
  }

  // True when some answer carried an error.
  bool anyError() {
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_ > 0;
  }

  bool loggedIn() {
    std::lock_guard<std::mutex> lock(mutex_);
    return loggedIn_;
  }

  // The session the login opened; a cancel and the logout name it.
  long sessionID() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sessionID_;
  }

  // The application numbers its orders, from the first number the login answer allows.
  long newLocalOrderID() {
    std::lock_guard<std::mutex> lock(mutex_);
    return nextLocalOrderID_++;
  }

 protected:
  void arrived(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_[name];
    changed_.notify_all();
  }

  // An answer with an error: the front's, or the library's own refusal of the request.
  void failed(const char* callback, const KORVAErrorRtnField* error) {
    std::printf("<- %s error %d \"%s\"\n", callback, error->nErrorID, error->errorMsg);
    std::lock_guard<std::mutex> lock(mutex_);
    ++errors_;
  }

  // Guards what the callbacks record for the main thread, in derived classes too.
  std::mutex mutex_;

 private:
  std::condition_variable changed_;
  std::map<std::string, int> counts_;
  int errors_ = 0;
  bool loggedIn_ = false;
  long sessionID_ = 0;
  long nextLocalOrderID_ = 0;
};

// Connects to the front and logs the account in; true once the login is answered
// without an error.
inline bool connectAndLogIn(KORVATraderApi& api, WaitingSpi& spi, const Options& options) {
  std::string front = options.front;  // Init takes a writable text
  // Blocks until a front of the ';'-separated list answers, or all have failed.
  if (api.Init(&front[0], &spi) != 0) {
    std::fprintf(stderr, "cannot connect to %s\n", options.front.c_str());
    return false;
  }
  // OnFrontConnected may come before Init returns: the count keeps it.
  if (!spi.waitFor("OnFrontConnected")) return false;

  KORVAUserLoginField login;
  std::memset(&login, 0, sizeof login);
  login.lRequestID = 1;
  copyField(login.accountID, options.account);
  copyField(login.passwd, options.password);
  copyField(login.appID, kAppID);
  copyField(login.authCode, kAuthCode);
  return sent("ReqUserLogin", api.ReqUserLogin(&login)) && spi.waitFor("OnRspUserLogin") && spi.loggedIn();
}

// Logs out when logged in, then ends the API object (it must not be used afterwards);
// true when the logout was answered.
inline bool logOutAndRelease(KORVATraderApi* api, WaitingSpi& spi, const Options& options) {
  bool answered = false;
  if (spi.loggedIn()) {
    KORVAUserLogoutField logout;
    std::memset(&logout, 0, sizeof logout);
    logout.lRequestID = 2;
    copyField(logout.accountID, options.account);
    logout.sessionID = spi.sessionID();
    answered = sent("ReqUserLogout", api->ReqUserLogout(&logout)) && spi.waitFor("OnRspUserLogout");
  }
  api->Release();
  return answered;
}

}  // namespace example

#endif  // KORVA_EXAMPLE_SUPPORT_H
