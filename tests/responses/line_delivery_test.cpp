// The common handling of answer lines, run with descriptors made here: the last-line flag of
// query answers, error lines in the query form, and the choice of the logged record.
#include "responses/line_delivery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "session/session_handle.h"
#include "support/recording_spi.h"

using namespace KORVASTRADOAPI;
using namespace responses;
using korva_test::RecordingSpi;

namespace {

using Q = KORVAOrderCommRtnField;

// A query answer whose flag sits in the middle of the line.
constexpr WireField<Q> kQueryLine[] = {
    field<&Q::lRequestID>,
    field<&Q::qdoOrderID>,
    lastLineFlag<Q>,
    field<&Q::instrumentID>,
};

// Logged with the flag, which appears as a Flag=[...] line in the record block.
constexpr auto kQuery = describeLine(&KORVATraderSpi::OnRspQryOrderInfo, kQueryLine).loggedWithFlag("RspQryOrderInfo");
// A line cut before its flag is not the last line.
constexpr auto kQueryFalseWhenCut = kQuery.flagFalseWhenCut();
// Every line is the last, whatever its flag says.
constexpr auto kQueryAlwaysLast = kQuery.flagAlwaysTrue();

class LineDelivery : public ::testing::Test {
 protected:
  // mkstemp only reserves a unique file name. The descriptor is closed at once, and the log is
  // opened later by path through session.log_. TearDown deletes the file.
  void SetUp() override {
    char pattern[] = "/tmp/korva_line_delivery_XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    logPath_ = pattern;
  }
  void TearDown() override { std::remove(logPath_.c_str()); }

  template <const auto& Descriptor>
  void deliver(const std::string& line) {
    deliverLine<Descriptor>(spi, session, line.data(), static_cast<int>(line.size()));
  }

  // The spi is never cleared between deliveries, so back() is the call made by the most recent
  // line.
  bool lastFlag() const { return spi.calls("OnRspQryOrderInfo").back().endFlag; }

  void openLog(unsigned level) {
    ASSERT_TRUE(session.log_.open(logPath_.c_str()));
    session.log_.setLevel(level);
  }
  std::string logText() const {
    std::ostringstream text;
    text << std::ifstream(logPath_).rdbuf();
    return text.str();
  }

  CSessionHandle session;
  RecordingSpi spi;
  std::string logPath_;
};

}  // namespace

TEST_F(LineDelivery, LastLineFlag) {
  struct Case {
    const char* line;
    bool fromField;     // the usual rule
    bool falseWhenCut;  // the quote queries' rule
    bool alwaysLast;    // answers without a usable flag
  };
  // "1032|1|2" ends before its flag. It is last under the usual rule and not last under
  // falseWhenCut. The error line is last under all three rules.
  const Case cases[] = {
      {"1032|1|2|0|IF2301", false, false, true},
      {"1032|1|2|1|IF2301", true, true, true},
      {"1032|1|2|01|IF2301", true, true, true},
      {"1032|1|2|2|IF2301", false, false, true},
      {"1032|1|2||IF2301", false, false, true},
      {"1032|1|2|1", true, true, true},
      {"1032|1|2", true, false, true},
      {"1032", true, false, true},
      {"1032|1|2|0|IF2301|9|3|acc|-5|1|2|gone|IF2301|err", true, true, true},
  };
  for (const Case& c : cases) {
    deliver<kQuery>(c.line);
    EXPECT_EQ(lastFlag(), c.fromField) << c.line;
    deliver<kQueryFalseWhenCut>(c.line);
    EXPECT_EQ(lastFlag(), c.falseWhenCut) << c.line;
    deliver<kQueryAlwaysLast>(c.line);
    EXPECT_EQ(lastFlag(), c.alwaysLast) << c.line;
  }
}

