/*
 * Implements the simulated front's market-maker quote desk. attach registers one handler per
 * command prefix, and each handler splits the incoming line, checks its field count, updates the
 * shared State under its mutex, and then sends the answer and report lines. Quotes and requests
 * for quote take their numbers from one counter, and each report takes the next private-topic
 * number. Accepted quotes stay in `held` and can then be cancelled by a 1122 line, and requests
 * for quote stay in `asked`. Both lists only grow; the three queries read them, and so does
 * quotes().
 */
#include "sim/quote_desk.h"

#include <mutex>
#include <utility>

#include "sim/front_errors.h"
#include "sim/wire_fields.h"

namespace korva_sim {

namespace {

constexpr char kQuotePrefix[] = "1121|";
constexpr char kQuoteCancelPrefix[] = "1122|";
constexpr char kForQuotePrefix[] = "1221|";
constexpr char kQuoteOrderQueryPrefix[] = "1136|";
constexpr char kQuoteNoticeQueryPrefix[] = "1137|";
constexpr char kForQuoteQueryPrefix[] = "1138|";
// Command numbers of the lines the desk sends back: the answers reuse the request's number, and
// the private reports have their own.
constexpr int kQuoteAnswer = 1121;
constexpr int kQuoteCancelAnswer = 1122;
constexpr int kForQuoteAnswer = 1221;
constexpr int kQuoteOrderQueryAnswer = 1136;
constexpr int kQuoteNoticeQueryAnswer = 1137;
constexpr int kForQuoteQueryAnswer = 1138;
constexpr int kQuoteReport = 121;
constexpr int kQuoteCancelReport = 122;
constexpr int kForQuoteReport = 223;
// The last field of every query-answer line: 1 marks the final line of an answer, and 0 means more
// lines follow.
constexpr long kLastLine = 1;
constexpr long kMoreLines = 0;
constexpr long kNoticeSource = 1;
constexpr char kUnknownQuoteText[] = "quote not found";

// Wire positions of the quote line's fields.
enum QuoteField : std::size_t {
  // Field 0 is the command number, so the first data field starts at 1; kQuoteFieldCount is the
  // exact split size onQuote accepts (18).
  kAccount = 1,
  kRequestId,
  kLocalOrderId,
  kInsertType,
  kInstrument,
  kQuoteId,
  kInstrumentType,
  kBuyAmount,
  kSellAmount,
  kBuyPrice,
  kSellPrice,
  kBuyOpenClose,
  kSellOpenClose,
  kBuySpeculator,
  kSellSpeculator,
  kStayTime,
  kCustomCategory,
  kQuoteFieldCount
};

// Wire positions of the quote cancel line's fields.
enum CancelField : std::size_t {
  // kCancelFieldCount (10) is the only split size onCancel accepts.
  kCancelAccount = 1,
  kCancelQdoOrderId,
  kCancelLocalOrderId,
  kCancelInstrument,
  kCancelRequestId,
  kCancelSessionId,
  kCancelExchange,
  kCancelOrderSysId,
  kCancelBuySell,
  kCancelFieldCount
};

enum ForQuoteField : std::size_t { kAskRequestId = 1, kAskAccount, kAskInstrument, kAskFieldCount };

enum QuoteOrderQueryField : std::size_t {
  // kOrdersExchange and kOrdersStatus take their positions here, but the matching in
  // onQuoteOrderQuery reads only the ids, the account and the instrument.
  kOrdersRequestId = 1,
  kOrdersExchange,
  kOrdersAccount,
  kOrdersLocalOrderId,
  kOrdersQdoOrderId,
  kOrdersStatus,
  kOrdersInstrument,
  kOrdersFieldCount
};

// The notice and request-for-quote queries share one layout.
enum AskQueryField : std::size_t {
  kQueryAccount = 1,
  kQueryRequestId,
  kQueryExchange,
  kQueryInstrument,
  kAskQueryFieldCount
};

// Precondition: `f` holds kQuoteFieldCount entries, which onQuote checks before calling. Text
// fields are copied as they came, and only the ids and amounts go through toLong.
QuoteSeen readQuote(const std::vector<std::string>& f) {
  QuoteSeen q;
  q.account = f[kAccount];
  q.requestId = toLong(f[kRequestId]);
  q.localOrderId = toLong(f[kLocalOrderId]);
  q.insertType = f[kInsertType];
  q.instrument = f[kInstrument];
  q.quoteId = f[kQuoteId];
  q.instrumentType = f[kInstrumentType];
  q.buyAmount = toLong(f[kBuyAmount]);
  q.sellAmount = toLong(f[kSellAmount]);
  q.buyPrice = f[kBuyPrice];
  q.sellPrice = f[kSellPrice];
  q.buyOpenClose = f[kBuyOpenClose];
  q.sellOpenClose = f[kSellOpenClose];
  q.buySpeculator = f[kBuySpeculator];
  q.sellSpeculator = f[kSellSpeculator];
  q.stayTime = f[kStayTime];
  q.customCategory = f[kCustomCategory];
  return q;
}

// A quote the desk accepted, with the numbers it gave it.
struct HeldQuote {
  QuoteSeen quote;
  // Number from the shared nextQdoOrderId counter. Reports turn it into the exchange ids "Q", "B"
  // and "S" followed by the number.
  long qdoOrderId;
  // kStatusAccepted while the quote rests; onCancel sets kStatusCancelled, after which findQuote
  // skips it but queries still list it.
  short status;
};

// A request for quote the desk announced.
struct AskedQuote {
  std::string account;
  std::string instrument;
  long qdoOrderId;
};

// An empty filter matches every value; otherwise it needs an exact, case-sensitive match.
bool matchesFilter(const std::string& filter, const std::string& value) { return filter.empty() || filter == value; }

// A query's answer: one line per record that `matches`, the last one flagged; when none
// matches, the `empty` last line, so that the application stops waiting.
template <class Record, class Matches, class Write>
std::vector<std::string> answerRows(const std::vector<Record>& records, Matches matches, Write write,
                                    const Line& empty) {
  // Pointers into `records` stay valid because every caller holds the desk mutex and nothing
  // changes the vector while the answer is built.
  std::vector<const Record*> found;
  for (const Record& record : records) {
    if (matches(record)) found.push_back(&record);
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < found.size(); ++i) {
    // The flag goes on the last match only. With three matches, the flags are 0, 0, 1.
    out.push_back(write(*found[i], i + 1 == found.size() ? kLastLine : kMoreLines));
  }
  if (out.empty()) out.push_back(empty.text());
  return out;
}

}  // namespace

struct QuoteDesk::State {
  // Works only because `settings` is declared before both counters: the counters are initialized
  // from the member `settings`, not from the moved-from `given`.
  explicit State(Settings given)
      : settings(std::move(given)), nextQdoOrderId(settings.firstQdoOrderId), nextTopicId(settings.firstTopicId) {}

