/*
 * Simulates a front's option-settings and combination desks. attach registers set, cancel and
 * query handlers for each of three Kind descriptors, plus handlers for combination requests,
 * combination positions and combination instruments. All handlers share one State through a
 * shared_ptr. Set and cancel lines add or erase entries in a map keyed by kind, account and
 * instrument or exchange, queries list those entries, and combination requests append to a vector
 * that position queries filter. Each handler builds its lines under State's mutex and sends them
 * after releasing it.
 */
#include "sim/option_desk.h"

#include <map>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "sim/front_errors.h"
#include "sim/wire_fields.h"

namespace korva_sim {

namespace {

// Last-line flag values appended to query rows: 1 on the final row, 0 on the others.
constexpr long kLastLine = 1;
constexpr long kMoreLines = 0;
constexpr long kStrategySpread = 1;
constexpr long kPriority = 1;
constexpr char kSetText[] = "set";
constexpr char kCancelledText[] = "cancelled";
constexpr char kNothingText[] = "nothing to cancel";

// The three kinds of setting and the ids of their lines.
struct Kind {
  const char* setPrefix;
  const char* cancelPrefix;
  const char* queryPrefix;
  // Ids given to Line for, in order, the set answer, set report, cancel answer, cancel report and
  // query answer.
  int set, setReport, cancel, cancelReport, query;
  bool namesInstrument;  // keyed by instrument; the perform offset is keyed by exchange
  bool carriesOffset;
  bool answersExchange;  // the exercise-abandon lines leave the exchange out
  bool flagged;          // the query's lines carry a last-line flag
};

// Option offset: keyed by instrument, carries an offset flag and the exchange, and its query rows
// are flagged.
constexpr Kind kOptOffset{"1185|", "1187|", "1044|", 1185, 1186, 1187, 1188, 1044, true, true, true, true};
// Perform offset: keyed by exchange with an offset flag, and its query rows carry no last-line
// flag.
constexpr Kind kPerformOffset{"1180|", "1182|", "1045|", 1180, 1181, 1182, 1183, 1045, false, true, true, false};
// Exercise abandon: keyed by instrument, with no offset and no exchange in its lines.
constexpr Kind kAbandon{"1190|", "1192|", "1047|", 1190, 1191, 1192, 1193, 1047, true, false, false, true};

constexpr char kCombPrefix[] = "1150|";
constexpr char kCombPositionPrefix[] = "1046|";
constexpr char kCombInstrumentPrefix[] = "1048|";
constexpr int kCombAnswer = 1150;
constexpr int kCombReport = 1151;
constexpr int kCombPositionAnswer = 1046;
constexpr int kCombInstrumentAnswer = 1048;

// Wire positions of the set and cancel lines: request id, account, speculator, exchange,
// then the instrument and the offset flag where the kind has them.
enum SettingField : std::size_t { kRequestId = 1, kAccount, kSpeculator, kExchange, kFourth, kFifth };

struct Setting {
  std::string exchange;
  std::string instrument;
  long offset = 0;
};

struct Combination {
  std::string account;
  std::string exchange;
  std::string instrument;
  long speculator = 0;
  long amount = 0;
};

using SettingKey = std::tuple<const Kind*, std::string, std::string>;  // kind, account, instrument or exchange

}  // namespace

struct OptionDesk::State {
  // Combination order ids count up from firstOrderId.
  explicit State(Settings given) : settings(std::move(given)), nextOrderId(settings.firstOrderId) {}

  void onSet(const Kind& kind, bool cancel, const std::string& text, SimFront& front);
  void onQuery(const Kind& kind, const std::string& text, SimFront& front);
  void onComb(const std::string& text, SimFront& front);
  void onCombPositions(const std::string& text, SimFront& front);
  void onCombInstruments(const std::string& text, SimFront& front);

  std::string answer(const Kind& kind, int id, long requestId, const std::string& account, const Setting& s) const;
  std::string report(const Kind& kind, int id, const std::string& account, const Setting& s, long code,
                     const char* text) const;

