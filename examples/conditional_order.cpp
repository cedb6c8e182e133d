// conditional_order [FRONT [ACCOUNT [PASSWORD]]]
//
// A conditional order is held by the front and placed when the market meets its condition.
// This program logs in, enters a profit-loss order (one trigger for a fall and one for a
// rise), moves both triggers, cancels the order, logs out and releases. Entering and
// modifying a profit-loss order are requests of CKORVATraderApiEx (KORVATraderApiEx.h),
// which the object from CreateKORVATraderApi always is; the cancel is an ordinary request of
// KORVATraderApi. The exit status is 0 when each expected answer arrived without an error.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "KORVATraderApi.h"
#include "KORVATraderApiEx.h"
#include "example_support.h"

using namespace KORVASTRADOAPI;

namespace {

// Every entry and modification of a conditional order is answered on OnRspExtInsertOrder;
// the answer to an entry carries the front's number of the new order (extQdoOrderID), by
// which later requests name it.
class ConditionalOrderSpi : public example::WaitingSpi {
 public:
  void OnRspExtInsertOrder(KORVAExtOrderRspDataField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      failed("OnRspExtInsertOrder", error);
    } else {
      std::printf("<- OnRspExtInsertOrder local %ld: conditional order %ld of kind %d\n", answer->localOrderID,
                  answer->extQdoOrderID, answer->extOrderType);
      std::lock_guard<std::mutex> lock(mutex_);
      held_ = *answer;
    }
    arrived("OnRspExtInsertOrder");
  }
  void OnRspExtCancelOrder(KORVAExtOrderRspDataField* answer, KORVAErrorRtnField* error) override {
    if (error != nullptr) {
      failed("OnRspExtCancelOrder", error);
    } else {
      std::printf("<- OnRspExtCancelOrder conditional order %ld cancelled\n", answer->extQdoOrderID);
    }
    arrived("OnRspExtCancelOrder");
  }

  // The last conditional order the front accepted.
  KORVAExtOrderRspDataField held() {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
  }

 private:
  KORVAExtOrderRspDataField held_ = KORVAExtOrderRspDataField();
};

// 1 lot of IF2412: at 3878 once the price falls to 3880, at 3992 once it rises to 3990.
KORVAProfitLossField profitLoss(const example::Options& options, long localOrderID) {
  KORVAProfitLossField order;
  std::memset(&order, 0, sizeof order);
  example::copyField(order.accountID, options.account);
  example::copyField(order.instrumentID, "IF2412");
  order.localOrderID = localOrderID;
  order.lRequestID = 10;
  order.insertPrice = 3925.4;
  order.orderAmount = 1;
  order.buySellType = example::kBuy;
  order.openCloseType = example::kOpen;
  order.comparePriceFall = 3880;
  order.insertPriceFall = 3878;
  order.comparePriceRise = 3990;
  order.insertPriceRise = 3992;
  return order;
}

}  // namespace

int main(int argc, char** argv) {
  example::Options options;
  if (!example::parseOptions(argc, argv, options)) return 2;

  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  // The same object, seen through the class that declares the conditional-order requests.
  CKORVATraderApiEx* ex = static_cast<CKORVATraderApiEx*>(api);
  ConditionalOrderSpi spi;
  bool ok = example::connectAndLogIn(*api, spi, options);

  KORVAProfitLossField entry = profitLoss(options, spi.newLocalOrderID());
  ok = ok && example::sent("ReqProfitLoss", ex->ReqProfitLoss(&entry)) && spi.waitFor("OnRspExtInsertOrder");
  const KORVAExtOrderRspDataField held = spi.held();

  // Both triggers 10 points further out, on the order the entry's answer named.
  KORVAProfitLossModifyField modify;
  std::memset(&modify, 0, sizeof modify);
  example::copyField(modify.accountID, options.account);
  modify.lRequestID = 11;
  modify.localOrderID = entry.localOrderID;
  modify.extQdoOrderID = held.extQdoOrderID;
  modify.comparePriceFall = entry.comparePriceFall - 10;
  modify.insertPriceFall = entry.insertPriceFall - 10;
  modify.comparePriceRise = entry.comparePriceRise + 10;
  modify.insertPriceRise = entry.insertPriceRise + 10;
  ok = ok && example::sent("ReqProfitLossModify", ex->ReqProfitLossModify(&modify)) &&
       spi.waitFor("OnRspExtInsertOrder", 2);

  // A cancel names the order and its kind as the front reported them.
  KORVACancelExtOrderField cancel;
  std::memset(&cancel, 0, sizeof cancel);
  example::copyField(cancel.accountID, options.account);
  cancel.lRequestID = 12;
  cancel.localOrderID = entry.localOrderID;
  cancel.extQdoOrderID = held.extQdoOrderID;
  cancel.extOrderType = held.extOrderType;
  ok = ok && example::sent("ReqCancelExtOrder", api->ReqCancelExtOrder(&cancel)) && spi.waitFor("OnRspExtCancelOrder");

  ok = example::logOutAndRelease(api, spi, options) && ok && !spi.anyError();
  std::printf("%s\n", ok ? "done" : "FAILED");
  return ok ? 0 : 1;
}