  void onQuote(const std::string& line, SimFront& front);
  void onCancel(const std::string& line, SimFront& front);
  void onForQuote(const std::string& line, SimFront& front);
  void onQuoteOrderQuery(const std::string& line, SimFront& front);
  void onNoticeQuery(const std::string& line, SimFront& front);
  void onForQuoteQuery(const std::string& line, SimFront& front);

  // With qdoOrderId 70001, side "Q" gives "Q70001", and "N" gives the notice id "N70001".
  std::string sysId(long qdoOrderId, const char* side) const { return side + std::to_string(qdoOrderId); }
  // Lots are the buy and sell amounts added together. Buying 2 and selling 3 gives 5 lots, so the
  // default settings charge a fee of 2.5 and a margin of 5000.
  double lots(const QuoteSeen& q) const { return static_cast<double>(q.buyAmount + q.sellAmount); }
  std::string quoteAnswer(const HeldQuote& held) const;
  std::string quoteReport(const HeldQuote& held, long topic) const;
  std::string cancelAnswer(const HeldQuote& held, long requestId) const;
  std::string cancelReport(const HeldQuote& held, const std::string& buySell, long topic) const;
  std::string quoteOrderLine(const HeldQuote& held, long requestId, long flag) const;
  HeldQuote* findQuote(long qdoOrderId, long localOrderId, const std::string& account);

