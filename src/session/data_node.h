#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

enum DATA_FROM_TYPE { EN_FROM_POOL = 0, EN_FROM_NEW = 1 };

// One received chunk, or one locally made line, on its way to the callback thread.
struct data_node {
  static constexpr std::size_t kBufferSize = 2030;
  static constexpr std::size_t kReadSize = kBufferSize - 1;  // the text always ends with a NUL

  char buff[kBufferSize];
  std::size_t buf_len;
  DATA_FROM_TYPE fromType;
  bool isSingleCmd;          // exactly one complete, locally made line
  std::uint64_t connection;  // which connection of the session a received chunk came from

  explicit data_node(DATA_FROM_TYPE from = EN_FROM_NEW) : fromType(from), connection(0) { resetData(); }

  void resetData() {
    std::memset(buff, 0, sizeof buff);
    buf_len = kReadSize;
    isSingleCmd = false;
  }
};

// 2048 bytes of text, length, origin and flag, and the 64-bit connection number.
static_assert(sizeof(data_node) == 2056, "a node is 2056 bytes");
