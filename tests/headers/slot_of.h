#pragma once

#include <cstddef>
#include <cstring>

// The vtable slot of a virtual member function as the compiler encodes it in a member
// pointer, or kNotVirtual.
constexpr std::size_t kNotVirtual = static_cast<std::size_t>(-1);

// Itanium C++ ABI: a pointer to a virtual member function holds 1 plus the byte offset of
// its vtable entry in its first word.
template <typename MemberFn>
std::size_t SlotOf(MemberFn fn) {
  static_assert(sizeof(MemberFn) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer");
  std::ptrdiff_t words[2];
  std::memcpy(words, &fn, sizeof words);
  if ((words[0] & 1) == 0) return kNotVirtual;
  return static_cast<std::size_t>(words[0] - 1) / sizeof(void*);
}
