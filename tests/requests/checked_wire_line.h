#pragma once

// A request line's fields appended one by one to an encoder that checks the room of each
// field: one that does not fit is left out whole and the line is marked incomplete.
// Requests write their lines whole into a buffer sized for the line at its widest
// (WireLine::encodeLine); the tests hold that form against this one in lines of a fixed
// size.

#include "requests/wire_line.h"

namespace korva_test {

// Appends the fields after the command id; the caller writes the head and the tail.
template <class Record, class... Rows, int N>
void EncodeFields(const requests::WireLine<Record, Rows...>& line, const Record& record, FieldEncoder<N>& out) {
  line.forEachRow([&](const auto& row) { requests::wire_rows::EncodeRow(out, record, row); });
}

}  // namespace korva_test
