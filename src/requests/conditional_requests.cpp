// Conditional orders, which the front holds until their condition is met: entering the
// four kinds (price-trigger, match-trigger, profit-loss, arbitrage), modifying them,
// cancelling one and querying them. Entries and modifications are answered on 1329.

#include "KORVAApiStruct.h"
#include "port/command_ids.h"
#include "requests/request_pipeline.h"
#include "requests/request_record.h"

using namespace KORVASTRADOAPI;
using command::IdsOf;
using requests::LineFields;
using requests::RequestPipeline;

namespace {

// Every local line but the rate rule's carries no order number; the rate line alone
// carries the application's number.
const LineFields kNoOrderNamed{};

// Builds the fields of the rate line: the application's local number, no front order number, and
// an instrument that is empty unless one is given. RateLine(7) gives {7, kNoOrderNumber, {}}.
LineFields RateLine(long localOrderId, requests::LineText instrument = {}) {
  return {localOrderId, requests::kNoOrderNumber, instrument};
}

// The checks that every line of the family ends with, then the send: no string may break
// the line, and no number may be one that the four-decimal form cannot write.
template <class Record, class... Rows>
int SendChecked(RequestPipeline& req, const requests::WireLine<Record, Rows...>& line, const Record& record) {
  // Both closing checks walk the same line as the send, so they see exactly the fields that will
  // be written. A record field that is not on the line, such as a modification's effective date,
  // is checked only by a method's own textFits or noSeparator calls.
  req.cleanWireText(line, record).encodablePrices(line, record);
  // Reached only after the closing checks have been chained onto req.
  return req.send(line, record);
}

using PricesTrigger = KORVAPricesTriggerField;
// clang-format off
constexpr auto kPricesTriggerLine = requests::MakeWireLine<PricesTrigger>(
    KORVA_WIRE_FIELD(PricesTrigger, accountID),          // 1
    KORVA_WIRE_FIELD(PricesTrigger, validate),           // 2
    KORVA_WIRE_FIELD(PricesTrigger, instrumentID),       // 3
    KORVA_WIRE_FIELD(PricesTrigger, localOrderID),       // 4
    KORVA_WIRE_FIELD(PricesTrigger, insertPrice),        // 5
    KORVA_WIRE_FIELD(PricesTrigger, comparePrice),       // 6
    KORVA_WIRE_FIELD(PricesTrigger, orderAmount),        // 7
    KORVA_WIRE_FIELD(PricesTrigger, speculator),         // 8
    KORVA_WIRE_FIELD(PricesTrigger, extOrderPriceType),  // 9
    KORVA_WIRE_FIELD(PricesTrigger, buySellType),        // 10
    KORVA_WIRE_FIELD(PricesTrigger, openCloseType),      // 11
    KORVA_WIRE_FIELD(PricesTrigger, lRequestID),         // 12
    KORVA_WIRE_FIELD(PricesTrigger, compareFlag),        // 13
    KORVA_WIRE_FIELD(PricesTrigger, priceReference),     // 14
    KORVA_WIRE_FIELD(PricesTrigger, breakDownTimes),     // 15
    KORVA_WIRE_FIELD(PricesTrigger, frozenType),         // 16
    KORVA_WIRE_FIELD(PricesTrigger, instrumentType),     // 17
    KORVA_WIRE_FIELD(PricesTrigger, limitAmount),        // 18
    KORVA_WIRE_FIELD(PricesTrigger, qtyCmpFlag),         // 19
    KORVA_WIRE_FIELD(PricesTrigger, triggerType),        // 20
    KORVA_WIRE_FIELD(PricesTrigger, breakDownType));     // 21
// clang-format on

// The front expects the two closing numbers of match-trigger and profit-loss lines as they are.
using TrailingZero = requests::ConstantField<0>;
using TrailingMinusOne = requests::ConstantField<-1>;

using MatchTrigger = KORVAMatchTriggerField;
// clang-format off
constexpr auto kMatchTriggerLine = requests::MakeWireLine<MatchTrigger>(
    KORVA_WIRE_FIELD(MatchTrigger, accountID),          // 1
    KORVA_WIRE_FIELD(MatchTrigger, instrumentID),       // 2
    KORVA_WIRE_FIELD(MatchTrigger, trigInstrumentID),   // 3
    KORVA_WIRE_FIELD(MatchTrigger, insertPrice),        // 4
    KORVA_WIRE_FIELD(MatchTrigger, lRequestID),         // 5
    KORVA_WIRE_FIELD(MatchTrigger, localOrderID),       // 6
    KORVA_WIRE_FIELD(MatchTrigger, orderAmount),        // 7
    KORVA_WIRE_FIELD(MatchTrigger, speculator),         // 8
    KORVA_WIRE_FIELD(MatchTrigger, buySellType),        // 9
    KORVA_WIRE_FIELD(MatchTrigger, openCloseType),      // 10
    KORVA_WIRE_FIELD(MatchTrigger, trigInsertPrice),    // 11
    KORVA_WIRE_FIELD(MatchTrigger, trigOrderAmount),    // 12
    KORVA_WIRE_FIELD(MatchTrigger, trigSpeculator),     // 13
    KORVA_WIRE_FIELD(MatchTrigger, trigBuySellType),    // 14
    KORVA_WIRE_FIELD(MatchTrigger, trigOpenCloseType),  // 15
    KORVA_WIRE_FIELD(MatchTrigger, frozentype),         // 16
    TrailingZero{},                                     // 17
    TrailingMinusOne{});                                // 18
// clang-format on

using ProfitLoss = KORVAProfitLossField;
// clang-format off
constexpr auto kProfitLossLine = requests::MakeWireLine<ProfitLoss>(
    KORVA_WIRE_FIELD(ProfitLoss, accountID),          // 1
    KORVA_WIRE_FIELD(ProfitLoss, validate),           // 2
    KORVA_WIRE_FIELD(ProfitLoss, instrumentID),       // 3
    KORVA_WIRE_FIELD(ProfitLoss, lRequestID),         // 4
    KORVA_WIRE_FIELD(ProfitLoss, localOrderID),       // 5
    KORVA_WIRE_FIELD(ProfitLoss, insertPrice),        // 6
    KORVA_WIRE_FIELD(ProfitLoss, orderAmount),        // 7
    KORVA_WIRE_FIELD(ProfitLoss, speculator),         // 8
    KORVA_WIRE_FIELD(ProfitLoss, buySellType),        // 9
    KORVA_WIRE_FIELD(ProfitLoss, openCloseType),      // 10
    KORVA_WIRE_FIELD(ProfitLoss, comparePriceFall),   // 11
    KORVA_WIRE_FIELD(ProfitLoss, insertPriceFall),    // 12
    KORVA_WIRE_FIELD(ProfitLoss, addPriceTimesFall),  // 13
    KORVA_WIRE_FIELD(ProfitLoss, orderTypeFall),      // 14
    KORVA_WIRE_FIELD(ProfitLoss, comparePriceRise),   // 15
    KORVA_WIRE_FIELD(ProfitLoss, insertPriceRise),    // 16
    KORVA_WIRE_FIELD(ProfitLoss, addPriceTimesRise),  // 17
    KORVA_WIRE_FIELD(ProfitLoss, orderTypeRise),      // 18
    TrailingZero{},                                   // 19
    TrailingMinusOne{});                              // 20
// clang-format on

// The first leg sends buy/sell before its speculation flag, the second leg after it.
using Arbitrage = KORVAArbitrageField;
// clang-format off
constexpr auto kArbitrageLine = requests::MakeWireLine<Arbitrage>(
    KORVA_WIRE_FIELD(Arbitrage, accountID),       // 1
    KORVA_WIRE_FIELD(Arbitrage, instrumentID),    // 2
    KORVA_WIRE_FIELD(Arbitrage, instrumentID2),   // 3
    KORVA_WIRE_FIELD(Arbitrage, localOrderID),    // 4
    KORVA_WIRE_FIELD(Arbitrage, orderAmount),     // 5
    KORVA_WIRE_FIELD(Arbitrage, insertPrice),     // 6
    KORVA_WIRE_FIELD(Arbitrage, buySellType),     // 7
    KORVA_WIRE_FIELD(Arbitrage, speculator),      // 8
    KORVA_WIRE_FIELD(Arbitrage, openCloseType),   // 9
    KORVA_WIRE_FIELD(Arbitrage, insertPrice2),    // 10
    KORVA_WIRE_FIELD(Arbitrage, orderAmount2),    // 11
    KORVA_WIRE_FIELD(Arbitrage, speculator2),     // 12
    KORVA_WIRE_FIELD(Arbitrage, buySellType2),    // 13
    KORVA_WIRE_FIELD(Arbitrage, openCloseType2),  // 14
    KORVA_WIRE_FIELD(Arbitrage, priceMargin),     // 15
    KORVA_WIRE_FIELD(Arbitrage, arbitrageType),   // 16
    KORVA_WIRE_FIELD(Arbitrage, minEntry),        // 17
    KORVA_WIRE_FIELD(Arbitrage, splitContinue),   // 18
    KORVA_WIRE_FIELD(Arbitrage, deviatePrice),    // 19
    KORVA_WIRE_FIELD(Arbitrage, lRequestID),      // 20
    KORVA_WIRE_FIELD(Arbitrage, validate));       // 21
// clang-format on

// The effective date is checked but not sent.
using PricesTriggerModify = KORVAPricesTriggerModifyField;
// clang-format off
constexpr auto kPricesTriggerModifyLine = requests::MakeWireLine<PricesTriggerModify>(
    KORVA_WIRE_FIELD(PricesTriggerModify, accountID),        // 1
    KORVA_WIRE_FIELD(PricesTriggerModify, lRequestID),       // 2
    KORVA_WIRE_FIELD(PricesTriggerModify, localOrderID),     // 3
    KORVA_WIRE_FIELD(PricesTriggerModify, extQdoOrderID),    // 4
    KORVA_WIRE_FIELD(PricesTriggerModify, comparePrice),     // 5
    KORVA_WIRE_FIELD(PricesTriggerModify, breakDownTimes));  // 6
// clang-format on

using MatchTriggerModify = KORVAMatchTriggerModifyField;
// clang-format off
constexpr auto kMatchTriggerModifyLine = requests::MakeWireLine<MatchTriggerModify>(
    KORVA_WIRE_FIELD(MatchTriggerModify, accountID),         // 1
    KORVA_WIRE_FIELD(MatchTriggerModify, lRequestID),        // 2
    KORVA_WIRE_FIELD(MatchTriggerModify, localOrderID),      // 3
    KORVA_WIRE_FIELD(MatchTriggerModify, trigInstrumentID),  // 4
    KORVA_WIRE_FIELD(MatchTriggerModify, extQdoOrderID),     // 5
    KORVA_WIRE_FIELD(MatchTriggerModify, trigInsertPrice),   // 6
    KORVA_WIRE_FIELD(MatchTriggerModify, trigOrderAmount),   // 7
    KORVA_WIRE_FIELD(MatchTriggerModify, buySellType),       // 8
    KORVA_WIRE_FIELD(MatchTriggerModify, openCloseType));    // 9
// clang-format on

using ProfitLossModify = KORVAProfitLossModifyField;
// clang-format off
constexpr auto kProfitLossModifyLine = requests::MakeWireLine<ProfitLossModify>(
    KORVA_WIRE_FIELD(ProfitLossModify, accountID),           // 1
    KORVA_WIRE_FIELD(ProfitLossModify, lRequestID),          // 2
    KORVA_WIRE_FIELD(ProfitLossModify, localOrderID),        // 3
    KORVA_WIRE_FIELD(ProfitLossModify, extQdoOrderID),       // 4
    KORVA_WIRE_FIELD(ProfitLossModify, comparePriceFall),    // 5
    KORVA_WIRE_FIELD(ProfitLossModify, insertPriceFall),     // 6
    KORVA_WIRE_FIELD(ProfitLossModify, addPriceTimesFall),   // 7
    KORVA_WIRE_FIELD(ProfitLossModify, comparePriceRise),    // 8
    KORVA_WIRE_FIELD(ProfitLossModify, insertPriceRise),     // 9
    KORVA_WIRE_FIELD(ProfitLossModify, addPriceTimesRise));  // 10
// clang-format on

// Unlike the other modifications, the local number comes before the request id.
using ArbitrageModify = KORVAArbitrageModifyField;
// clang-format off
constexpr auto kArbitrageModifyLine = requests::MakeWireLine<ArbitrageModify>(
    KORVA_WIRE_FIELD(ArbitrageModify, accountID),      // 1
    KORVA_WIRE_FIELD(ArbitrageModify, localOrderID),   // 2
    KORVA_WIRE_FIELD(ArbitrageModify, lRequestID),     // 3
    KORVA_WIRE_FIELD(ArbitrageModify, extQdoOrderID),  // 4
    KORVA_WIRE_FIELD(ArbitrageModify, insertPrice),    // 5
    KORVA_WIRE_FIELD(ArbitrageModify, insertPrice2),   // 6
    KORVA_WIRE_FIELD(ArbitrageModify, priceMargin),    // 7
    KORVA_WIRE_FIELD(ArbitrageModify, minEntry),       // 8
    KORVA_WIRE_FIELD(ArbitrageModify, splitContinue),  // 9
    KORVA_WIRE_FIELD(ArbitrageModify, deviatePrice));  // 10
// clang-format on

using CancelExt = KORVACancelExtOrderField;
// clang-format off
constexpr auto kCancelExtOrderLine = requests::MakeWireLine<CancelExt>(
    KORVA_WIRE_FIELD(CancelExt, accountID),      // 1
    KORVA_WIRE_FIELD(CancelExt, lRequestID),     // 2
    KORVA_WIRE_FIELD(CancelExt, extQdoOrderID),  // 3
    KORVA_WIRE_FIELD(CancelExt, localOrderID),   // 4
    KORVA_WIRE_FIELD(CancelExt, extOrderType));  // 5
// clang-format on

using QryExt = KORVAQryExtOrderField;
// clang-format off
constexpr auto kQryExtOrderLine = requests::MakeWireLine<QryExt>(
    KORVA_WIRE_FIELD(QryExt, accountID),      // 1
    KORVA_WIRE_FIELD(QryExt, lRequestID),     // 2
    KORVA_WIRE_FIELD(QryExt, extQdoOrderID),  // 3
    KORVA_WIRE_FIELD(QryExt, extOrderType));  // 4
// clang-format on

// The instrument that the rate and account lines carry: only a price-trigger entry names one.
requests::LineText RateInstrument(const PricesTrigger& order) { return order.instrumentID; }
// Every record other than a price-trigger entry falls here. For a PricesTrigger argument, both
// overloads take const PricesTrigger&, and the non-template one wins the tie, so only that entry
// puts its instrument on the rate line.
template <class Record>
requests::LineText RateInstrument(const Record&) {
  return {};
}

// The entries and modifications that the order rate rule throttles: the rate rule, the
// account fill, the method's own checks, then the family's closing checks and the send.
template <class Record, class... Rows, class OwnChecks>
int SendThrottled(CKORVATraderApiEx& api, Record* record, int command, const requests::WireLine<Record, Rows...>& line,
                  OwnChecks ownChecks) {
  // The lambda captures by reference. command, line and ownChecks are parameters of this call, and
  // they outlive it because WithRecord's result is returned straight away.
  return requests::WithRecord(api, record, [&](Record& order) {
    // The constructor's fields are the rate line's: for example, a match-trigger entry passes its
    // local number and an empty instrument even though its record names instruments.
    RequestPipeline req(api, IdsOf(command), order.lRequestID, order.accountID,
                        RateLine(order.localOrderID, RateInstrument(order)));
    // linesCarry comes after the rate rule and the account fill. As a result, the rate and account
    // lines carry the constructor's fields, and every line made after that carries kNoOrderNamed.
    req.orderRate().fillAccount().linesCarry(kNoOrderNamed);
    // The method's own checks run between the account fill and the family's closing checks. They
    // receive the same pipeline and the record by reference.
    ownChecks(req, order);
    // Every throttled entry and modification ends with the text and price checks on its own line.
    return SendChecked(req, line, order);
  });
}

// A generic lambda that adds nothing. It is passed where a method only needs the rate rule, the
// account fill and the closing checks.
constexpr auto kNoOwnChecks = [](RequestPipeline&, const auto&) {};

}  // namespace

