#pragma once

// What the encoder and the decoder agree on: fields are separated by a single '|' and
// numbers are written in decimal.

namespace wire_detail {

constexpr char kSeparator = '|';
constexpr int kDecimalBase = 10;

}  // namespace wire_detail
