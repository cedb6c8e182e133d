// The exact line each account-service method puts on the wire, with a distinct value in
// every member. The password change's sealed fields are opened with OpenSSL directly
// (the simulated front's opener) under the key the front handed out.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "account_records.h"
#include "golden_lines.h"
#include "sim/login_desk.h"

using namespace KORVASTRADOAPI;
using namespace requests_test;

namespace {

// The value expected in the sixth field of the password-change line.
constexpr int kSealedPasswordCipher = 14;

// Splits on '|' with getline. Inner empty fields are kept, but an empty field after a final '|' is
// dropped.
std::vector<std::string> FieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
  return fields;
}

// Account "7" with request id 2. The expected line shows the account padded to twelve digits and,
// for notices, written before the request id.
int NoticesOfTheExample(KORVATraderApi& api) {
  KORVAQryTradingNoticeField query{};
  std::strcpy(query.accountID, "7");
  query.lRequestID = 2;
  return api.ReqQryTradingNotice(&query);
}

// A 12-digit account is sent as given. A request id above 32 bits is expected written whole.
int NoticesWithEveryMember(KORVATraderApi& api) {
  KORVAQryTradingNoticeField query{};
  std::strcpy(query.accountID, "765432109876");
  query.lRequestID = 9000000000041;
  return api.ReqQryTradingNotice(&query);
}

int BillWithEveryMember(KORVATraderApi& api) {
  KORVAQryBillField query{};
  query.lRequestID = 9000000000051;
  std::strcpy(query.accountID, "52");
  std::strcpy(query.date, "2024.03.15");
  return api.ReqQryBill(&query);
}

int ConfirmWithEveryMember(KORVATraderApi& api) {
  KORVABillConfirmField request{};
  request.lRequestID = 9000000000061;
  std::strcpy(request.accountID, "61");
  std::strcpy(request.date, "20240316");
  request.confirmFlag = -7;
  return api.ReqBillConfirm(&request);
}

int ConfirmQueryWithEveryMember(KORVATraderApi& api) {
  KORVAQryBillConfirmField query{};
  query.lRequestID = 9000000000071;
  std::strcpy(query.accountID, "71");
  return api.ReqQryBillConfirm(&query);
}

// The old password is 16 characters, the longest that passes, and holds '|' and CR/LF. The golden
// check shows they are sealed and do not split the line.
int ResetWithLongestPasswords(KORVATraderApi& api) {
  KORVAResetPwdField request = ExampleReset();
  request.lRequestID = 9000000000081;
  std::strcpy(request.accountID, "81");
  std::strcpy(request.oldpasswd, "Old|Pass\r\n678901");  // 16 characters, separators included
  std::strcpy(request.newpasswd, "n");
  return api.ReqResetPassword(&request);
}

// The line has seven fields: command, request id, padded account, the two sealed passwords, the
// cipher value and a last field checked as given. Each sealed field opens under the key from the
// simulated connect answer. The final check makes sure the plain old password appears nowhere in
// the line.
void ExpectSealedPasswords(const std::string& line) {
  const std::vector<std::string> fields = FieldsOf(line);
  ASSERT_EQ(fields.size(), 7u) << line;
  EXPECT_EQ(fields[0], "1050");
  EXPECT_EQ(fields[1], "9000000000081");
  EXPECT_EQ(fields[2], "000000000081");
  const std::string key = korva_sim::CheckConnectAnswer().key;
  EXPECT_EQ(korva_sim::LoginDesk::openField(fields[3], key), std::string("Old|Pass\r\n678901"));
  EXPECT_EQ(korva_sim::LoginDesk::openField(fields[4], key), std::string("n"));
  EXPECT_EQ(fields[5], std::to_string(kSealedPasswordCipher));
  EXPECT_EQ(fields[6], "1.0.0.1");
  EXPECT_EQ(line.find("Old"), std::string::npos);
}

// Every text member at its longest and an opened report of 751 characters: far beyond
// a 512-byte line, and sent whole.
std::string LongestReportText() {
  // Starts with "1@" and appends letters until 748 characters; the first is 'C', because 'A' + 2
  // comes from index 2. It then ends with "@0@": 751 characters with exactly three '@'.
  std::string text = "1@";
  while (text.size() < 748) text += static_cast<char>('A' + text.size() % 26);
  return text + "@0@";
}

// appID and relayAppID are filled to one byte short of their size, so the value-initialised zero
// stays as terminator; the expected line carries 30 of each. The IPv6 address is the full
// 39-character form.
KORVASubmitUserSystemInfoField LongestSubmit() {
  KORVASubmitUserSystemInfoField request{};
  request.lRequestID = 9000000000091;
  std::strcpy(request.accountID, "91");
  std::memset(request.appID, 'a', sizeof request.appID - 1);
  std::memset(request.relayAppID, 'r', sizeof request.relayAppID - 1);
  std::strcpy(request.remoteIP, "1111:2222:3333:4444:5555:6666:7777:8888");
  request.remotePort = 65535;
  std::strcpy(request.loginTime, "2024-02-29 23:59:59");
  SetSealedReport(request.systemInfo, request.systemInfoLen, LongestReportText());
  return request;
}

// Each entry holds a name, the call and the expected line. The password change gives an empty line
// and a checker that is used in its place. For the relayed report the fields run: account, app id,
// IP, port, login time, relay app id, then the opened report text.
const GoldenLine kAccountLines[] = {
    {"trading day",
     [](KORVATraderApi& api) {
       auto r = ExampleTradingDay();
       return api.ReqTradingDay(&r);
     },
     "1003|9000000000031"},
    {"product",
     [](KORVATraderApi& api) {
       auto r = ExampleProduct();
       return api.ReqConfirmProductInfo(&r);
     },
     "1004|KorvaTerminal|NorthDesk"},
    {"notices of the example", NoticesOfTheExample, "1058|000000000007|2"},
    {"notices, account first", NoticesWithEveryMember, "1058|765432109876|9000000000041"},
    {"bill", BillWithEveryMember, "1092|9000000000051|000000000052|2024.03.15"},
    {"equity mode: the bare command", [](KORVATraderApi& api) { return api.ReqEquityComputMode(); }, "1081"},
    {"bill confirmation", ConfirmWithEveryMember, "1091|9000000000061|000000000061|20240316|-7"},
    {"bill confirmation query", ConfirmQueryWithEveryMember, "1093|9000000000071|000000000071"},
    {"password change", ResetWithLongestPasswords, "", ExpectSealedPasswords},
    {"relayed report",
     [](KORVATraderApi& api) {
       auto r = ExampleSubmit();
       return api.ReqSubmitUserSystemInfo(&r);
     },
     "4000|5|000000001001|relay_app_1|10.0.0.1|80|2024-02-29 10:20:30|relay_station|" + kRelayedTerminalText},
    {"relayed report at its longest",
     [](KORVATraderApi& api) {
       auto r = LongestSubmit();
       return api.ReqSubmitUserSystemInfo(&r);
     },
     "4000|9000000000091|000000000091|" + std::string(30, 'a') +
         "|1111:2222:3333:4444:5555:6666:7777:8888|65535|2024-02-29 23:59:59|" + std::string(30, 'r') + "|" +
         LongestReportText()},
};

TEST(AccountGoldenLines, EveryRequestOfTheFamily) { ExpectGoldenLines(kAccountLines); }

}  // namespace
