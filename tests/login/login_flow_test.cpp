// Login and logout against the simulated front: the exact wire lines (encrypted fields
// opened independently with the session key), the local checks in order, the answers,
// the login count, the resume modes with flow files, and what the log may show.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "KORVATraderApi.h"
#include "session/session_handle.h"
#include "session/topic_master.h"
#include "sim/login_desk.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/recording_spi.h"
#include "support/temp_dir.h"

using namespace std::chrono_literals;
using korva_sim::CheckConnectAnswer;
using korva_sim::LoginDesk;
using korva_sim::LoginSeen;
using korva_sim::SimFront;
using korva_test::ApiPtr;
using korva_test::Connect;
using korva_test::RecordingSpi;
using korva_test::SessionOf;
using KORVASTRADOAPI::KORVA_TERT_QUICK;
using KORVASTRADOAPI::KORVA_TERT_RESTART;
using KORVASTRADOAPI::KORVA_TERT_RESUME;
using KORVASTRADOAPI::KORVATraderApi;
using KORVASTRADOAPI::KORVAUserLoginField;
using KORVASTRADOAPI::KORVAUserLoginInfoRtnField;
using KORVASTRADOAPI::KORVAUserLogoutField;

namespace fs = std::filesystem;

namespace {

// The password contains the field separator, CR and LF. The tests show it travels sealed and
// intact instead of splitting the line.
constexpr char kPassword40[] = "P@ssw0rd|with\r\nodd-bytes-0123456789abcde";
static_assert(sizeof kPassword40 == 41, "a password of 40 characters");
constexpr char kAuthCode[] = "AUTH-CODE-0001";

// Splitting keeps empty parts. For example, "a||b" gives {"a", "", "b"}, and a trailing separator
// yields a final empty part. A missing line therefore never shows up here; nextLoginLine returns
// an empty vector for it instead.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type begin = 0;
  for (;;) {
    const std::string::size_type end = text.find(separator, begin);
    parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return parts;
    begin = end + 1;
  }
}

// Copies a text into a zeroed member, filling it to the last byte when the text is that long.
template <std::size_t N>
void fill(char (&member)[N], const char* text) {
  // Only the text bytes are copied and no terminator is written. The member must already be zeroed
  // for shorter texts to end properly.
  std::memcpy(member, text, strnlen(text, N));
}

// This is the valid baseline (request 21, company 7, non-empty app id and auth code). Each check
// case edits one or two members of it.
KORVAUserLoginField loginRecord(const char* account) {
  KORVAUserLoginField p{};
  p.lRequestID = 21;
  fill(p.accountID, account);
  fill(p.passwd, kPassword40);
  p.companyID = 7;
  fill(p.appID, "demo_app");
  fill(p.authCode, kAuthCode);
  return p;
}

// Request id 31 is what the expected logout lines carry.
KORVAUserLogoutField logoutRecord(const char* account, long sessionID) {
  KORVAUserLogoutField p{};
  p.lRequestID = 31;
  fill(p.accountID, account);
  p.sessionID = sessionID;
  return p;
}

using korva_test::TempDir;

class LoginFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The desk is attached before the front starts, so the first login line is already answered by
    // it.
    desk.attach(front);
    ASSERT_TRUE(front.start());
  }

  // The next login line the front receives, split into its fields.
  std::vector<std::string> nextLoginLine() {
    // `seen` holds the sequence just past the last login line taken. Each call therefore returns a
    // newer line, never one already read.
    auto line = front.waitForLine("1051|", 5s, seen);
    if (!line) return {};
    seen = line->sequence + 1;
    return split(line->text, '|');
  }

  // Logs in and waits for the answer; the topic number the line carried.
  long loginTopic(const ApiPtr& api, const char* account) {
    KORVAUserLoginField p = loginRecord(account);
    // The answers are counted before the request, so the wait targets exactly the one answer this
    // login adds.
    const std::size_t answered = spi.count("OnRspUserLogin");
    EXPECT_EQ(api->ReqUserLogin(&p), 0);
    const std::vector<std::string> fields = nextLoginLine();
    EXPECT_TRUE(spi.waitFor("OnRspUserLogin", answered + 1, 5s));
    // Field 10 is the topic start. The value -999 flags a missing or short line, which none of the
    // modes sends.
    return fields.size() > 10 ? std::atol(fields[10].c_str()) : -999;
  }

  SimFront front;
  LoginDesk desk;
  RecordingSpi spi;
  std::uint64_t seen = 0;
};

}  // namespace

