/*
 * Simulates a front's order handling. attach registers three line handlers on a SimFront, and all
 * of them share one State guarded by its mutex. An order line is split, checked for its exact
 * field count and given the next front order number, plus an exchange number formed as "S" and
 * that number. It is then answered and reported as accepted, and either filled in full with a
 * trade report and a filled report, or kept resting. Cancels and mass cancels take resting orders
 * off and report them. Every answered order also goes into a book map that bookView hands to
 * readers such as the query desk. Outgoing lines are built under the lock and sent only after it
 * is released.
 */
#include "sim/order_desk.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "sim/front_errors.h"
#include "sim/wire_fields.h"

namespace korva_sim {

namespace {

// Prefixes passed to SimFront::onLine in attach, each ending in the field separator; the numeric
// constants below start the lines the desk sends back.
constexpr char kOrderPrefix[] = "1021|";
constexpr char kCancelPrefix[] = "1022|";
constexpr char kCancelAllPrefix[] = "1222|";
constexpr int kOrderAnswer = 1023;
constexpr int kCancelAnswer = 1024;
// The mass-cancel answer reuses the request's own command number, unlike the order and cancel
// answers.
constexpr int kCancelAllAnswer = 1222;
constexpr int kOrderReport = 25;
constexpr int kTradeReport = 26;
constexpr int kCancelReport = 27;
constexpr char kUnknownOrderText[] = "order not found";
constexpr char kAcceptedText[] = "accepted";
constexpr char kFilledText[] = "filled";
constexpr char kCancelledText[] = "cancelled";

// Wire positions of the order line's fields.
enum OrderField : std::size_t {
  kAccount = 1,
  kLocalOrderId,
  kInstrument,
  kPrice,
  kAmount,
  kBuySell,
  kOpenClose,
  kSpeculator,
  kInsertType,
  kOrderType,
  kOrderProperty,
  kInstrumentType,
  kRequestId,
  kCustomCategory,
  kMinMatchAmount,
  kReserved,
  kProfitLossPrice,
  // Comes to 18, the command id plus 17 data fields; onOrder drops any line whose split count
  // differs, whether shorter or longer.
  kOrderFieldCount
};

// Wire positions of the cancel line's fields.
enum CancelField : std::size_t {
  kCancelAccount = 1,
  kCancelQdoOrderId,
  kCancelLocalOrderId,
  kCancelInstrument,
  kCancelRequestId,
  kCancelSessionId,
  kCancelExchange,
  kCancelOrderSysId,
  // Comes to 9; onCancel accepts only lines with exactly this many fields.
  kCancelFieldCount
};

// Wire positions of the mass-cancel line's fields.
enum CancelAllField : std::size_t {
  kCancelAllRequestId = 1,
  kCancelAllAccount,
  kCancelAllExchange,
  // Comes to 4: command id, request id, account and exchange.
  kCancelAllFieldCount
};

// Copies fields by position, unchecked, so the caller must have verified the count first. Only the
// ids and the amount go through toLong. Price and the code fields stay text, so every answer
// echoes them exactly as they arrived.
OrderSeen readOrder(const std::vector<std::string>& f) {
  OrderSeen o;
  o.account = f[kAccount];
  o.localOrderId = toLong(f[kLocalOrderId]);
  o.instrument = f[kInstrument];
  o.price = f[kPrice];
  o.amount = toLong(f[kAmount]);
  o.buySell = f[kBuySell];
  o.openClose = f[kOpenClose];
  o.speculator = f[kSpeculator];
  o.insertType = f[kInsertType];
  o.orderType = f[kOrderType];
  o.orderProperty = f[kOrderProperty];
  o.instrumentType = f[kInstrumentType];
  o.requestId = toLong(f[kRequestId]);
  o.customCategory = f[kCustomCategory];
  o.minMatchAmount = f[kMinMatchAmount];
  o.reserved = f[kReserved];
  o.profitLossPrice = f[kProfitLossPrice];
  return o;
}

// Ids left at zero mean "not given": findResting only matches a front or application number that
// is above zero.
CancelSeen readCancel(const std::vector<std::string>& f) {
  CancelSeen c;
  c.account = f[kCancelAccount];
  c.qdoOrderId = toLong(f[kCancelQdoOrderId]);
  c.localOrderId = toLong(f[kCancelLocalOrderId]);
  c.instrument = f[kCancelInstrument];
  c.requestId = toLong(f[kCancelRequestId]);
  c.sessionId = toLong(f[kCancelSessionId]);
  c.exchange = f[kCancelExchange];
  c.orderSysId = f[kCancelOrderSysId];
  return c;
}

}  // namespace

// An order the desk accepted, with the numbers it gave it.
struct HeldOrder {
  OrderSeen order;
  // Taken from nextQdoOrderId, so numbers rise by one from Settings::firstQdoOrderId (50001,
  // 50002, ... by default).
  long qdoOrderId;
  // Always "S" followed by qdoOrderId, e.g. "S50001"; cancels may name the order by this text.
  std::string orderSysId;
};

struct OrderDesk::State {
  // The counters read settings in their initializers, which works because members are initialized
  // in declaration order and settings is declared above them. Moving settings below the counters
  // would make them read an unconstructed Settings.
  explicit State(Settings given)
      : settings(std::move(given)), nextQdoOrderId(settings.firstQdoOrderId), nextTopicId(settings.firstTopicId) {}

