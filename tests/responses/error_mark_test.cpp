// The error-line test: a line is an error answer when its last field, the text after its
// last '|', is exactly "err". The test compares the line's last bytes and nothing else.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "answer_lines.h"
#include "port_handlers.h"
#include "records/error_line.h"
#include "support/fake_port.h"

using namespace KORVASTRADOAPI;

namespace {

// One line and whether it must count as an error line.
struct MarkCase {
  std::string line;
  bool errorLine;
};

// The lengths are explicit, so a NUL byte stays in the string. A NUL before the mark still counts,
// and a NUL after "err" makes the last field differ from "err".
const MarkCase kCases[] = {
    {"1023|5|3|000000001001|-31|7|-00000001|Not login|IF2301|err", true},
    {"1023|err", true},
    {"|err", true},
    {"1|" + std::string(300, 'e') + "|err", true},
    {std::string("1|x\0y|err", 9), true},
    {"err", false},  // no '|': a line without separator has no last field
    {"xerr", false},
    {"1|xerr", false},
    {"|erR", false},
    {"1|ERR", false},
    {"1|err ", false},
    {"1|error", false},
    {"1|er", false},
    {"1|err|", false},
    {"1|e|rr", false},
    {"1|" + std::string(300, 'e') + "err", false},
    {std::string("1|err\0", 6), false},
    {"er", false},
    {"e", false},
    {"", false},
};

TEST(ErrorMark, LastFieldExactlyErr) {
  for (const MarkCase& c : kCases) {
    EXPECT_EQ(records::EndsInErrorMark(c.line.data(), static_cast<int>(c.line.size())), c.errorLine)
        << '"' << c.line << '"';
  }
  // A null pointer or a negative length is never an error line. With length 4 the call sees
  // "1|er", since only the length decides what the test reads.
  EXPECT_FALSE(records::EndsInErrorMark(nullptr, 4));
  EXPECT_FALSE(records::EndsInErrorMark("1|err", -5));
  EXPECT_FALSE(records::EndsInErrorMark("1|err", 4));  // "1|er" is what the length takes
}

TEST(ErrorMark, ReaderFillsOnlyForErrorLines) {
  for (const MarkCase& c : kCases) {
    KORVAErrorRtnField read;
    // Both records start filled with 0x5A, so any byte the reader writes on a non-error line shows
    // up in the memcmp.
    std::memset(&read, 0x5A, sizeof read);
    KORVAErrorRtnField untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    const int result = CErrMsgRsp::SpiFromFront(read, c.line.data(), static_cast<int>(c.line.size()), 0);
    // The reader returns 1 for an error line and 0 otherwise.
    EXPECT_EQ(result, c.errorLine ? 1 : 0) << '"' << c.line << '"';
    if (!c.errorLine) {
      EXPECT_EQ(std::memcmp(&read, &untouched, sizeof read), 0) << '"' << c.line << '"';
    }
  }
}

using ErrorMarkAnswers = responses_test::AnswerLines;

// All four lines reach OnRspInsertOrder, but only the exact mark is delivered with an error. The
// other three are read as plain answers.
TEST_F(ErrorMarkAnswers, OnlyAnExactMarkMakesAnErrorAnswer) {
  const std::string head = "1023|5|3|000000001001|-31|7|-00000001|Not login|IF2301|";
  deliver(head + "err");
  deliver(head + "erR");
  deliver(head + "xerr");
  deliver(head + "err ");
  const auto calls = spi.calls("OnRspInsertOrder");
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_TRUE(calls[0].hasError);
  EXPECT_EQ(calls[0].error.nErrorID, -31);
  EXPECT_FALSE(calls[1].hasError);
  EXPECT_FALSE(calls[2].hasError);
  EXPECT_FALSE(calls[3].hasError);
}

TEST_F(ErrorMarkAnswers, ReportsAreNeverErrorLines) {
  // A report line ending in "err" makes one plain report call and no error call.
  deliver("25|1|2|3|4|093005|SYS|cu2407|SHFE|9|10|11|12|13|71230.5|000000001001|err");
  const auto call = spi.call("OnRtnOrder");
  ASSERT_TRUE(call);
  EXPECT_FALSE(call->hasError);
  EXPECT_EQ(spi.totalCount(), 1u);
}

// The command id is read as atoi reads a number: blanks, a sign, then digits.
TEST_F(ErrorMarkAnswers, CommandIdIsReadAsANumber) {
  const std::string rest = "|5|77|000000001001|-99|7|-00000001|busy||err";
  const struct {
    const char* id;
    bool dispatched;
  } cases[] = {
      {"1028", true},  {" 1028", true},  {"\t+1028", true},         {"0000000001028", true},
      {"1028x", true}, {"-1028", false}, {"99999999991028", false}, {"x1028", false},
      {"", false},
  };
  for (const auto& c : cases) {
    spi.clear();
    deliver(c.id + rest);
    EXPECT_EQ(spi.count("OnRtnErrorMsg"), c.dispatched ? 1u : 0u) << '"' << c.id << '"';
  }
}

// At level 2 nothing is logged. At level 3 there is one block, which starts with CRLF and the
// record header, and the callback name runs straight into the first field name.
TEST(ErrorReport, RecordBlockOfTheErrorAtLevelThreeOnly) {
  const std::string line = "1028|5|77|000000001001|-99|7|-00000001|front is busy|cu2401|err";
  for (unsigned level : {2u, 3u}) {
    SCOPED_TRACE(level);
    korva_test::FakePort port;
    port.level = level;
    korva_test::RecordingSpi spi;
    responses_test::PortHandlers handler(port, spi);
    handler.RtnErrorMsg(line.data(), static_cast<int>(line.size()));
    ASSERT_EQ(spi.count("OnRtnErrorMsg"), 1u);
    if (level == 2) {
      EXPECT_TRUE(port.logged.empty());
      continue;
    }
    ASSERT_EQ(port.logged.size(), 1u);
    const std::string& block = port.logged[0];
    EXPECT_EQ(block.rfind("\r\n##### KORVAErrorRtnField begin #####\r\nRtnErrorMsgrequestID=[5]\r\n", 0), 0u) << block;
    EXPECT_NE(block.find("nErrorID=[-99]\r\n"), std::string::npos) << block;
    EXPECT_NE(block.find("errorMsg=[front is busy]\r\n"), std::string::npos) << block;
  }
}

}  // namespace
