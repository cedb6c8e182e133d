/*
 * Turns one record into a text block and appends it to the LogText that Formater holds. A block is
 * a line end, a begin banner, one name=[value] line per selected member, any extra-argument lines,
 * and an end banner. Each overload describes its lines with a LogPlan, and SelectLines resolves
 * that plan at compile time into a BlockLines array of member pointers; plain overloads use
 * kAllLines. Members reads each member's bytes and WriteValue renders them by ValueKind. Every
 * line reserves room for its widest form and commits only what it wrote, and Begin checks
 * WidestBlock against the buffer.
 */
#include "records/struct_formater.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "records/member_table.h"
#include "records/record_layouts.h"
#include "runtime/log_escape.h"

using namespace KORVASTRADOAPI;
using records::LoggedMember;
using records::LogText;
using records::RecordLayout;
using records::TableRef;
using records::ValueForm;
using records::ValueKind;

namespace {

// Each banner ends in this pair, and kValueClose carries the same pair after the closing bracket
// of every member line.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBannerEdge = "#####";
constexpr std::string_view kBannerGap = " ";
// Both words are seven characters, so an end banner is exactly as wide as a begin banner, which
// lets WidestBlock count one banner twice.
constexpr std::string_view kBeginWord = " begin ";
constexpr std::string_view kEndWord = " end   ";
constexpr std::string_view kValueOpen = "=[";
constexpr std::string_view kValueClose = "]\r\n";
constexpr std::string_view kTopicLabel = "iTopicID";
constexpr std::string_view kFlagLabel = "Flag";
constexpr std::string_view kResultLabel = "rv";
constexpr std::string_view kScalarLabel = "val";
// iTopicID is the longest label at eight characters, so every extra-argument line is sized with it
// whichever label the block actually uses.
constexpr std::size_t kWidestLabel =
    std::max({kTopicLabel.size(), kFlagLabel.size(), kResultLabel.size(), kScalarLabel.size()});

// Repeated members a plan may add to a block, and lines of extra arguments after them.
constexpr std::size_t kMaxRepeats = 2;
// Two covers the login block, which ends with both the topic line and the result line.
constexpr std::size_t kMaxExtraLines = 2;

// A member logged a second time, right after another one.
struct RepeatedMember {
  // The member the repeat follows; again names the one written once more and may be the same
  // member, as in the capital block.
  const char* after;
  const char* again;
};

// Which members of a record's declaration-order list a block shows: all of them by
// default; `omitted` ones are left out, `repeats` add a member once more after another,
// and nothing after `lastLogged` is shown.
struct LogPlan {
  // Left empty, nothing is omitted.
  TableRef<const char*> omitted;
  TableRef<RepeatedMember> repeats;
  // Null matches no name, so the walk reaches the last member; a named member is still shown
  // unless omitted, and its repeats are added before the walk stops.
  const char* lastLogged = nullptr;
};

// Sizes BlockLines so that every member plus the allowed repeats has a slot.
template <class Record>
constexpr std::size_t kMemberCount = std::size(RecordLayout<Record>::kMembers);

// The member lines of one block, in the order the plan gives them.
template <class Record>
struct BlockLines {
  // Pointers into the record's member table, not copies. Plans are evaluated in constant
  // expressions, so a plan that adds more rows than this fails to compile instead of writing past
  // the array.
  const LoggedMember<Record>* rows[kMemberCount<Record> + kMaxRepeats] = {};
  std::size_t count = 0;

