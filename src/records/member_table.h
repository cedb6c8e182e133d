#pragma once

// Building blocks of the record tables: every table row names a record member by
// pointer-to-member, so a row can only name a member that exists, and the member's type
// (its size included) decides how the row reads or prints it.

#include <cstddef>
#include <cstring>
#include <ostream>
#include <type_traits>

#include "runtime/log_escape.h"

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

// Value forms of the record log: the stream's defaults, a text up to its NUL but never
// past its member, a character as itself; control bytes of texts and characters escaped.
// A NUL character is written as nothing, since a NUL byte inside a block would end the
// text that the session log writes.
template <class Number>
void WriteLogValue(std::ostream& out, Number value) {
  static_assert(std::is_arithmetic<Number>::value, "record members are numbers, characters or texts");
  out << value;
}

inline void WriteLogValue(std::ostream& out, char value) {
  if (value != '\0') KORVAAPI::WriteEscapedForLog(out, &value, 1);
}

template <std::size_t N>
void WriteLogValue(std::ostream& out, const char (&text)[N]) {
  KORVAAPI::WriteEscapedForLog(out, text, strnlen(text, N));
}

// One member as the record log prints it: its name and how to write its value.
template <class Record>
struct LoggedMember {
  const char* name;
  void (*write)(std::ostream& out, const Record& record);
};

template <auto Member>
void WriteMember(std::ostream& out, const RecordOf<Member>& record) {
  WriteLogValue(out, record.*Member);
}

// The name of a member, checked by the compiler against the record.
template <auto Member>
constexpr const char* MemberName(const char* name) {
  return name;
}

}  // namespace records