  const Settings settings;
  std::mutex mutex;
  long nextOrderId;
  std::map<SettingKey, Setting> held;
  std::vector<Combination> combined;
};

// Answer field order: request id, account, then the exchange, instrument and offset where the kind
// carries them.
std::string OptionDesk::State::answer(const Kind& kind, int id, long requestId, const std::string& account,
                                      const Setting& s) const {
  Line line(id);
  line << requestId << account;
  if (kind.answersExchange) line << s.exchange;
  if (kind.namesInstrument) line << s.instrument;
  if (kind.carriesOffset) line << s.offset;
  return line.text();
}

// Unlike the answer, a report puts the exchange before the account and ends with a status code and
// text.
std::string OptionDesk::State::report(const Kind& kind, int id, const std::string& account, const Setting& s, long code,
                                      const char* text) const {
  Line line(id);
  if (kind.answersExchange) line << s.exchange;
  line << account;
  if (kind.namesInstrument) line << s.instrument;
  if (kind.carriesOffset) line << s.offset;
  line << code << text;
  return line.text();
}

void OptionDesk::State::onSet(const Kind& kind, bool cancel, const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  // With kFourth = 5: option offset needs 7 pieces, perform offset 6 (offset at index 5) and
  // abandon 6 (instrument at index 5). Any other count is ignored without an answer.
  const std::size_t fields = kFourth + (kind.namesInstrument ? 1 : 0) + (kind.carriesOffset ? 1 : 0);
  if (f.size() != fields) return;
  Setting s{f[kExchange], kind.namesInstrument ? f[kFourth] : std::string(), 0};
  if (kind.carriesOffset) s.offset = toLong(f[kind.namesInstrument ? kFifth : kFourth]);
  // Perform offset is keyed by exchange, so one account holds one such setting per exchange.
  const SettingKey key{&kind, f[kAccount], kind.namesInstrument ? s.instrument : s.exchange};
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    out.push_back(answer(kind, cancel ? kind.cancel : kind.set, toLong(f[kRequestId]), f[kAccount], s));
    if (!cancel) {
      // A repeated set for the same key overwrites the stored setting, and the report always
      // states success.
      held[key] = s;
      out.push_back(report(kind, kind.setReport, f[kAccount], s, kStatusOk, kSetText));
    } else if (held.erase(key) > 0) {
      out.push_back(report(kind, kind.cancelReport, f[kAccount], s, kStatusOk, kCancelledText));
    } else {
      out.push_back(report(kind, kind.cancelReport, f[kAccount], s, front_errors::kNothingToCancel, kNothingText));
    }
  }
  // Sent after the lock is released, in the order built: the answer first, then its report.
  for (const std::string& line : out) front.send(line);
}

void OptionDesk::State::onQuery(const Kind& kind, const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  // At least five pieces are needed so that the account and the option offset's instrument index
  // exist.
  if (f.size() <= kExchange) return;
  const long requestId = toLong(f[kRequestId]);
  // The option offset query names the instrument before the exchange.
  const std::size_t instrumentAt = &kind == &kOptOffset ? kExchange : kFourth;
  const std::string filter = kind.namesInstrument && f.size() > instrumentAt ? f[instrumentAt] : std::string();
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<const Setting*> found;
    for (const auto& [key, s] : held) {
      if (std::get<0>(key) == &kind && std::get<1>(key) == f[kAccount] && (filter.empty() || filter == s.instrument)) {
        found.push_back(&s);
      }
    }
    // The default setting lives until the rows below are built from it.
    const Setting none;
    if (found.empty()) found.push_back(&none);  // one empty line, so that the application stops waiting
    for (std::size_t i = 0; i < found.size(); ++i) {
      std::string row = answer(kind, kind.query, requestId, f[kAccount], *found[i]);
      // Two found settings give flags 0 then 1; a single one, or the empty placeholder, gives 1.
      if (kind.flagged) row += "|" + std::to_string(i + 1 == found.size() ? kLastLine : kMoreLines);
      out.push_back(row);
    }
  }
  for (const std::string& line : out) front.send(line);
}

// Wire positions of the combination request's fields.
enum CombField : std::size_t {
  kCombRequestId = 1,
  kCombLocalOrderId,
  kCombAccount,
  kCombExchange,
  kCombInstrument,
  kCombSpeculator,
  kCombStatus,
  kCombAmount,
  kCombOwnSpeculator,
  // Ten pieces, index 0 being the command "1150".
  kCombFieldCount
};

