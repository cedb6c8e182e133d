#pragma once

// The remembered key of a kind of query compared with, and replaced by, a text member of
// the query's record. The member is taken as it goes on the line (never past its size
// minus 1), so that a member filled to its last byte is held back by the gap like any
// other.

#include <cstddef>
#include <string_view>

#include "requests/wire_line.h"
#include "wire/byte_array.h"

namespace requests {

template <std::size_t N, std::size_t M>
bool SameKey(const BYTEARRAYEx<N>& key, const char (&member)[M]) {
  return std::string_view(key.c_str()) == wire_rows::MemberText(member);
}

// The rule of the queries held back while nothing is remembered or their key is the
// remembered one.
template <std::size_t N, std::size_t M>
bool NoKeyOrSameKey(const BYTEARRAYEx<N>& key, const char (&member)[M]) {
  return key.empty() || SameKey(key, member);
}

template <std::size_t N, std::size_t M>
void RememberKey(BYTEARRAYEx<N>& key, const char (&member)[M]) {
  const std::string_view text = wire_rows::MemberText(member);
  key.assign(text.data(), text.size());
}

}  // namespace requests