TEST_F(LoginFlow, LoginLineCarriesEveryFieldInOrderWithSecretsSealed) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  api->SubscribePrivateTopic(KORVA_TERT_RESTART);
  KORVAUserLoginField p = loginRecord("12345");
  ASSERT_EQ(api->ReqUserLogin(&p), 0);
  // The request pads the caller's own record, turning "12345" into "000000012345".
  EXPECT_STREQ(p.accountID, "000000012345");
  const std::vector<std::string> fields = nextLoginLine();
  ASSERT_EQ(fields.size(), 17u);
  const std::string key = CheckConnectAnswer().key;
  CSessionHandle* sh = SessionOf(api.get());
  const std::vector<std::string> plain = {"1051", "21", "123", "123", "000000012345"};
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(fields[i], plain[i]) << i;
  // The sealed password is a 64-character field, and it opens with the session key to the original
  // 40 characters.
  EXPECT_EQ(fields[5].size(), 64u);
  EXPECT_EQ(LoginDesk::openField(fields[5], key), std::string(kPassword40));
  EXPECT_EQ(fields[6], "7");
  // The sealed address fields must match what the session recorded for itself; the front is local,
  // so that is the loopback address.
  EXPECT_EQ(LoginDesk::openField(fields[7], key), std::string(sh->m_addr_conf.ipBuff));
  EXPECT_EQ(LoginDesk::openField(fields[7], key), std::string("127.0.0.1"));
  EXPECT_EQ(LoginDesk::openField(fields[8], key), std::string(sh->m_addr_conf.macBuff));
  EXPECT_EQ(fields[9], "");
  // RESTART was subscribed, so the topic start is 0.
  EXPECT_EQ(fields[10], "0");
  EXPECT_EQ(fields[11], "14");
  EXPECT_EQ(fields[12], "1.0.0.1");
  EXPECT_EQ(fields[13], "demo_app");
  EXPECT_EQ(LoginDesk::openField(fields[14], key), std::string(kAuthCode));
  EXPECT_TRUE(fields[15] == "0" || fields[15] == "-2") << fields[15];
  EXPECT_EQ(std::count(fields[16].begin(), fields[16].end(), '@'), 3);
  ASSERT_TRUE(spi.waitFor("OnRspUserLogin", 1, 5s));
  // This is the desk's own reading of the line: no problem found, and a terminal record of 11
  // parts beginning with "2".
  const LoginSeen login = desk.logins().at(0);
  EXPECT_EQ(login.problem, "");
  ASSERT_EQ(login.terminalRecord.size(), 11u);
  EXPECT_EQ(login.terminalRecord[0], "2");
  EXPECT_FALSE(spi.call("OnRspUserLogin")->hasError);
}

TEST_F(LoginFlow, ShortSessionKeyIsPaddedWithZeros) {
  CheckConnectAnswer answer;
  answer.key = "abc";
  front.setCheckConnectAnswer(answer);
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  KORVAUserLoginField p = loginRecord("1");
  ASSERT_EQ(api->ReqUserLogin(&p), 0);
  const std::vector<std::string> fields = nextLoginLine();
  ASSERT_EQ(fields.size(), 17u);
  // The three-character key only opens the field when padded on the left with zeros to 16
  // characters.
  EXPECT_EQ(LoginDesk::openField(fields[5], "0000000000000abc"), std::string(kPassword40));
}

