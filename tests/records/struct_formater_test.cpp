// Record log blocks: banners, member lines, value forms and the members each overload
// shows, checked against member lists written out here from the record definitions.
#include "records/struct_formater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace KORVASTRADOAPI;

namespace {

// memset zeroes every byte, so text members read as empty, numbers as 0 and chars print nothing.
template <class R>
R zeroed() {
  R record;
  std::memset(&record, 0, sizeof record);
  return record;
}

// The lines of a block between "\r\n" ends; the block starts with an empty line.
std::vector<std::string> linesOf(const std::string& block) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each piece runs up to a "\r\n", and the search resumes 2 bytes later; for example "\r\nA\r\n"
  // gives {"", "A"}.
  for (std::size_t end; (end = block.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(block.substr(start, end - start));
  }
  // Any text after the last "\r\n" is not kept as a line, so a block that ends without one is
  // reported here.
  EXPECT_EQ(start, block.size()) << "block does not end with \\r\\n";
  return lines;
}

// Names of the member lines of a block, banners left out.
std::vector<std::string> memberNames(const std::string& block) {
  std::vector<std::string> names;
  const std::vector<std::string> lines = linesOf(block);
  // Starting at 2 skips the empty opening line and the begin banner, and the i + 1 bound skips the
  // end banner; each name is the text before "=[".
  for (std::size_t i = 2; i + 1 < lines.size(); ++i) names.push_back(lines[i].substr(0, lines[i].find("=[")));
  return names;
}

// name=[value]: a name of letters and digits, a value without brackets.
bool isMemberLine(const std::string& line) {
  const std::size_t open = line.find("=[");
  // An open of 0 means an empty name; a line without "=[" or without a closing ']' is also
  // rejected.
  if (open == 0 || open == std::string::npos || line.back() != ']') return false;
  const auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  // The value lies between "=[" and the final ']': for "a=[b]", open is 1 and the value is
  // substr(3, 5 - 1 - 3), which is "b".
  const std::string value = line.substr(open + 2, line.size() - open - 3);
  return std::all_of(line.begin(), line.begin() + static_cast<long>(open), isNameChar) &&
         value.find_first_of("[]") == std::string::npos;
}

// Formats a zeroed record of type R with the given extra arguments.
template <class R, class... Extra>
std::function<void(StructFormater&)> formatZeroed(Extra... extra) {
  // The extras are captured by copy, and each call builds a fresh zeroed record, so a table entry
  // can be run any number of times.
  return [=](StructFormater& formater) {
    const R record = zeroed<R>();
    formater.Format(&record, extra...);
  };
}

struct OverloadCase {
  const char* type;
  // Each count is checked below against the lines between the two banners.
  std::size_t memberLines;  // extra argument lines included
  std::function<void(StructFormater&)> format;
};

// Member counts: the record's members, minus those left out, plus repeats and the extra
// argument's line.
const OverloadCase kOverloads[] = {
    {"KORVARspAutoExecAbandField", 3, formatZeroed<KORVARspAutoExecAbandField>()},
    {"KORVARspAutoExecAbandField", 4, formatZeroed<KORVARspAutoExecAbandField>(true)},
    {"KORVARtnAutoExecAbandField", 4, formatZeroed<KORVARtnAutoExecAbandField>()},
    {"KORVARspOptOffsetField", 5, formatZeroed<KORVARspOptOffsetField>()},
    {"KORVARspOptOffsetField", 6, formatZeroed<KORVARspOptOffsetField>(false)},
    {"KORVARtnOptOffsetField", 6, formatZeroed<KORVARtnOptOffsetField>()},
    {"KORVARspPerformOffsetField", 4, formatZeroed<KORVARspPerformOffsetField>()},
    {"KORVARspPerformOffsetField", 5, formatZeroed<KORVARspPerformOffsetField>(true)},
    {"KORVARtnPerformOffsetField", 5, formatZeroed<KORVARtnPerformOffsetField>()},
    {"KORVARtnCombPosiField", 12, formatZeroed<KORVARtnCombPosiField>()},
    {"KORVARspCombPosiField", 11, formatZeroed<KORVARspCombPosiField>()},
    {"KORVARspCombInstrumentField", 6, formatZeroed<KORVARspCombInstrumentField>()},
    {"KORVARspCombPositionField", 7, formatZeroed<KORVARspCombPositionField>()},
    {"KORVAUserLoginInfoRtnField", 12, formatZeroed<KORVAUserLoginInfoRtnField>()},
    {"KORVAErrorRtnField", 8, formatZeroed<KORVAErrorRtnField>("Tag")},
    {"KORVAUserLoginField", 5, formatZeroed<KORVAUserLoginField>(0, 0)},
    {"KORVACancelOrderField", 9, formatZeroed<KORVACancelOrderField>(0)},
    {"KORVAInsertOrderField", 18, formatZeroed<KORVAInsertOrderField>(0)},
    {"KORVAQuoteInsertField", 18, formatZeroed<KORVAQuoteInsertField>(0)},
    {"KORVAPricesTriggerField", 22, formatZeroed<KORVAPricesTriggerField>(0)},
    {"KORVAPricesTriggerRtnField", 13, formatZeroed<KORVAPricesTriggerRtnField>()},
    {"KORVAExtOrderRspDataField", 8, formatZeroed<KORVAExtOrderRspDataField>()},
    {"KORVADepthMarketDataField", 26, formatZeroed<KORVADepthMarketDataField>()},
    {"KORVAInstrumentRtnField", 22, formatZeroed<KORVAInstrumentRtnField>()},
    {"KORVACapitalInfoRtnField", 23, formatZeroed<KORVACapitalInfoRtnField>()},
    {"KORVAQuoteRspField", 13, formatZeroed<KORVAQuoteRspField>()},
    {"KORVAOrderRspDataRtnField", 10, formatZeroed<KORVAOrderRspDataRtnField>()},
    {"KORVAQuoteMatchRtnField", 34, formatZeroed<KORVAQuoteMatchRtnField>(1)},
    {"KORVAQuoteCanceledRtnField", 22, formatZeroed<KORVAQuoteCanceledRtnField>(1)},
    {"KORVAQuoteRtnField", 24, formatZeroed<KORVAQuoteRtnField>(1)},
    {"KORVAMatchRtnField", 30, formatZeroed<KORVAMatchRtnField>(1)},
    {"KORVAOrderCanceledRtnField", 26, formatZeroed<KORVAOrderCanceledRtnField>(1)},
    {"KORVAOrderRtnField", 28, formatZeroed<KORVAOrderRtnField>(1)},
    {"KORVAQuoteOrderRtnField", 27, formatZeroed<KORVAQuoteOrderRtnField>(true)},
    {"KORVAExchangeInstrumentRtnField", 27, formatZeroed<KORVAExchangeInstrumentRtnField>(true)},
    {"KORVAAbiInstrumentRtnField", 8, formatZeroed<KORVAAbiInstrumentRtnField>(true)},
    {"KORVAMatchedRtnField", 24, formatZeroed<KORVAMatchedRtnField>(true)},
    {"KORVAPositionInfoRtnField", 26, formatZeroed<KORVAPositionInfoRtnField>(true)},
    {"KORVAOrderCommRtnField", 31, formatZeroed<KORVAOrderCommRtnField>(true)},
};

}  // namespace

