/*
 * Answers the front's query lines from a book of orders supplied as a function, such as
 * OrderDesk::bookView, together with instrument, spread and account settings. attach registers one
 * handler per query command from a table that gives each command's minimum field count and its
 * member answer; a null member answers an empty list. Multi-line answers are built as Line objects
 * with a placeholder where the last-line flag goes. sendAnswer then swaps that placeholder for "1"
 * on the last line and "0" on the others. Each query calls book() afresh, so it reflects the order
 * desk at that moment; the capital and instrument queries send a single line with no flag.
 */
#include "sim/query_desk.h"

#include <map>
#include <utility>

#include "sim/front_errors.h"
#include "sim/wire_fields.h"

namespace korva_sim {

namespace {

// Each query's command number is also the command of its answer lines.
constexpr int kCapital = 1030;
constexpr int kPosition = 1031;
constexpr int kOrders = 1032;
constexpr int kTrades = 1033;
constexpr int kInstrument = 1034;
constexpr int kArbitrageInstruments = 1035;
constexpr int kExchangeInstruments = 1036;
constexpr int kPositionDetail = 1041;
constexpr int kArbitrageDetail = 1043;
constexpr int kTradeCodes = 1071;

// Fields of the query lines that the desk reads (after the command id).
constexpr std::size_t kRequestIdField = 1;
// Every query this desk reads keeps its account at position 2 and its request id at 1.
constexpr std::size_t kAccountField = 2;
constexpr std::size_t kOrderQueryOrderField = 7;  // qdoOrderID of 1032
// The instrument query and both exchange-filtered queries share position 3.
constexpr std::size_t kInstrumentQueryIdField = 3;
constexpr std::size_t kExchangeQueryField = 3;

// Counts of empty fields written into each answer ahead of its flag or its trailing fields,
// keeping later fields at their wire positions.
constexpr std::size_t kPositionSkipped = 9;
constexpr std::size_t kDetailSkipped = 6;
constexpr std::size_t kOrderSkipped = 8;
constexpr std::size_t kTradeSkipped = 12;
constexpr std::size_t kArbitrageSkipped = 7;
constexpr std::size_t kInstrumentSkipped = 4;
constexpr long kFuturesType = 0;
constexpr long kNormalClientCode = 1;
constexpr char kTradingDay[] = "20241212";
// Must not appear inside any field value, because sendAnswer replaces only the first occurrence in
// each line.
constexpr char kFlagMark[] = "#flag#";
constexpr char kMaturity[] = "20250321";

// Each empty string becomes one empty field.
void skip(Line& line, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) line << std::string();
}

// Marks the last of the lines and sends them. An empty answer is one line that ends
// after the request id, which the client takes as a last line.
void sendAnswer(SimFront& front, std::vector<Line> lines, int command, long requestId) {
  if (lines.empty()) {
    // The empty answer carries only the request id, with no flag field.
    front.send((Line(command) << requestId).text());
    return;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string text = lines[i].text();
    // Example: three lines get flags 0, 0 and 1; a single line gets 1.
    const std::string flag = i + 1 == lines.size() ? "1" : "0";
    // Every line passed in must already hold the mark through flagPlace.
    text.replace(text.find(kFlagMark), sizeof kFlagMark - 1, flag);
    front.send(text);
  }
}

// Where the last-line flag goes, filled in once the answer's lines are counted.
Line& flagPlace(Line& line) { return line << kFlagMark; }

// Running totals for one instrument and side, summed over all of its filled orders.
struct Holding {
  std::string exchange;
  std::string buySell;
  long lots = 0;
  double cost = 0;
  double margin = 0;
};

}  // namespace

struct QueryDesk::State {
  State(std::function<std::vector<BookedOrder>()> bookView, Settings given)
      : book(std::move(bookView)), settings(std::move(given)) {}

  // Calls book() on every use, keeping only orders with filled lots, so resting and cancelled
  // orders never appear in positions, details, trades or capital.
  std::vector<BookedOrder> filled() const {
    std::vector<BookedOrder> out;
    for (const BookedOrder& b : book()) {
      if (b.filledAmount > 0) out.push_back(b);
    }
    return out;
  }
  // Linear lookup by instrument id; returns null for an instrument not in settings, and the
  // pointer refers into settings.instruments.
  const DeskInstrument* instrument(const std::string& id) const {
    for (const DeskInstrument& i : settings.instruments) {
      if (i.instrument == id) return &i;
    }
    return nullptr;
  }

