#pragma once

// Tables of requests, one row a case, each made on a fresh API object over the fake port:
// the result, the one local line queued or none, and what went out. A refused request
// sends nothing; one that passes every check sends its line once.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "requests/api_ex.h"
#include "support/port_api.h"

namespace korva_test {

// What a request that passed every check returns: the fake port takes every line.
constexpr int kSent = 0;

using PortRequest = std::function<int(PortApi&)>;

struct RequestRow {
  const char* name;
  PortRequest request;
  int result;        // kSent, or the refusal's code
  std::string line;  // the local line queued, without "\r\n"; "" for none
};

// Requests of one method: a valid record, changed by the row (and the port with it)
// before the call.
template <class Record>
class RequestOf {
 public:
  using Method = int (CKORVATraderApiEx::*)(Record*);
  using Change = std::function<void(Record&, PortApi&)>;

  RequestOf(Record valid, Method method) : valid_(valid), method_(method) {}

  PortRequest operator()(Change change = nullptr) const {
    return [valid = valid_, method = method_, change](PortApi& on) {
      Record record = valid;
      if (change) change(record, on);
      return (on.api.*method)(&record);
    };
  }

 private:
  Record valid_;
  Method method_;
};

inline void ExpectRows(const std::vector<RequestRow>& rows) {
  for (const RequestRow& row : rows) {
    SCOPED_TRACE(row.name);
    PortApi on;
    EXPECT_EQ(row.request(on), row.result);
    EXPECT_EQ(on.takeLine(), row.line);
    EXPECT_EQ(on.port.sent.size(), row.result == kSent ? 1u : 0u);
  }
}

// The rate rules let one more order and one more query through.
inline void AdmitOneOfEach(PortApi& on) { on.port.ordersLeft = on.port.queriesLeft = 1; }

// The request made twice while the rate rules admit one order and one query: the first
// goes out and queues nothing; the row states what the second gets.
inline PortRequest AfterOneAdmitted(PortRequest request) {
  return [request](PortApi& on) {
    AdmitOneOfEach(on);
    EXPECT_EQ(request(on), kSent) << "the first request of the window";
    EXPECT_TRUE(on.takeLines().empty());
    on.port.sent.clear();
    return request(on);
  };
}

inline void LogOut(PortApi& on) { on.port.logins = 0; }

// Fills a text member to its last byte, leaving no room for its NUL.
template <std::size_t N>
void Fill(char (&member)[N], char c) {
  std::memset(member, c, N);
}

}  // namespace korva_test
