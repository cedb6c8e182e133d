/*
 * Simulates a front's conditional-order desk on top of SimFront. attach() registers a handler per
 * entry, modification, cancel and query prefix, and each handler passes its line to State::serve.
 * serve() splits the line and records it in `seen`. When the field count is exact, it runs
 * onEntry, onCancel or onQuery under the State mutex, then sends what they made after releasing
 * the lock. All data lives in one State shared through shared_ptr: `held` numbers orders of every
 * kind for cancels, and `triggers` is the price-trigger book that queries list and marketPrice()
 * fires from.
 */
#include "sim/trigger_desk.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "sim/front_errors.h"
#include "sim/wire_fields.h"

namespace korva_sim {

namespace {

// Entries and modifications of every kind are answered on this one code; cancel answers reuse the
// cancel request's own code.
constexpr int kEntryAnswer = 1329;
constexpr int kCancelAnswer = 1342;
constexpr int kPriceTriggerReport = 131;
// Query answers for kind k use 1350 + k - 1, so this base serves price-trigger queries and kinds 2
// to 4 get 1351 to 1353.
constexpr int kPriceTriggerQueryAnswer = 1350;
constexpr char kStatusMessage[] = "waiting";
constexpr char kTriggeredMessage[] = "triggered";
constexpr char kCancelledMessage[] = "cancelled";
constexpr char kUnknownOrderText[] = "conditional order not found";
// Flag field of a query answer line: 1 on the final line of an answer, 0 on each line before it.
constexpr long kLastLine = 1;
constexpr long kMoreLines = 0;

// The kinds of conditional order, as entries, modifications and queries name them.
enum Kind : int { kPriceTrigger = 1, kMatchTrigger = 2, kProfitLoss = 3, kArbitrage = 4 };

// Where each entry and modification line carries its account, request id, local order
// number, conditional-order number and kind; the fields it must have.
struct LineShape {
  const char* prefix;
  Kind kind;
  // Exact field count: serve() runs no answer for a line with any other count, though the line is
  // still recorded.
  std::size_t fields;
  std::size_t requestId;
  std::size_t localOrderId;
  std::size_t extQdoOrderId;  // 0: an entry, which the desk numbers
};

constexpr std::size_t kAccount = 1;
// Entries (1321 to 1324) get a number from the desk; modifications (1331 to 1334) name it at the
// last index. For example, a 1331 line must have 7 fields, with request id at 2, local order at 3
// and conditional-order number at 4.
constexpr LineShape kShapes[] = {
    {"1321|", kPriceTrigger, 22, 12, 4, 0}, {"1322|", kMatchTrigger, 19, 5, 6, 0},
    {"1323|", kProfitLoss, 21, 4, 5, 0},    {"1324|", kArbitrage, 22, 20, 4, 0},
    {"1331|", kPriceTrigger, 7, 2, 3, 4},   {"1332|", kMatchTrigger, 10, 2, 3, 5},
    {"1333|", kProfitLoss, 11, 2, 3, 4},    {"1334|", kArbitrage, 11, 3, 2, 4},
};

// Fields of the price-trigger entry and modification lines that the book keeps.
enum PriceTriggerField : std::size_t {
  kValidate = 2,
  kInstrument = 3,
  kInsertPrice = 5,
  kComparePrice = 6,
  kAmount = 7,
  kCompareFlag = 13
};
// Index of the new trigger price in a 1331 modification line; a modification changes nothing else
// of a booked order.
constexpr std::size_t kModifiedComparePrice = 5;

enum CancelField : std::size_t {
  kCancelRequestId = 2,
  kCancelExtQdoOrderId,
  kCancelLocalOrderId,
  kCancelFieldCount = 6
};
enum QueryField : std::size_t { kQueryRequestId = 2, kQueryExtQdoOrderId, kQueryKind, kQueryFieldCount };

constexpr char kCancelPrefix[] = "1342|";
constexpr char kQueryPrefix[] = "1340|";

}  // namespace

// A conditional order of any kind that the desk numbered.
struct HeldExtOrder {
  // Kept so a cancel answers with the entry's kind, account and local order number rather than
  // those of the cancel line.
  Kind kind;
  std::string account;
  long localOrderId;
};

struct TriggerDesk::State {
  // Both counters start from the settings and only grow: with the defaults the first entry is
  // numbered 90001 and the first fired trigger places order 70001.
  explicit State(Settings given)
      : settings(std::move(given)),
        nextExtQdoOrderId(settings.firstExtQdoOrderId),
        nextQdoOrderId(settings.firstQdoOrderId) {}