  void positions(const std::vector<std::string>& f, SimFront& front) const;
  void positionDetails(const std::vector<std::string>& f, SimFront& front) const;
  void capital(const std::vector<std::string>& f, SimFront& front) const;
  void orders(const std::vector<std::string>& f, SimFront& front) const;
  void trades(const std::vector<std::string>& f, SimFront& front) const;
  void instrumentParameters(const std::vector<std::string>& f, SimFront& front) const;
  void arbitrageInstruments(const std::vector<std::string>& f, SimFront& front) const;
  void exchangeInstruments(const std::vector<std::string>& f, SimFront& front) const;
  void tradeCodes(const std::vector<std::string>& f, SimFront& front) const;

  std::function<std::vector<BookedOrder>()> book;
  Settings settings;
};

void QueryDesk::State::positions(const std::vector<std::string>& f, SimFront& front) const {
  const long requestId = toLong(f[kRequestIdField]);
  // Map order sorts the answer lines by instrument, then by side.
  std::map<std::pair<std::string, std::string>, Holding> held;  // by instrument and side
  for (const BookedOrder& b : filled()) {
    Holding& h = held[{b.order.instrument, b.order.buySell}];
    const DeskInstrument* known = instrument(b.order.instrument);
    // An instrument missing from settings gets an empty exchange.
    h.exchange = known != nullptr ? known->exchange : std::string();
    h.buySell = b.order.buySell;
    h.lots += b.filledAmount;
    h.cost += std::strtod(b.order.price.c_str(), nullptr) * b.filledAmount;
    h.margin += b.margin;
  }
  std::vector<Line> lines;
  for (const auto& [key, h] : held) {
    // lots is never 0 here because filled() keeps only orders with filled lots. Example: fills of
    // 2 lots at 100 and 1 lot at 103 give cost 303 and an average of 101.
    const double average = h.cost / h.lots;
    const long noneYesterday = 0;
    Line line(kPosition);
    line << requestId << f[kAccountField] << key.first << h.buySell << h.lots << noneYesterday << h.lots << h.lots
         << average << 0.0 << 0.0 << 0.0 << h.margin << 0.0 << h.exchange << long{0} << average << h.lots
         << noneYesterday << settings.clientId << noneYesterday << average << noneYesterday << 0.0;
    skip(line, kPositionSkipped);
    flagPlace(line) << kFuturesType;
    lines.push_back(line);
  }
  sendAnswer(front, lines, kPosition, requestId);
}

void QueryDesk::State::positionDetails(const std::vector<std::string>& f, SimFront& front) const {
  const long requestId = toLong(f[kRequestIdField]);
  std::vector<Line> lines;
  // Each filled order is its own line, never merged, unlike the position query.
  for (const BookedOrder& b : filled()) {
    const DeskInstrument* known = instrument(b.order.instrument);
    Line line(kPositionDetail);
    // An unknown instrument gets an empty exchange and a last settlement of 0.
    line << requestId << f[kAccountField] << (known != nullptr ? known->exchange : "") << b.order.instrument
         << b.order.buySell << std::strtod(b.order.price.c_str(), nullptr) << b.filledAmount
         << "T" + std::to_string(b.qdoOrderId) << kTradingDay << 0.0 << 0.0 << 0.0 << b.margin << long{0}
         << settings.clientId << (known != nullptr ? known->lastSettlement : 0.0) << b.qdoOrderId
         << b.order.customCategory << long{1} << long{0} << long{0};
    skip(line, kDetailSkipped);
    flagPlace(line) << kFuturesType;
    lines.push_back(line);
  }
  sendAnswer(front, lines, kPositionDetail, requestId);
}

// Sends one line with no last-line flag, summed over all filled orders of every account.
void QueryDesk::State::capital(const std::vector<std::string>& f, SimFront& front) const {
  double fees = 0;
  double margin = 0;
  for (const BookedOrder& b : filled()) {
    fees += b.fee;
    margin += b.margin;
  }
  // Example: starting equity 100000, fees 1.5 and margin 3000 give equity 99998.5 and available
  // 96998.5, which is then sent in two fields.
  const double equity = settings.startingEquity - fees;
  const double available = equity - margin;
  Line line(kCapital);
  line << toLong(f[kRequestIdField]) << f[kAccountField] << settings.startingEquity << equity << 0.0 << 0.0 << 0.0
       << margin << fees << available << available << margin / equity << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
       << settings.currency << 0.0 << 0.0 << 0.0 << 0.0;
  front.send(line.text());
}

