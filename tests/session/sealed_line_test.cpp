// The login and the password change seal their secrets with the session key of the
// connection current at the seal, and may then wait for the session mutex while Init ends
// that connection and connects anew. Each connection of this front hands out a key of its
// own, so a line sealed with one connection's key is unreadable on the next: it goes out
// only on the connection whose key sealed it, and between the end of a connection and the
// acceptance of the next nothing is sealed at all. The test's port holds the line between
// its seal and its send while the connection changes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "KORVAApiStruct.h"
#include "KORVATraderApi.h"
#include "requests/api_ex.h"
#include "session/session_handle.h"
#include "sim/login_desk.h"
#include "sim/sim_front.h"
#include "sim/wire_fields.h"
#include "support/connected_api.h"
#include "support/held_line_session.h"
#include "support/held_send_port.h"

using korva_sim::CheckConnectAnswer;
using korva_sim::LoginDesk;
using korva_test::HeldSendPort;
using korva_test::SessionOf;
using KORVASTRADOAPI::KORVAResetPwdField;
using KORVASTRADOAPI::KORVATraderApi;
using KORVASTRADOAPI::KORVAUserLoginField;
using Outcome = HeldSendPort::Outcome;

namespace {

// The front numbers its connections from 1; the key that each one's answer carried.
constexpr std::uint64_t kFirstConnection = 1;
constexpr std::uint64_t kSecondConnection = 2;
constexpr char kFirstKey[] = "first-key-0001ab";
constexpr char kSecondKey[] = "second-key-002cd";

constexpr char kPassword[] = "P@ssw0rd-of-the-login";
constexpr char kAuthCode[] = "AUTH-CODE-0001";
constexpr char kOldPassword[] = "old-password-16c";
constexpr char kNewPassword[] = "new-password";

// Copies a text into a zeroed member.
template <std::size_t N>
void fill(char (&member)[N], const char* text) {
  std::memcpy(member, text, strnlen(text, N - 1));
}

// A sealed field by its position on the line (the command id is field 0), with the text
// it must open to.
using SealedField = std::pair<std::size_t, std::string>;

struct SealedRequest {
  const char* name;
  const char* prefix;
  int (*call)(KORVATraderApi& api);
  std::vector<SealedField> (*clearTexts)(const CSessionHandle& session);
};

void PrintTo(const SealedRequest& request, std::ostream* out) { *out << request.name; }

const SealedRequest kLogin{
    "Login", "1051|",
    [](KORVATraderApi& api) {
      KORVAUserLoginField p{};
      p.lRequestID = 21;
      fill(p.accountID, "12345");
      fill(p.passwd, kPassword);
      p.companyID = 7;
      fill(p.appID, "demo_app");
      fill(p.authCode, kAuthCode);
      return api.ReqUserLogin(&p);
    },
    [](const CSessionHandle& session) {
      const SessionPort::LocalAddresses local = session.localAddresses();
      return std::vector<SealedField>{{5, kPassword}, {7, local.ip}, {8, local.mac}, {14, kAuthCode}};
    }};

const SealedRequest kPasswordChange{"PasswordChange", "1050|",
                                    [](KORVATraderApi& api) {
                                      KORVAResetPwdField p{};
                                      p.lRequestID = 22;
                                      fill(p.accountID, "12345");
                                      fill(p.oldpasswd, kOldPassword);
                                      fill(p.newpasswd, kNewPassword);
                                      return api.ReqResetPassword(&p);
                                    },
                                    [](const CSessionHandle&) {
                                      return std::vector<SealedField>{{3, kOldPassword}, {4, kNewPassword}};
                                    }};

// An accepting answer with this key and no gap between password changes.
CheckConnectAnswer Accepting(const char* key) {
  CheckConnectAnswer answer;
  answer.key = key;
  answer.minQryGapMs = "0";
  return answer;
}

// How the connection that sealed the held line ends before Init connects anew.
enum class End { kLost, kRefused };

const char* NameOf(End end) { return end == End::kLost ? "LostThenInit" : "RefusedThenInit"; }
void PrintTo(End end, std::ostream* out) { *out << NameOf(end); }

class HeldSealedLine : public korva_test::HeldLineSession {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeldLineSession::SetUp());
    front.setCheckConnectAnswer(Accepting(kFirstKey));
    // Init returned once the first answer was read: the next connection gets the second key.
    ASSERT_NO_FATAL_FAILURE(
        connectAndHold(HeldSendPort::Kind::kSealed, [this] { front.setCheckConnectAnswer(Accepting(kSecondKey)); }));
  }

  void startRequest(const SealedRequest& sealed) {
    HeldLineSession::startRequest([this, &sealed] { return sealed.call(*api); });
  }

  void loseConnection() {
    front.closeConnection();
    ASSERT_TRUE(spi.waitFor("OnFrontDisconnected", 1, kPatience));
  }

  void connectAgain() {
    ASSERT_EQ(init(), 0);
    ASSERT_TRUE(spi.waitFor("OnFrontConnected", 2, kPatience));
    ASSERT_EQ(front.connectionCount(), kSecondConnection);
  }
};

