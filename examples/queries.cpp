// queries [FRONT [ACCOUNT [PASSWORD]]]
//
// Logs in and asks the front for the account's capital, positions, orders and trades and
// for the instruments of one exchange, printing every row. A query is answered by one
// callback per row; the last row carries endFlag true. A query that finds nothing is
// answered by one row of zeros and empty texts, with endFlag true. Against the simulated
// front, run login_and_order first to have rows to see. The exit status is 0 when every
// query was answered to its last row without an error.
#include <cstdio>
#include <cstring>

#include "KORVATraderApi.h"
#include "example_support.h"

using namespace KORVASTRADOAPI;

namespace {

const char* const kExchange = "CFFEX";

// Each answer callback prints its row and counts the query as answered at its last row.
class QuerySpi : public example::WaitingSpi {
 public:
  void OnRspCustomerCapital(KORVACapitalInfoRtnField* capital, KORVAErrorRtnField* error, bool endFlag) override {
    if (error != nullptr) {
      failed("OnRspCustomerCapital", error);
    } else {
      std::printf("<- capital: equity %.2f, margin %.2f, available %.2f\n", capital->todayEquity, capital->margin,
                  capital->available);
    }
    if (endFlag) arrived("OnRspCustomerCapital");
  }
  void OnRspQryPosition(KORVAPositionInfoRtnField* position, KORVAErrorRtnField* error, bool endFlag) override {
    if (error != nullptr) {
      failed("OnRspQryPosition", error);
    } else if (position->instrumentID[0] == '\0') {
      std::printf("<- positions: none\n");
    } else {
      std::printf("<- position: %s %ld lots at %.2f\n", position->instrumentID, position->positionAmount,
                  position->positionAvgPrice);
    }
    if (endFlag) arrived("OnRspQryPosition");
  }
  void OnRspQryOrderInfo(KORVAOrderCommRtnField* order, KORVAErrorRtnField* error, bool endFlag) override {
    if (error != nullptr) {
      failed("OnRspQryOrderInfo", error);
    } else if (order->instrumentID[0] == '\0') {
      std::printf("<- orders: none\n");
    } else {
      std::printf("<- order: front order %ld %s %ld lots, %ld filled, status %d\n", order->qdoOrderID,
                  order->instrumentID, order->orderAmount, order->matchedAmount, order->orderStatus);
    }
    if (endFlag) arrived("OnRspQryOrderInfo");
  }
  void OnRspQryMatchInfo(KORVAMatchedRtnField* trade, KORVAErrorRtnField* error, bool endFlag) override {
    if (error != nullptr) {
      failed("OnRspQryMatchInfo", error);
    } else if (trade->instrumentID[0] == '\0') {
      std::printf("<- trades: none\n");
    } else {
      std::printf("<- trade %s: %s %ld lots at %.2f\n", trade->matchedID, trade->instrumentID, trade->matchedAmount,
                  trade->matchedPrice);
    }
    if (endFlag) arrived("OnRspQryMatchInfo");
  }
  void OnRspQryExchangeInstrument(KORVAExchangeInstrumentRtnField* instrument, KORVAErrorRtnField* error,
                                  bool endFlag) override {
    if (error != nullptr) {
      failed("OnRspQryExchangeInstrument", error);
    } else {
      std::printf("<- instrument: %s %s, multiplier %.0f, tick %.2f\n", instrument->exchangeID,
                  instrument->instrumentID, instrument->contractMultiplier, instrument->minPriceFluctuation);
    }
    if (endFlag) arrived("OnRspQryExchangeInstrument");
  }
};

}  // namespace

int main(int argc, char** argv) {
  example::Options options;
  if (!example::parseOptions(argc, argv, options)) return 2;

  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  QuerySpi spi;
  bool ok = example::connectAndLogIn(*api, spi, options);

  // Each record starts zeroed: an empty instrument asks for all of them. One query of each
  // kind: the library may refuse a query of a kind repeated within the minimum query gap
  // (985 ms unless the front sets another) with FAST_RATE_QRY (-11).
  KORVACapitalField capital;
  std::memset(&capital, 0, sizeof capital);
  example::copyField(capital.accountID, options.account);
  ok = ok && example::sent("ReqQryCustomerCapital", api->ReqQryCustomerCapital(&capital)) &&
       spi.waitFor("OnRspCustomerCapital");

  KORVAPositionField positions;
  std::memset(&positions, 0, sizeof positions);
  example::copyField(positions.accountID, options.account);
  ok = ok && example::sent("ReqQryPosition", api->ReqQryPosition(&positions)) && spi.waitFor("OnRspQryPosition");

  KORVAOrderField orders;
  std::memset(&orders, 0, sizeof orders);
  example::copyField(orders.accountID, options.account);
  ok = ok && example::sent("ReqQryOrderInfo", api->ReqQryOrderInfo(&orders)) && spi.waitFor("OnRspQryOrderInfo");

  KORVAMatchField trades;
  std::memset(&trades, 0, sizeof trades);
  example::copyField(trades.accountID, options.account);
  ok = ok && example::sent("ReqQryMatchInfo", api->ReqQryMatchInfo(&trades)) && spi.waitFor("OnRspQryMatchInfo");

  KORVAExchangeInstrumentField instruments;
  std::memset(&instruments, 0, sizeof instruments);
  example::copyField(instruments.accountID, options.account);
  example::copyField(instruments.exchangeID, kExchange);
  ok = ok && example::sent("ReqQryExchangeInstrument", api->ReqQryExchangeInstrument(&instruments)) &&
       spi.waitFor("OnRspQryExchangeInstrument");

  ok = example::logOutAndRelease(api, spi, options) && ok && !spi.anyError();
  std::printf("%s\n", ok ? "done" : "FAILED");
  return ok ? 0 : 1;
}