// The second line leaves instrumentID empty instead of keeping "IF2301", so each line decodes into
// a new record.
TEST_F(LineDelivery, TwoLinesOfOneAnswerAreTwoFreshRecords) {
  deliver<kQuery>("1032|1|2|0|IF2301");
  deliver<kQuery>("1032|3|4|1");
  const auto first = spi.record<Q>("OnRspQryOrderInfo", 0);
  const auto second = spi.record<Q>("OnRspQryOrderInfo", 1);
  ASSERT_TRUE(first && second);
  EXPECT_STREQ(first->instrumentID, "IF2301");
  EXPECT_EQ(second->lRequestID, 3);
  EXPECT_STREQ(second->instrumentID, "");
  EXPECT_FALSE(spi.calls("OnRspQryOrderInfo")[0].endFlag);
  EXPECT_TRUE(spi.calls("OnRspQryOrderInfo")[1].endFlag);
}

TEST_F(LineDelivery, ErrorLineOfAQueryIsTheLastLineWithAZeroRecord) {
  deliver<kQuery>("1032|7|3|000000001001|-5|1|2|no such order|IF2301|err");
  const auto call = spi.call("OnRspQryOrderInfo");
  ASSERT_TRUE(call);
  EXPECT_TRUE(call->hasError);
  EXPECT_TRUE(call->endFlag);
  EXPECT_EQ(call->error.requestID, 7);
  EXPECT_EQ(call->error.nErrorID, -5);
  const auto record = spi.record<Q>("OnRspQryOrderInfo");
  const Q zero{};
  EXPECT_EQ(std::memcmp(&*record, &zero, sizeof zero), 0);
}

// The error record is logged when the answer carried an error code; an error-form line
// with code 0 logs the record instead.
TEST_F(LineDelivery, LoggedRecordFollowsTheErrorCode) {
  // The first line logs an error block with request id 7. The second has code 0, so its zeroed
  // record (lRequestID=[0]) is logged in place of its error. The third logs its record with
  // lRequestID=[9] and Flag=[0].
  openLog(3);
  deliver<kQuery>("1032|7|3|000000001001|-5|1|2|gone|IF2301|err");
  deliver<kQuery>("1032|8|3|000000001001|0|1|2|fine|IF2301|err");
  deliver<kQuery>("1032|9|2|0|IF2301");
  const std::string text = logText();
  EXPECT_NE(text.find("##### KORVAErrorRtnField begin #####\r\nRspQryOrderInforequestID=[7]\r\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("RspQryOrderInforequestID=[8]"), std::string::npos);
  EXPECT_NE(text.find("##### KORVAOrderCommRtnField begin #####\r\nlRequestID=[0]\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nlRequestID=[9]\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nFlag=[0]\r\n"), std::string::npos);
}

// Only "\r\n" pairs end lines in the log, and no other control byte is written.
bool onlyOwnLineEnds(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

TEST_F(LineDelivery, ControlBytesFromTheFrontCannotForgeLogLines) {
  openLog(3);
  // The newline, carriage return, escape and DEL in the instrument must appear in the log as
  // lower-case \xNN escapes, not as raw bytes.
  deliver<kQuery>("1032|9|2|1|IF\n12:00:00.000000 forged\r\x1b[2J\x7f");
  const std::string text = logText();
  EXPECT_NE(text.find("\r\ninstrumentID=[IF\\x0a12:00:00.000000 forged\\x0d\\x1b[2J\\x7f]\r\n"), std::string::npos)
      << text;
  EXPECT_TRUE(onlyOwnLineEnds(text)) << text;
}

TEST_F(LineDelivery, RecordLogOnlyAtLevelThree) {
  // The log is closed and reopened at each level. At none of the levels other than 3 may a record
  // block marker appear.
  for (unsigned level : {0u, 1u, 2u, 4u, 5u}) {
    session.log_.close();
    openLog(level);
    deliver<kQuery>("1032|9|2|1|IF2301");
    EXPECT_EQ(logText().find("#####"), std::string::npos) << level;
  }
}
