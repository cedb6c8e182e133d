#pragma once

// The steps that every request method runs on the calling thread, in the order in which
// the method calls them. The first step that refuses the request ends it: every later
// step does nothing, and the method returns result(). A refusal is reported at once by
// the result and, for most steps, later by a local error line that reaches the answer
// callback of the request.
//
// A method reads as its checks in order, then its line:
//
//   RequestPipeline req(*this, IdsOf(command::kX), rec.lRequestID, rec.accountID, {...});
//   req.orderRate().fillAccount().textFits(rec.instrumentID, INVAL_CONTRACT)
//       .noSeparator("accountID", rec.accountID).loggedIn();
//   return req.send(kXLine, rec);  // or send(kXLine, rec, logRecord) to log the record

#include <cstddef>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "KORVAApiStruct.h"
#include "errors/error_table.h"
#include "port/command_ids.h"
#include "port/session_port.h"
#include "records/line_text.h"
#include "records/record_log.h"
#include "requests/api_ex.h"
#include "requests/local_error_lines.h"
#include "requests/request_checks.h"
#include "requests/sealing_key.h"
#include "requests/wire_line.h"
#include "wire/field_codec.h"

namespace requests {

using command::RequestIds;

// The share of the session's minimum query gap that a kind of query keeps.
enum class GapShare : int { kFull = 1, kHalf = 2, kQuarter = 4 };

// A request whose local lines have the common forms.
constexpr int kNotATransfer = 0;

// What a request's local error lines carry besides the account, the code and the message,
// and their form: a bank-futures transfer (transferType not kNotATransfer) writes every
// local line, whichever step refuses, in the transfer form with its transfer type.
struct LineFields {
  long localOrderId = kNoOrderNumber;
  long qdoOrderId = kNoOrderNumber;
  LineText instrument;
  int transferType = kNotATransfer;
};

// The local lines of a transfer of `transferType`.
inline LineFields TransferLines(int transferType) { return {kNoOrderNumber, kNoOrderNumber, {}, transferType}; }

// An order's prices above this are refused; below, only what the line cannot carry.
constexpr double kHighestPrice = 99999999.99;

// Requests without a price bound of their own still refuse what the four-decimal form
// cannot write: no number, or no integer part below 2^63.
inline bool IsEncodablePrice(double price) { return wire_detail::HasFourDecimalForm(price); }

// A separator line that departs from the request's other lines in its local order
// number or its account.
struct SeparatorLine {
  long localOrderId;
  LineText account;
  LineText instrument;
};

class RequestPipeline {
 public:
  RequestPipeline(CKORVATraderApiEx& api, RequestIds ids, long requestId, KORVASTRADOAPI::KORVAAccountIDType& account,
                  LineFields fields = {});

  RequestPipeline(const RequestPipeline&) = delete;
  RequestPipeline& operator=(const RequestPipeline&) = delete;

  // The order or the query rate rule of the session.
  RequestPipeline& orderRate();
  RequestPipeline& queryRate();
  // Left-pads the account with '0' in the caller's record; refuses one that fills its member.
  RequestPipeline& fillAccount();
  // The same for a request whose long-account line carries `instrument` instead.
  RequestPipeline& fillAccount(LineText instrument);

  // Refuses, without a line, a text member that fills its member (no NUL in it).
  template <std::size_t N>
  RequestPipeline& textFits(const char (&member)[N], const CodeMsgPair& refusal) {
    if (going() && strnlen(member, N) == N) result_ = refusal.code();
    return *this;
  }

  // Refuses a member that holds the separator, with the separator line naming it;
  // `instrument` is the instrument text of that line.
  template <std::size_t N>
  RequestPipeline& noSeparator(const char* name, const char (&member)[N], LineText instrument = {}) {
    if (going() && std::memchr(member, '|', strnlen(member, N)) != nullptr) refuseField(name, instrument);
    return *this;
  }
  RequestPipeline& noSeparator(const char* name, char member, LineText instrument = {});
  template <std::size_t N>
  RequestPipeline& noSeparator(const char* name, const char (&member)[N], const SeparatorLine& line) {
    if (going() && std::memchr(member, '|', strnlen(member, N)) != nullptr) refuseField(name, line);
    return *this;
  }