// Price-trigger entry. It is the only one whose rate line names the instrument, through the
// PricesTrigger overload of RateInstrument. Its own checks limit the instrument and effective-date
// lengths and look for separators in the account, instrument and date.
int CKORVATraderApiEx::ReqPricesTrigger(PricesTrigger* pPricesTrigger) {
  return SendThrottled(*this, pPricesTrigger, command::kPricesTrigger, kPricesTriggerLine,
                       [](RequestPipeline& req, PricesTrigger& order) {
                         req.textFits(order.instrumentID, INVAL_CONTRACT)
                             .textFits(order.validate, INVAL_EFFECTIVE_DATE)
                             .noSeparator("accountID", order.accountID)
                             .noSeparator("instrumentID", order.instrumentID)
                             .noSeparator("validate", order.validate);
                       });
}

// Match-trigger entry. Both its instruments are length-checked and separator-checked here. The
// line's two constant numbers are written after frozentype without reading the record.
int CKORVATraderApiEx::ReqMatchTrigger(MatchTrigger* pMatchTrigger) {
  return SendThrottled(*this, pMatchTrigger, command::kMatchTrigger, kMatchTriggerLine,
                       [](RequestPipeline& req, MatchTrigger& order) {
                         req.textFits(order.instrumentID, INVAL_CONTRACT)
                             .textFits(order.trigInstrumentID, INVAL_CONTRACT)
                             .noSeparator("instrumentID", order.instrumentID)
                             .noSeparator("trigInstrumentID", order.trigInstrumentID);
                       });
}