TEST(StructFormater, EveryOverloadWritesOneWholeBlockOfItsRecord) {
  for (const OverloadCase& c : kOverloads) {
    StructFormater formater;
    c.format(formater);
    const std::vector<std::string> lines = linesOf(formater.ToString());
    // Three lines beyond the members: the empty opening line and the two banners.
    ASSERT_EQ(lines.size(), c.memberLines + 3) << c.type;
    EXPECT_EQ(lines.front(), "") << c.type;
    EXPECT_EQ(lines[1], std::string("##### ") + c.type + " begin #####");
    EXPECT_EQ(lines.back(), std::string("##### ") + c.type + " end   #####");
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
      // Zeroed texts give empty values, so each line must still have the name=[value] shape.
      EXPECT_TRUE(isMemberLine(lines[i])) << c.type << ": " << lines[i];
    }
  }
}

TEST(StructFormater, OrderAnswerBlockIsExact) {
  auto answer = zeroed<KORVAOrderRspDataRtnField>();
  answer.localOrderID = 7;
  // Uses a value past the 32-bit range, which shows the member is printed as a 64-bit number.
  answer.qdoOrderID = 9000000000123L;
  answer.orderStatus = 3;
  answer.lRequestID = 17;
  answer.fee = 0.5;
  // The double 100 is expected as "100", with no decimal point, which is the default stream
  // formatting.
  answer.margin = 100;
  std::strcpy(answer.customCategory, "mine");
  std::strcpy(answer.accountID, "000000001001");
  std::strcpy(answer.instrumentID, "IF2301");
  answer.sessionID = -4;
  // orderProperty is set but has no line in the expected block, so this overload leaves it out.
  answer.orderProperty = '1';
  StructFormater formater;
  formater.Format(&answer);
  // The expected member lines number 10, matching this record's count in kOverloads.
  EXPECT_EQ(formater.ToString(),
            "\r\n##### KORVAOrderRspDataRtnField begin #####\r\n"
            "localOrderID=[7]\r\nqdoOrderID=[9000000000123]\r\norderStatus=[3]\r\nlRequestID=[17]\r\n"
            "fee=[0.5]\r\nmargin=[100]\r\ncustomCategory=[mine]\r\naccountID=[000000001001]\r\n"
            "instrumentID=[IF2301]\r\nsessionID=[-4]\r\n"
            "##### KORVAOrderRspDataRtnField end   #####\r\n");
}