  constexpr void add(const LoggedMember<Record>& row) { rows[count++] = &row; }
  constexpr const LoggedMember<Record>* const* begin() const { return rows; }
  constexpr const LoggedMember<Record>* const* end() const { return rows + count; }
};

// A null wanted name never matches, which is how an unset lastLogged and empty plan entries stay
// inert.
constexpr bool Named(std::string_view name, const char* wanted) {
  return wanted != nullptr && name == std::string_view(wanted);
}

constexpr bool Listed(std::string_view name, TableRef<const char*> names) {
  for (const char* listed : names) {
    if (Named(name, listed)) return true;
  }
  return false;
}

// Linear search in declaration order that returns the first member with the name.
template <class Record>
constexpr const LoggedMember<Record>& FindMember(const char* name) {
  const LoggedMember<Record>* found = nullptr;
  for (const auto& member : RecordLayout<Record>::kMembers) {
    if (Named(member.name, name)) {
      found = &member;
      break;
    }
  }
  return *found;  // a name no member has stops the compiler here
}

// Resolved by the compiler: a block only walks its own lines.
template <class Record>
constexpr BlockLines<Record> SelectLines(const LogPlan& plan) {
  BlockLines<Record> lines;
  // For each member in declaration order: its own line unless omitted, then every repeat that
  // follows it, in the order the plan lists them, and only then the check for the stopping member.
  for (const auto& member : RecordLayout<Record>::kMembers) {
    if (!Listed(member.name, plan.omitted)) lines.add(member);
    for (const RepeatedMember& repeat : plan.repeats) {
      if (Named(member.name, repeat.after)) lines.add(FindMember<Record>(repeat.again));
    }
    if (Named(member.name, plan.lastLogged)) break;
  }
  return lines;
}

// The default plan, built once per record type and shared by every overload that shows all members
// in order.
template <class Record>
constexpr BlockLines<Record> kAllLines = SelectLines<Record>(LogPlan{});

// The most characters a value of this form can take. Text may be escaped byte by byte, so a
// nine-byte text member reserves nine times the escaped byte width.
constexpr std::size_t WidestValue(ValueForm form) {
  switch (form.kind) {
    case ValueKind::kDouble:
      return records::kWidestDouble;
    case ValueKind::kChar:
      return KORVAAPI::kEscapedByteWidth;
    case ValueKind::kText:
      return form.size * KORVAAPI::kEscapedByteWidth;
    case ValueKind::kShort:
    case ValueKind::kInt:
    case ValueKind::kLong:
      return records::kWidestInteger;
  }
  // Reached only by a kind outside the listed cases; such a kind gets integer room.
  return records::kWidestInteger;
}

// For example, the rv line reserves 2 + 2 + kWidestInteger + 3 characters.
constexpr std::size_t LineWidth(std::size_t name, std::size_t value) {
  return name + kValueOpen.size() + value + kValueClose.size();
}

// The widest block of a record: banners, every member, the repeats at the widest line
// and the extra arguments' lines. Plans leave members out and add only those repeats.
template <class Record>
constexpr std::size_t WidestBlock() {
  // With a ten-character type name, a banner takes 5*2 + 1 + 10 + 7 + 2 = 30 characters, and it is
  // counted twice.
  const std::string_view type = RecordLayout<Record>::kTypeName;
  const std::size_t banner =
      kBannerEdge.size() * 2 + kBannerGap.size() + type.size() + kBeginWord.size() + kLineEnd.size();
  std::size_t members = 0;
  std::size_t widestLine = 0;
  for (const auto& member : RecordLayout<Record>::kMembers) {
    const std::size_t line = LineWidth(member.name.size(), WidestValue(member.form));
    members += line;
    if (line > widestLine) widestLine = line;
  }
  // The leading line end, both banners, every member at its widest, two repeats at the widest
  // member line, and two extra lines at the widest label.
  return kLineEnd.size() + banner * 2 + members + widestLine * kMaxRepeats +
         LineWidth(kWidestLabel, records::kWidestInteger) * kMaxExtraLines;
}

// Writes no terminator and returns the position just past the copied text, so calls can be
// chained.
char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

template <class Number>
Number ReadNumber(const char* bytes) {
  // Copying avoids any alignment or aliasing requirement on the member's bytes inside the record.
  Number value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// A NUL character is written as nothing: a NUL byte inside a block would end the text
// that the session log writes.
char* WriteChar(char* out, char value) { return value == '\0' ? out : records::WriteEscaped(out, &value, 1); }

char* WriteValue(char* out, ValueForm form, const char* bytes) {
  switch (form.kind) {
    case ValueKind::kShort:
      return records::WriteNumber(out, static_cast<long long>(ReadNumber<short>(bytes)));
    case ValueKind::kInt:
      return records::WriteNumber(out, static_cast<long long>(ReadNumber<int>(bytes)));
    case ValueKind::kLong:
      return records::WriteNumber(out, static_cast<long long>(ReadNumber<long>(bytes)));
    case ValueKind::kDouble:
      return records::WriteNumber(out, ReadNumber<double>(bytes));
    case ValueKind::kChar:
      return WriteChar(out, *bytes);
    case ValueKind::kText:
      // strnlen stops at the member's declared size, so a text member that fills its array without
      // a NUL is read only up to that size.
      return records::WriteEscaped(out, bytes, strnlen(bytes, form.size));
  }
  return out;
}

// One "name=[value]" line, written in place in room for its widest form.
template <class ValueWriter>
void Line(LogText& text, std::string_view name, std::size_t widestValue, ValueWriter writeValue) {
  // The reservation covers the widest form of the value; commit keeps only the characters actually
  // written.
  char* const start = text.reserve(LineWidth(name.size(), widestValue));
  char* out = Put(start, name);
  out = writeValue(Put(out, kValueOpen));
  out = Put(out, kValueClose);
  text.commit(static_cast<std::size_t>(out - start));
}

void NumberLine(LogText& text, std::string_view name, long long value) {
  Line(text, name, records::kWidestInteger, [value](char* out) { return records::WriteNumber(out, value); });
}

// "##### <type name><word>#####", then "\r\n".
void Banner(LogText& text, std::string_view type, std::string_view word) {
  // Reserved exactly, so the commit below always equals the reservation.
  char* const start =
      text.reserve(kBannerEdge.size() * 2 + kBannerGap.size() + type.size() + word.size() + kLineEnd.size());
  char* out = Put(start, kBannerEdge);
  out = Put(out, kBannerGap);
  out = Put(out, type);
  out = Put(out, word);
  out = Put(out, kBannerEdge);
  out = Put(out, kLineEnd);
  text.commit(static_cast<std::size_t>(out - start));
}

template <class Record>
void Begin(LogText& text) {
  // Both checks run once per record type when its Begin is first instantiated, so a record whose
  // widest block would not fit the inline buffer fails to build.
  static_assert(records::ListsEveryMemberInOrder<RecordLayout<Record>>());
  static_assert(WidestBlock<Record>() < LogText::kInlineSize, "every block of the record fits the line buffer");
  // The leading line end makes the banner start on a fresh line of the log.
  text.append(kLineEnd);
  Banner(text, RecordLayout<Record>::kTypeName, kBeginWord);
}

template <class Record>
void End(LogText& text) {
  Banner(text, RecordLayout<Record>::kTypeName, kEndWord);
}

template <class Record>
void Members(LogText& text, const Record& record, const BlockLines<Record>& lines) {
  for (const LoggedMember<Record>* member : lines) {
    // The start of this member's value inside the given record; WriteValue reads from it according
    // to the member's form.
    const char* bytes = member->bytes(record);
    Line(text, member->name, WidestValue(member->form),
         [member, bytes](char* out) { return WriteValue(out, member->form, bytes); });
  }
}

template <class Record>
void Block(LogText& text, const Record& record, const BlockLines<Record>& lines = kAllLines<Record>) {
  Begin<Record>(text);
  Members(text, record, lines);
  End<Record>(text);
}

// A block with the extra argument's line last: a number, or a flag as 1 or 0.
template <class Record>
void Block(LogText& text, const Record& record, std::string_view label, long long extra,
           const BlockLines<Record>& lines = kAllLines<Record>) {
  Begin<Record>(text);
  Members(text, record, lines);
  // The extra line comes after the members and before the end banner; a bool flag arrives here as
  // 1 or 0.
  NumberLine(text, label, extra);
  End<Record>(text);
}

}  // namespace

// A member name from the declaration-order list of the record aliased R in scope.
#define KORVA_NAME(member) records::MemberName<&R::member>(#member)

void StructFormater::Format(const KORVARspAutoExecAbandField* p) { Block(text_, *p); }
void StructFormater::Format(const KORVARspAutoExecAbandField* p, bool endFlag) {
  Block(text_, *p, kFlagLabel, endFlag);
}
void StructFormater::Format(const KORVARtnAutoExecAbandField* p) { Block(text_, *p); }
void StructFormater::Format(const KORVARspOptOffsetField* p) { Block(text_, *p); }
void StructFormater::Format(const KORVARspOptOffsetField* p, bool endFlag) { Block(text_, *p, kFlagLabel, endFlag); }
void StructFormater::Format(const KORVARtnOptOffsetField* p) { Block(text_, *p); }
void StructFormater::Format(const KORVARspPerformOffsetField* p) { Block(text_, *p); }
void StructFormater::Format(const KORVARspPerformOffsetField* p, bool endFlag) {
  Block(text_, *p, kFlagLabel, endFlag);
}
void StructFormater::Format(const KORVARtnPerformOffsetField* p) { Block(text_, *p); }
void StructFormater::Format(const KORVARtnCombPosiField* p) { Block(text_, *p); }
void StructFormater::Format(const KORVARspCombPosiField* p) { Block(text_, *p); }

void StructFormater::Format(const KORVARspCombInstrumentField* p) {
  using R = KORVARspCombInstrumentField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(comSpeculator)};
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{kOmitted, {}});
  Block(text_, *p, kLines);
}

