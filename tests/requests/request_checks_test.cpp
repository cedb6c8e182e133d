// The shared request checks, the answer-id table and the line texts.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "port/command_ids.h"
#include "records/line_text.h"
#include "requests/request_checks.h"
#include "support/port_api.h"

using korva_test::PortApi;
using records::LineText;

namespace {

// One case of the account check: the input, the answer id for a refusal line, the expected result,
// the member afterwards and the expected line.
struct AccountCase {
  const char* given;  // copied into a 13-byte member, at most 13 bytes, NUL only when shorter
  int answerId;
  int result;
  const char* filled;  // the member afterwards (first 13 bytes)
  const char* line;    // the queued line, "" for none
};

// Shorter accounts are left-padded with zeros to twelve, and an empty one becomes twelve zeros;
// these pass with no line. Thirteen characters are refused and the member is left as given. Under
// answer id 1024 the account field is empty when it holds '|', CR or LF. The 1051 line has its own
// shorter layout.
const AccountCase kAccountCases[] = {
    {"123", 1023, 1, "000000000123", ""},
    {"", 1023, 1, "000000000000", ""},
    {"12345678901", 1023, 1, "012345678901", ""},
    {"123456789012", 1023, 1, "123456789012", ""},
    {"1234567890123", 1023, 0, "1234567890123",
     "1023|5|77|1234567890123|-2|-1|-00000001|The length of the account ID is longer than 12, please input "
     "again|IF2301|err"},
    {"1234|67890123", 1024, 0, "1234|67890123",
     "1024|5|77||-2|-1|-00000001|The length of the account ID is longer than 12, please input again|IF2301|err"},
    {"1234\r\n7890123", 1024, 0, "1234\r\n7890123",
     "1024|5|77||-2|-1|-00000001|The length of the account ID is longer than 12, please input again|IF2301|err"},
    {"1234567890123", 1051, 0, "1234567890123",
     "1051|5|1234567890123|-2|The length of the account ID is longer than 12, please input again"},
};

// The member has no room for a NUL at thirteen characters, so strnlen bounds the read. The
// neighbouring field catches any write past the 13 bytes.
TEST(AccountFill, PadsAcceptsOrRefuses) {
  for (const AccountCase& c : kAccountCases) {
    SCOPED_TRACE(c.given);
    PortApi on;
    struct {
      char accountID[13];
      char next[8];
    } record;
    std::memset(&record, 0, sizeof record);
    // "NEXTONE" plus its NUL fills all 8 bytes, so the later STREQ holds only if nothing spilled
    // into it.
    std::memcpy(record.next, "NEXTONE", sizeof record.next);
    std::memcpy(record.accountID, c.given, std::min(std::strlen(c.given), sizeof record.accountID));
    EXPECT_EQ(AccountDisposs2(&on.port, record.accountID, sizeof record.accountID, 5, c.answerId, "IF2301"), c.result);
    EXPECT_EQ(std::string(record.accountID, strnlen(record.accountID, sizeof record.accountID)), c.filled);
    EXPECT_STREQ(record.next, "NEXTONE");
    EXPECT_EQ(on.takeLine(), c.line);
  }
}

// Times are in microseconds and the gap in milliseconds; lastAfter is the remembered time after
// the call.
struct GapCase {
  const char* name;
  double last;
  double now;
  int gapMs;
  int refused;
  double lastAfter;
};

constexpr double kT = 5e12;  // some monotonic instant, in microseconds

// 985 ms is 985000 µs, so kT+100000 is refused and kT+985000 passes. A last time of 0 counts as no
// earlier query. 3000000 ms is 3e9 µs, past INT_MAX, so 2e9 µs later is still refused.
const GapCase kGapCases[] = {
    {"first query of a kind passes", 0, kT, 985, 0, kT},
    {"within the gap is refused and keeps the time", kT, kT + 100000, 985, 1, kT},
    {"exactly the gap later passes", kT, kT + 985000, 985, 0, kT + 985000},
    {"after the gap passes and restarts it", kT, kT + 1000000, 985, 0, kT + 1000000},
    {"a gap of zero refuses nothing", kT, kT, 0, 0, kT},
    {"a negative gap refuses nothing", kT, kT + 1, -5, 0, kT + 1},
    {"a gap past the int range of microseconds still counts", kT, kT + 2000000000.0, 3000000, 1, kT},
};

// IsQryLimit updates the time through its reference only when the query passes. A refusal leaves
// the earlier time in place.
TEST(QueryGapTimeTest, RefusesWithinTheGapAndRemembersPassingTimes) {
  for (const GapCase& c : kGapCases) {
    SCOPED_TRACE(c.name);
    double last = c.last;
    EXPECT_EQ(IsQryLimit(last, c.now, c.gapMs), c.refused);
    EXPECT_EQ(last, c.lastAfter);
  }
}

// Any nonzero login count passes and reports the current connection. Zero logins refuse with error
// -31 on a line under the given answer id, and the connection out-value is reset.
TEST(LoginCheck, PassesWhileTheSessionCountsALogin) {
  PortApi on;
  on.port.logins = 2;
  on.port.connection = 3;
  // Starting from kNoConnection shows that the passing call itself writes 3.
  SessionPort::Connection loginOn = SessionPort::kNoConnection;
  EXPECT_EQ(IsLogined(&on.port, "000000001001", 5, 7, -1, "IF2301", 1023, loginOn), 1);
  EXPECT_EQ(loginOn, 3u);  // the connection the send holds the request to
  EXPECT_TRUE(on.takeLines().empty());
  on.port.logins = 0;
  EXPECT_EQ(IsLogined(&on.port, "000000001001", 5, 7, -1, "IF2301", 1222, loginOn), 0);
  EXPECT_EQ(loginOn, SessionPort::kNoConnection);
  EXPECT_EQ(on.takeLine(), "1222|5|77|000000001001|-31|7|-00000001|Not login|IF2301|err");
}

// Evaluated when compiling too, where any overflow is an error in every build.
static_assert(command::AnswerIdOf(command::kQryExtOrder, INT_MIN) == command::kExtOrderOtherAnswer, "");
// Constant evaluation turns signed overflow into a compile error, so both kind extremes are
// checked for overflow here as well as at run time.
static_assert(command::AnswerIdOf(command::kQryExtOrder, INT_MAX) == command::kExtOrderOtherAnswer, "");

// Commands 1321, 1324, 1331 and 1334 share answer 1329. Command 1340 maps kinds 2 to 4 onto 1351
// to 1353 and every other kind onto 1350. Commands without a row, such as INT_MIN, answer with
// their own number.
TEST(AnswerIds, EachRequestsLocalLinesCarryItsAnswerId) {
  struct Row {
    int command;
    int extOrderType;
    int answerId;
  };
  const Row rows[] = {
      {1021, 0, 1023},
      {1022, 0, 1024},
      {1222, 0, 1222},
      {1005, 0, 1028},
      {1030, 0, 1030},
      {1321, 0, 1329},
      {1324, 0, 1329},
      {1325, 0, 1325},
      {1331, 0, 1329},
      {1334, 0, 1329},
      {1340, 2, 1351},
      {1340, 3, 1352},
      {1340, 4, 1353},
      {1340, 1, 1350},
      {1340, 5, 1350},
      {1340, 0, 1350},
      // Kinds far from the table's rows must not wrap around onto one of them.
      {1340, INT_MIN, 1350},
      {1340, INT_MIN + 1, 1350},
      {1340, INT_MAX, 1350},
      {INT_MIN, 0, INT_MIN},
      {INT_MAX, 0, INT_MAX},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(command::AnswerIdOf(row.command, row.extOrderType), row.answerId)
        << row.command << " kind " << row.extOrderType;
  }
}

// An array is read to its full size even without a NUL, and a null pointer reads as empty.
// field(limit) cuts first and then makes the whole field empty if '|', CR or LF remains. So
// "IF2301|" with limit 6 keeps "IF2301", because the bar lies past the cut.
TEST(LineText, MemberIsReadUpToItsSizeAndUnsafeTextIsNoField) {
  char full[4] = {'A', 'B', 'C', 'D'};
  EXPECT_EQ(LineText(full).view(), "ABCD");
  EXPECT_EQ(LineText::Bounded("ABCDEF", 3).view(), "ABC");
  EXPECT_EQ(LineText(static_cast<const char*>(nullptr)).view(), "");
  struct Case {
    const char* text;
    std::size_t limit;
    const char* field;
  };
  const Case cases[] = {{"IF2301", 63, "IF2301"}, {"IF2301", 2, "IF"},  {"IF|2301", 63, ""},
                        {"IF\r2301", 63, ""},     {"IF\n2301", 63, ""}, {"IF2301|", 6, "IF2301"}};
  for (const Case& c : cases) EXPECT_EQ(LineText(c.text).field(c.limit), c.field) << c.text;
}

}  // namespace