  std::vector<std::string> onEntry(const LineShape& shape, const std::vector<std::string>& fields);
  std::vector<std::string> onCancel(const std::vector<std::string>& fields);
  std::vector<std::string> onQuery(const std::vector<std::string>& fields) const;
  std::vector<std::string> fire(const std::string& instrument, double price);

  // Runs `answer` on a line that has exactly `count` fields, under the lock, then sends
  // what it made.
  template <class Answer>
  void serve(const std::string& text, std::size_t count, SimFront& front, Answer answer) {
    const std::vector<std::string> fields = split(text);
    std::vector<std::string> out;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Every line is recorded, including one with a wrong field count that gets no answer.
      seen.push_back(text);
      if (fields.size() == count) out = answer(fields);
    }
    // Sent after the lock is released, so the desk's mutex is not held while the front sends.
    for (const std::string& line : out) front.send(line);
  }

  std::string entryAnswer(Kind kind, const std::string& account, long localOrderId, long requestId, long extQdoOrderId,
                          long amount) const;
  std::string report(const TriggerOrderHeld& order, long qdoOrderId, short status, const char* message) const;
  std::string queryLine(const TriggerOrderHeld& order, long requestId, long flag) const;

  const Settings settings;
  mutable std::mutex mutex;
  long nextExtQdoOrderId;
  long nextQdoOrderId;
  std::map<long, HeldExtOrder> held;          // every kind, by conditional-order number
  std::map<long, TriggerOrderHeld> triggers;  // the price-trigger book
  std::vector<std::string> seen;
};

std::string TriggerDesk::State::entryAnswer(Kind kind, const std::string& account, long localOrderId, long requestId,
                                            long extQdoOrderId, long amount) const {
  // The order number is 0 since nothing is placed yet; the margin is marginPerLot times amount,
  // e.g. 1000.0 for each of 3 lots gives 3000.
  const long noOrderYet = 0;
  Line line(kEntryAnswer);
  line << localOrderId << noOrderYet << extQdoOrderId << long{kStatusWaiting} << requestId << long{kind}
       << money(settings.marginPerLot * amount) << account;
  return line.text();
}

std::string TriggerDesk::State::report(const TriggerOrderHeld& o, long qdoOrderId, short status,
                                       const char* message) const {
  const long zero = 0;
  const std::string cancelTime = status == kStatusCancelled ? settings.time : std::string();
  Line line(kPriceTriggerReport);
  line << o.account << o.localOrderId << o.instrument << o.insertPrice << o.amount << zero << zero << zero << zero
       << long{o.compareFlag} << o.comparePrice << zero << zero << settings.time << settings.time << qdoOrderId
       << cancelTime << zero << o.extQdoOrderId << money(settings.marginPerLot * o.amount) << o.amount << long{status}
       << settings.sessionId << zero << zero << zero << zero << message << long{status};
  return line.text();
}

std::string TriggerDesk::State::queryLine(const TriggerOrderHeld& o, long requestId, long flag) const {
  const long zero = 0;
  Line line(kPriceTriggerQueryAnswer);
  line << o.account << o.localOrderId << o.instrument << o.insertPrice << o.amount << zero << zero << zero << zero
       << requestId << long{o.compareFlag} << o.comparePrice << zero << zero << std::string() << std::string()
       << o.validate << settings.time << settings.time << settings.date << zero << std::string() << zero
       << o.extQdoOrderId << long{kPriceTrigger} << money(settings.marginPerLot * o.amount) << o.amount
       << long{kStatusWaiting} << flag << long{kStatusWaiting} << zero << zero << zero << zero;
  return line.text();
}