  // Refuses, like a separator, any text or character field of the line that holds '|',
  // '\r' or '\n'. Runs after the method's own separator checks; send() runs it for a
  // method that did not.
  template <class Record, class... Rows>
  RequestPipeline& cleanWireText(const WireLine<Record, Rows...>& line, const Record& record) {
    return cleanWireText(line, record, fields_.instrument);
  }
  // The same for a request whose separator lines carry `instrument` instead.
  template <class Record, class... Rows>
  RequestPipeline& cleanWireText(const WireLine<Record, Rows...>& line, const Record& record, LineText instrument) {
    wireChecked_ = true;
    if (!going()) return *this;
    if (const char* member = line.firstLineBreakingMember(record)) refuseField(member, instrument);
    return *this;
  }

  // Refuses, with the price line naming it, a number of the line that the line cannot
  // carry (no finite number, or too large for the four-decimal form).
  template <class Record, class... Rows>
  RequestPipeline& encodablePrices(const WireLine<Record, Rows...>& line, const Record& record) {
    if (!going()) return *this;
    if (const char* member = line.firstUnencodableMember(record)) refusePrice(member);
    return *this;
  }

  // The local lines of the steps that follow carry these order numbers and this
  // instrument, where a request's lines differ from step to step.
  RequestPipeline& linesCarry(const LineFields& fields) {
    fields_ = fields;
    return *this;
  }

  // Completes the caller's record; runs only while nothing refused the request.
  template <class Step>
  RequestPipeline& then(Step step) {
    if (going()) step();
    return *this;
  }

  // An order's price: priceAtMost kHighestPrice.
  RequestPipeline& price(const char* name, double value);
  // Refuses a price that the line could not carry (IsEncodablePrice).
  RequestPipeline& encodablePrice(const char* name, double value);
  // Refuses a price that the line could not carry or that is above `highest`; there is
  // no lower bound.
  RequestPipeline& priceAtMost(const char* name, double value, double highest);
  // The login check. It holds again when the line is sent, under the send's lock, on the
  // connection the check found logged in; a request whose login ended meanwhile (Init
  // replaced the connection, or it was lost) is refused then as here, with the same line.
  RequestPipeline& loggedIn();
  // The login check of a request whose not-logged-in line carries other order numbers or
  // another instrument than its other lines.
  RequestPipeline& loggedIn(const LineFields& lineFields);
  // Takes the session key that the steps after it seal with, and holds the line to its
  // connection: the line goes out only while the session holds that key. With no key (a
  // connection ended and the next one is not accepted yet) nothing is sealed and the
  // request returns -1, as a send with no connection does. For a request that needs a
  // login, the key of another connection than its login's means that login has ended: the
  // request is refused as at the login check.
  RequestPipeline& sealWith(SealingKey& key);

  // Refuses with `refusal` unless `holds`; `pushLine` queues the refusal's line. `holds`
  // is a truth value or a check to call: a check runs only while nothing refused the
  // request, so one with side effects never runs after a refusal.
  template <class Holds, class PushLine>
  RequestPipeline& require(Holds holds, const CodeMsgPair& refusal, PushLine pushLine) {
    if (going() && !Evaluate(holds)) {
      pushLine();
      result_ = refusal.code();
    }
    return *this;
  }

  // The minimum query gap. Under the API object's gap lock: when `applies()` the gap
  // check runs on `lastQryTime` with the share of the session's gap, and unless it
  // refuses, `rememberKey()` stores the query's key. The refusal line is queued after
  // the lock is released, since the callback thread may wait for the lock meanwhile.
  template <class Applies, class RememberKey>
  RequestPipeline& queryGap(double& lastQryTime, GapShare share, Applies applies, RememberKey rememberKey) {
    if (!going()) return *this;
    bool refused = false;
    {
      std::lock_guard<std::mutex> guard(api_.qryGap_.lock);
      if (applies()) refused = IsQryLimit(lastQryTime, static_cast<double>(api_.qryGap_.clock()), gapMs(share)) != 0;
      if (!refused) rememberKey();
    }
    if (refused) refuseWith(FAST_RATE_QRY, sh_->sessionId());
    return *this;
  }
  // A gap that holds when `applies()`, on time alone: no key to compare or keep.
  template <class Applies>
  RequestPipeline& queryGap(double& lastQryTime, GapShare share, Applies applies) {
    return queryGap(lastQryTime, share, applies, [] {});
  }
  // A gap on time alone that every query of the kind keeps.
  RequestPipeline& queryGap(double& lastQryTime, GapShare share) {
    return queryGap(lastQryTime, share, [] { return true; });
  }

