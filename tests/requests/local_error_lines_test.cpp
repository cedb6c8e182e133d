// Every form of local error line: its exact text, and the record the answer handlers
// read back from it.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "errors/error_table.h"
#include "records/error_line.h"
#include "requests/local_error_lines.h"
#include "requests/request_checks.h"
#include "support/port_api.h"
#include "unconnected_api.h"

using korva_test::FakePort;
using korva_test::PortApi;
using KORVASTRADOAPI::KORVAErrorRtnField;
using requests_test::UnconnectedApi;

namespace {

// Each of the three exceeds the range of a 32-bit integer, so a field narrowed anywhere between
// the push and the read-back would show as a different number, either in the line or in the
// record.
constexpr long kBigRequestId = 1099511627776L;  // 2^40
constexpr long kBigSessionId = 5000000000L;
constexpr long kBigOrderId = 8589934592L;  // 2^33

// Holds the record fields in the order they follow the leading request kind in a queued line:
// request, session, account, error code, local order, the other order number, message and
// instrument. The texts are compared by content.
struct Expected {
  long requestID;
  long sessionID;
  const char* accountID;
  int nErrorID;
  long localOrderID;
  long qdoOrderID;
  const char* errorMsg;
  const char* instrumentID;
};

// One row of the table. push queues a single line on the fake port, line is the exact text
// takeLine must return for it, and record is what parsing that same text must give.
struct FormCase {
  const char* name;
  std::function<void(FakePort&)> push;
  const char* line;
  Expected record;
};

// ASSERT_EQ returns only from this helper, so when SpiFromFront does not return 1 the field checks
// are skipped and the failure prints the line. The text goes in with its explicit length.
void ExpectReadsBack(const std::string& line, const Expected& e) {
  KORVAErrorRtnField read{};
  ASSERT_EQ(CErrMsgRsp::SpiFromFront(read, line.c_str(), static_cast<int>(line.size()), 0), 1) << line;
  EXPECT_EQ(read.requestID, e.requestID);
  EXPECT_EQ(read.sessionID, e.sessionID);
  EXPECT_STREQ(read.accountID, e.accountID);
  EXPECT_EQ(read.nErrorID, e.nErrorID);
  EXPECT_EQ(read.localOrderID, e.localOrderID);
  EXPECT_EQ(read.qdoOrderID, e.qdoOrderID);
  EXPECT_STREQ(read.errorMsg, e.errorMsg);
  EXPECT_STREQ(read.instrumentID, e.instrumentID);
}

// The order-number column is nine characters: 12345 becomes 000012345 and -1 becomes -00000001,
// while 8589934592, already longer, is written whole. The price line instead writes -1 unpadded in
// that column. Session 77 in the check lines is not among any call's arguments, so it comes from
// the port.
const FormCase kForms[] = {
    {"common form keeps 64-bit numbers",
     [](FakePort& port) {
       // NOT_LOGIN supplies both the code -31 and the text Not login that appear in the line.
       requests::PushErrorLine(&port, 1023, kBigRequestId, kBigSessionId, "000000001001", NOT_LOGIN, 7, kBigOrderId,
                               "IF2301");
     },
     "1023|1099511627776|5000000000|000000001001|-31|7|8589934592|Not login|IF2301|err",
     {kBigRequestId, kBigSessionId, "000000001001", -31, 7, kBigOrderId, "Not login", "IF2301"}},
    {"common form pads the order number to nine characters",
     [](FakePort& port) { requests::PushErrorLine(&port, 1024, 5, -1, "1001", NOT_LOGIN, 7, 12345, "IF2301"); },
     "1024|5|-1|1001|-31|7|000012345|Not login|IF2301|err",
     {5, -1, "1001", -31, 7, 12345, "Not login", "IF2301"}},
    {"separator line names the member",
     [](FakePort& port) { DoErrorRsp(&port, 1023, 7, 5, "instrumentID", "000000001001", ""); },
     "1023|5|77|000000001001|-3|7|-00000001|instrumentID contains invalid charactor||err",
     {5, 77, "000000001001", -3, 7, -1, "instrumentID contains invalid charactor", ""}},
    {"separator line on the account leaves the account out",
     [](FakePort& port) { DoErrorRsp(&port, 1222, -1, 5, "accountID", "0000000010|1", ""); },
     "1222|5|77||-3|-1|-00000001|accountID contains invalid charactor||err",
     {5, 77, "", -3, -1, -1, "accountID contains invalid charactor", ""}},
    {"price line writes the order number plainly",
     [](FakePort& port) { DoErrorRsp2(&port, 1023, kBigOrderId, 5, "insertPrice", "000000001001", "IF2301"); },
     "1023|5|77|000000001001|-4|8589934592|-1|insertPrice is invalid price value|IF2301|err",
     {5, 77, "000000001001", -4, kBigOrderId, -1, "insertPrice is invalid price value", "IF2301"}},
    {"missing order id line",
     [](FakePort& port) { requests::PushMissingOrderIdLine(&port, 1024, 5, "000000001001", 0, 0, "IF2301"); },
     "1024|5|77|000000001001|-52|0|0|Cannot find the order ID for the contract|IF2301|err",
     {5, 77, "000000001001", -52, 0, 0, "Cannot find the order ID for the contract", "IF2301"}},
    {"login check line",
     [](FakePort& port) {
       // With no logins recorded, IsLogined refuses and queues the Not login line. The line
       // carries local order 7, the instrument, and the order number -1 padded to -00000001.
       port.logins = 0;
       SessionPort::Connection loginOn = SessionPort::kNoConnection;
       IsLogined(&port, "000000001001", 5, 7, -1, "IF2301", 1023, loginOn);
     },
     "1023|5|77|000000001001|-31|7|-00000001|Not login|IF2301|err",
     {5, 77, "000000001001", -31, 7, -1, "Not login", "IF2301"}},
    {"texts that would break the line become empty fields",
     [](FakePort& port) { requests::PushErrorLine(&port, 1023, 5, 77, "10|01", NOT_LOGIN, 7, -1, "IF\r\n1021|x"); },
     "1023|5|77||-31|7|-00000001|Not login||err",
     {5, 77, "", -31, 7, -1, "Not login", ""}},
};

// Each row gets a fresh PortApi, so no line left by one form is taken by the next. SCOPED_TRACE
// names the row in any failure.
TEST(LocalErrorLines, EachFormIsExactAndReadsBack) {
  for (const FormCase& form : kForms) {
    SCOPED_TRACE(form.name);
    PortApi on;
    form.push(on.port);
    const std::string line = on.takeLine();
    EXPECT_EQ(line, form.line);
    ExpectReadsBack(line, form.record);
  }
}

// FrontRspSpiEx writes into the caller's buffer and returns the length written. Its text must
// equal the queued common form plus the CR LF ending, which the queued lines are compared without.
TEST(LocalErrorLines, InlineWriterMatchesTheQueuedCommonForm) {
  char buffer[256];
  const int length =
      CErrMsgRsp::FrontRspSpiEx(buffer, sizeof buffer, 1023, 5, 77, "000000001001", -31, 7, -1, "Not login", "IF2301");
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)),
            "1023|5|77|000000001001|-31|7|-00000001|Not login|IF2301|err\r\n");
}