std::vector<std::string> TriggerDesk::State::onEntry(const LineShape& shape, const std::vector<std::string>& f) {
  const std::string& account = f[kAccount];
  const long localOrderId = toLong(f[shape.localOrderId]);
  const long requestId = toLong(f[shape.requestId]);
  // An entry takes the next desk number and is recorded in held; a modification uses the number it
  // names and leaves held alone, even when that number is unknown.
  long ext = shape.extQdoOrderId == 0 ? nextExtQdoOrderId++ : toLong(f[shape.extQdoOrderId]);
  if (shape.extQdoOrderId == 0) held[ext] = HeldExtOrder{shape.kind, account, localOrderId};
  std::vector<std::string> out;
  // Orders of the other kinds are not booked: they are answered with amount 0, hence a zero
  // margin, and get no report.
  if (shape.kind != kPriceTrigger) {
    out.push_back(entryAnswer(shape.kind, account, localOrderId, requestId, ext, 0));
    return out;
  }
  if (shape.extQdoOrderId == 0) {
    triggers[ext] = TriggerOrderHeld{account,
                                     localOrderId,
                                     requestId,
                                     ext,
                                     f[kInstrument],
                                     f[kInsertPrice],
                                     f[kComparePrice],
                                     toLong(f[kAmount]),
                                     static_cast<int>(toLong(f[kCompareFlag])),
                                     f[kValidate]};
  } else if (triggers.count(ext) != 0) {
    // A modification of a booked order changes only its trigger price; one naming an unknown
    // number changes nothing.
    triggers[ext].comparePrice = f[kModifiedComparePrice];
  }
  const auto order = triggers.find(ext);
  // A modification of an unknown number is still answered on 1329, with amount 0 and no 131
  // report.
  const long amount = order == triggers.end() ? 0 : order->second.amount;
  out.push_back(entryAnswer(shape.kind, account, localOrderId, requestId, ext, amount));
  if (order != triggers.end()) out.push_back(report(order->second, 0, kStatusWaiting, kStatusMessage));
  return out;
}

std::vector<std::string> TriggerDesk::State::onCancel(const std::vector<std::string>& f) {
  const long requestId = toLong(f[kCancelRequestId]);
  const long ext = toLong(f[kCancelExtQdoOrderId]);
  const auto found = held.find(ext);
  // An unknown number, including one already cancelled or fired, gets a refusal on 1342 with the
  // front's error code and text.
  if (found == held.end()) {
    Line refusal(kCancelAnswer);
    refusal << requestId << settings.sessionId << f[kAccount] << front_errors::kNoSuchConditionalOrder
            << toLong(f[kCancelLocalOrderId]) << ext << kUnknownOrderText << std::string() << "err";
    return {refusal.text()};
  }
  const HeldExtOrder order = found->second;
  held.erase(found);
  Line answer(kCancelAnswer);
  answer << order.localOrderId << long{0} << ext << long{kStatusCancelled} << requestId << long{order.kind} << money(0)
         << order.account;
  std::vector<std::string> out{answer.text()};
  const auto trigger = triggers.find(ext);
  if (trigger != triggers.end()) {
    // The report is built before the erase, which destroys trigger->second.
    out.push_back(report(trigger->second, 0, kStatusCancelled, kCancelledMessage));
    triggers.erase(trigger);
  }
  return out;
}