TEST(StructFormater, ValueForms) {
  struct Case {
    std::function<void(StructFormater&)> format;
    const char* text;
  };
  // The cases pin default stream formatting: doubles keep six significant digits, 1234567.89
  // becomes 1.23457e+06, and 0.00001 becomes 1e-05.
  const Case cases[] = {
      {[](StructFormater& f) { f.Format(0.5); }, "val=[0.5]\r\n"},
      {[](StructFormater& f) { f.Format(100.0); }, "val=[100]\r\n"},
      {[](StructFormater& f) { f.Format(12345678.0); }, "val=[1.23457e+07]\r\n"},
      {[](StructFormater& f) { f.Format(1234567.89); }, "val=[1.23457e+06]\r\n"},
      {[](StructFormater& f) { f.Format(0.00001); }, "val=[1e-05]\r\n"},
      {[](StructFormater& f) { f.Format(1234.5); }, "val=[1234.5]\r\n"},
      {[](StructFormater& f) { f.Format(-7); }, "val=[-7]\r\n"},
      {[](StructFormater& f) { f.Format(-9223372036854775807L); }, "val=[-9223372036854775807]\r\n"},
      {[](StructFormater& f) { f.Format('x'); }, "val=[x]\r\n"},
      {[](StructFormater& f) { f.Format('\0'); }, "val=[]\r\n"},
      {[](StructFormater& f) { f.Format("text"); }, "val=[text]\r\n"},
      {[](StructFormater& f) { f.Format("a\r\nb\x1b[2J\x7f\x01\x1f c"); },
       "val=[a\\x0d\\x0ab\\x1b[2J\\x7f\\x01\\x1f c]\r\n"},
      {[](StructFormater& f) { f.Format('\n'); }, "val=[\\x0a]\r\n"},
      {[](StructFormater& f) {
         // FormatDesc ends its line, and AppendDesc adds text with no line end, so the output
         // stops at "tail".
         f.FormatDesc("head");
         f.AppendDesc("tail");
       },
       "head\r\ntail"},
  };
  for (const Case& c : cases) {
    StructFormater formater;
    c.format(formater);
    EXPECT_EQ(formater.ToString(), c.text);
  }
}

TEST(StructFormater, ErrorTagRunsIntoTheFirstMemberLine) {
  auto error = zeroed<KORVAErrorRtnField>();
  error.requestID = 17;
  error.nErrorID = -31;
  StructFormater formater;
  formater.Format(&error, "RspInsertOrder");
  const std::vector<std::string> lines = linesOf(formater.ToString());
  ASSERT_GE(lines.size(), 3u);
  // The first member line of an error block is requestID, so the tag lands directly in front of
  // it.
  EXPECT_EQ(lines[2], "RspInsertOrderrequestID=[17]");
}