  void onOrder(const std::string& line, SimFront& front);
  void onCancel(const std::string& line, SimFront& front);
  void onCancelAll(const std::string& line, SimFront& front);

  std::string orderAnswer(const HeldOrder& held) const;
  std::string orderReport(const HeldOrder& held, short status, const char* statusText, long topic) const;
  std::string tradeReport(const HeldOrder& held, long topic) const;
  std::string cancelAnswer(const HeldOrder& held, long requestId) const;
  std::string cancelReport(const HeldOrder& held, long topic) const;
  std::string unknownOrderAnswer(const CancelSeen& cancel) const;
  bool findResting(const CancelSeen& cancel, HeldOrder& found);

  const Settings settings;
  // Guards every field below; each handler holds it for all of its bookkeeping.
  mutable std::mutex mutex;
  long nextQdoOrderId;
  long nextTopicId;
  // Every order line that passed the field check, in arrival order, whatever became of the order.
  std::vector<OrderSeen> orders;
  // Includes cancels that matched nothing.
  std::vector<CancelSeen> cancels;
  std::map<long, HeldOrder> resting;  // by the front's order number
  std::map<long, BookedOrder> book;   // every answered order, by the front's order number

  // Overwrites the entry for the same front number, so a cancel replaces the accepted entry.
  // Filled lots, fee and margin count only for a fill. Example with default settings: a 3-lot fill
  // books fee 1.5 and margin 3000, while a resting or cancelled 3-lot order books 0 for all three.
  void enterBook(const HeldOrder& held, short status) {
    const OrderSeen& o = held.order;
    const bool filled = status == kStatusFilled;
    book[held.qdoOrderId] = BookedOrder{o,
                                        held.qdoOrderId,
                                        held.orderSysId,
                                        status,
                                        filled ? o.amount : 0,
                                        filled ? settings.feePerLot * o.amount : 0,
                                        filled ? settings.marginPerLot * o.amount : 0};
  }
};

// Fee and margin here cover the full amount even when the order will rest, and the status is
// always accepted.
std::string OrderDesk::State::orderAnswer(const HeldOrder& held) const {
  const OrderSeen& o = held.order;
  Line line(kOrderAnswer);
  line << o.localOrderId << held.qdoOrderId << long{kStatusAccepted} << o.requestId
       << money(settings.feePerLot * o.amount) << money(settings.marginPerLot * o.amount) << o.customCategory
       << o.account << o.instrument << settings.sessionId << settings.exchange << o.buySell << o.openClose
       << o.instrumentType << o.speculator << o.price << o.profitLossPrice << o.minMatchAmount << o.amount
       << o.insertType << o.orderType << o.orderProperty << settings.clientId;
  return line.text();
}

// Called twice for a filled order, first with accepted and then with filled, each time with its
// own topic number.
std::string OrderDesk::State::orderReport(const HeldOrder& held, short status, const char* statusText,
                                          long topic) const {
  const OrderSeen& o = held.order;
  // Zeros fill the cancel-amount and external-order positions of the report.
  const long noCancel = 0;
  const long noExtOrder = 0;
  Line line(kOrderReport);
  line << o.localOrderId << held.qdoOrderId << long{status} << settings.sessionId << settings.time << held.orderSysId
       << o.instrument << settings.exchange << o.buySell << o.openClose << o.instrumentType << o.speculator
       << o.insertType << o.price << o.account << std::string() << noCancel << o.amount << statusText << noExtOrder
       << o.orderType << o.customCategory << o.profitLossPrice << o.orderProperty << o.minMatchAmount
       << settings.clientId << noExtOrder << o.reserved << topic;
  return line.text();
}

std::string OrderDesk::State::tradeReport(const HeldOrder& held, long topic) const {
  const OrderSeen& o = held.order;
  const long matchType = 0;
  const long nothingLeft = 0;
  // strtod yields 0 for text that does not start with a number, and the trade value below is then
  // 0. Example: price "3500.2" for 2 lots gives a value of 7000.4.
  const double price = std::strtod(o.price.c_str(), nullptr);
  Line line(kTradeReport);
  // The trade id is "T" plus the front number, e.g. "T50001", matching the trade ids the query
  // desk lists; price and amount each appear twice, as order and trade values.
  line << o.localOrderId << "T" + std::to_string(held.qdoOrderId) << o.instrument << o.buySell << o.openClose << o.price
       << o.amount << o.amount << settings.time << o.price << held.qdoOrderId << matchType << o.speculator
       << settings.exchange << money(settings.feePerLot * o.amount) << settings.sessionId << o.instrumentType
       << held.orderSysId << o.insertType << o.account << long{kStatusFilled} << money(settings.marginPerLot * o.amount)
       << money(0) << std::string() << o.customCategory << money(price * o.amount) << o.orderType << settings.clientId
       << money(0) << nothingLeft << topic;
  return line.text();
}

// Echoes the cancel line's request id, not the one the order arrived with.
std::string OrderDesk::State::cancelAnswer(const HeldOrder& held, long requestId) const {
  const OrderSeen& o = held.order;
  Line line(kCancelAnswer);
  line << o.localOrderId << held.qdoOrderId << long{kStatusCancelled} << requestId << o.customCategory
       << settings.sessionId << settings.exchange << o.buySell << o.openClose << o.instrumentType << o.speculator
       << o.price << o.profitLossPrice << o.minMatchAmount << o.amount << o.insertType << o.orderType << o.orderProperty
       << settings.clientId << o.account << o.instrument;
  return line.text();
}

// Shared by single and mass cancels; the full order amount is reported as cancelled and both money
// fields as 0.
std::string OrderDesk::State::cancelReport(const HeldOrder& held, long topic) const {
  const OrderSeen& o = held.order;
  Line line(kCancelReport);
  line << o.localOrderId << o.instrument << o.buySell << o.openClose << o.amount << held.qdoOrderId << o.speculator
       << settings.exchange << settings.time << o.price << settings.sessionId << held.orderSysId
       << long{kStatusCancelled} << o.instrumentType << o.insertType << o.account << std::string() << o.amount
       << kCancelledText << money(0) << money(0) << o.customCategory << o.minMatchAmount << o.profitLossPrice
       << settings.clientId << o.orderProperty << std::string() << topic;
  return line.text();
}

// Error answers use a different field layout: request id first, then session, account and the
// error number from front_errors.h.
std::string OrderDesk::State::unknownOrderAnswer(const CancelSeen& cancel) const {
  Line line(kCancelAnswer);
  line << cancel.requestId << settings.sessionId << cancel.account << front_errors::kNoSuchOrder << cancel.localOrderId
       << cancel.qdoOrderId << kUnknownOrderText << cancel.instrument << "err";
  return line.text();
}

// The resting order a cancel names by the front's number, the application's number or
// the exchange's number; it is taken off the book.
bool OrderDesk::State::findResting(const CancelSeen& cancel, HeldOrder& found) {
  // Scans in front-number order and takes the first order that matches on any one of the three
  // numbers.
  for (auto it = resting.begin(); it != resting.end(); ++it) {
    const HeldOrder& held = it->second;
    const bool named = (cancel.qdoOrderId > 0 && cancel.qdoOrderId == held.qdoOrderId) ||
                       (cancel.localOrderId > 0 && cancel.localOrderId == held.order.localOrderId) ||
                       (!cancel.orderSysId.empty() && cancel.orderSysId == held.orderSysId);
    if (named) {
      found = held;
      // Erasing before returning means a second cancel of the same order finds nothing and gets
      // the error answer.
      resting.erase(it);
      return true;
    }
  }
  return false;
}

void OrderDesk::State::onOrder(const std::string& text, SimFront& front) {
  const std::vector<std::string> fields = split(text);
  // Malformed lines are dropped with no answer at all.
  if (fields.size() != kOrderFieldCount) return;
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // The increment happens under the lock, so concurrent orders never share a number.
    HeldOrder held{readOrder(fields), nextQdoOrderId++, std::string()};
    held.orderSysId = "S" + std::to_string(held.qdoOrderId);
    orders.push_back(held.order);
    out.push_back(orderAnswer(held));
    // Topic numbers come from one counter shared with cancels: the first filled order of a fresh
    // desk takes topics 1, 2 and 3 for accepted, trade and filled.
    out.push_back(orderReport(held, kStatusAccepted, kAcceptedText, nextTopicId++));
    // Example: with restFromAmount 10, a 10-lot order rests and a 9-lot order fills; 0 turns this
    // rule off.
    const bool rests = settings.restFromAmount > 0 && held.order.amount >= settings.restFromAmount;
    // With fillOnArrival false every order rests, whatever its size.
    if (settings.fillOnArrival && !rests) {
      out.push_back(tradeReport(held, nextTopicId++));
      out.push_back(orderReport(held, kStatusFilled, kFilledText, nextTopicId++));
      enterBook(held, kStatusFilled);
    } else {
      resting.emplace(held.qdoOrderId, held);
      enterBook(held, kStatusAccepted);
    }
  }
  // Sent in build order (answer before reports), with the mutex no longer held while front.send
  // runs.
  for (const std::string& line : out) front.send(line);
}