void QueryDesk::State::orders(const std::vector<std::string>& f, SimFront& front) const {
  const long requestId = toLong(f[kRequestIdField]);
  // An order number of 0 or less lists every booked order.
  const long onlyOrder = toLong(f[kOrderQueryOrderField]);
  std::vector<Line> lines;
  // Uses the whole book rather than filled(), so resting and cancelled orders are listed too.
  for (const BookedOrder& b : book()) {
    if (onlyOrder > 0 && b.qdoOrderId != onlyOrder) continue;
    const OrderSeen& o = b.order;
    // A cancelled order reports its full amount as cancelled, since orders are never part-filled.
    const long cancelled = b.status == OrderDesk::kStatusCancelled ? o.amount : 0;
    const DeskInstrument* known = instrument(o.instrument);
    Line line(kOrders);
    line << requestId << o.instrument << settings.clientId << (known != nullptr ? known->exchange : "") << o.openClose
         << "09:30:00" << o.buySell << o.speculator << "09:30:00"
         << "sim" << o.insertType << long{b.status} << b.qdoOrderId << o.amount << b.filledAmount << cancelled
         << o.price << (b.filledAmount > 0 ? o.price : "0.0000") << o.account << o.customCategory << b.margin << b.fee
         << o.localOrderId << o.profitLossPrice << o.orderProperty;
    skip(line, kOrderSkipped);
    line << o.orderType << b.orderSysId;
    flagPlace(line) << o.instrumentType << long{0} << long{0};
    lines.push_back(line);
  }
  sendAnswer(front, lines, kOrders, requestId);
}

void QueryDesk::State::trades(const std::vector<std::string>& f, SimFront& front) const {
  const long requestId = toLong(f[kRequestIdField]);
  std::vector<Line> lines;
  // One trade per filled order, with the same "T" plus front number id the order desk put in its
  // trade report.
  for (const BookedOrder& b : filled()) {
    const OrderSeen& o = b.order;
    const DeskInstrument* known = instrument(o.instrument);
    Line line(kTrades);
    line << requestId << o.instrument << settings.clientId << (known != nullptr ? known->exchange : "") << o.openClose
         << o.buySell << o.speculator << "09:30:00"
         << "T" + std::to_string(b.qdoOrderId) << b.qdoOrderId << b.filledAmount << o.price << 0.0 << long{0}
         << o.localOrderId << o.customCategory << b.fee << o.account << b.orderSysId;
    skip(line, kTradeSkipped);
    line << o.orderType;
    flagPlace(line) << o.instrumentType << long{0} << long{0};
    lines.push_back(line);
  }
  sendAnswer(front, lines, kTrades, requestId);
}

void QueryDesk::State::instrumentParameters(const std::vector<std::string>& f, SimFront& front) const {
  const long requestId = toLong(f[kRequestIdField]);
  const DeskInstrument* known = instrument(f[kInstrumentQueryIdField]);
  // Unknown instruments get an error line in the same layout as the order desk's cancel error,
  // with no flag.
  if (known == nullptr) {
    const long noSession = 0;
    const long noOrder = 0;
    front.send((Line(kInstrument) << requestId << noSession << f[kAccountField] << front_errors::kNoSuchInstrument
                                  << noOrder << noOrder << "no such instrument" << f[kInstrumentQueryIdField] << "err")
                   .text());
    return;
  }
  const DeskInstrument& i = *known;
  // Price limits sit 10% either side of the last settlement: 4000 gives 4400 and 3600.
  const double limit = i.lastSettlement * 0.1;
  Line line(kInstrument);
  line << requestId << i.instrument << i.marginRatio << i.marginRatio << 0.0 << i.feePerLot << 0.0 << i.feePerLot << 0.0
       << i.feePerLot << i.multiplier << i.tick << i.maxLots << long{0} << 0.0 << i.lastSettlement + limit
       << i.lastSettlement - limit << i.lastSettlement << i.lastSettlement << 0.0 << long{0} << 0.0 << 0.0 << 0.0
       << 0.0;
  skip(line, kInstrumentSkipped);
  line << kMaturity << kFuturesType;
  front.send(line.text());
}

void QueryDesk::State::arbitrageInstruments(const std::vector<std::string>& f, SimFront& front) const {
  const long requestId = toLong(f[kRequestIdField]);
  const std::string& exchange = f[kExchangeQueryField];
  std::vector<Line> lines;
  for (const auto& [spreadExchange, spread] : settings.spreads) {
    // An empty exchange field lists spreads of every exchange.
    if (!exchange.empty() && exchange != spreadExchange) continue;
    Line line(kArbitrageInstruments);
    // The spread name fills two fields, followed by fixed numbers.
    line << requestId << spreadExchange << spread << spread << 50.0 << -50.0 << 0.2;
    skip(line, kArbitrageSkipped);
    flagPlace(line);
    lines.push_back(line);
  }
  sendAnswer(front, lines, kArbitrageInstruments, requestId);
}

