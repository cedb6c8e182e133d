// The session's own lines with fields: the check-connect request and the logout both
// carry the session id as the front reads it, a 32-bit int.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "requests/session_lines.h"

namespace {

constexpr int kEnglish = 1;

struct SessionIdCase {
  long sessionId;
  const char* onLine;
};

// An id beyond 32 bits travels as its low 32 bits in two's complement.
const SessionIdCase kSessionIdCases[] = {
    {-1, "-1"},         {8002, "8002"},   {INT_MAX, "2147483647"}, {2147483648L, "-2147483648"},
    {4294967297L, "1"}, {LONG_MAX, "-1"}, {LONG_MIN, "0"},
};

template <class Line, class Record>
std::string Encode(const Line& table, int command, const Record& record) {
  typename Line::Encoder out;
  table.encodeLine(command, record, out);
  return std::string(out.c_str(), static_cast<std::size_t>(out.size()));
}

TEST(SessionLines, CheckConnectAndLogoutCarryTheSessionIdAsAnInt) {
  for (const SessionIdCase& c : kSessionIdCases) {
    SCOPED_TRACE(c.sessionId);
    EXPECT_EQ(Encode(requests::kCheckConnectLine, 1002, requests::MakeCheckConnect(kEnglish, c.sessionId)),
              std::string("1002|1.1.10|1|cpp|") + c.onLine + "|0\r\n");
    requests::Logout logout{};
    logout.lRequestID = 31;
    std::strcpy(logout.accountID, "000000000001");
    logout.sessionID = c.sessionId;
    EXPECT_EQ(Encode(requests::kLogoutLine, 1052, requests::MakeLogout(logout)),
              std::string("1052|31|") + c.onLine + "|000000000001\r\n");
  }
}

}  // namespace