  // Builds the line (command id, the rows' fields, "\r\n"), sends it and, when the log
  // level asks for it, calls logRecord(send result). Returns the send's result, or the
  // refusal's code when a step refused. The line's buffer holds every field at its
  // widest, so the line goes out whole.
  template <class Record, class... Rows, class RecordLog>
  int send(const WireLine<Record, Rows...>& line, const Record& record, RecordLog logRecord) {
    if (!wireChecked_) cleanWireText(line, record);
    if (!going()) return result_;
    typename WireLine<Record, Rows...>::Encoder encoder;
    line.encodeLine(ids_.command, record, encoder);
    const int sent =
        sendEncoded(encoder.c_str(), static_cast<std::size_t>(encoder.size()), WireLine<Record, Rows...>::kSecrecy);
    if (!going()) return result_;
    if (records::RecordLogWanted(*sh_)) logRecord(sent);
    return sent;
  }

  // The same for the many requests that write no record block.
  template <class Record, class... Rows>
  int send(const WireLine<Record, Rows...>& line, const Record& record) {
    return send(line, record, [](int) {});
  }

  bool going() const { return result_ == kGoing; }
  int result() const { return result_; }

 private:
  static constexpr int kGoing = 0;

  template <class Holds>
  static bool Evaluate(Holds& holds) {
    if constexpr (std::is_invocable_r_v<bool, Holds&>) {
      return holds();
    } else {
      return static_cast<bool>(holds);
    }
  }

  // Sends the line, on the connection that the login check found logged in when the
  // request needs a login (a login that ended meanwhile refuses the request), and on the
  // connection whose key sealed it when it is sealed.
  int sendEncoded(const char* line, std::size_t length, SessionPort::LineSecrecy secrecy);

  LineText account() const { return LineText::Bounded(account_, sizeof(KORVASTRADOAPI::KORVAAccountIDType)); }
  int gapMs(GapShare share) const { return sh_->minQueryGapMs() / static_cast<int>(share); }
  bool transferForm() const { return fields_.transferType != kNotATransfer; }
  // The transfer form of `refusal` with the constant's own text.
  void pushTransferLine(const CodeMsgPair& refusal, long sessionId, LineText account);
  void refuseField(const char* name, LineText instrument) {
    refuseField(name, {fields_.localOrderId, account(), instrument});
  }
  void refuseField(const char* name, const SeparatorLine& line);
  void refusePrice(const char* name);
  void refuseNamedInTransferForm(const char* name, const CodeMsgPair& refusal);
  // Refuses with `refusal` and its common line, which carries `lineFields`.
  void refuseWith(const CodeMsgPair& refusal, long sessionId, const LineFields& lineFields);
  void refuseWith(const CodeMsgPair& refusal, long sessionId) { refuseWith(refusal, sessionId, fields_); }

  CKORVATraderApiEx& api_;
  SessionPort* sh_;
  RequestIds ids_;
  long requestId_;
  char* account_;
  LineFields fields_;
  // What the login check found: the connection logged in (none when the request asks no
  // login) and what a not-logged-in line carries.
  SessionPort::Connection loginOn_ = SessionPort::kNoConnection;
  LineFields notLoggedInLine_;
  // The connection whose key sealed the line's fields (sealWith).
  SessionPort::Connection sealedOn_ = SessionPort::kNoConnection;
  int result_ = kGoing;
  bool wireChecked_ = false;
};

}  // namespace requests
