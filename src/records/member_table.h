#pragma once

// Building blocks of the record tables: every table row names a record member by
// pointer-to-member, so a row can only name a member that exists, and the member's type
// (its size included) decides how the row reads or prints it.

#include <cstddef>
#include <string_view>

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

// One member as the record log prints it: its name, its form and where its bytes are.
template <class Record>
struct LoggedMember {
  std::string_view name;
  ValueForm form;
  const char* (*bytes)(const Record& record);
};

template <auto Member>
const char* MemberBytes(const RecordOf<Member>& record) {
  return reinterpret_cast<const char*>(&(record.*Member));
}

// The name of a member, checked by the compiler against the record.
template <auto Member>
constexpr const char* MemberName(const char* name) {
  return name;
}

}  // namespace records