void StructFormater::Format(const KORVARspCombPositionField* p) { Block(text_, *p); }

void StructFormater::Format(const KORVAUserLoginInfoRtnField* p) {
  using R = KORVAUserLoginInfoRtnField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(tradingDay)};
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{kOmitted, {}});
  Block(text_, *p, kLines);
}

void StructFormater::Format(const KORVAErrorRtnField* p, const char* tag) {
  using R = KORVAErrorRtnField;
  Begin<R>(text_);
  // A null tag adds nothing, and a present tag is appended with no line end of its own.
  if (tag != nullptr) text_.append(tag);
  Members(text_, *p, kAllLines<R>);
  End<R>(text_);
}

void StructFormater::Format(const KORVAUserLoginField* p, int rv, int topic) {
  using R = KORVAUserLoginField;
  // Left out by the plan, so their values never reach the buffer.
  static constexpr const char* kSecrets[] = {KORVA_NAME(passwd), KORVA_NAME(appID), KORVA_NAME(authCode)};
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{kSecrets, {}});
  Begin<R>(text_);
  Members(text_, *p, kLines);
  // The topic line comes before the result line, after all members.
  NumberLine(text_, kTopicLabel, topic);
  NumberLine(text_, kResultLabel, rv);
  End<R>(text_);
}

