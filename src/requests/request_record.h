#pragma once

// The record pointer of a request method comes from the application. A null one is
// refused before any step reads it: "not sent", and nothing is counted, sent or queued.

namespace requests {

constexpr int kNullRecordResult = -1;

// Runs `body` on the record, or refuses a null one.
template <class Record, class Body>
int WithRecord(Record* record, Body body) {
  return record == nullptr ? kNullRecordResult : body(*record);
}

}  // namespace requests