// The account member is filled with no terminating zero and followed by other text, so a writer
// that read past the 13 bytes would put SPILLED into the line.
TEST(LocalErrorLines, TextsAreNotReadPastTheirMember) {
  struct Record {
    char accountID[13];
    char after[8];
  } record;
  // sizeof is 13, so the literal's terminating zero is not copied.
  std::memcpy(record.accountID, "1234567890123", sizeof record.accountID);
  std::memcpy(record.after, "SPILLED", sizeof record.after);
  PortApi on;
  requests::PushErrorLine(&on.port, 1023, 5, 77, record.accountID, NOT_LOGIN, 7, -1, "");
  EXPECT_EQ(on.takeLine(), "1023|5|77|1234567890123|-31|7|-00000001|Not login||err");
}

// The short form has only request, account, code and message, with no session, order numbers,
// instrument or err mark. An account holding a separator is left empty, and SpiFromFront returns 0
// for such a line.
TEST(LocalErrorLines, LoginAndLogoutUseTheShortFormWithoutErrMark) {
  PortApi on;
  DoErrorRsp(&on.port, 1051, -1, 5, "passwd", "000000001001", "");
  DoErrorRsp(&on.port, 1052, -1, 6, "accountID", "0000000010|1", "");
  EXPECT_EQ(on.takeLines(), (std::vector<std::string>{"1051|5|000000001001|-3|passwd contains invalid charactor",
                                                      "1052|6||-3|accountID contains invalid charactor"}));
  KORVAErrorRtnField untouched{};
  const std::string shortLine = "1051|5|000000001001|-3|x";
  EXPECT_EQ(CErrMsgRsp::SpiFromFront(untouched, shortLine.c_str(), static_cast<int>(shortLine.size()), 0), 0);
}

// Both transfer ids produce 1063 in the line. The fields are request, session, account, the
// transfer type given as the second argument, then the code and text of the error entry; there are
// no order or instrument columns.
TEST(LocalErrorLines, TransferLineCarriesTypeAndCode) {
  PortApi on;
  DoErrorRspYQ(&on.port, 1061, 2, kBigRequestId, "transAmount", "000000001001", INVAL_PRICE.code());
  DoErrorRspYQ(&on.port, 1062, 1, 6, "bankAccount", "000000001001", INVAL_FEILD.code());
  EXPECT_EQ(on.takeLines(),
            (std::vector<std::string>{"1063|1099511627776|77|000000001001|2|-4|transAmount is invalid price value|err",
                                      "1063|6|77|000000001001|1|-3|bankAccount contains invalid charactor|err"}));
}

// Without a callback object the separator, price and transfer lines are not made; the
// other refusals are queued for the callback object of the first connect.
TEST(LocalErrorLines, WithoutACallbackObjectOnlyTheCheckLinesAreQueued) {
  UnconnectedApi api(false);
  api.sh()->m_nLogined.store(0);
  char account[13];
  std::memcpy(account, "1234567890123", sizeof account);  // fills the member: refused
  EXPECT_EQ(DoErrorRsp(api.sh(), 1023, 7, 5, "instrumentID", "1", ""), 0);
  EXPECT_EQ(DoErrorRsp2(api.sh(), 1023, 7, 5, "insertPrice", "1", ""), 0);
  EXPECT_EQ(DoErrorRspYQ(api.sh(), 1061, 1, 5, "bankID", "1", INVAL_FEILD.code()), 0);
  // Thirteen characters exceed the 12 the message names, so AccountDisposs2 queues the -2 line
  // with all 13 characters in the account column.
  EXPECT_EQ(AccountDisposs2(api.sh(), account, sizeof account, 5, 1023, ""), 0);
  SessionPort::Connection loginOn = SessionPort::kNoConnection;
  EXPECT_EQ(IsLogined(api.sh(), "1", 5, 7, -1, "", 1023, loginOn), 0);
  // Only the account and login refusals were queued, in call order. The three calls before them
  // returned 0 and left no line.
  EXPECT_EQ(api.takeLines(), (std::vector<std::string>{"1023|5|77|1234567890123|-2|-1|-00000001|The length of the "
                                                       "account ID is longer than 12, please input again||err",
                                                       "1023|5|77|1|-31|7|-00000001|Not login||err"}));
}

}  // namespace