void StructFormater::Format(const KORVACancelOrderField* p, int rv) {
  using R = KORVACancelOrderField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(buySellType)};
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{kOmitted, {}});
  Block(text_, *p, kResultLabel, rv, kLines);
}

void StructFormater::Format(const KORVAInsertOrderField* p, int rv) { Block(text_, *p, kResultLabel, rv); }
void StructFormater::Format(const KORVAQuoteInsertField* p, int rv) { Block(text_, *p, kResultLabel, rv); }
void StructFormater::Format(const KORVAPricesTriggerField* p, int rv) { Block(text_, *p, kResultLabel, rv); }

void StructFormater::Format(const KORVAPricesTriggerRtnField* p) {
  using R = KORVAPricesTriggerRtnField;
  // Shows members in declaration order up to and including breakDownTimes, and nothing after it.
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{{}, {}, KORVA_NAME(breakDownTimes)});
  Block(text_, *p, kLines);
}

void StructFormater::Format(const KORVAExtOrderRspDataField* p) { Block(text_, *p); }

void StructFormater::Format(const KORVADepthMarketDataField* p) {
  using R = KORVADepthMarketDataField;
  // Keeps the first level of bids and asks and leaves out levels two to five, the exchange
  // instrument id and the average price.
  static constexpr const char* kOmitted[] = {
      KORVA_NAME(exchangeInstID), KORVA_NAME(BidPrice2),   KORVA_NAME(BidVolume2), KORVA_NAME(AskPrice2),
      KORVA_NAME(AskVolume2),     KORVA_NAME(BidPrice3),   KORVA_NAME(BidVolume3), KORVA_NAME(AskPrice3),
      KORVA_NAME(AskVolume3),     KORVA_NAME(BidPrice4),   KORVA_NAME(BidVolume4), KORVA_NAME(AskPrice4),
      KORVA_NAME(AskVolume4),     KORVA_NAME(BidPrice5),   KORVA_NAME(BidVolume5), KORVA_NAME(AskPrice5),
      KORVA_NAME(AskVolume5),     KORVA_NAME(AveragePrice)};
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{kOmitted, {}});
  Block(text_, *p, kLines);
}

void StructFormater::Format(const KORVAExchangeStatusRtnField* p) { Block(text_, *p); }

void StructFormater::Format(const KORVAInstrumentRtnField* p) {
  using R = KORVAInstrumentRtnField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(orderTopLimit), KORVA_NAME(instrumentType),
                                             KORVA_NAME(computeMode), KORVA_NAME(atMoneyNorm),
                                             KORVA_NAME(settlementPrice)};
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{kOmitted, {}});
  Block(text_, *p, kLines);
}

void StructFormater::Format(const KORVACapitalInfoRtnField* p) {
  using R = KORVACapitalInfoRtnField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(margin), KORVA_NAME(fundMortgageAvailable)};
  // fundMortgageOut is repeated after itself, so its line appears twice in a row.
  static constexpr RepeatedMember kRepeats[] = {{KORVA_NAME(fundMortgageOut), KORVA_NAME(fundMortgageOut)}};
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{kOmitted, kRepeats});
  Block(text_, *p, kLines);
}