  const Settings settings;
  mutable std::mutex mutex;
  long nextQdoOrderId;
  long nextTopicId;
  std::vector<HeldQuote> held;
  std::vector<AskedQuote> asked;
};

// The 1121 answer reports fee and margin for the quote's total lots, and repeats the application's
// local order id and request id so it can match the answer to its quote.
std::string QuoteDesk::State::quoteAnswer(const HeldQuote& h) const {
  const QuoteSeen& q = h.quote;
  Line line(kQuoteAnswer);
  line << q.localOrderId << h.qdoOrderId << q.requestId << money(settings.feePerLot * lots(q))
       << money(settings.marginPerLot * lots(q)) << settings.time << long{h.status} << q.customCategory << q.instrument
       << q.account << q.quoteId << settings.sessionId << settings.clientId;
  return line.text();
}

// The 121 private report carries the quote's exchange ids for the whole quote and for each side,
// and ends with the topic number onQuote passes in.
std::string QuoteDesk::State::quoteReport(const HeldQuote& h, long topic) const {
  const QuoteSeen& q = h.quote;
  Line line(kQuoteReport);
  line << settings.exchange << settings.clientId << sysId(h.qdoOrderId, "Q") << sysId(h.qdoOrderId, "B")
       << sysId(h.qdoOrderId, "S") << q.instrument << q.localOrderId << settings.seat << q.buyOpenClose
       << q.sellOpenClose << q.buySpeculator << q.buyAmount << q.sellAmount << q.buyPrice << q.sellPrice << h.qdoOrderId
       << long{h.status} << q.account << q.instrumentType << settings.time << std::string() << settings.teller
       << settings.sessionId << q.quoteId << std::string() << q.customCategory << topic;
  return line.text();
}

std::string QuoteDesk::State::cancelAnswer(const HeldQuote& h, long requestId) const {
  const QuoteSeen& q = h.quote;
  Line line(kQuoteCancelAnswer);
  line << q.localOrderId << h.qdoOrderId << requestId << long{h.status} << q.customCategory << q.instrument << q.account
       << q.quoteId << settings.sessionId << settings.clientId;
  return line.text();
}

// The 122 report passes on the cancel line's buy/sell field unchanged, and reports zero for both
// prices.
std::string QuoteDesk::State::cancelReport(const HeldQuote& h, const std::string& buySell, long topic) const {
  const QuoteSeen& q = h.quote;
  Line line(kQuoteCancelReport);
  line << settings.exchange << sysId(h.qdoOrderId, "Q") << q.instrument << q.account << settings.sessionId
       << q.localOrderId << q.buyOpenClose << q.sellOpenClose << q.buySpeculator << h.qdoOrderId << long{h.status}
       << q.buyAmount + q.sellAmount << money(0) << money(0) << settings.seat << settings.clientId << settings.teller
       << buySell << settings.time << q.quoteId << q.customCategory << topic;
  return line.text();
}

// On a cancelled quote, each side's full amount appears in that side's third amount field and the
// margin drops to 0; a resting quote shows 0 in those fields and its full margin. Traced: buy 2
// cancelled gives 2, 0, 2 for that side.
std::string QuoteDesk::State::quoteOrderLine(const HeldQuote& h, long requestId, long flag) const {
  const QuoteSeen& q = h.quote;
  const bool cancelled = h.status == kStatusCancelled;
  const long nothing = 0;
  Line line(kQuoteOrderQueryAnswer);
  line << h.qdoOrderId << q.instrument << q.buyAmount << nothing << (cancelled ? q.buyAmount : nothing) << q.buyPrice
       << money(0) << q.sellAmount << nothing << (cancelled ? q.sellAmount : nothing) << q.sellPrice << money(0)
       << settings.exchange << q.buyOpenClose << q.sellOpenClose << settings.time << settings.time << settings.seat
       << long{h.status} << money(cancelled ? 0 : settings.marginPerLot * lots(q))
       << money(settings.feePerLot * lots(q)) << q.account << q.localOrderId << settings.sessionId << requestId << flag
       << q.customCategory << q.quoteId;
  return line.text();
}

// A resting quote named by the front's number or the application's own.
HeldQuote* QuoteDesk::State::findQuote(long qdoOrderId, long localOrderId, const std::string& account) {
  for (HeldQuote& h : held) {
    if (h.status != kStatusAccepted || h.quote.account != account) continue;
    if ((qdoOrderId > 0 && qdoOrderId == h.qdoOrderId) || (qdoOrderId <= 0 && localOrderId == h.quote.localOrderId)) {
      return &h;
    }
  }
  return nullptr;
}

void QuoteDesk::State::onQuote(const std::string& text, SimFront& front) {
  const std::vector<std::string> fields = split(text);
  // A line with the wrong field count gets no answer at all.
  if (fields.size() != kQuoteFieldCount) return;
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // The quote takes the next front number (the first is 70001 by default), and the report takes
    // the next topic number, so the answer always goes out before the report.
    held.push_back({readQuote(fields), nextQdoOrderId++, kStatusAccepted});
    out.push_back(quoteAnswer(held.back()));
    out.push_back(quoteReport(held.back(), nextTopicId++));
  }
  // Sending happens after the lock is released, so the desk mutex is never held during socket
  // writes.
  for (const std::string& line : out) front.send(line);
}

