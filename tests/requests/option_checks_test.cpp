// The checks of the option-setting and combination requests on a session that never
// connects: every refusal's result and local line (none for the length checks), the
// rate rules, the half gaps of the queries on a clock the test moves, and what the
// caller's record holds afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gap_cases.h"
#include "unconnected_api.h"

using namespace KORVASTRADOAPI;
using requests_test::UnconnectedApi;

namespace {

constexpr int kNotSent = requests_test::kPassedButNotSent;
constexpr int kTooFast = -11;
const std::string kLongAccount = "The length of the account ID is longer than 12, please input again";
const std::string kTooFastOrders =
    "The frequency of placing or canceling order is too fast, this order request operation is failed";
const std::string kTooFastQueries = "Query frequency is too fast, this query operation is failed";

template <std::size_t N>
void Fill(char (&member)[N], char c) {
  std::memset(member, c, N);
}

// A local line of the request `id`: the fields after the id, as the table writes them.
std::string Line(int id, const std::string& rest) { return std::to_string(id) + "|" + rest; }

std::string SeparatorLine(int id, const std::string& account, const char* member, long localOrder = -1) {
  return Line(id, "5|77|" + account + "|-3|" + std::to_string(localOrder) + "|-00000001|" + member +
                      " contains invalid charactor||err");
}

template <class R>
struct Case {
  const char* name;
  std::function<void(R&, UnconnectedApi&)> arrange;
  int result;
  std::string line;
};

template <class R>
using Method = int (CKORVATraderApiEx::*)(R*);

template <class R>
void ExpectCases(const std::vector<Case<R>>& cases, R (*valid)(), Method<R> method) {
  for (const Case<R>& c : cases) {
    SCOPED_TRACE(c.name);
    UnconnectedApi api;
    R record = valid();
    c.arrange(record, api);
    EXPECT_EQ((api.api().*method)(&record), c.result);
    EXPECT_EQ(api.takeLine(), c.line);
  }
}

template <class R>
R ValidSetting() {
  R r{};
  r.lRequestID = 5;
  std::strcpy(r.accountID, "1001");
  r.speculator = 1;
  std::strcpy(r.exchangeID, "SHFE");
  return r;
}

template <class R>
R ValidInstrumentSetting() {
  R r = ValidSetting<R>();
  std::strcpy(r.instrumentID, "cu2405C70000");
  return r;
}

// The checks that the set, cancel and query requests of one instrument share, for the
// request `id`; `column` is the instrument column of the not-logged-in line.
template <class R>
std::vector<Case<R>> SettingCases(int id, const std::string& column) {
  return {
      {"all checks pass; not connected, so not sent", [](R&, UnconnectedApi&) {}, kNotSent, ""},
      {"account of 13 characters", [](R& r, UnconnectedApi&) { std::memcpy(r.accountID, "1234567890123", 13); },
       -2, Line(id, "5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "||err")},
      {"exchange of 7 characters passes", [](R& r, UnconnectedApi&) { std::strcpy(r.exchangeID, "ABCDEFG"); },
       kNotSent, ""},
      {"exchange fills its member", [](R& r, UnconnectedApi&) { Fill(r.exchangeID, 'E'); }, -200, ""},
      {"separator in account", [](R& r, UnconnectedApi&) { std::strcpy(r.accountID, "10|1"); }, -3,
       SeparatorLine(id, "", "accountID")},
      {"separator in exchange", [](R& r, UnconnectedApi&) { std::strcpy(r.exchangeID, "SH|FE"); }, -3,
       SeparatorLine(id, "000000001001", "exchangeID")},
      {"line feed in exchange", [](R& r, UnconnectedApi&) { std::strcpy(r.exchangeID, "SHFE\n"); }, -3,
       SeparatorLine(id, "000000001001", "exchangeID")},
      {"not logged in", [](R&, UnconnectedApi& api) { LogOut(api); }, -31,
       Line(id, "5|77|000000001001|-31|-1|-00000001|Not login|" + column + "|err")},
  };
}

template <class R>
std::vector<Case<R>> InstrumentSettingCases(int id) {
  std::vector<Case<R>> cases = SettingCases<R>(id, "cu2405C70000");
  const std::vector<Case<R>> more = {
      {"instrument fills its member", [](R& r, UnconnectedApi&) { Fill(r.instrumentID, 'I'); }, -38, ""},
      {"separator in instrument", [](R& r, UnconnectedApi&) { std::strcpy(r.instrumentID, "cu|2405"); }, -3,
       SeparatorLine(id, "000000001001", "instrumentID")},
      {"carriage return in instrument",
       [](R& r, UnconnectedApi&) { std::strcpy(r.instrumentID, "cu2405\r1185|1"); }, -3,
       SeparatorLine(id, "000000001001", "instrumentID")},
      {"own checks first: separator in instrument, line end in exchange",
       [](R& r, UnconnectedApi&) {
         std::strcpy(r.exchangeID, "SH\r");
         std::strcpy(r.instrumentID, "cu|2405");
       },
       -3, SeparatorLine(id, "000000001001", "instrumentID")},
      {"separator in account and exchange: the account first",
       [](R& r, UnconnectedApi&) {
         std::strcpy(r.accountID, "1|1");
         std::strcpy(r.exchangeID, "S|H");
       },
       -3, SeparatorLine(id, "", "accountID")},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

TEST(OptionSettingChecks, OptionOffsets) {
  ExpectCases(InstrumentSettingCases<KORVAOptOffsetField>(1185), &ValidInstrumentSetting<KORVAOptOffsetField>,
              &CKORVATraderApiEx::ReqOptOffset);
  ExpectCases(InstrumentSettingCases<KORVAOptOffsetField>(1187), &ValidInstrumentSetting<KORVAOptOffsetField>,
              &CKORVATraderApiEx::ReqCancelOptOffset);
  ExpectCases(InstrumentSettingCases<KORVAQryOptOffsetField>(1044), &ValidInstrumentSetting<KORVAQryOptOffsetField>,
              &CKORVATraderApiEx::ReqQryOptOffset);
}

TEST(OptionSettingChecks, PerformOffsetsNameTheExchange) {
  ExpectCases(SettingCases<KORVAPerformOffsetField>(1180, "SHFE"), &ValidSetting<KORVAPerformOffsetField>,
              &CKORVATraderApiEx::ReqPerformOffset);
  ExpectCases(SettingCases<KORVAPerformOffsetField>(1182, "SHFE"), &ValidSetting<KORVAPerformOffsetField>,
              &CKORVATraderApiEx::ReqCancelPerformOffset);
  ExpectCases(SettingCases<KORVAQryPerformOffsetField>(1045, "SHFE"), &ValidSetting<KORVAQryPerformOffsetField>,
              &CKORVATraderApiEx::ReqQryPerformOffset);
}

TEST(OptionSettingChecks, ExerciseAbandonment) {
  ExpectCases(InstrumentSettingCases<KORVAAutoExecAbandField>(1190),
              &ValidInstrumentSetting<KORVAAutoExecAbandField>, &CKORVATraderApiEx::ReqAutoExecAband);
  ExpectCases(InstrumentSettingCases<KORVAAutoExecAbandField>(1192),
              &ValidInstrumentSetting<KORVAAutoExecAbandField>, &CKORVATraderApiEx::ReqCancelAutoExecAband);
  ExpectCases(InstrumentSettingCases<KORVAQryAutoExecAbandField>(1047),
              &ValidInstrumentSetting<KORVAQryAutoExecAbandField>, &CKORVATraderApiEx::ReqQryAutoExecAband);
}

TEST(OptionSettingChecks, PadsTheCallersAccount) {
  UnconnectedApi api;
  KORVAOptOffsetField setting = ValidInstrumentSetting<KORVAOptOffsetField>();
  std::strcpy(setting.accountID, "123");
  EXPECT_EQ(api.api().ReqOptOffset(&setting), kNotSent);
  EXPECT_STREQ(setting.accountID, "000000000123");
}

KORVACombPosiField ValidComb() {
  KORVACombPosiField c{};
  c.lRequestID = 5;
  c.localOrderID = 8;
  std::strcpy(c.exchangeID, "DCE");
  std::strcpy(c.accountID, "1001");
  c.speculator = 1;
  std::strcpy(c.comInstrumentID, "SP a1&b1");
  c.comAmount = 5;
  return c;
}

using Comb = KORVACombPosiField;
const std::vector<Case<Comb>> kCombCases = {
    {"all checks pass", [](Comb&, UnconnectedApi&) {}, kNotSent, ""},
    {"account of 13 characters", [](Comb& c, UnconnectedApi&) { std::memcpy(c.accountID, "1234567890123", 13); },
     -2, "1150|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "|SP a1&b1|err"},
    {"combination instrument fills its member", [](Comb& c, UnconnectedApi&) { Fill(c.comInstrumentID, 'I'); }, -38,
     ""},
    {"exchange fills its member", [](Comb& c, UnconnectedApi&) { Fill(c.exchangeID, 'E'); }, -200, ""},
    {"instrument checked before exchange",
     [](Comb& c, UnconnectedApi&) {
       Fill(c.exchangeID, 'E');
       Fill(c.comInstrumentID, 'I');
     },
     -38, ""},
    {"separator in exchange and account: the exchange first, no account",
     [](Comb& c, UnconnectedApi&) {
       std::strcpy(c.exchangeID, "D|E");
       std::strcpy(c.accountID, "10|1");
     },
     -3, SeparatorLine(1150, "", "exchangeID", 8)},
    {"separator in exchange", [](Comb& c, UnconnectedApi&) { std::strcpy(c.exchangeID, "D|E"); }, -3,
     SeparatorLine(1150, "000000001001", "exchangeID", 8)},
    {"separator in account", [](Comb& c, UnconnectedApi&) { std::strcpy(c.accountID, "10|1"); }, -3,
     SeparatorLine(1150, "", "accountID", 8)},
    {"separator in combination instrument", [](Comb& c, UnconnectedApi&) { std::strcpy(c.comInstrumentID, "SP|a"); },
     -3, SeparatorLine(1150, "000000001001", "comInstrumentID", 8)},
    {"line feed in combination instrument",
     [](Comb& c, UnconnectedApi&) { std::strcpy(c.comInstrumentID, "SP a\n1150"); }, -3,
     SeparatorLine(1150, "000000001001", "comInstrumentID", 8)},
    {"not logged in", [](Comb&, UnconnectedApi& api) { LogOut(api); }, -31,
     "1150|5|77|000000001001|-31|8|-00000001|Not login|SP a1&b1|err"},
};

TEST(CombinationChecks, CombinationRequest) { ExpectCases(kCombCases, &ValidComb, &CKORVATraderApiEx::ReqCombPosi); }

KORVAQryCombPositionField ValidCombPositionQuery() {
  KORVAQryCombPositionField q{};
  q.lRequestID = 5;
  std::strcpy(q.exchangeID, "DCE");
  std::strcpy(q.accountID, "1001");
  std::strcpy(q.comInstrumentID, "SP a1&b1");
  std::strcpy(q.instrumentID, "a2409");
  return q;
}

using PositionQuery = KORVAQryCombPositionField;
const std::vector<Case<PositionQuery>> kCombPositionCases = {
    {"all checks pass", [](PositionQuery&, UnconnectedApi&) {}, kNotSent, ""},
    {"account of 13 characters",
     [](PositionQuery& q, UnconnectedApi&) { std::memcpy(q.accountID, "1234567890123", 13); }, -2,
     "1046|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "||err"},
    {"exchange fills its member", [](PositionQuery& q, UnconnectedApi&) { Fill(q.exchangeID, 'E'); }, -200, ""},
    {"combination instrument fills its member",
     [](PositionQuery& q, UnconnectedApi&) { Fill(q.comInstrumentID, 'I'); }, -38, ""},
    {"instrument fills its member", [](PositionQuery& q, UnconnectedApi&) { Fill(q.instrumentID, 'I'); }, -38, ""},
    {"separator in account", [](PositionQuery& q, UnconnectedApi&) { std::strcpy(q.accountID, "1|1"); }, -3,
     SeparatorLine(1046, "", "accountID")},
    {"separator in exchange", [](PositionQuery& q, UnconnectedApi&) { std::strcpy(q.exchangeID, "D|E"); }, -3,
     SeparatorLine(1046, "000000001001", "exchangeID")},
    {"separator in combination instrument",
     [](PositionQuery& q, UnconnectedApi&) { std::strcpy(q.comInstrumentID, "SP|a"); }, -3,
     SeparatorLine(1046, "000000001001", "comInstrumentID")},
    {"separator in instrument", [](PositionQuery& q, UnconnectedApi&) { std::strcpy(q.instrumentID, "a|1"); }, -3,
     SeparatorLine(1046, "000000001001", "instrumentID")},
    {"carriage return in instrument", [](PositionQuery& q, UnconnectedApi&) { std::strcpy(q.instrumentID, "a\r"); },
     -3, SeparatorLine(1046, "000000001001", "instrumentID")},
    {"not logged in: the instrument in the line", [](PositionQuery&, UnconnectedApi& api) { LogOut(api); }, -31,
     "1046|5|77|000000001001|-31|-1|-00000001|Not login|a2409|err"},
};

TEST(CombinationChecks, CombinationPositionQuery) {
  ExpectCases(kCombPositionCases, &ValidCombPositionQuery, &CKORVATraderApiEx::ReqQryCombPosition);
}

KORVAQryCombInstrumentField ValidCombInstrumentQuery() {
  KORVAQryCombInstrumentField q{};
  q.lRequestID = 5;
  std::strcpy(q.accountID, "1001");
  std::strcpy(q.exchangeID, "DCE");
  return q;
}

using InstrumentQuery = KORVAQryCombInstrumentField;
const std::vector<Case<InstrumentQuery>> kCombInstrumentCases = {
    {"all checks pass", [](InstrumentQuery&, UnconnectedApi&) {}, kNotSent, ""},
    {"account of 13 characters",
     [](InstrumentQuery& q, UnconnectedApi&) { std::memcpy(q.accountID, "1234567890123", 13); }, -2,
     "1048|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "||err"},
    {"exchange fills its member", [](InstrumentQuery& q, UnconnectedApi&) { Fill(q.exchangeID, 'E'); }, -200, ""},
    {"separator in account", [](InstrumentQuery& q, UnconnectedApi&) { std::strcpy(q.accountID, "1|1"); }, -3,
     SeparatorLine(1048, "", "accountID")},
    {"line feed in exchange", [](InstrumentQuery& q, UnconnectedApi&) { std::strcpy(q.exchangeID, "DC\n"); }, -3,
     SeparatorLine(1048, "000000001001", "exchangeID")},
    {"not logged in: the exchange in the line", [](InstrumentQuery&, UnconnectedApi& api) { LogOut(api); }, -31,
     "1048|5|77|000000001001|-31|-1|-00000001|Not login|DCE|err"},
};

TEST(CombinationChecks, CombinationInstrumentQuery) {
  ExpectCases(kCombInstrumentCases, &ValidCombInstrumentQuery, &CKORVATraderApiEx::ReqQryCombInstrument);
}

// The rate rules, one request per window, and no query gap.
class RateRules : public ::testing::Test {
 protected:
  static constexpr long kMinuteUs = 60000000;
  static void OnePerMinute(UnconnectedApi& on) {
    on.sh()->m_minQryGapTime.store(0);
    KORVAAPI::CRateControl::Limits onePerMinute;
    onePerMinute.orderNum = onePerMinute.queryNum = 0;
    onePerMinute.orderTimeUs = onePerMinute.queryTimeUs = kMinuteUs;
    on.sh()->m_rateRule.setLimits(onePerMinute);
  }
  void SetUp() override { OnePerMinute(api); }
  UnconnectedApi api;
};

// Set and cancel are counted last: a refused or logged-out request leaves the window
// open, and the rate line carries the filled account and session id -1.
TEST_F(RateRules, SetAndCancelAreCountedAfterEveryOtherCheck) {
  struct SetCase {
    int id;
    const char* column;
    std::function<int(CKORVATraderApiEx&, const char* exchange)> request;
  };
  auto instrumentSetting = [](auto method, auto record) {
    return [=](CKORVATraderApiEx& api, const char* exchange) mutable {
      auto r = record;
      std::strcpy(r.exchangeID, exchange);
      return (api.*method)(&r);
    };
  };
  const SetCase cases[] = {
      {1185, "cu2405C70000",
       instrumentSetting(&CKORVATraderApiEx::ReqOptOffset, ValidInstrumentSetting<KORVAOptOffsetField>())},
      {1187, "cu2405C70000",
       instrumentSetting(&CKORVATraderApiEx::ReqCancelOptOffset, ValidInstrumentSetting<KORVAOptOffsetField>())},
      {1180, "SHFE", instrumentSetting(&CKORVATraderApiEx::ReqPerformOffset, ValidSetting<KORVAPerformOffsetField>())},
      {1182, "SHFE",
       instrumentSetting(&CKORVATraderApiEx::ReqCancelPerformOffset, ValidSetting<KORVAPerformOffsetField>())},
      {1190, "cu2405C70000",
       instrumentSetting(&CKORVATraderApiEx::ReqAutoExecAband, ValidInstrumentSetting<KORVAAutoExecAbandField>())},
      {1192, "cu2405C70000",
       instrumentSetting(&CKORVATraderApiEx::ReqCancelAutoExecAband,
                         ValidInstrumentSetting<KORVAAutoExecAbandField>())},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.id);
    UnconnectedApi api;
    OnePerMinute(api);
    LogOut(api);
    EXPECT_EQ(c.request(api.api(), "SHFE"), -31);
    api.sh()->m_nLogined.store(1);
    EXPECT_EQ(c.request(api.api(), "S|HFE"), -3);
    api.takeLines();
    EXPECT_EQ(c.request(api.api(), "SHFE"), kNotSent);  // opens the window
    EXPECT_EQ(c.request(api.api(), "SHFE"), -12);
    EXPECT_EQ(api.takeLine(),
              Line(c.id, "5|-1|000000001001|-12|-1|-00000001|" + kTooFastOrders + "|" + c.column + "|err"));
  }
}

// The combination request is counted before anything else: the caller's account stays as
// it was written and the line carries the local order number.
TEST_F(RateRules, CombinationIsCountedFirst) {
  KORVACombPosiField first = ValidComb();
  EXPECT_EQ(api.api().ReqCombPosi(&first), kNotSent);
  KORVACombPosiField second = ValidComb();
  std::strcpy(second.accountID, "1|1");  // never examined
  EXPECT_EQ(api.api().ReqCombPosi(&second), -12);
  EXPECT_STREQ(second.accountID, "1|1");
  EXPECT_EQ(api.takeLine(), "1150|5|-1||-12|8|-00000001|" + kTooFastOrders + "|SP a1&b1|err");
  KORVACombPosiField third = ValidComb();
  EXPECT_EQ(api.api().ReqCombPosi(&third), -12);
  EXPECT_STREQ(third.accountID, "1001");
  EXPECT_EQ(api.takeLine(), "1150|5|-1|1001|-12|8|-00000001|" + kTooFastOrders + "|SP a1&b1|err");
}

// The option offset query is counted only when it asks for every instrument.
TEST_F(RateRules, OptionOffsetQueryOfOneInstrumentIsNeverCounted) {
  KORVAQryOptOffsetField one = ValidInstrumentSetting<KORVAQryOptOffsetField>();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(api.api().ReqQryOptOffset(&one), kNotSent);
  KORVAQryOptOffsetField all = ValidInstrumentSetting<KORVAQryOptOffsetField>();
  all.instrumentID[0] = '\0';
  EXPECT_EQ(api.api().ReqQryOptOffset(&all), kNotSent);
  all = ValidInstrumentSetting<KORVAQryOptOffsetField>();
  all.instrumentID[0] = '\0';
  EXPECT_EQ(api.api().ReqQryOptOffset(&all), kTooFast);
  EXPECT_EQ(api.takeLine(), "1044|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "||err");
  EXPECT_STREQ(all.accountID, "1001");
}

// The half gaps of the five queries, each with its own key and time.
constexpr long kStartUs = 1000000000000;
constexpr long kHalfUs = 492000;

using Query = requests_test::GapQuery;

template <class R>
Query QueryOfInstrument(Method<R> method, const char* instrument) {
  return [=](CKORVATraderApiEx& api) {
    R q = ValidInstrumentSetting<R>();
    std::strcpy(q.instrumentID, instrument);
    return (api.*method)(&q);
  };
}

Query OptOffsets(const char* instrument) {
  return QueryOfInstrument<KORVAQryOptOffsetField>(&CKORVATraderApiEx::ReqQryOptOffset, instrument);
}

Query Abandons(const char* instrument) {
  return QueryOfInstrument<KORVAQryAutoExecAbandField>(&CKORVATraderApiEx::ReqQryAutoExecAband, instrument);
}

Query PerformOffsets(const char* account) {
  return [=](CKORVATraderApiEx& api) {
    KORVAQryPerformOffsetField q = ValidSetting<KORVAQryPerformOffsetField>();
    std::strcpy(q.accountID, account);
    return api.ReqQryPerformOffset(&q);
  };
}

Query CombPositions(const char* comInstrument) {
  return [=](CKORVATraderApiEx& api) {
    KORVAQryCombPositionField q = ValidCombPositionQuery();
    std::strcpy(q.comInstrumentID, comInstrument);
    return api.ReqQryCombPosition(&q);
  };
}

Query CombInstruments(const char* exchange) {
  return [=](CKORVATraderApiEx& api) {
    KORVAQryCombInstrumentField q = ValidCombInstrumentQuery();
    std::strcpy(q.exchangeID, exchange);
    return api.ReqQryCombInstrument(&q);
  };
}

using requests_test::GapCase;

const GapCase kGapCases[] = {
    {"option offsets: checked on a new object, held half a gap",
     {{0, "A", OptOffsets("A"), kNotSent},
      {10, "A again", OptOffsets("A"), kTooFast},
      {kHalfUs - 1, "one microsecond short", OptOffsets("A"), kTooFast},
      {kHalfUs, "exactly half the gap", OptOffsets("A"), kNotSent}}},
    {"option offsets: alternating instruments are never held",
     {{0, "A", OptOffsets("A"), kNotSent},
      {10, "B", OptOffsets("B"), kNotSent},
      {20, "A", OptOffsets("A"), kNotSent},
      {30, "B", OptOffsets("B"), kNotSent}}},
    {"exercise abandonment: its own key and time",
     {{0, "A", Abandons("A"), kNotSent},
      {10, "an option offset query does not share it", OptOffsets("A"), kNotSent},
      {20, "A again", Abandons("A"), kTooFast},
      {30, "B", Abandons("B"), kNotSent},
      {40, "A", Abandons("A"), kNotSent}}},
    {"perform offsets: the padded account is the key",
     {{0, "1001", PerformOffsets("1001"), kNotSent},
      {10, "000000001001, the same account", PerformOffsets("000000001001"), kTooFast},
      {20, "2002", PerformOffsets("2002"), kNotSent},
      {kHalfUs, "1001 after half the gap", PerformOffsets("1001"), kNotSent}}},
    {"combination positions: another instrument leaves the time, the next query is held to it",
     {{0, "X", CombPositions("X"), kNotSent},
      {10, "X again", CombPositions("X"), kTooFast},
      {20, "Y: unchecked", CombPositions("Y"), kNotSent},
      {30, "Y: checked against the time of X", CombPositions("Y"), kTooFast},
      {kHalfUs, "Y after half the gap", CombPositions("Y"), kNotSent}}},
    {"combination instruments: the exchange is the key",
     {{0, "DCE", CombInstruments("DCE"), kNotSent},
      {10, "DCE again", CombInstruments("DCE"), kTooFast},
      {20, "CZCE", CombInstruments("CZCE"), kNotSent}}},
};

TEST(OptionQueryGap, EveryQueryKind) { requests_test::ExpectGapCases(kGapCases, kStartUs); }

TEST(OptionQueryGap, RefusalLinesAndUnchangedState) {
  struct Refusal {
    Query query;
    std::string line;
  };
  const Refusal refusals[] = {
      {OptOffsets("A"), "1044|5|77|000000001001|-11|-1|-00000001|" + kTooFastQueries + "|A|err"},
      {Abandons("A"), "1047|5|77|000000001001|-11|-1|-00000001|" + kTooFastQueries + "|A|err"},
      {PerformOffsets("1001"), "1045|5|77|000000001001|-11|-1|-00000001|" + kTooFastQueries + "||err"},
      {CombPositions("X"), "1046|5|77|000000001001|-11|-1|-00000001|" + kTooFastQueries + "||err"},
      {CombInstruments("DCE"), "1048|5|77|000000001001|-11|-1|-00000001|" + kTooFastQueries + "||err"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.line);
    UnconnectedApi api;
    api.api().m_qryGap.clock = &requests_test::FakeNow;
    requests_test::gFakeNowUs = kStartUs;
    EXPECT_EQ(r.query(api.api()), kNotSent);
    requests_test::gFakeNowUs = kStartUs + 1;
    EXPECT_EQ(r.query(api.api()), kTooFast);
    EXPECT_EQ(api.takeLine(), r.line);
  }
  UnconnectedApi api;
  port::QryGapState& gap = api.api().m_qryGap;
  gap.clock = &requests_test::FakeNow;
  requests_test::gFakeNowUs = kStartUs;
  CombPositions("X")(api.api());
  const double stored = gap.m_dCombPosiLastQryTime;
  requests_test::gFakeNowUs = kStartUs + 1;
  EXPECT_EQ(CombPositions("X")(api.api()), kTooFast);
  EXPECT_EQ(gap.m_dCombPosiLastQryTime, stored);
  EXPECT_STREQ(gap.m_CombPosiLastInstrument.c_str(), "X");
}

}  // namespace