// A wrong field count is ignored without an answer. Each accepted request takes the next order id
// and is appended permanently, since no handler removes combinations.
void OptionDesk::State::onComb(const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  if (f.size() != kCombFieldCount) return;
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    const long orderId = nextOrderId++;
    const Combination c{f[kCombAccount], f[kCombExchange], f[kCombInstrument], toLong(f[kCombSpeculator]),
                        toLong(f[kCombAmount])};
    combined.push_back(c);
    // The answer echoes the request id, the client's local order id and its status field, and adds
    // the new order id, the desk's session id and an accepted status.
    out.push_back((Line(kCombAnswer) << toLong(f[kCombRequestId]) << f[kCombLocalOrderId] << orderId
                                     << settings.sessionId << kStatusAccepted << c.exchange << c.account << c.instrument
                                     << c.speculator << f[kCombStatus] << c.amount)
                      .text());
    // The report repeats the answer without the request id and adds an ok status with the text
    // "set".
    out.push_back((Line(kCombReport) << f[kCombLocalOrderId] << orderId << settings.sessionId << kStatusAccepted
                                     << c.exchange << c.account << c.instrument << c.speculator << f[kCombStatus]
                                     << c.amount << kStatusOk << kSetText)
                      .text());
  }
  for (const std::string& line : out) front.send(line);
}

enum CombPositionField : std::size_t {
  kPositionsRequestId = 1,
  kPositionsAccount,
  kPositionsExchange,
  kPositionsInstrument,
  // Seven pieces are required. Only the request id, account and instrument are read; the exchange
  // does not filter.
  kPositionsFieldCount = 7
};

void OptionDesk::State::onCombPositions(const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  if (f.size() != kPositionsFieldCount) return;
  const long requestId = toLong(f[kPositionsRequestId]);
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<const Combination*> found;
    for (const Combination& c : combined) {
      const std::string& filter = f[kPositionsInstrument];
      if (c.account == f[kPositionsAccount] && (filter.empty() || filter == c.instrument)) found.push_back(&c);
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Combination& c = *found[i];
      // Margin is marginPerLot times the amount: 1000 per lot on an amount of 3 gives 3000.
      out.push_back((Line(kCombPositionAnswer) << requestId << c.account << c.exchange << c.instrument << c.speculator
                                               << settings.marginPerLot * c.amount << c.amount
                                               << (i + 1 == found.size() ? kLastLine : kMoreLines))
                        .text());
    }
    if (out.empty()) {
      // With no match, one placeholder row with the last-line flag still ends the query.
      out.push_back((Line(kCombPositionAnswer) << requestId << f[kPositionsAccount] << "|||||" << kLastLine).text());
    }
  }
  for (const std::string& line : out) front.send(line);
}

// Four pieces: command, request id, account and exchange.
enum CombInstrumentField : std::size_t { kListRequestId = 1, kListAccount, kListExchange, kListFieldCount };

void OptionDesk::State::onCombInstruments(const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  if (f.size() != kListFieldCount) return;
  // An empty exchange, or the configured one, lists the single configured instrument; any other
  // exchange gets only the placeholder.
  const bool listed = f[kListExchange].empty() || f[kListExchange] == settings.combinationExchange;
  Line line(kCombInstrumentAnswer);
  line << toLong(f[kListRequestId]) << f[kListAccount];
  if (listed) {
    line << settings.combinationExchange << settings.combinationInstrument << kStrategySpread << kPriority << long{0}
         << kLastLine;
  } else {
    line << "|||||" << kLastLine;
  }
  // Exactly one line is sent, always carrying the last-line flag.
  front.send(line.text());
}

OptionDesk::OptionDesk() : OptionDesk(Settings()) {}

OptionDesk::OptionDesk(Settings settings) : state_(std::make_shared<State>(std::move(settings))) {}

void OptionDesk::attach(SimFront& front) {
  std::shared_ptr<State> state = state_;
  // The kinds are namespace constants, so the captured pointers stay valid. onQuery recognises the
  // option offset by address, so handlers must pass these objects and not copies.
  for (const Kind* kind : {&kOptOffset, &kPerformOffset, &kAbandon}) {
    front.onLine(kind->setPrefix,
                 [state, kind](const std::string& line, SimFront& on) { state->onSet(*kind, false, line, on); });
    front.onLine(kind->cancelPrefix,
                 [state, kind](const std::string& line, SimFront& on) { state->onSet(*kind, true, line, on); });
    front.onLine(kind->queryPrefix,
                 [state, kind](const std::string& line, SimFront& on) { state->onQuery(*kind, line, on); });
  }
  using Handler = void (State::*)(const std::string&, SimFront&);
  const std::pair<const char*, Handler> handlers[] = {
      {kCombPrefix, &State::onComb},
      {kCombPositionPrefix, &State::onCombPositions},
      {kCombInstrumentPrefix, &State::onCombInstruments},
  };
  for (const auto& [prefix, handler] : handlers) {
    front.onLine(prefix,
                 [state, handler = handler](const std::string& line, SimFront& on) { ((*state).*handler)(line, on); });
  }
}

}  // namespace korva_sim
