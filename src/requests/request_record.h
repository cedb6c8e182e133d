#pragma once

// Where every request method starts. Once Release has begun, a call is refused before
// anything else: "not sent", and the session is not touched. The record pointer comes from
// the application: a null one is refused before any step reads it, also "not sent", and
// nothing is counted, sent or queued.

#include "requests/api_ex.h"

namespace requests {

constexpr int kNullRecordResult = -1;

// Runs `body` on the record while `api` admits calls, or refuses a null record.
template <class Record, class Body>
int WithRecord(CKORVATraderApiEx& api, Record* record, Body body) {
  return api.admitted([&] { return record == nullptr ? kNullRecordResult : body(*record); });
}

}  // namespace requests