TEST_F(LoginFlow, RecordChecksRunInOrderAndReportTheirCodes) {
  struct Case {
    const char* name;
    void (*edit)(KORVAUserLoginField&);
    int result;
    bool answered;        // a local line reaches OnRspUserLogin
    const char* account;  // in the error record
    const char* message;
  };
  // Cases run in order on one connection. The paired cases show the order of the checks: account
  // length before app id, and app id before auth code. A refused account leaves the error account
  // cut to 12 characters, or empty when it holds bad characters. Later refusals carry the padded
  // account. An empty app id returns -501 and sends no callback.
  const Case cases[] = {
      {"account of 13", [](KORVAUserLoginField& p) { std::memcpy(p.accountID, "1234567890123", 13); }, -2, true,
       "123456789012", "The length of the account ID is longer than 12, please input again"},
      {"long account before empty app id",
       [](KORVAUserLoginField& p) {
         std::memcpy(p.accountID, "1234567890123", 13);
         p.appID[0] = '\0';
       },
       -2, true, "123456789012", nullptr},
      {"bar in account", [](KORVAUserLoginField& p) { std::strcpy(p.accountID, "12|45"); }, -3, true, "",
       "accountID contains invalid charactor"},
      {"line end in account", [](KORVAUserLoginField& p) { std::strcpy(p.accountID, "12\r\n45"); }, -3, true, "",
       "accountID contains invalid charactor"},
      {"empty app id", [](KORVAUserLoginField& p) { p.appID[0] = '\0'; }, -501, false, nullptr, nullptr},
      {"empty app id before bad auth code",
       [](KORVAUserLoginField& p) {
         p.appID[0] = '\0';
         std::strcpy(p.authCode, "a|b");
       },
       -501, false, nullptr, nullptr},
      {"bar in app id", [](KORVAUserLoginField& p) { std::strcpy(p.appID, "app|x"); }, -3, true, "000000000001",
       "appID contains invalid charactor"},
      {"new line in app id", [](KORVAUserLoginField& p) { std::strcpy(p.appID, "app\nx"); }, -3, true, "000000000001",
       "appID contains invalid charactor"},
      {"bar in auth code", [](KORVAUserLoginField& p) { std::strcpy(p.authCode, "a|b"); }, -3, true, "000000000001",
       "authCode contains invalid charactor"},
      {"return in auth code", [](KORVAUserLoginField& p) { std::strcpy(p.authCode, "a\rb"); }, -3, true, "000000000001",
       "authCode contains invalid charactor"},
  };
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  std::size_t answers = 0;
  for (const Case& c : cases) {
    KORVAUserLoginField p = loginRecord("1");
    c.edit(p);
    EXPECT_EQ(api->ReqUserLogin(&p), c.result) << c.name;
    if (!c.answered) continue;
    ASSERT_TRUE(spi.waitFor("OnRspUserLogin", ++answers, 5s)) << c.name;
    auto error = spi.error("OnRspUserLogin", answers - 1);
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->nErrorID, c.result) << c.name;
    EXPECT_STREQ(error->accountID, c.account) << c.name;
    if (c.message != nullptr) {
      // The message is compared only as far as the error record can hold it, minus the terminator.
      EXPECT_EQ(std::string(error->errorMsg), std::string(c.message).substr(0, sizeof error->errorMsg - 1)) << c.name;
    }
  }
  // After all the refusals a good login still succeeds, and the desk saw this single login only.
  KORVAUserLoginField good = loginRecord("1");
  ASSERT_EQ(api->ReqUserLogin(&good), 0);
  ASSERT_TRUE(spi.waitFor("OnRspUserLogin", answers + 1, 5s));
  EXPECT_FALSE(spi.call("OnRspUserLogin", answers)->hasError);
  EXPECT_EQ(desk.logins().size(), 1u);  // no refused login reached the front
}

TEST_F(LoginFlow, FullMembersWithoutNulAreReadOnlyToTheirSize) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  KORVAUserLoginField p = loginRecord("1");
  // Each member is filled to its last byte with no terminator.
  std::memset(p.passwd, 'p', sizeof p.passwd);
  std::memset(p.appID, 'a', sizeof p.appID);
  std::memset(p.authCode, 'c', sizeof p.authCode);
  ASSERT_EQ(api->ReqUserLogin(&p), 0);
  // The request overwrites the last byte of appID and authCode with NUL in the caller's record.
  // The line therefore carries 30 and 32 characters, while the password travels as all 40.
  EXPECT_EQ(p.appID[sizeof p.appID - 1], '\0');
  EXPECT_EQ(p.authCode[sizeof p.authCode - 1], '\0');
  const std::vector<std::string> fields = nextLoginLine();
  ASSERT_EQ(fields.size(), 17u);
  const std::string key = CheckConnectAnswer().key;
  EXPECT_EQ(LoginDesk::openField(fields[5], key), std::string(40, 'p'));
  EXPECT_EQ(fields[13], std::string(30, 'a'));
  EXPECT_EQ(LoginDesk::openField(fields[14], key), std::string(32, 'c'));
}