TEST(StructFormater, ExtraArgumentIsTheLastMemberLine) {
  StructFormater report;
  auto order = zeroed<KORVAOrderRtnField>();
  report.Format(&order, 1234);
  // The extra number is written under the name iTopicID, as the block's last member line.
  EXPECT_EQ(memberNames(report.ToString()).back(), "iTopicID");
  // The match includes the following "#####", which shows the line sits right before the end
  // banner.
  EXPECT_NE(report.ToString().find("\r\niTopicID=[1234]\r\n#####"), std::string::npos);
  // Both bool values are tried; each is expected as 1 or 0 under the name Flag.
  for (bool last : {false, true}) {
    StructFormater query;
    auto row = zeroed<KORVAOrderCommRtnField>();
    query.Format(&row, last);
    EXPECT_NE(query.ToString().find(last ? "\r\nFlag=[1]\r\n#####" : "\r\nFlag=[0]\r\n#####"), std::string::npos);
  }
}

// Overloads that leave members out, repeat them or stop early.
TEST(StructFormater, SelectedMembersInTheirOrder) {
  struct Case {
    const char* type;
    std::function<void(StructFormater&)> format;
    std::vector<std::string> names;
  };
  // Each expected list gives the member lines in order, and a name listed twice means that member
  // is written twice; the vector comparison checks both the order and the count.
  const Case cases[] = {
      {"capital",
       [](StructFormater& f) {
         auto r = zeroed<KORVACapitalInfoRtnField>();
         f.Format(&r);
       },
       {"requestID",       "accountID",          "preEquity",      "todayEquity",
        "closeProfitLoss", "positionProfitLoss", "frozenMargin",   "fee",
        "available",       "withdraw",           "riskDegree",     "todayPremiumIncome",
        "todayPremiumPay", "yesterdayPremium",   "optMarketValue", "floatProfitLoss",
        "totFundOut",      "totFundIn",          "currencyID",     "mortgage",
        "fundMortgageIn",  "fundMortgageOut",    "fundMortgageOut"}},
      {"quote report",
       [](StructFormater& f) {
         auto r = zeroed<KORVAQuoteRtnField>();
         f.Format(&r, 3);
       },
       {"exchangeID",     "clientID",       "orderSysID",   "instrumentID",   "localOrderID",   "seatCode",
        "bOpenCloseType", "sOpenCloseType", "bOrderAmount", "sOrderAmount",   "bInsertPrice",   "sInsertPrice",
        "accountID",      "entrusTeller",   "orderStatus",  "instrumentType", "suspendTime",    "entrusTeller",
        "orderStatus",    "sessionID",      "quoteID",      "errorMsg",       "customCategory", "iTopicID"}},
      {"exchange instrument",
       [](StructFormater& f) {
         auto r = zeroed<KORVAExchangeInstrumentRtnField>();
         f.Format(&r, false);
       },
       {"lRequestID",
        "exchangeID",
        "instrumentID",
        "exchangeID",
        "VarietyName",
        "instrumentType",
        "orderTopLimit",
        "mktOrderTopLimit",
        "contractMultiplier",
        "minPriceFluctuation",
        "instrumentMaturity",
        "upperLimitPrice",
        "lowerLimitPrice",
        "preClosePrice",
        "preSettlementPrice",
        "settlementPrice",
        "instrumentType",
        "preOpenInterest",
        "instrumentPrefix",
        "instrumentExpiration",
        "underlying",
        "optionType",
        "strikePrice",
        "exchangeRiskDegree",
        "minMargin",
        "tradeSize",
        "Flag"}},
      {"price trigger report",
       [](StructFormater& f) {
         auto r = zeroed<KORVAPricesTriggerRtnField>();
         f.Format(&r);
       },
       {"accountID", "localOrderID", "instrumentID", "insertPrice", "orderAmount", "speculator", "extOrderPriceType",
        "buySellType", "openCloseType", "compareFlag", "comparePrice", "priceReference", "breakDownTimes"}},
      {"login request",
       [](StructFormater& f) {
         auto r = zeroed<KORVAUserLoginField>();
         f.Format(&r, -1, 8);
       },
       {"lRequestID", "accountID", "companyID", "iTopicID", "rv"}},
      {"cancel request",
       [](StructFormater& f) {
         auto r = zeroed<KORVACancelOrderField>();
         f.Format(&r, 0);
       },
       {"accountID", "qdoOrderID", "localOrderID", "instrumentID", "lRequestID", "sessionID", "exchangeID",
        "OrderSysID", "rv"}},
      {"login answer",
       [](StructFormater& f) {
         auto r = zeroed<KORVAUserLoginInfoRtnField>();
         f.Format(&r);
       },
       {"lRequestID", "accountID", "loginResult", "initLocalOrderID", "sessionID", "nErrorID", "errorMsg", "DCEtime",
        "SHFETime", "CFFEXTime", "CZCETime", "INETime"}},
      {"instrument",
       [](StructFormater& f) {
         auto r = zeroed<KORVAInstrumentRtnField>();
         f.Format(&r);
       },
       {"lRequestID",
        "instrumentID",
        "longMarginRatio",
        "shortMarginRatio",
        "longMarginRatioByVolume",
        "shortMarginRatioByVolume",
        "openFeeVolRatio",
        "closeFeeVolRatio",
        "closeTodayFeeVolRatio",
        "openFeeAmtRatio",
        "closeFeeAmtRatio",
        "closeTodayFeeAmtRatio",
        "contractMultiplier",
        "minimumPriceChange",
        "instrumentMaturity",
        "upperLimitPrice",
        "lowerLimitPrice",
        "preClosePrice",
        "preSettlementPrice",
        "preOpenInterest",
        "optExecRatio",
        "optExecRatioPerVol"}},
  };
  for (const Case& c : cases) {
    StructFormater formater;
    c.format(formater);
    EXPECT_EQ(memberNames(formater.ToString()), c.names) << c.type;
  }
}

