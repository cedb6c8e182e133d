#pragma once

// Building blocks of the record tables: every table row names a record member by
// pointer-to-member, so a row can only name a member that exists, and the member's type
// (its size included) decides how the row reads or prints it. The record log's rows also
// hold the member's offset, by which the compiler holds them against the record.

#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>

namespace records {

template <class Pointer>
struct MemberPointer;

template <class Record, class Type>
struct MemberPointer<Type Record::*> {
  using RecordType = Record;
  using MemberType = Type;
};

// The record a member pointer belongs to, and the member's type.
template <auto Member>
using RecordOf = typename MemberPointer<decltype(Member)>::RecordType;
template <auto Member>
using MemberTypeOf = typename MemberPointer<decltype(Member)>::MemberType;

// A view of a constant table: rows and their count.
template <class Row>
class TableRef {
 public:
  constexpr TableRef() = default;
  template <std::size_t N>
  constexpr TableRef(const Row (&rows)[N]) : rows_(rows), count_(N) {}  // NOLINT: tables convert

  constexpr const Row* begin() const { return rows_; }
  constexpr const Row* end() const { return rows_ + count_; }

 private:
  const Row* rows_ = nullptr;
  std::size_t count_ = 0;
};

// How the record log prints a member, decided by the member's type: a number in signed
// decimal, a double in the stream's default form, a character as itself, a text up to
// its NUL but never past its member; control bytes of texts and characters escaped.
enum class ValueKind : unsigned char { kShort, kInt, kLong, kDouble, kChar, kText };

struct ValueForm {
  ValueKind kind;
  std::size_t size;  // bytes of the member
};

// The form of a member type; record members have no other types.
template <class Type>
struct FormOf;
template <ValueKind Kind, class Type>
struct FormOfKind {
  static constexpr ValueForm kForm{Kind, sizeof(Type)};
};
template <>
struct FormOf<short> : FormOfKind<ValueKind::kShort, short> {};
template <>
struct FormOf<int> : FormOfKind<ValueKind::kInt, int> {};
template <>
struct FormOf<long> : FormOfKind<ValueKind::kLong, long> {};
template <>
struct FormOf<double> : FormOfKind<ValueKind::kDouble, double> {};
template <>
struct FormOf<char> : FormOfKind<ValueKind::kChar, char> {};
template <std::size_t N>
struct FormOf<char[N]> : FormOfKind<ValueKind::kText, char[N]> {};

// One member as the record log prints it: its name, its form and where its bytes start.
template <class Record>
struct LoggedMember {
  std::string_view name;
  ValueForm form;
  std::size_t offset;

  const char* bytes(const Record& record) const { return reinterpret_cast<const char*>(&record) + offset; }
};

// The row of a member of the record aliased R in scope.
#define KORVA_LOGGED(member)                                                                     \
  records::LoggedMember<R> {                                                                     \
#member, records::FormOf < records::MemberTypeOf < &R::member>> ::kForm, offsetof(R, member) \
  }

// Offsets rising row by row: the rows follow the declaration order and name no member twice.
template <class Record, std::size_t N>
constexpr bool OffsetsRise(const LoggedMember<Record> (&rows)[N]) {
  for (std::size_t i = 1; i < N; ++i) {
    if (rows[i].offset <= rows[i - 1].offset) return false;
  }
  return true;
}

// Lets the compiler count a record's members: a braced initializer per member, turning into
// whatever the member is; a record takes no more of them than it has members.
struct AnyMember {
  template <class Type>
  operator Type() const;  // NOLINT: converts to every member type, in unevaluated code only
};
template <std::size_t>
using AnyMemberAt = AnyMember;

template <class Record, class Indices, class = void>
struct TakesInitializers : std::false_type {};
template <class Record, std::size_t... I>
struct TakesInitializers<Record, std::index_sequence<I...>, std::void_t<decltype(Record{{AnyMemberAt<I>{}}...})>>
    : std::true_type {};

template <class Record, std::size_t Count>
constexpr bool kHasMembers = TakesInitializers<Record, std::make_index_sequence<Count>>::value &&
                             !TakesInitializers<Record, std::make_index_sequence<Count + 1>>::value;

// The compiler's proof that a layout (its record R and its rows kMembers) names every member
// of the record once, in declaration order: rising offsets rule out a swapped or repeated
// row, the member count a missing one. Offsets and sizes could not show a missing member
// that fits in the padding before the next one (a short before a long) or at the end.
template <class Layout>
constexpr bool ListsEveryMemberInOrder() {
  using Record = typename Layout::R;
  static_assert(std::is_aggregate_v<Record> && std::is_standard_layout_v<Record>, "a record is a plain struct");
  static_assert(OffsetsRise(Layout::kMembers), "a layout follows its record's declaration order, each member once");
  static_assert(kHasMembers<Record, std::size(Layout::kMembers)>, "a layout lists every member of its record");
  return true;
}

// The name of a member, checked by the compiler against the record.
template <auto Member>
constexpr const char* MemberName(const char* name) {
  return name;
}

}  // namespace records
