// An application's side of the interface, built from the public headers alone: a callback
// class that overrides only the callbacks it cares about, and the records it exchanges.
// It neither creates an API object nor links the library.
#include <cstdio>
#include <cstring>

#include "KORVATraderApi.h"

using namespace KORVASTRADOAPI;

class PrintingSpi : public KORVATraderSpi {
 public:
  void OnFrontConnected() override { std::puts("front connected"); }

  void OnRtnOrder(KORVAOrderRtnField* order) override {
    std::printf("order %ld on %s\n", order->localOrderID, order->instrumentID);
  }
};

int main() {
  PrintingSpi spi;
  spi.OnFrontConnected();

  KORVAOrderRtnField order;
  std::memset(&order, 0, sizeof order);
  order.localOrderID = 1;
  std::strncpy(order.instrumentID, "IF2406", sizeof order.instrumentID - 1);
  spi.OnRtnOrder(&order);
  spi.OnRtnErrorMsg(nullptr);  // not overridden: the empty default body runs

  std::printf("sizeof(KORVAInsertOrderField) = %zu\n", sizeof(KORVAInsertOrderField));
  std::printf("sizeof(KORVAOrderRtnField) = %zu\n", sizeof(KORVAOrderRtnField));
  std::printf("sizeof(KORVAErrorRtnField) = %zu\n", sizeof(KORVAErrorRtnField));
  return 0;
}
