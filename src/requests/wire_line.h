#pragma once

// The field list of a request line: one row per wire field in wire order, naming the
// record member it carries, each row on a line of its own with its field's position as a
// trailing comment (the command id is field 0). The member's type decides how the field
// is written, and a text member is never read past its size.

#include <cstddef>
#include <cstring>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "port/session_port.h"
#include "records/line_text.h"
#include "wire/field_encoder.h"

namespace requests {

using records::HoldsLineBreakingChar;

template <class Record, class Member>
struct WireField {
  const char* name;
  Member Record::*member;
};

// A field sealed with the session key. A line with one is logged by its command id alone
// (SessionPort::LineSecrecy): the key travelled in the clear.
template <class Record, class Member>
struct SealedField {
  const char* name;
  Member Record::*member;
};

// A field whose value the line's record reaches through a part it refers to, such as
// the caller's request beside the values computed at send time.
template <class Record, class Member>
struct PartField {
  const char* name;
  const Member& (*get)(const Record& record);
};

// Bare separators that end some lines with empty fields.
template <int Count>
struct EmptyFields {
  static constexpr int count = Count;
};

// A number that the front expects whatever the record holds.
template <long Value>
struct ConstantField {
  static constexpr long value = Value;
};

// A row naming `member` of `Record`; the name goes into the separator error of the member.
#define KORVA_WIRE_FIELD(Record, member) \
  ::requests::WireField<Record, decltype(Record::member)> { #member, &Record::member }

// A row naming the sealed `member` of `Record`.
#define KORVA_WIRE_SEALED_FIELD(Record, member) \
  ::requests::SealedField<Record, decltype(Record::member)> { #member, &Record::member }

// A row naming `member` of the object that `part` of `Record` points to.
#define KORVA_WIRE_PART_FIELD(Record, part, member)                                                              \
  ::requests::PartField<Record, std::remove_reference_t<decltype(std::declval<const Record&>().part->member)>> { \
#member, [](const Record& line) -> const auto& { return line.part->member; }                                 \
  }

namespace wire_rows {

// A text member holds at most its size minus 1 characters; a member that the application
// filled to its last byte loses that byte rather than being read past its end.
template <std::size_t M>
std::size_t MemberLength(const char (&member)[M]) {
  return strnlen(member, M - 1);
}

template <std::size_t M>
std::string_view MemberText(const char (&member)[M]) {
  return std::string_view(member, MemberLength(member));
}

// `Out` is a FieldEncoder, which checks the room of each field, or a FieldCursor, which
// writes into a buffer that holds the line at its widest.
template <class Out, std::size_t M>
void Encode(Out& out, const char (&member)[M]) {
  out.EncodeText(member, MemberLength(member));
}

template <class Out, class Number>
void Encode(Out& out, Number value) {
  out.EncodeField(value);
}

template <std::size_t M>
bool BreaksLine(const char (&member)[M]) {
  return HoldsLineBreakingChar(MemberText(member));
}

inline bool BreaksLine(char value) { return records::BreaksLine(value); }

template <class Number>
bool BreaksLine(Number) {
  return false;
}

// The four-decimal form has no text for a price without an integer part below 2^63.
inline bool Unencodable(double value) { return !wire_detail::HasFourDecimalForm(value); }

template <class Member>
bool Unencodable(const Member&) {
  return false;
}

template <class Out, class Record, class Member>
void EncodeRow(Out& out, const Record& record, const WireField<Record, Member>& row) {
  Encode(out, record.*(row.member));
}

template <class Out, class Record, class Member>
void EncodeRow(Out& out, const Record& record, const SealedField<Record, Member>& row) {
  Encode(out, record.*(row.member));
}

template <class Out, class Record, class Member>
void EncodeRow(Out& out, const Record& record, const PartField<Record, Member>& row) {
  Encode(out, row.get(record));
}

template <class Out, class Record, int Count>
void EncodeRow(Out& out, const Record&, const EmptyFields<Count>&) {
  out.EncodeEmptyField(Count);
}

template <class Out, class Record, long Value>
void EncodeRow(Out& out, const Record&, const ConstantField<Value>&) {
  out.EncodeField(Value);
}

template <class Record, class Member>
const char* LineBreakingRow(const Record& record, const WireField<Record, Member>& row) {
  return BreaksLine(record.*(row.member)) ? row.name : nullptr;
}

template <class Record, class Member>
const char* LineBreakingRow(const Record& record, const PartField<Record, Member>& row) {
  return BreaksLine(row.get(record)) ? row.name : nullptr;
}

template <class Record, class Row>
const char* LineBreakingRow(const Record&, const Row&) {
  return nullptr;
}

template <class Record, class Member>
const char* UnencodableRow(const Record& record, const WireField<Record, Member>& row) {
  return Unencodable(record.*(row.member)) ? row.name : nullptr;
}

template <class Record, class Row>
const char* UnencodableRow(const Record&, const Row&) {
  return nullptr;
}

// The widest text that a member of type Member puts on the line.
template <class Member>
struct Widest {
  static_assert(std::is_integral_v<Member>, "a wire field is a text, an integer, a char or a double");
  static constexpr int value = wire_detail::kMaxIntegerText;
};
template <std::size_t M>
struct Widest<char[M]> {
  static constexpr int value = static_cast<int>(M) - 1;
};
template <>
struct Widest<char> {
  static constexpr int value = 1;
};
template <>
struct Widest<double> {
  static constexpr int value = wire_detail::kMaxDoubleText;
};

// The characters that a row adds to the line at most, its separators included.
template <class Row>
struct RowWidth;
template <class Record, class Member>
struct RowWidth<WireField<Record, Member>> {
  static constexpr int value = 1 + Widest<Member>::value;
};
template <class Record, class Member>
struct RowWidth<SealedField<Record, Member>> {
  static constexpr int value = 1 + Widest<Member>::value;
};
template <class Record, class Member>
struct RowWidth<PartField<Record, Member>> {
  static constexpr int value = 1 + Widest<Member>::value;
};
template <int Count>
struct RowWidth<EmptyFields<Count>> {
  static constexpr int value = Count;
};
template <long Value>
struct RowWidth<ConstantField<Value>> {
  static constexpr int value = 1 + wire_detail::kMaxIntegerText;
};

template <class Row>
struct IsSealed : std::false_type {};
template <class Record, class Member>
struct IsSealed<SealedField<Record, Member>> : std::true_type {};

}  // namespace wire_rows

template <class Record, class... Rows>
class WireLine {
 public:
  static constexpr char kLineEnd[] = "\r\n";
  // The most that the fields after the command id can take, separators included.
  static constexpr int kWidestFields = (0 + ... + wire_rows::RowWidth<Rows>::value);
  // The longest line that a record can produce, "\r\n" not counted: the command id and
  // every field at its widest.
  static constexpr int kLongestLine = wire_detail::kMaxIntegerText + kWidestFields;
  // An encoder in which every line of this kind fits whole.
  using Encoder = FieldEncoder<EncoderSizeFor(kLongestLine)>;
  // How a failed send of this line may be logged.
  static constexpr SessionPort::LineSecrecy kSecrecy =
      (... || wire_rows::IsSealed<Rows>::value) ? SessionPort::LineSecrecy::kSealed : SessionPort::LineSecrecy::kPlain;

  constexpr explicit WireLine(Rows... rows) : rows_(rows...) {}

  // The whole line: the command id, the fields and "\r\n", into the encoder that holds it
  // at its widest, so that no field is ever left out.
  void encodeLine(int command, const Record& record, Encoder& out) const {
    out.template EncodeLine<kLongestLine>(
        command, [&](FieldCursor& fields) { encodeRows(record, fields); }, kLineEnd);
  }

  // Calls visit(row) for each row in wire order.
  template <class Visit>
  void forEachRow(Visit visit) const {
    std::apply([&](const auto&... row) { (visit(row), ...); }, rows_);
  }

  // The first member in wire order that holds '|', '\r' or '\n', or null: such a member
  // would shift the fields after it or smuggle a second command onto the session.
  const char* firstLineBreakingMember(const Record& record) const {
    return firstRowNamed([&](const auto& row) { return wire_rows::LineBreakingRow(record, row); });
  }

  // The first number in wire order that the line cannot carry (a price that is no finite
  // number, or too large for the four-decimal form), or null.
  const char* firstUnencodableMember(const Record& record) const {
    return firstRowNamed([&](const auto& row) { return wire_rows::UnencodableRow(record, row); });
  }

 private:
  void encodeRows(const Record& record, FieldCursor& out) const {
    std::apply([&](const auto&... row) { (wire_rows::EncodeRow(out, record, row), ...); }, rows_);
  }

  // The first name that `nameOf(row)` gives in wire order, or null.
  template <class NameOf>
  const char* firstRowNamed(NameOf nameOf) const {
    const char* found = nullptr;
    forEachRow([&](const auto& row) {
      if (found == nullptr) found = nameOf(row);
    });
    return found;
  }

  std::tuple<Rows...> rows_;
};

template <class Record, class... Rows>
constexpr WireLine<Record, Rows...> MakeWireLine(Rows... rows) {
  return WireLine<Record, Rows...>(rows...);
}

}  // namespace requests