// Profit-loss entry. It checks the instrument and the effective date, and its line also ends with
// the constants 0 and -1.
int CKORVATraderApiEx::ReqProfitLoss(ProfitLoss* pProfitLoss) {
  return SendThrottled(*this, pProfitLoss, command::kProfitLoss, kProfitLossLine,
                       [](RequestPipeline& req, ProfitLoss& order) {
                         req.textFits(order.instrumentID, INVAL_CONTRACT)
                             .textFits(order.validate, INVAL_EFFECTIVE_DATE)
                             .noSeparator("instrumentID", order.instrumentID)
                             .noSeparator("validate", order.validate);
                       });
}

// No rate rule: a burst of arbitrage orders is never refused locally for its rate.
int CKORVATraderApiEx::ReqArbitrage(Arbitrage* pArbitrage) {
  // The pipeline starts with kNoOrderNamed, so every local line of an arbitrage entry, including
  // the account line, carries no order number.
  return requests::WithRecord(*this, pArbitrage, [this](Arbitrage& order) {
    RequestPipeline req(*this, IdsOf(command::kArbitrage), order.lRequestID, order.accountID, kNoOrderNamed);
    // Apart from the account fill, only the closing text and price checks of SendChecked run
    // before the send.
    req.fillAccount();
    return SendChecked(req, kArbitrageLine, order);
  });
}