TEST_F(LoginFlow, AnswersKeepTheLoginCountAndTheSessionId) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  CSessionHandle* sh = SessionOf(api.get());
  // With no subscription the line carries -1, the same value that QUICK gives.
  EXPECT_EQ(loginTopic(api, "1"), -1);
  auto first = spi.record<KORVAUserLoginInfoRtnField>("OnRspUserLogin");
  EXPECT_EQ(first->sessionID, 8001);
  EXPECT_STREQ(first->tradingDay, "20240102");
  EXPECT_EQ(sh->m_nLogined.load(), 1u);
  EXPECT_EQ(sh->m_sessionID.load(), 8001);
  // The second login counts 2, and the session id follows the newest answer, 8002.
  loginTopic(api, "1");
  EXPECT_EQ(sh->m_nLogined.load(), 2u);
  EXPECT_EQ(sh->m_sessionID.load(), 8002);

  KORVAUserLogoutField out = logoutRecord("1", 8002);
  ASSERT_EQ(api->ReqUserLogout(&out), 0);
  EXPECT_STREQ(out.accountID, "000000000001");
  auto line = front.waitForLine("1052|", 5s);
  ASSERT_TRUE(line);
  // The logout line holds the code, request 31, the session id and the padded account.
  EXPECT_EQ(line->text, "1052|31|8002|000000000001");
  ASSERT_TRUE(spi.waitFor("OnRspUserLogout", 1, 5s));
  EXPECT_FALSE(spi.call("OnRspUserLogout")->hasError);
  EXPECT_EQ(sh->m_nLogined.load(), 1u);  // one login still stands: requests stay enabled

  // A scripted refusal of logout leaves the count at 1.
  desk.scriptLogoutError({-36, "logout failed"});
  ASSERT_EQ(api->ReqUserLogout(&out), 0);
  ASSERT_TRUE(spi.waitFor("OnRspUserLogout", 2, 5s));
  EXPECT_EQ(spi.error("OnRspUserLogout", 1)->nErrorID, -36);
  EXPECT_EQ(sh->m_nLogined.load(), 1u);

  desk.clearScript();
  ASSERT_EQ(api->ReqUserLogout(&out), 0);
  ASSERT_TRUE(spi.waitFor("OnRspUserLogout", 3, 5s));
  EXPECT_EQ(sh->m_nLogined.load(), 0u);

  const std::size_t logoutsSent = desk.logouts().size();
  // With no login standing, the request is refused locally with -35. The refusal is reported
  // through OnRspUserLogout, and nothing reaches the desk.
  EXPECT_EQ(api->ReqUserLogout(&out), -35);
  ASSERT_TRUE(spi.waitFor("OnRspUserLogout", 4, 5s));
  auto refused = spi.error("OnRspUserLogout", 3);
  EXPECT_EQ(refused->nErrorID, -35);
  EXPECT_STREQ(refused->accountID, "000000000001");
  EXPECT_STREQ(refused->errorMsg, "Not login or already logout");
  EXPECT_EQ(desk.logouts().size(), logoutsSent);
}

// The front reads the session id as a 32-bit int: its low 32 bits travel.
TEST_F(LoginFlow, LongSessionIdsTravelAsAnInt) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  // This marks the session as logged in without a login line, so the logout passes the local
  // check.
  korva_test::MarkLoggedIn(api.get());
  // 4294967297 is 2^32 + 1, so its low 32 bits are 1, which is the value expected on the line.
  KORVAUserLogoutField out = logoutRecord("1", 4294967297L);
  ASSERT_EQ(api->ReqUserLogout(&out), 0);
  auto line = front.waitForLine("1052|", 5s);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, "1052|31|1|000000000001");
}

TEST_F(LoginFlow, ErrorAnswersReachTheCallbackAndDuplicateLoginCountsOnce) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  CSessionHandle* sh = SessionOf(api.get());
  // The refusal uses the request id 21 from the baseline record. It keeps the count at 0 and the
  // session id at its initial -1.
  desk.scriptLoginError({-33, "login limit reached"});
  loginTopic(api, "1");
  auto error = spi.error("OnRspUserLogin");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->nErrorID, -33);
  EXPECT_EQ(error->requestID, 21);
  EXPECT_STREQ(error->errorMsg, "login limit reached");
  EXPECT_EQ(sh->m_nLogined.load(), 0u);
  EXPECT_EQ(sh->m_sessionID.load(), -1);
  // A duplicate-login answer with no login standing counts one login.
  desk.scriptLoginError({-32, "already logged in"});
  loginTopic(api, "1");
  EXPECT_EQ(sh->m_nLogined.load(), 1u);
}