std::vector<std::string> TriggerDesk::State::onQuery(const std::vector<std::string>& f) const {
  const long requestId = toLong(f[kQueryRequestId]);
  const long ext = toLong(f[kQueryExtQdoOrderId]);
  const long kind = toLong(f[kQueryKind]);
  // Kinds 2 to 4 get one line carrying only the account and the last-line flag; any other kind, 1
  // included, lists the price-trigger book.
  if (kind >= kMatchTrigger && kind <= kArbitrage) {
    // The other kinds have answers of their own; a simulated book of them is not kept.
    return {(Line(static_cast<int>(kPriceTriggerQueryAnswer + kind - 1)) << f[kAccount] << kLastLine).text()};
  }
  std::vector<const TriggerOrderHeld*> matching;
  for (const auto& entry : triggers) {
    // A number of 0 or less matches every booked order. Only the querying account's orders are
    // listed, in ascending number order since the book is a map.
    const bool named = ext <= 0 || entry.first == ext;
    if (named && entry.second.account == f[kAccount]) matching.push_back(&entry.second);
  }
  // With no match, a single line from an empty order that carries only the account tells the
  // client there is nothing.
  if (matching.empty()) {
    TriggerOrderHeld none;
    none.account = f[kAccount];
    return {queryLine(none, requestId, kLastLine)};
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < matching.size(); ++i) {
    out.push_back(queryLine(*matching[i], requestId, i + 1 == matching.size() ? kLastLine : kMoreLines));
  }
  return out;
}

std::vector<std::string> TriggerDesk::State::fire(const std::string& instrument, double price) {
  std::vector<std::string> out;
  for (auto it = triggers.begin(); it != triggers.end();) {
    const TriggerOrderHeld& order = it->second;
    const double trigger = std::strtod(order.comparePrice.c_str(), nullptr);
    // Compare flag 1 fires at or above, any other flag at or below. With trigger "3500", flag 1
    // fires at 3500.0 but not at 3499.5, and flag 2 fires at 3490. Text that strtod cannot parse
    // counts as 0.
    const bool reached = order.compareFlag == kCompareAtOrAbove ? price >= trigger : price <= trigger;
    if (order.instrument != instrument || !reached) {
      ++it;
      continue;
    }
    // Each fired order gets the next placed-order number (70001, then 70002 with the defaults). It
    // also leaves held, so a later cancel of it is refused.
    out.push_back(report(order, nextQdoOrderId++, kStatusTriggered, kTriggeredMessage));
    held.erase(it->first);
    it = triggers.erase(it);
  }
  return out;
}

TriggerDesk::TriggerDesk() : TriggerDesk(Settings()) {}

TriggerDesk::TriggerDesk(Settings settings) : state_(std::make_shared<State>(std::move(settings))) {}

void TriggerDesk::attach(SimFront& front) {
  // Each handler holds a copy of the shared state, which stays valid after the desk is gone;
  // attaching one desk twice would answer each line twice.
  std::shared_ptr<State> state = state_;
  for (const LineShape& shape : kShapes) {
    front.onLine(shape.prefix, [state, shape](const std::string& line, SimFront& on) {
      state->serve(line, shape.fields, on, [&](const std::vector<std::string>& f) { return state->onEntry(shape, f); });
    });
  }
  front.onLine(kCancelPrefix, [state](const std::string& line, SimFront& on) {
    state->serve(line, kCancelFieldCount, on, [&](const std::vector<std::string>& f) { return state->onCancel(f); });
  });
  front.onLine(kQueryPrefix, [state](const std::string& line, SimFront& on) {
    state->serve(line, kQueryFieldCount, on, [&](const std::vector<std::string>& f) { return state->onQuery(f); });
  });
}

void TriggerDesk::marketPrice(SimFront& front, const std::string& instrument, double price) {
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    out = state_->fire(instrument, price);
  }
  for (const std::string& line : out) front.send(line);
}

std::vector<TriggerOrderHeld> TriggerDesk::book() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  std::vector<TriggerOrderHeld> orders;
  for (const auto& entry : state_->triggers) orders.push_back(entry.second);
  return orders;
}

std::vector<std::string> TriggerDesk::linesSeen() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->seen;
}

}  // namespace korva_sim