void QueryDesk::State::exchangeInstruments(const std::vector<std::string>& f, SimFront& front) const {
  const long requestId = toLong(f[kRequestIdField]);
  const std::string& exchange = f[kExchangeQueryField];
  std::vector<Line> lines;
  for (const DeskInstrument& i : settings.instruments) {
    // As with spreads, an empty exchange field lists every instrument.
    if (!exchange.empty() && exchange != i.exchange) continue;
    const double limit = i.lastSettlement * 0.1;
    Line line(kExchangeInstruments);
    line << requestId << i.exchange << i.instrument << i.product << i.maxLots << i.multiplier << i.tick
         << i.lastSettlement + limit << i.lastSettlement - limit << i.lastSettlement << i.lastSettlement << 0.0
         << long{0} << i.instrument.substr(0, 2) << kMaturity << long{0} << 0.0 << 0.0 << i.maxLots / 2 << "" << long{1}
         << 0.0 << std::string() << kMaturity;
    flagPlace(line) << kFuturesType;
    lines.push_back(line);
  }
  sendAnswer(front, lines, kExchangeInstruments, requestId);
}

void QueryDesk::State::tradeCodes(const std::vector<std::string>& f, SimFront& front) const {
  const long requestId = toLong(f[kRequestIdField]);
  // The map removes duplicates and sorts exchanges, giving one line per distinct exchange.
  std::map<std::string, bool> exchanges;
  for (const DeskInstrument& i : settings.instruments) exchanges[i.exchange] = true;
  std::vector<Line> lines;
  for (const auto& entry : exchanges) {
    Line line(kTradeCodes);
    line << requestId << f[kAccountField] << entry.first << settings.clientId << long{0} << kNormalClientCode;
    flagPlace(line);
    lines.push_back(line);
  }
  sendAnswer(front, lines, kTradeCodes, requestId);
}

QueryDesk::QueryDesk(std::function<std::vector<BookedOrder>()> book, Settings settings)
    : state_(std::make_shared<State>(std::move(book), std::move(settings))) {}

// Builds on the order desk's book view, which keeps the order state alive even after the order
// desk is destroyed.
QueryDesk::QueryDesk(const OrderDesk& orders) : QueryDesk(orders.bookView(), Settings()) {}

void QueryDesk::attach(SimFront& front) {
  using Answer = void (State::*)(const std::vector<std::string>&, SimFront&) const;
  // The fields each query carries at least, the command id included.
  const struct {
    // Command number; the handler is registered for this number followed by "|".
    int command;
    // The minimum number of split fields, the command id included; shorter lines are dropped and
    // longer ones accepted.
    std::size_t fields;
    // Null for a query the desk answers with an empty list.
    Answer answer;
  } queries[] = {
      {kCapital, 4, &State::capital},
      {kPosition, 6, &State::positions},
      {kOrders, 11, &State::orders},
      {kTrades, 10, &State::trades},
      {kInstrument, 7, &State::instrumentParameters},
      {kArbitrageInstruments, 4, &State::arbitrageInstruments},
      {kExchangeInstruments, 5, &State::exchangeInstruments},
      {kPositionDetail, 5, &State::positionDetails},
      {kArbitrageDetail, 5, nullptr},
      {kTradeCodes, 3, &State::tradeCodes},
  };
  // Shared ownership keeps State alive for as long as the front holds any handler.
  std::shared_ptr<const State> state = state_;
  for (const auto& query : queries) {
    const int command = query.command;
    const std::size_t fields = query.fields;
    // Copied into locals so that each lambda captures plain values rather than an element of the
    // local table, which ends with attach.
    const Answer answer = query.answer;
    front.onLine(std::to_string(command) + "|",
                 [state, command, fields, answer](const std::string& text, SimFront& on) {
                   const std::vector<std::string> f = split(text);
                   if (f.size() < fields) return;
                   if (answer == nullptr) {
                     // Sends the bare request-id line that the client takes as an empty last line.
                     sendAnswer(on, {}, command, toLong(f[kRequestIdField]));  // the desk holds no combinations
                     return;
                   }
                   ((*state).*answer)(f, on);
                 });
  }
}

}  // namespace korva_sim
