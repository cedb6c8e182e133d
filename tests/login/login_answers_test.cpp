// The login and logout answers as the callback thread hands them over: records, error
// records, the login count and the session id, and hostile lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KORVATraderApi.h"
#include "responses/recv_task.h"
#include "session/session_handle.h"
#include "support/recording_spi.h"

using korva_test::RecordingSpi;
using KORVASTRADOAPI::KORVAUserLoginInfoRtnField;
using KORVASTRADOAPI::KORVAUserLogoutInfoRtnField;

namespace {

// The callback thread's task with the lines it hands over read from `connection`.
class TaskReadingFrom : public CRecvTask {
 public:
  // The base constructor takes only the session, so the connection is set afterwards on the
  // inherited member; every line later passed to runIn is then handled as if read from that
  // connection.
  TaskReadingFrom(CSessionHandle* sh, ConnectionBook::Number connection) : CRecvTask(sh) {
    lineConnection_ = connection;
  }
};

// Each test gets a fresh session, a recording callback object, one connection number drawn from
// the session's book, and a task bound to both.
class LoginAnswers : public ::testing::Test {
 protected:
  // The recorder must be stored before any delivery so that answers reach it. The connection is
  // installed, with a null second argument, so the session treats it as a live connection rather
  // than an unknown or lost one.
  void SetUp() override {
    session.m_pSpi.store(&spi);
    ConnectionBook::Locked(session.connections_).install(connection, nullptr);
  }
  // Members are destroyed in reverse order, so the recorder goes before the session. Clearing the
  // pointer here keeps the session from holding the address of a destroyed recorder.
  void TearDown() override { session.m_pSpi.store(nullptr); }

  // The line is handled on the test thread itself, so assertions can follow the call directly
  // without waiting.
  void deliver(const std::string& line) { task.runIn(line.data(), static_cast<int>(line.size())); }
  unsigned logins() const { return session.m_nLogined.load(); }

  CSessionHandle session;
  RecordingSpi spi;
  // This must be declared after session, because it is initialized from the session's book. The
  // task is declared after it for the same reason.
  const ConnectionBook::Number connection = session.connections_.nextNumber();
  TaskReadingFrom task{&session, connection};
};

// A complete success answer: request 17, account, result 0, initLocalOrderID 100, sessionID 8001,
// an unchecked field, five exchange times, another unchecked field, then the trading day.
const std::string kSuccess =
    "1051|17|000000012345|0|100|8001|x|09:00:01|09:00:02|09:00:03|09:00:04|09:00:05|y|20240102";

}  // namespace

TEST_F(LoginAnswers, SuccessFillsEveryMemberCountsTheLoginAndSetsTheSession) {
  deliver(kSuccess);
  auto data = spi.record<KORVAUserLoginInfoRtnField>("OnRspUserLogin");
  ASSERT_TRUE(data);
  EXPECT_FALSE(spi.call("OnRspUserLogin")->hasError);
  EXPECT_EQ(data->lRequestID, 17);
  EXPECT_STREQ(data->accountID, "000000012345");
  EXPECT_EQ(data->loginResult, 0);
  EXPECT_EQ(data->nErrorID, 0);
  EXPECT_EQ(data->initLocalOrderID, 100);
  EXPECT_EQ(data->sessionID, 8001);
  EXPECT_STREQ(data->DCEtime, "09:00:01");
  EXPECT_STREQ(data->SHFETime, "09:00:02");
  EXPECT_STREQ(data->CFFEXTime, "09:00:03");
  EXPECT_STREQ(data->CZCETime, "09:00:04");
  EXPECT_STREQ(data->INETime, "09:00:05");
  EXPECT_STREQ(data->tradingDay, "20240102");
  EXPECT_EQ(logins(), 1u);
  EXPECT_EQ(session.m_sessionID.load(), 8001);
  // A second success counts a second login. Its session id is the largest 64-bit value, and it
  // must be kept whole rather than cut to an int.
  deliver("1051|18|000000012345|0|100|9223372036854775807");
  EXPECT_EQ(logins(), 2u);
  EXPECT_EQ(session.m_sessionID.load(), 9223372036854775807L);
}

// Answers read before the connection was found broken and handled after: the
// application gets them, but the loss ended every login of that connection. The session
// id follows the answers in the order they were read.
TEST_F(LoginAnswers, AnswersOfALostConnectionAreDeliveredAndCountNothing) {
  // Marking the connection lost before delivery models answers that were read before the loss and
  // handled after it.
  ConnectionBook::Locked(session.connections_).markLost(connection);
  deliver(kSuccess);
  EXPECT_EQ(logins(), 0u);
  EXPECT_EQ(session.m_sessionID.load(), 8001);
  deliver("1051|17|000000012345|-32|already logged in");
  EXPECT_EQ(logins(), 0u);
  // A logout answer from the lost connection leaves this count at 1, because the count now belongs
  // to the other connection.
  session.m_nLogined.store(1);  // as if a later connection had logged in meanwhile
  deliver("1052|18|000000012345|0");
  EXPECT_EQ(logins(), 1u);
  EXPECT_EQ(spi.callNames(), (std::vector<std::string>{"OnRspUserLogin", "OnRspUserLogin", "OnRspUserLogout"}));
}