// The date is not one of kPricesTriggerModifyLine's six fields, so cleanWireText never sees it.
// These two calls are its only checks.
int CKORVATraderApiEx::ReqPricesTriggerModify(PricesTriggerModify* pPricesTriggerModify) {
  return SendThrottled(*this, pPricesTriggerModify, command::kPricesTriggerModify, kPricesTriggerModifyLine,
                       [](RequestPipeline& req, PricesTriggerModify& change) {
                         req.textFits(change.validate, INVAL_EFFECTIVE_DATE).noSeparator("validate", change.validate);
                       });
}

// Match-trigger modification. Only the trigger instrument gets its own length and separator
// checks.
int CKORVATraderApiEx::ReqMatchTriggerModify(MatchTriggerModify* pMatchTriggerModify) {
  return SendThrottled(
      *this, pMatchTriggerModify, command::kMatchTriggerModify, kMatchTriggerModifyLine,
      [](RequestPipeline& req, MatchTriggerModify& change) {
        req.textFits(change.trigInstrumentID, INVAL_CONTRACT).noSeparator("trigInstrumentID", change.trigInstrumentID);
      });
}

// Profit-loss modification. It gets the rate rule, account fill, closing checks and send, with
// nothing of its own.
int CKORVATraderApiEx::ReqProfitLossModify(ProfitLossModify* pProfitLossModify) {
  return SendThrottled(*this, pProfitLossModify, command::kProfitLossModify, kProfitLossModifyLine, kNoOwnChecks);
}