class SealedThenConnectionEnds : public HeldSealedLine,
                                 public ::testing::WithParamInterface<std::tuple<SealedRequest, End>> {};

TEST_P(SealedThenConnectionEnds, ReachesNeitherConnection) {
  const SealedRequest& sealed = std::get<0>(GetParam());
  startRequest(sealed);
  ASSERT_EQ(held->waitForHeldOrReturned(kPatience), Outcome::kHeld);
  if (std::get<1>(GetParam()) == End::kLost) {
    ASSERT_NO_FATAL_FAILURE(loseConnection());
  } else {
    ASSERT_TRUE(front.send(korva_test::AnotherModuleAnswer().line()));
    ASSERT_TRUE(spi.waitFor("OnRtnErrorMsg", 1, kPatience));
  }
  ASSERT_NO_FATAL_FAILURE(connectAgain());
  EXPECT_EQ(releaseRequest(), -1);
  ASSERT_TRUE(korva_test::FrontHasReadTheLinesSent(front, api.get()));
  EXPECT_EQ(linesOn(sealed.prefix), 0u);
}

INSTANTIATE_TEST_SUITE_P(SealedLine, SealedThenConnectionEnds,
                         ::testing::Combine(::testing::Values(kLogin, kPasswordChange),
                                            ::testing::Values(End::kLost, End::kRefused)),
                         [](const ::testing::TestParamInfo<std::tuple<SealedRequest, End>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + NameOf(std::get<1>(info.param));
                         });

class SealedWithoutKey : public HeldSealedLine, public ::testing::WithParamInterface<SealedRequest> {};

// Between a loss and the next accepting answer the session has no key: the request
// returns at once, and whatever Init connects next never sees it.
TEST_P(SealedWithoutKey, IsRefusedWithNothingOnTheWire) {
  const SealedRequest& sealed = GetParam();
  ASSERT_NO_FATAL_FAILURE(loseConnection());
  startRequest(sealed);
  const Outcome outcome = held->waitForHeldOrReturned(kPatience);
  ASSERT_NE(outcome, Outcome::kNeither);
  ASSERT_NO_FATAL_FAILURE(connectAgain());
  EXPECT_EQ(releaseRequest(), -1);
  EXPECT_EQ(outcome, Outcome::kReturned) << "a line was sealed without a key";
  ASSERT_TRUE(korva_test::FrontHasReadTheLinesSent(front, api.get()));
  EXPECT_EQ(linesOn(sealed.prefix), 0u);
}

class SealedWhileConnectionStands : public HeldSealedLine, public ::testing::WithParamInterface<SealedRequest> {};

// Holding the line changes nothing while its connection stands: it goes out there, and
// the front opens it with that connection's key alone.
TEST_P(SealedWhileConnectionStands, GoesOutOpenableWithItsConnectionsKey) {
  const SealedRequest& sealed = GetParam();
  startRequest(sealed);
  ASSERT_EQ(held->waitForHeldOrReturned(kPatience), Outcome::kHeld);
  EXPECT_EQ(releaseRequest(), 0);
  const std::optional<korva_sim::CapturedLine> line = front.waitForLine(sealed.prefix, kPatience);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->connection, kFirstConnection);
  const std::vector<std::string> fields = korva_sim::split(line->text);
  for (const auto& [position, clear] : sealed.clearTexts(*SessionOf(api.get()))) {
    ASSERT_LT(position, fields.size());
    EXPECT_EQ(LoginDesk::openField(fields[position], kFirstKey), clear) << "field " << position;
    EXPECT_NE(LoginDesk::openField(fields[position], kSecondKey), clear) << "field " << position;
  }
}

INSTANTIATE_TEST_SUITE_P(SealedLine, SealedWithoutKey, ::testing::Values(kLogin, kPasswordChange),
                         [](const ::testing::TestParamInfo<SealedRequest>& info) {
                           return std::string(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(SealedLine, SealedWhileConnectionStands, ::testing::Values(kLogin, kPasswordChange),
                         [](const ::testing::TestParamInfo<SealedRequest>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