void StructFormater::Format(const KORVAQuoteRspField* p) { Block(text_, *p); }

void StructFormater::Format(const KORVAOrderRspDataRtnField* p) {
  using R = KORVAOrderRspDataRtnField;
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{{}, {}, KORVA_NAME(sessionID)});
  Block(text_, *p, kLines);
}

void StructFormater::Format(const KORVAQuoteMatchRtnField* p, int topic) { Block(text_, *p, kTopicLabel, topic); }
void StructFormater::Format(const KORVAQuoteCanceledRtnField* p, int topic) { Block(text_, *p, kTopicLabel, topic); }

void StructFormater::Format(const KORVAQuoteRtnField* p, int topic) {
  using R = KORVAQuoteRtnField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(bOrderSysID), KORVA_NAME(sOrderSysID), KORVA_NAME(speculator),
                                             KORVA_NAME(qdoOrderID)};
  // Both repeats follow accountID, so its line is followed by entrusTeller and then orderStatus,
  // in the order listed here.
  static constexpr RepeatedMember kRepeats[] = {{KORVA_NAME(accountID), KORVA_NAME(entrusTeller)},
                                                {KORVA_NAME(accountID), KORVA_NAME(orderStatus)}};
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{kOmitted, kRepeats});
  Block(text_, *p, kTopicLabel, topic, kLines);
}

void StructFormater::Format(const KORVAMatchRtnField* p, int topic) {
  using R = KORVAMatchRtnField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(remainingAmount)};
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{kOmitted, {}});
  Block(text_, *p, kTopicLabel, topic, kLines);
}

void StructFormater::Format(const KORVAOrderCanceledRtnField* p, int topic) { Block(text_, *p, kTopicLabel, topic); }
void StructFormater::Format(const KORVAOrderRtnField* p, int topic) { Block(text_, *p, kTopicLabel, topic); }

void StructFormater::Format(const KORVAQuoteOrderRtnField* p, bool endFlag) {
  using R = KORVAQuoteOrderRtnField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(localOrderID)};
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{kOmitted, {}});
  Block(text_, *p, kFlagLabel, endFlag, kLines);
}

void StructFormater::Format(const KORVAExchangeInstrumentRtnField* p, bool endFlag) {
  using R = KORVAExchangeInstrumentRtnField;
  // exchangeID is logged again right after instrumentID, and instrumentType right after
  // settlementPrice, besides their own places in declaration order.
  static constexpr RepeatedMember kRepeats[] = {{KORVA_NAME(instrumentID), KORVA_NAME(exchangeID)},
                                                {KORVA_NAME(settlementPrice), KORVA_NAME(instrumentType)}};
  static constexpr BlockLines<R> kLines = SelectLines<R>(LogPlan{{}, kRepeats});
  Block(text_, *p, kFlagLabel, endFlag, kLines);
}

void StructFormater::Format(const KORVAAbiInstrumentRtnField* p, bool endFlag) {
  Block(text_, *p, kFlagLabel, endFlag);
}
void StructFormater::Format(const KORVAMatchedRtnField* p, bool endFlag) { Block(text_, *p, kFlagLabel, endFlag); }
void StructFormater::Format(const KORVAPositionInfoRtnField* p, bool endFlag) { Block(text_, *p, kFlagLabel, endFlag); }
void StructFormater::Format(const KORVAOrderCommRtnField* p, bool endFlag) { Block(text_, *p, kFlagLabel, endFlag); }

// A single val line for blocks built by hand, with no banners around it.
void StructFormater::Format(int value) { NumberLine(text_, kScalarLabel, value); }
void StructFormater::Format(long value) { NumberLine(text_, kScalarLabel, value); }

void StructFormater::Format(const char* value) {
  // A null value is measured as length zero and reserves no value room.
  const std::size_t length = value != nullptr ? std::strlen(value) : 0;
  Line(text_, kScalarLabel, length * KORVAAPI::kEscapedByteWidth,
       [value, length](char* out) { return records::WriteEscaped(out, value, length); });
}

void StructFormater::Format(double value) {
  Line(text_, kScalarLabel, records::kWidestDouble, [value](char* out) { return records::WriteNumber(out, value); });
}

void StructFormater::Format(char value) {
  // A NUL character writes nothing, so the line reads val=[].
  Line(text_, kScalarLabel, KORVAAPI::kEscapedByteWidth, [value](char* out) { return WriteChar(out, value); });
}

#undef KORVA_NAME
