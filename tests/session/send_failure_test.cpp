// A send that fails: the session log names a line that carries sealed fields by its
// command id and length alone, and keeps every other line whole.
#include <apr_network_io.h>
#include <apr_portable.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "KORVATraderApi.h"
#include "requests/api_ex.h"
#include "session/session_handle.h"
#include "support/connected_api.h"
#include "support/socketless_login.h"
#include "support/temp_dir.h"

using namespace KORVASTRADOAPI;

namespace {

constexpr char kKey[] = "1234567890abcdef";
constexpr char kSentFailure[] = "Send[-1]: ";
constexpr unsigned long kShortestSealedLine = 30;

// A session that counts as connected and logged in, whose socket is one end of a pair
// whose other end is closed: every send fails at once. No thread reads that socket
// (the session never ran Init), so nothing declares the connection lost meanwhile.
class FailedSend : public ::testing::Test {
 protected:
  void SetUp() override {
    api.reset(static_cast<CKORVATraderApiEx*>(KORVATraderApi::CreateKORVATraderApi(nullptr)));
    ASSERT_TRUE(api);
    ASSERT_EQ(api->OpenApiLog(logPath().c_str()), 0);
    CSessionHandle* sh = api->m_sh;
    korva_test::LogInWithoutInit(sh);
    sh->m_key.set(kKey, sh->connections_.current());
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    close(ends[1]);
    apr_socket_t* sock = nullptr;
    ASSERT_EQ(apr_os_sock_put(&sock, &ends[0], sh->m_mp), APR_SUCCESS);
    sh->m_connector.store(sock);
    sh->m_connectStatus.store(EN_CONNECT);
  }

  std::string logPath() const { return dir.path() + "/api.log"; }

  // The whole log, once the API object is released.
  std::string releasedLog() {
    api.reset();
    std::ifstream in(logPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  korva_test::TempDir dir;
  korva_test::ApiExPtr api;
};

template <std::size_t N>
void fill(char (&member)[N], const char* text) {
  std::snprintf(member, N, "%s", text);
}

KORVAUserLoginField login() {
  KORVAUserLoginField p{};
  p.lRequestID = 21;
  fill(p.accountID, "1");
  fill(p.passwd, "login-secret");
  fill(p.appID, "demo_app");
  fill(p.authCode, "AUTH-CODE-0001");
  return p;
}

KORVAResetPwdField passwordChange() {
  KORVAResetPwdField p{};
  p.lRequestID = 22;
  fill(p.accountID, "1");
  fill(p.oldpasswd, "old-secret");
  fill(p.newpasswd, "new-secret");
  return p;
}

KORVAReqTransferField transfer() {
  KORVAReqTransferField p{};
  fill(p.bankID, "7");
  fill(p.bankAccount, "6222000011112222");
  fill(p.bankPassword, "bank-secret");
  fill(p.accountID, "1");
  fill(p.password, "fund-secret");
  fill(p.currency, "CNY");
  p.tradeAmount = 100.5;
  p.lRequestID = 23;
  return p;
}

TEST_F(FailedSend, LinesWithSealedFieldsAreLoggedByTheirCommandIdAndLength) {
  KORVAUserLoginField loginRecord = login();
  EXPECT_EQ(api->ReqUserLogin(&loginRecord), -1);
  KORVAResetPwdField change = passwordChange();
  EXPECT_EQ(api->ReqResetPassword(&change), -1);
  KORVAReqTransferField toFuture = transfer();
  EXPECT_EQ(api->ReqFromBankToFutureByFuture(&toFuture), -1);
  KORVAReqTransferField toBank = transfer();
  EXPECT_EQ(api->ReqFromFutureToBankByFuture(&toBank), -1);
  KORVATradingDayField day{9000000000031};
  EXPECT_EQ(api->ReqTradingDay(&day), -1);

  const std::string log = releasedLog();
  std::vector<std::string> lines;  // from "Send[-1]: " to the end of the log line
  for (std::size_t at = log.find(kSentFailure); at != std::string::npos; at = log.find(kSentFailure, at + 1)) {
    lines.push_back(log.substr(at, log.find("\r\n", at) - at));
  }
  ASSERT_EQ(lines.size(), 6u) << log;
  const std::string sealedIds[] = {"1051", "1050", "1063", "1063"};
  for (std::size_t i = 0; i < std::size(sealedIds); ++i) {
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(lines[i], parts, std::regex(R"(Send\[-1\]: (\d+) (\d+))"))) << lines[i];
    EXPECT_EQ(parts[2].str(), sealedIds[i]);
    // The length of the whole line, which holds at least one sealed field of 24 characters.
    EXPECT_GT(std::stoul(parts[1].str()), kShortestSealedLine) << lines[i];
    EXPECT_EQ(log.find(sealedIds[i] + "|"), std::string::npos) << log;
  }
  // Lines without sealed fields keep the whole line, its line end escaped.
  EXPECT_EQ(lines[4], "Send[-1]: 20 1003|9000000000031\\x0d\\x0a");
  EXPECT_EQ(lines[5], "Send[-1]: 11 1009|-1||\\x0d\\x0a");  // the session end at release
}

}  // namespace