void OrderDesk::State::onCancel(const std::string& text, SimFront& front) {
  const std::vector<std::string> fields = split(text);
  if (fields.size() != kCancelFieldCount) return;
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    const CancelSeen cancel = readCancel(fields);
    // Recorded before the lookup, so cancels() also lists cancels that failed.
    cancels.push_back(cancel);
    HeldOrder held;
    if (findResting(cancel, held)) {
      out.push_back(cancelAnswer(held, cancel.requestId));
      out.push_back(cancelReport(held, nextTopicId++));
      enterBook(held, kStatusCancelled);
    } else {
      out.push_back(unknownOrderAnswer(cancel));
    }
  }
  for (const std::string& line : out) front.send(line);
}

void OrderDesk::State::onCancelAll(const std::string& text, SimFront& front) {
  const std::vector<std::string> fields = split(text);
  if (fields.size() != kCancelAllFieldCount) return;
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    const std::string& account = fields[kCancelAllAccount];
    // The answer comes first and is sent even when the account has nothing resting.
    out.push_back(
        (Line(kCancelAllAnswer) << toLong(fields[kCancelAllRequestId]) << account << long{kStatusCancelled}).text());
    // erase returns the next iterator, which keeps the loop valid while it removes entries; orders
    // of other accounts stay resting.
    for (auto it = resting.begin(); it != resting.end();) {
      if (it->second.order.account != account) {
        ++it;
        continue;
      }
      out.push_back(cancelReport(it->second, nextTopicId++));
      enterBook(it->second, kStatusCancelled);
      it = resting.erase(it);
    }
  }
  for (const std::string& line : out) front.send(line);
}