TEST_F(LoginFlow, ResumeModesChooseTheTopicStart) {
  TempDir dir;
  ApiPtr withFiles;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, withFiles, dir.path().c_str()));
  // Each subscription applies to the logins that follow it on the same connection: QUICK gives -1,
  // RESTART 0, and RESUME the number stored in the flow file.
  withFiles->SubscribePrivateTopic(KORVA_TERT_QUICK);
  EXPECT_EQ(loginTopic(withFiles, "12345"), -1);
  withFiles->SubscribePrivateTopic(KORVA_TERT_RESTART);
  EXPECT_EQ(loginTopic(withFiles, "12345"), 0);
  withFiles->SubscribePrivateTopic(KORVA_TERT_RESUME);
  EXPECT_EQ(loginTopic(withFiles, "12345"), 0);  // a new file starts at 0
  SessionOf(withFiles.get())->WtTopicID("000000012345", 57);
  EXPECT_EQ(loginTopic(withFiles, "12345"), 57);
  // An empty account gets 0, and no flow file is created for it.
  EXPECT_EQ(loginTopic(withFiles, ""), 0);  // the unnamed account keeps no file
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "KTRADE_000000000000.dat"));
}

// Without a flow directory, RESUME sends 0 even though 57 was written.
TEST_F(LoginFlow, ResumeWithoutFlowFilesSendsZero) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  api->SubscribePrivateTopic(KORVA_TERT_RESUME);
  SessionOf(api.get())->WtTopicID("000000012345", 57);
  EXPECT_EQ(loginTopic(api, "12345"), 0);
}

TEST_F(LoginFlow, ResumeReadsTheStoredNumberWhenTheFileIsNotMapped) {
  TempDir dir;
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api, dir.path().c_str()));
  CSessionHandle* sh = SessionOf(api.get());
  // The old master is deleted before the file-only replacement is installed, so the session is
  // never left without a master.
  delete sh->m_topicMaster;
  sh->m_topicMaster = new KORVATopicMaster(dir.path().c_str(), KORVATopicMaster::Access::kFileOnly);
  api->SubscribePrivateTopic(KORVA_TERT_RESUME);
  sh->WtTopicID("000000012345", 57);
  EXPECT_EQ(loginTopic(api, "12345"), 57);
  sh->WtTopicID("000000012345", 58);
  // Each login reads the stored number afresh: 58 after the rewrite, and 58 again, because a login
  // does not advance the number itself.
  EXPECT_EQ(loginTopic(api, "12345"), 58);
  EXPECT_EQ(loginTopic(api, "12345"), 58);
}

TEST_F(LoginFlow, NoPasswordOrAuthCodeInTheLogOrOnTheWire) {
  TempDir dir;
  const std::string logFile = dir.path() + "/api.log";
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  ASSERT_EQ(api->OpenApiLog(logFile.c_str()), 0);
  loginTopic(api, "12345");
  KORVAUserLoginField refused = loginRecord("1");
  refused.appID[0] = '\0';
  EXPECT_EQ(api->ReqUserLogin(&refused), -501);
  // The api is released before the log is read, so it has stopped writing when the test reads the
  // file.
  api.reset();
  std::ifstream in(logFile, std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("##### KORVAUserLoginField begin #####"), std::string::npos) << log;
  EXPECT_NE(log.find("iTopicID=[-1]"), std::string::npos) << log;
  EXPECT_NE(log.find("##### KORVAUserLoginInfoRtnField begin #####"), std::string::npos) << log;
  // Neither the password's leading text nor the auth code may appear in the log or in any line the
  // front received.
  for (const std::string& secret : {std::string("P@ssw0rd"), std::string(kAuthCode)}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    for (const auto& line : front.lines()) EXPECT_EQ(line.find(secret), std::string::npos) << secret;
  }
}

TEST_F(LoginFlow, LostConnectionForgetsTheSessionKey) {
  ApiPtr api;
  ASSERT_NO_FATAL_FAILURE(Connect(front, spi, api));
  CSessionKey::Buffer key;
  SessionOf(api.get())->m_key.copyTo(key);
  EXPECT_STREQ(key, CheckConnectAnswer().key.c_str());
  front.stop();  // no reconnect can bring a key back meanwhile
  ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, 5s));
  SessionOf(api.get())->m_key.copyTo(key);
  // The whole buffer is compared, so any byte left from the old key would fail the check.
  EXPECT_EQ(std::string(key, sizeof key), std::string(sizeof key, '\0'));
}