TEST_F(LoginAnswers, ErrorAnswerFillsTheErrorRecordAndKeepsCountAndSession) {
  session.m_sessionID.store(44);
  // The session id is preset to 44 so the test can show that a refusal leaves it unchanged. The
  // data record gets loginResult 1 and sessionID -1, and the error record mirrors the code,
  // request and message.
  deliver("1051|17|000000012345|-33|too many logins");
  auto data = spi.record<KORVAUserLoginInfoRtnField>("OnRspUserLogin");
  auto error = spi.error("OnRspUserLogin");
  ASSERT_TRUE(data && error);
  EXPECT_EQ(data->loginResult, 1);
  EXPECT_EQ(data->sessionID, -1);
  EXPECT_STREQ(data->errorMsg, "too many logins");
  EXPECT_EQ(error->nErrorID, -33);
  EXPECT_EQ(error->requestID, 17);
  EXPECT_STREQ(error->accountID, "000000012345");
  EXPECT_STREQ(error->errorMsg, "too many logins");
  EXPECT_EQ(logins(), 0u);
  EXPECT_EQ(session.m_sessionID.load(), 44);
}

TEST_F(LoginAnswers, AlreadyLoggedInCountsOnlyFromZero) {
  struct Case {
    unsigned before;
    const char* line;
    unsigned after;
  };
  // Code -32 counts a login only when none stands (0 becomes 1); from 1 or 3 the count is left as
  // it is. Code -33 never counts.
  const Case cases[] = {{0, "1051|1|000000000001|-32|already", 1},
                        {1, "1051|1|000000000001|-32|already", 1},
                        {3, "1051|1|000000000001|-32|already", 3},
                        {0, "1051|1|000000000001|-33|limit", 0}};
  for (const Case& c : cases) {
    session.m_nLogined.store(c.before);
    deliver(c.line);
    EXPECT_EQ(logins(), c.after) << c.line << " from " << c.before;
  }
}

TEST_F(LoginAnswers, LogoutAnswersCountDownButNeverBelowZero) {
  struct Case {
    unsigned before;
    const char* line;
    unsigned after;
    bool error;
  };
  // A successful logout counts down, 2 to 1 and 1 to 0, but from 0 it stays at 0. An error answer
  // (-36) keeps the count, sets hasError and gives logoutResult 1.
  const Case cases[] = {{2, "1052|5|000000000001|0", 1, false},
                        {1, "1052|5|000000000001|0", 0, false},
                        {0, "1052|5|000000000001|0", 0, false},  // the connection was lost meanwhile
                        {1, "1052|5|000000000001|-36|logout failed", 1, true}};
  std::size_t index = 0;
  for (const Case& c : cases) {
    session.m_nLogined.store(c.before);
    deliver(c.line);
    EXPECT_EQ(logins(), c.after) << c.line << " from " << c.before;
    EXPECT_EQ(spi.call("OnRspUserLogout", index)->hasError, c.error);
    auto data = spi.record<KORVAUserLogoutInfoRtnField>("OnRspUserLogout", index++);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->logoutResult, c.error ? 1 : 0);
  }
  // Index 3 is the only failing case; its error record carries the code, request id, account and
  // message taken from the line.
  auto error = spi.error("OnRspUserLogout", 3);
  EXPECT_EQ(error->nErrorID, -36);
  EXPECT_EQ(error->requestID, 5);
  EXPECT_STREQ(error->accountID, "000000000001");
  EXPECT_STREQ(error->errorMsg, "logout failed");
}

TEST_F(LoginAnswers, ShortLongAndGarbledLinesStayInsideTheRecord) {
  const std::string longText(600, 'T');
  // The lines are too short, empty after the code, non-numeric where numbers belong, or have
  // 600-character text in every text field.
  const std::vector<std::string> lines = {
      "1051",
      "1051|",
      "1051|1|acc",
      "1051|x|y|0|z|w",
      "1051|1|" + longText + "|0|1|2|3|" + longText + "|" + longText + "|" + longText + "|" + longText + "|" +
          longText + "|4|" + longText,
      "1051|1|acc|-1|" + longText,
      "1052",
      "1052|1|" + longText + "|7|" + longText,
  };
  for (const std::string& line : lines) deliver(line);
  // Every login line and every logout line still produces exactly one callback, however short or
  // garbled it is.
  ASSERT_EQ(spi.count("OnRspUserLogin"), 6u);
  ASSERT_EQ(spi.count("OnRspUserLogout"), 2u);
  // Index 4 is the long success line. Its long texts are cut to what each member holds: 12, 255
  // and 12 characters.
  auto longLogin = spi.record<KORVAUserLoginInfoRtnField>("OnRspUserLogin", 4);
  EXPECT_EQ(std::string(longLogin->accountID), longText.substr(0, 12));
  EXPECT_EQ(std::string(longLogin->DCEtime), longText.substr(0, 255));
  EXPECT_EQ(std::string(longLogin->tradingDay), longText.substr(0, 12));
  // Index 5 is the -1 refusal. Its long message is cut to 63 characters in the error record.
  auto error = spi.error("OnRspUserLogin", 5);
  EXPECT_EQ(std::string(error->errorMsg), longText.substr(0, 63));
  // The bare "1051" fills nothing past the code, so the session id keeps its default of -1.
  auto shortLogin = spi.record<KORVAUserLoginInfoRtnField>("OnRspUserLogin", 0);
  EXPECT_EQ(shortLogin->sessionID, -1);
  // The long logout line has result 7, which is non-zero, so it is reported as an error with the
  // message cut to 63 characters.
  auto logout = spi.error("OnRspUserLogout", 1);
  EXPECT_EQ(std::string(logout->errorMsg), longText.substr(0, 63));
}