TEST(StructFormater, LoginRequestNeverShowsItsSecrets) {
  auto login = zeroed<KORVAUserLoginField>();
  // The three texts are each looked for anywhere in the block, not only on member lines, so no
  // form of them may appear.
  std::strcpy(login.passwd, "s3cret-pass");
  std::strcpy(login.appID, "app-ident");
  std::strcpy(login.authCode, "auth-code-x");
  StructFormater formater;
  formater.Format(&login, 0, 0);
  for (const char* secret : {"s3cret-pass", "app-ident", "auth-code-x"}) {
    EXPECT_EQ(formater.ToString().find(secret), std::string::npos) << secret;
  }
}

// A line break inside a member cannot start a line of its own.
TEST(StructFormater, ControlBytesOfMembersAreEscaped) {
  auto clean = zeroed<KORVAOrderRspDataRtnField>();
  auto hostile = clean;
  // The text holds CR LF, a banner-like "#####" and an ESC sequence; all of them must stay inside
  // one value.
  std::strcpy(hostile.instrumentID, "IF\r\n##### forged\x1b[0m");
  StructFormater plain;
  plain.Format(&clean);
  StructFormater formater;
  formater.Format(&hostile);
  const std::string block = formater.ToString();
  // The escaped CR and LF keep the "##### forged" text on the instrumentID line instead of
  // starting a new line.
  EXPECT_NE(block.find("\r\ninstrumentID=[IF\\x0d\\x0a##### forged\\x1b[0m]\r\n"), std::string::npos) << block;
  // Compared with the zeroed record, the hostile text adds no line.
  EXPECT_EQ(linesOf(block).size(), linesOf(plain.ToString()).size());
}

// A member filled to its last byte has no NUL: it is read up to its size, no further.
TEST(StructFormater, TextsAreReadUpToTheirSizeOnly) {
  KORVAInsertOrderField order;
  // Filling every byte with 'B' leaves no NUL in any text member, so only each member's size ends
  // the read.
  std::memset(&order, 'B', sizeof order);
  order.orderProperty = '1';
  StructFormater formater;
  formater.Format(&order, 0);
  const std::string block = formater.ToString();
  // The counts are the text sizes the test expects; reading past a size would pull in the next
  // member's 'B' bytes and break the match.
  EXPECT_NE(block.find("\r\naccountID=[" + std::string(13, 'B') + "]\r\n"), std::string::npos) << block;
  EXPECT_NE(block.find("\r\ninstrumentID=[" + std::string(64, 'B') + "]\r\n"), std::string::npos);
  EXPECT_NE(block.find("\r\ncustomCategory=[" + std::string(32, 'B') + "]\r\n"), std::string::npos);
}

TEST(StructFormater, ClearStartsAnew) {
  StructFormater formater;
  formater.Format(5);
  // Clear drops the first value, so only the second line remains.
  formater.Clear();
  formater.Format(6L);
  // The long 6 prints as 6 under the name val.
  EXPECT_EQ(formater.ToString(), "val=[6]\r\n");
}