// Arbitrage modification. It is throttled like the other modifications, although the arbitrage
// entry itself is not.
int CKORVATraderApiEx::ReqArbitrageModify(ArbitrageModify* pArbitrageModify) {
  return SendThrottled(*this, pArbitrageModify, command::kArbitrageModify, kArbitrageModifyLine, kNoOwnChecks);
}

// Cancelling a conditional order. It is throttled with a rate line that carries the local number,
// and later lines carry no order number. It does not go through SendChecked, so no price check
// runs on its five-field line.
int CKORVATraderApiEx::ReqCancelExtOrder(CancelExt* pCancelExtOrder) {
  return requests::WithRecord(*this, pCancelExtOrder, [this](CancelExt& cancel) {
    RequestPipeline req(*this, IdsOf(command::kCancelExtOrder), cancel.lRequestID, cancel.accountID,
                        RateLine(cancel.localOrderID));
    req.orderRate()
        .fillAccount()
        .linesCarry(kNoOrderNamed)
        .noSeparator("accountID", cancel.accountID)
        .cleanWireText(kCancelExtOrderLine, cancel)
        .loggedIn();
    return req.send(kCancelExtOrderLine, cancel);
  });
}

// The answer id follows the kind queried: 1351, 1352 or 1353 for the match-trigger,
// profit-loss and arbitrage kinds (2, 3, 4), 1350 for every other value. The library
// reads and drops 1351 to 1353, so a query of kind 2, 3 or 4 gets no callback at all:
// neither the front's answer nor a local refusal, which only the result reports.
int CKORVATraderApiEx::ReqQryExtOrder(QryExt* pQryExtOrder) {
  // The command ids depend on extOrderType, so the kind chosen decides the answer id that local
  // lines and the front's answer use.
  return requests::WithRecord(*this, pQryExtOrder, [this](QryExt& query) {
    RequestPipeline req(*this, IdsOf(command::kQryExtOrder, query.extOrderType), query.lRequestID, query.accountID,
                        kNoOrderNamed);
    // The query rate rule applies here instead of the order rate rule. The full-share gap's test
    // is true only when extQdoOrderID is 0 or negative: an id of 0 gives true, while 42 gives
    // false. No remember step is passed, so no key is stored.
    req.queryRate()
        .fillAccount()
        .noSeparator("accountID", query.accountID)
        .cleanWireText(kQryExtOrderLine, query)
        .loggedIn()
        .queryGap(qryGap_.m_dExtLastQryTime, requests::GapShare::kFull, [&query] { return query.extQdoOrderID <= 0; });
    return req.send(kQryExtOrderLine, query);
  });
}
