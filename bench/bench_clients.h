#pragma once

// The clients the benchmarks compare, each with a simulated front of its own on loopback:
// the library's API object, and plain sockets that do only what any client must.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "KORVATraderApi.h"
#include "sim/order_desk.h"
#include "sim/sim_front.h"

namespace korva_bench {

// An API object connected to `front` for the life of the scope.
class ConnectedApi {
 public:
  ConnectedApi(korva_sim::SimFront& front, KORVASTRADOAPI::KORVATraderSpi& spi);
  ~ConnectedApi();
  ConnectedApi(const ConnectedApi&) = delete;
  ConnectedApi& operator=(const ConnectedApi&) = delete;

  // True when Init connected and the front accepted the check-connect.
  bool connected() const { return initResult_ == 0; }
  // Counts the session as logged in, so that orders go out without a login desk.
  void skipLogin();
  KORVASTRADOAPI::KORVATraderApi* operator->() const { return api_; }

 private:
  KORVASTRADOAPI::KORVATraderApi* api_;
  int initResult_;
};

// A blocking TCP socket connected to `front`, set up as the library sets up its own
// (no Nagle delay, the same receive buffer), closed with the scope.
class PlainSocket {
 public:
  explicit PlainSocket(korva_sim::SimFront& front);
  ~PlainSocket();
  PlainSocket(const PlainSocket&) = delete;
  PlainSocket& operator=(const PlainSocket&) = delete;

  bool connected() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  int fd_;
};

// A simulated front of its own whose order desk lets orders rest: each order gets one
// answer and one order report.
class OrderFront {
 public:
  enum class CheckConnect { kAnswer, kIgnore };
  explicit OrderFront(CheckConnect checkConnect);
  korva_sim::SimFront& sim() { return front_; }

 private:
  korva_sim::SimFront front_;
  korva_sim::OrderDesk desk_;
};

// How the application's thread waits for the callbacks of its order.
enum class AppWait {
  kSleep,          // asleep on a condition variable until they came
  kSpinThenYield,  // looks for them for 200 microseconds, then yields between looks
};

// The application side of a round trip: it counts the callbacks of its orders, and its
// thread waits for them as a real application does, in one of the two ways above.
class OrderAnswers : public KORVASTRADOAPI::KORVATraderSpi {
 public:
  explicit OrderAnswers(AppWait wait) : wait_(wait) {}
  void OnRspInsertOrder(KORVASTRADOAPI::KORVAOrderRspDataRtnField*, KORVASTRADOAPI::KORVAErrorRtnField*) override;
  void OnRtnOrder(KORVASTRADOAPI::KORVAOrderRtnField*) override;
  // False when the answers of `orders` orders did not all come within kGiveUpAfter.
  bool waitForBoth(long orders);

 private:
  void arrived(std::atomic<long>& count);
  bool bothCame(long orders) const;
  bool sleepUntilBoth(long orders);
  bool spinThenYieldUntilBoth(long orders);

  const AppWait wait_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::atomic<long> answers_{0};
  std::atomic<long> reports_{0};
};

// The library: ReqInsertOrder, then waits as `wait` says until OnRspInsertOrder and
// OnRtnOrder came.
class LibraryOrderClient {
 public:
  explicit LibraryOrderClient(AppWait wait = AppWait::kSleep);
  bool ready() const { return api_.connected(); }
  // One order there and back; false when it could not be sent or was not answered.
  bool roundTrip();

 private:
  OrderFront front_{OrderFront::CheckConnect::kAnswer};
  OrderAnswers answers_;
  ConnectedApi api_;
  long sent_ = 0;
};

// The floor: the same order line written to a blocking socket, then blocking reads until
// both answer lines are in.
class PlainOrderClient {
 public:
  PlainOrderClient();
  bool ready() const { return socket_.connected(); }
  bool roundTrip();

 private:
  OrderFront front_{OrderFront::CheckConnect::kIgnore};
  PlainSocket socket_;
  long sent_ = 0;
  char buffer_[4096];
};

// A count that one thread raises and another sleeps on, as a plain condition variable.
class CountHandOff {
 public:
  void add(long count);
  // False when the count stayed below `target` for kGiveUpAfter or `stop` was called.
  bool waitFor(long target);
  void stop();

 private:
  std::mutex mutex_;
  std::condition_variable raised_;
  long count_ = 0;
  bool stopped_ = false;
};

// The floor of the library's shape: the same order line written to a blocking socket; a
// reader thread sleeps in poll() and hands each line to a delivering thread, which wakes
// the application. Three sleeping hand-offs per answer, as in the library (receive thread,
// callback thread, application), with nothing else done.
class HandOffOrderClient {
 public:
  HandOffOrderClient();
  ~HandOffOrderClient();
  HandOffOrderClient(const HandOffOrderClient&) = delete;
  HandOffOrderClient& operator=(const HandOffOrderClient&) = delete;
  bool ready() const { return socket_.connected(); }
  bool roundTrip();

 private:
  void read();
  void deliver();

  OrderFront front_{OrderFront::CheckConnect::kIgnore};
  PlainSocket socket_;
  CountHandOff read_;       // lines read, for the delivering thread
  CountHandOff delivered_;  // lines delivered, for the application
  std::thread reader_;
  std::thread deliverer_;
  long sent_ = 0;
  char line_[4096];
};

// Round trips before the timed ones, so that neither client is timed while it warms up.
constexpr int kWarmUpRoundTrips = 100;

// True when the client connected and its warm-up round trips were all answered.
template <class Client>
bool readyAndWarm(Client& client) {
  if (!client.ready()) return false;
  for (int i = 0; i < kWarmUpRoundTrips; ++i) {
    if (!client.roundTrip()) return false;
  }
  return true;
}

}  // namespace korva_bench