OrderDesk::OrderDesk() : OrderDesk(Settings()) {}

OrderDesk::OrderDesk(Settings settings) : state_(std::make_shared<State>(std::move(settings))) {}

// Each lambda holds its own copy of the shared pointer, so State lives as long as any handler
// does, even after the desk is gone.
void OrderDesk::attach(SimFront& front) {
  std::shared_ptr<State> state = state_;
  front.onLine(kOrderPrefix, [state](const std::string& line, SimFront& on) { state->onOrder(line, on); });
  front.onLine(kCancelPrefix, [state](const std::string& line, SimFront& on) { state->onCancel(line, on); });
  front.onLine(kCancelAllPrefix, [state](const std::string& line, SimFront& on) { state->onCancelAll(line, on); });
}

// Returns a copy taken under the lock.
std::vector<OrderSeen> OrderDesk::orders() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->orders;
}

std::function<std::vector<BookedOrder>()> OrderDesk::bookView() const {
  std::shared_ptr<State> state = state_;
  // Each call builds a fresh snapshot in front-number order, so callers see the book as it stands
  // at that moment.
  return [state] {
    std::lock_guard<std::mutex> lock(state->mutex);
    std::vector<BookedOrder> booked;
    for (const auto& entry : state->book) booked.push_back(entry.second);
    return booked;
  };
}

std::vector<CancelSeen> OrderDesk::cancels() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->cancels;
}

}  // namespace korva_sim