void QuoteDesk::State::onCancel(const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  if (f.size() != kCancelFieldCount) return;
  const long requestId = toLong(f[kCancelRequestId]);
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    HeldQuote* quote = findQuote(toLong(f[kCancelQdoOrderId]), toLong(f[kCancelLocalOrderId]), f[kCancelAccount]);
    if (quote != nullptr) {
      // The status changes before either line is built, so both the answer and the report show the
      // cancelled status.
      quote->status = kStatusCancelled;
      out.push_back(cancelAnswer(*quote, requestId));
      out.push_back(cancelReport(*quote, f[kCancelBuySell], nextTopicId++));
    } else {
      // When no resting quote matches, only this error answer goes out, with no report, and the
      // cancel's own ids and instrument are echoed back.
      out.push_back((Line(kQuoteCancelAnswer)
                     << requestId << settings.sessionId << f[kCancelAccount] << front_errors::kNoSuchOrder
                     << f[kCancelLocalOrderId] << f[kCancelQdoOrderId] << kUnknownQuoteText << f[kCancelInstrument]
                     << "err")
                        .text());
    }
  }
  for (const std::string& line : out) front.send(line);
}

void QuoteDesk::State::onForQuote(const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  if (f.size() != kAskFieldCount) return;
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Requests for quote draw from the same counter as quotes. A quote followed by a request gets
    // 70001 and then 70002, so the two kinds never share a number.
    const AskedQuote ask{f[kAskAccount], f[kAskInstrument], nextQdoOrderId++};
    asked.push_back(ask);
    // The 1221 answer echoes the request id, and the 223 report announces the notice; both carry
    // the new number.
    out.push_back((Line(kForQuoteAnswer) << toLong(f[kAskRequestId]) << ask.qdoOrderId << settings.time).text());
    out.push_back((Line(kForQuoteReport) << ask.qdoOrderId << settings.sessionId << ask.instrument << settings.exchange
                                         << ask.account << long{kStatusAccepted})
                      .text());
  }
  for (const std::string& line : out) front.send(line);
}

