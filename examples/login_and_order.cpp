// login_and_order [FRONT [ACCOUNT [PASSWORD]]]
//
// The first steps of every application: create the API object, connect, log in, then
// enter two orders and cancel one, log out and release. Against the simulated front
// (korva-sim-front --port 17001), an order of fewer than 10 lots is filled at once and one
// of 10 or more rests until cancelled. Every callback received is printed; the exit status
// is 0 when each expected answer arrived without an error.
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "KORVATraderApi.h"
#include "example_support.h"

using namespace KORVASTRADOAPI;

namespace {

const long kFilledLots = 2;
const long kRestingLots = 10;

class OrderSpi : public example::WaitingSpi {
 public:
  // The front's answer to ReqInsertOrder: accepted (with the front's order number) or not.
  void OnRspInsertOrder(KORVAOrderRspDataRtnField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      failed("OnRspInsertOrder", error);
    } else {
      std::printf("<- OnRspInsertOrder local %ld is front order %ld\n", answer->localOrderID, answer->qdoOrderID);
      std::lock_guard<std::mutex> lock(mutex_);
      frontOrderIDs_[answer->localOrderID] = answer->qdoOrderID;
    }
    arrived("OnRspInsertOrder");
  }
  // Reports of the order's life: status changes, fills, the cancel.
  void OnRtnOrder(KORVAOrderRtnField* order) override {
    std::printf("<- OnRtnOrder front order %ld status %d\n", order->qdoOrderID, order->orderStatus);
  }
  void OnRtnMatchedInfo(KORVAMatchRtnField* trade) override {
    std::printf("<- OnRtnMatchedInfo front order %ld: %ld lots at %.2f\n", trade->qdoOrderID, trade->matchedAmount,
                trade->matchedPrice);
    arrived("OnRtnMatchedInfo");
  }
  void OnRspCancelOrder(KORVAOrderRspDataRtnField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      failed("OnRspCancelOrder", error);
    } else {
      std::printf("<- OnRspCancelOrder front order %ld\n", answer->qdoOrderID);
    }
    arrived("OnRspCancelOrder");
  }
  void OnRtnCancelOrder(KORVAOrderCanceledRtnField* cancel) override {
    std::printf("<- OnRtnCancelOrder front order %ld: %ld lots cancelled\n", cancel->qdoOrderID, cancel->cancelAmount);
    arrived("OnRtnCancelOrder");
  }

  long frontOrderID(long localOrderID) {
    std::lock_guard<std::mutex> lock(mutex_);
    return frontOrderIDs_[localOrderID];
  }

 private:
  std::map<long, long> frontOrderIDs_;
};

KORVAInsertOrderField buyOrder(const example::Options& options, long localOrderID, long lots) {
  KORVAInsertOrderField order;
  std::memset(&order, 0, sizeof order);  // every member the example does not set is 0
  example::copyField(order.accountID, options.account);
  example::copyField(order.instrumentID, "IF2412");
  order.localOrderID = localOrderID;
  order.lRequestID = localOrderID;  // any number; the answer carries it back
  order.insertPrice = 3925.4;
  order.orderAmount = lots;
  order.buySellType = example::kBuy;
  order.openCloseType = example::kOpen;
  return order;
}

}  // namespace

int main(int argc, char** argv) {
  example::Options options;
  if (!example::parseOptions(argc, argv, options)) return 2;

  // A null flow path keeps no flow files; a directory would keep one per account.
  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  OrderSpi spi;
  bool ok = example::connectAndLogIn(*api, spi, options);

  // A request method returns at once (see example::sent); its answer comes later, on the
  // callback thread.
  KORVAInsertOrderField filled = buyOrder(options, spi.newLocalOrderID(), kFilledLots);
  ok = ok && example::sent("ReqInsertOrder", api->ReqInsertOrder(&filled));
  ok = ok && spi.waitFor("OnRspInsertOrder") && spi.waitFor("OnRtnMatchedInfo");

  KORVAInsertOrderField resting = buyOrder(options, spi.newLocalOrderID(), kRestingLots);
  ok = ok && example::sent("ReqInsertOrder", api->ReqInsertOrder(&resting)) && spi.waitFor("OnRspInsertOrder", 2);

  // A cancel names the order by the front's number and by the session that entered it.
  KORVACancelOrderField cancel;
  std::memset(&cancel, 0, sizeof cancel);
  example::copyField(cancel.accountID, options.account);
  example::copyField(cancel.instrumentID, resting.instrumentID);
  cancel.qdoOrderID = spi.frontOrderID(resting.localOrderID);
  cancel.localOrderID = resting.localOrderID;
  cancel.sessionID = spi.sessionID();
  cancel.lRequestID = 3;
  ok = ok && example::sent("ReqCancelOrder", api->ReqCancelOrder(&cancel));
  ok = ok && spi.waitFor("OnRspCancelOrder") && spi.waitFor("OnRtnCancelOrder");

  ok = example::logOutAndRelease(api, spi, options) && ok && !spi.anyError();
  std::printf("%s\n", ok ? "done" : "FAILED");
  return ok ? 0 : 1;
}