void QuoteDesk::State::onQuoteOrderQuery(const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  if (f.size() != kOrdersFieldCount) return;
  const long requestId = toLong(f[kOrdersRequestId]);
  const long qdoOrderId = toLong(f[kOrdersQdoOrderId]);
  const long localOrderId = toLong(f[kOrdersLocalOrderId]);
  // quoteOrderLine writes 24 fields before the request id; the empty answer pads with a run of 23
  // separators, which together with the one joining it gives 24 empty fields, so the request id
  // and flag stay at those same positions.
  constexpr std::size_t kFieldsBeforeRequestId = 24;
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    out = answerRows(
        held,
        [&](const HeldQuote& h) {
          // An id of 0 or less matches any quote, and an empty instrument matches any instrument,
          // but the account must always match exactly.
          return (qdoOrderId <= 0 || qdoOrderId == h.qdoOrderId) &&
                 (localOrderId <= 0 || localOrderId == h.quote.localOrderId) && h.quote.account == f[kOrdersAccount] &&
                 matchesFilter(f[kOrdersInstrument], h.quote.instrument);
        },
        [&](const HeldQuote& h, long flag) { return quoteOrderLine(h, requestId, flag); },
        Line(kQuoteOrderQueryAnswer) << std::string(kFieldsBeforeRequestId - 1, kFieldSeparator) << requestId
                                     << kLastLine);
  }
  for (const std::string& line : out) front.send(line);
}

void QuoteDesk::State::onNoticeQuery(const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  if (f.size() != kAskQueryFieldCount) return;
  const long requestId = toLong(f[kQueryRequestId]);
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    out = answerRows(
        asked, [&](const AskedQuote& ask) { return matchesFilter(f[kQueryInstrument], ask.instrument); },
        [&](const AskedQuote& ask, long flag) {
          return (Line(kQuoteNoticeQueryAnswer) << sysId(ask.qdoOrderId, "N") << settings.exchange << ask.instrument
                                                << kNoticeSource << settings.time << requestId << flag)
              .text();
        },
        Line(kQuoteNoticeQueryAnswer) << "||||" << requestId << kLastLine);
  }
  for (const std::string& line : out) front.send(line);
}

void QuoteDesk::State::onForQuoteQuery(const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  if (f.size() != kAskQueryFieldCount) return;
  const long requestId = toLong(f[kQueryRequestId]);
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(mutex);
    out = answerRows(
        asked,
        [&](const AskedQuote& ask) {
          // Unlike the notice query, this query only lists the requesting account's own requests
          // for quote.
          return ask.account == f[kQueryAccount] && matchesFilter(f[kQueryInstrument], ask.instrument);
        },
        [&](const AskedQuote& ask, long flag) {
          return (Line(kForQuoteQueryAnswer) << requestId << ask.account << ask.qdoOrderId << ask.instrument
                                             << settings.exchange << settings.time << long{kStatusAccepted} << flag)
              .text();
        },
        Line(kForQuoteQueryAnswer) << requestId << "|||||" << kLastLine);
  }
  for (const std::string& line : out) front.send(line);
}

QuoteDesk::QuoteDesk() : QuoteDesk(Settings()) {}

QuoteDesk::QuoteDesk(Settings settings) : state_(std::make_shared<State>(std::move(settings))) {}

void QuoteDesk::attach(SimFront& front) {
  using Handler = void (State::*)(const std::string&, SimFront&);
  const std::pair<const char*, Handler> handlers[] = {
      {kQuotePrefix, &State::onQuote},
      {kQuoteCancelPrefix, &State::onCancel},
      {kForQuotePrefix, &State::onForQuote},
      {kQuoteOrderQueryPrefix, &State::onQuoteOrderQuery},
      {kQuoteNoticeQueryPrefix, &State::onNoticeQuery},
      {kForQuoteQueryPrefix, &State::onForQuoteQuery},
  };
  // Each handler holds its own copy of the shared State, so the State lives on after the QuoteDesk
  // itself is destroyed.
  std::shared_ptr<State> state = state_;
  for (const auto& [prefix, handler] : handlers) {
    front.onLine(prefix,
                 [state, handler = handler](const std::string& line, SimFront& on) { ((*state).*handler)(line, on); });
  }
}

// Returns a copy taken under the lock, in arrival order, and cancelled quotes are included.
std::vector<QuoteSeen> QuoteDesk::quotes() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  std::vector<QuoteSeen> seen;
  for (const HeldQuote& h : state_->held) seen.push_back(h.quote);
  return seen;
}

}  // namespace korva_sim
