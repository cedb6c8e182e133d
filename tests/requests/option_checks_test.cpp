// The checks of the option-setting and combination requests, on the fake port: every
// refusal's result and local line (none for the length checks) and nothing sent, the rate
// rules, the half gaps of the queries on a clock the test moves, and what the caller's
// record holds afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gap_cases.h"
#include "refusal_texts.h"
#include "support/request_rows.h"

using namespace KORVASTRADOAPI;
using namespace korva_test;
using requests_test::GapCase;
using requests_test::GapClockApi;

namespace {

// Query refusals return this code and carry the kTooFastQueries text; order-window refusals return
// -12 with kTooFastOrders.
constexpr int kTooFast = -11;
using requests_test::kLongAccount;
using requests_test::kTooFastOrders;
using requests_test::kTooFastQueries;

// A local line of the request `id`: the fields after the id, as the table writes them.
std::string Line(int id, const std::string& rest) { return std::to_string(id) + "|" + rest; }

// Builds a -3 line. Pass an empty account when the account itself holds the separator, and the
// padded 000000001001 otherwise. For example, SeparatorLine(1185, "000000001001", "exchangeID")
// gives 1185|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor||err. The
// local order goes through std::to_string unpadded, while the order-number column stays -00000001.
std::string SeparatorLine(int id, const std::string& account, const char* member, long localOrder = -1) {
  return Line(id, "5|77|" + account + "|-3|" + std::to_string(localOrder) + "|-00000001|" + member +
                      " contains invalid charactor||err");
}

// One alias covers every request method that takes its own record pointer, so the helpers below
// are written once for all the record kinds.
template <class R>
using Method = int (CKORVATraderApiEx::*)(R*);

// R must have lRequestID, accountID, speculator and exchangeID. The account 1001 is what the lines
// later show padded to 000000001001.
template <class R>
R ValidSetting() {
  R r{};
  r.lRequestID = 5;
  std::strcpy(r.accountID, "1001");
  r.speculator = 1;
  std::strcpy(r.exchangeID, "SHFE");
  return r;
}

// The instrument cu2405C70000 is what the not-logged-in lines of these requests show in their
// instrument column.
template <class R>
R ValidInstrumentSetting() {
  R r = ValidSetting<R>();
  std::strcpy(r.instrumentID, "cu2405C70000");
  return r;
}

// Pairs the valid record with the method. Rows call the result either with no change or with a
// lambda that edits the record or the port before the call.
template <class R>
RequestOf<R> Setting(Method<R> method) {
  return RequestOf(ValidSetting<R>(), method);
}

template <class R>
RequestOf<R> InstrumentSetting(Method<R> method) {
  return RequestOf(ValidInstrumentSetting<R>(), method);
}

// The checks that the set, cancel and query requests of one instrument share, for the
// request `id`; `column` is the instrument column of the not-logged-in line.
template <class R>
std::vector<RequestRow> SettingRows(const RequestOf<R>& request, int id, const std::string& column) {
  // A 13-character account is refused with -2 and a line, a full exchange with -200 and no line,
  // and a 7-character exchange still passes. A line feed counts as a separator, and the account
  // column is empty only when the account is the offending member.
  return {
      {"all checks pass", request(), kSent, ""},
      {"account of 13 characters", request([](R& r, PortApi&) { std::memcpy(r.accountID, "1234567890123", 13); }), -2,
       Line(id, "5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "||err")},
      {"exchange of 7 characters passes", request([](R& r, PortApi&) { std::strcpy(r.exchangeID, "ABCDEFG"); }), kSent,
       ""},
      {"exchange fills its member", request([](R& r, PortApi&) { Fill(r.exchangeID, 'E'); }), -200, ""},
      {"separator in account", request([](R& r, PortApi&) { std::strcpy(r.accountID, "10|1"); }), -3,
       SeparatorLine(id, "", "accountID")},
      {"separator in exchange", request([](R& r, PortApi&) { std::strcpy(r.exchangeID, "SH|FE"); }), -3,
       SeparatorLine(id, "000000001001", "exchangeID")},
      {"line feed in exchange", request([](R& r, PortApi&) { std::strcpy(r.exchangeID, "SHFE\n"); }), -3,
       SeparatorLine(id, "000000001001", "exchangeID")},
      {"not logged in", request([](R&, PortApi& on) { LogOut(on); }), -31,
       Line(id, "5|77|000000001001|-31|-1|-00000001|Not login|" + column + "|err")},
  };
}

template <class R>
std::vector<RequestRow> InstrumentSettingRows(const RequestOf<R>& request, int id) {
  // Adds the instrument checks: a full instrument gives -38 and no line. When several members are
  // bad, the request's own instrument is reported before the shared exchange, while the account is
  // still reported before the exchange.
  std::vector<RequestRow> rows = SettingRows(request, id, "cu2405C70000");
  const std::vector<RequestRow> more = {
      {"instrument fills its member", request([](R& r, PortApi&) { Fill(r.instrumentID, 'I'); }), -38, ""},
      {"separator in instrument", request([](R& r, PortApi&) { std::strcpy(r.instrumentID, "cu|2405"); }), -3,
       SeparatorLine(id, "000000001001", "instrumentID")},
      {"carriage return in instrument", request([](R& r, PortApi&) { std::strcpy(r.instrumentID, "cu2405\r1185|1"); }),
       -3, SeparatorLine(id, "000000001001", "instrumentID")},
      {"own checks first: separator in instrument, line end in exchange", request([](R& r, PortApi&) {
         std::strcpy(r.exchangeID, "SH\r");
         std::strcpy(r.instrumentID, "cu|2405");
       }),
       -3, SeparatorLine(id, "000000001001", "instrumentID")},
      {"separator in account and exchange: the account first", request([](R& r, PortApi&) {
         std::strcpy(r.accountID, "1|1");
         std::strcpy(r.exchangeID, "S|H");
       }),
       -3, SeparatorLine(id, "", "accountID")},
  };
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// Set, cancel and query share one set of rows; only the request id, and so the leading field,
// differs.
TEST(OptionSettingChecks, OptionOffsets) {
  ExpectRows(InstrumentSettingRows(InstrumentSetting(&CKORVATraderApiEx::ReqOptOffset), 1185));
  ExpectRows(InstrumentSettingRows(InstrumentSetting(&CKORVATraderApiEx::ReqCancelOptOffset), 1187));
  ExpectRows(InstrumentSettingRows(InstrumentSetting(&CKORVATraderApiEx::ReqQryOptOffset), 1044));
}

// These records have no instrument, so the not-logged-in line names the exchange SHFE in the
// instrument column.
TEST(OptionSettingChecks, PerformOffsetsNameTheExchange) {
  ExpectRows(SettingRows(Setting(&CKORVATraderApiEx::ReqPerformOffset), 1180, "SHFE"));
  ExpectRows(SettingRows(Setting(&CKORVATraderApiEx::ReqCancelPerformOffset), 1182, "SHFE"));
  ExpectRows(SettingRows(Setting(&CKORVATraderApiEx::ReqQryPerformOffset), 1045, "SHFE"));
}

TEST(OptionSettingChecks, ExerciseAbandonment) {
  ExpectRows(InstrumentSettingRows(InstrumentSetting(&CKORVATraderApiEx::ReqAutoExecAband), 1190));
  ExpectRows(InstrumentSettingRows(InstrumentSetting(&CKORVATraderApiEx::ReqCancelAutoExecAband), 1192));
  ExpectRows(InstrumentSettingRows(InstrumentSetting(&CKORVATraderApiEx::ReqQryAutoExecAband), 1047));
}

// The method writes the padded account back into the caller's record: 123 becomes 000000000123,
// zero-filled to twelve characters.
TEST(OptionSettingChecks, PadsTheCallersAccount) {
  PortApi on;
  KORVAOptOffsetField setting = ValidInstrumentSetting<KORVAOptOffsetField>();
  std::strcpy(setting.accountID, "123");
  EXPECT_EQ(on.api.ReqOptOffset(&setting), kSent);
  EXPECT_STREQ(setting.accountID, "000000000123");
}

// Local order 8 and the combination instrument SP a1&b1 are what the lines below show in the
// local-order and instrument columns.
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
const RequestOf kComb(ValidComb(), &CKORVATraderApiEx::ReqCombPosi);

using Comb = KORVACombPosiField;
// Unlike the setting rows, the combination checks its instrument before the exchange, and its
// exchange before the account. With separators in both, the account column is empty because the
// unchecked account still holds its separator. Every line carries local order 8, and the -2 line
// also names the combination instrument.
const std::vector<RequestRow> kCombCases = {
    {"all checks pass", kComb(), kSent, ""},
    {"account of 13 characters", kComb([](Comb& c, PortApi&) { std::memcpy(c.accountID, "1234567890123", 13); }), -2,
     "1150|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "|SP a1&b1|err"},
    {"combination instrument fills its member", kComb([](Comb& c, PortApi&) { Fill(c.comInstrumentID, 'I'); }), -38,
     ""},
    {"exchange fills its member", kComb([](Comb& c, PortApi&) { Fill(c.exchangeID, 'E'); }), -200, ""},
    {"instrument checked before exchange", kComb([](Comb& c, PortApi&) {
       Fill(c.exchangeID, 'E');
       Fill(c.comInstrumentID, 'I');
     }),
     -38, ""},
    {"separator in exchange and account: the exchange first, no account", kComb([](Comb& c, PortApi&) {
       std::strcpy(c.exchangeID, "D|E");
       std::strcpy(c.accountID, "10|1");
     }),
     -3, SeparatorLine(1150, "", "exchangeID", 8)},
    {"separator in exchange", kComb([](Comb& c, PortApi&) { std::strcpy(c.exchangeID, "D|E"); }), -3,
     SeparatorLine(1150, "000000001001", "exchangeID", 8)},
    {"separator in account", kComb([](Comb& c, PortApi&) { std::strcpy(c.accountID, "10|1"); }), -3,
     SeparatorLine(1150, "", "accountID", 8)},
    {"separator in combination instrument", kComb([](Comb& c, PortApi&) { std::strcpy(c.comInstrumentID, "SP|a"); }),
     -3, SeparatorLine(1150, "000000001001", "comInstrumentID", 8)},
    {"line feed in combination instrument",
     kComb([](Comb& c, PortApi&) { std::strcpy(c.comInstrumentID, "SP a\n1150"); }), -3,
     SeparatorLine(1150, "000000001001", "comInstrumentID", 8)},
    {"not logged in", kComb([](Comb&, PortApi& on) { LogOut(on); }), -31,
     "1150|5|77|000000001001|-31|8|-00000001|Not login|SP a1&b1|err"},
};

TEST(CombinationChecks, CombinationRequest) { ExpectRows(kCombCases); }

// Both instrument members are set, and the not-logged-in line names instrumentID a2409 rather than
// the combination instrument.
KORVAQryCombPositionField ValidCombPositionQuery() {
  KORVAQryCombPositionField q{};
  q.lRequestID = 5;
  std::strcpy(q.exchangeID, "DCE");
  std::strcpy(q.accountID, "1001");
  std::strcpy(q.comInstrumentID, "SP a1&b1");
  std::strcpy(q.instrumentID, "a2409");
  return q;
}
const RequestOf kCombPosition(ValidCombPositionQuery(), &CKORVATraderApiEx::ReqQryCombPosition);

using PositionQuery = KORVAQryCombPositionField;
// Either instrument member filled gives -38 with no line, and a carriage return in the plain
// instrument counts as a separator. The -2 line leaves the instrument column empty.
const std::vector<RequestRow> kCombPositionCases = {
    {"all checks pass", kCombPosition(), kSent, ""},
    {"account of 13 characters",
     kCombPosition([](PositionQuery& q, PortApi&) { std::memcpy(q.accountID, "1234567890123", 13); }), -2,
     "1046|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "||err"},
    {"exchange fills its member", kCombPosition([](PositionQuery& q, PortApi&) { Fill(q.exchangeID, 'E'); }), -200, ""},
    {"combination instrument fills its member",
     kCombPosition([](PositionQuery& q, PortApi&) { Fill(q.comInstrumentID, 'I'); }), -38, ""},
    {"instrument fills its member", kCombPosition([](PositionQuery& q, PortApi&) { Fill(q.instrumentID, 'I'); }), -38,
     ""},
    {"separator in account", kCombPosition([](PositionQuery& q, PortApi&) { std::strcpy(q.accountID, "1|1"); }), -3,
     SeparatorLine(1046, "", "accountID")},
    {"separator in exchange", kCombPosition([](PositionQuery& q, PortApi&) { std::strcpy(q.exchangeID, "D|E"); }), -3,
     SeparatorLine(1046, "000000001001", "exchangeID")},
    {"separator in combination instrument",
     kCombPosition([](PositionQuery& q, PortApi&) { std::strcpy(q.comInstrumentID, "SP|a"); }), -3,
     SeparatorLine(1046, "000000001001", "comInstrumentID")},
    {"separator in instrument", kCombPosition([](PositionQuery& q, PortApi&) { std::strcpy(q.instrumentID, "a|1"); }),
     -3, SeparatorLine(1046, "000000001001", "instrumentID")},
    {"carriage return in instrument",
     kCombPosition([](PositionQuery& q, PortApi&) { std::strcpy(q.instrumentID, "a\r"); }), -3,
     SeparatorLine(1046, "000000001001", "instrumentID")},
    {"not logged in: the instrument in the line", kCombPosition([](PositionQuery&, PortApi& on) { LogOut(on); }), -31,
     "1046|5|77|000000001001|-31|-1|-00000001|Not login|a2409|err"},
};

TEST(CombinationChecks, CombinationPositionQuery) { ExpectRows(kCombPositionCases); }

// This query has no instrument, so its not-logged-in line names the exchange DCE.
KORVAQryCombInstrumentField ValidCombInstrumentQuery() {
  KORVAQryCombInstrumentField q{};
  q.lRequestID = 5;
  std::strcpy(q.accountID, "1001");
  std::strcpy(q.exchangeID, "DCE");
  return q;
}
const RequestOf kCombInstrument(ValidCombInstrumentQuery(), &CKORVATraderApiEx::ReqQryCombInstrument);

using InstrumentQuery = KORVAQryCombInstrumentField;
const std::vector<RequestRow> kCombInstrumentCases = {
    {"all checks pass", kCombInstrument(), kSent, ""},
    {"account of 13 characters",
     kCombInstrument([](InstrumentQuery& q, PortApi&) { std::memcpy(q.accountID, "1234567890123", 13); }), -2,
     "1048|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "||err"},
    {"exchange fills its member", kCombInstrument([](InstrumentQuery& q, PortApi&) { Fill(q.exchangeID, 'E'); }), -200,
     ""},
    {"separator in account", kCombInstrument([](InstrumentQuery& q, PortApi&) { std::strcpy(q.accountID, "1|1"); }), -3,
     SeparatorLine(1048, "", "accountID")},
    {"line feed in exchange", kCombInstrument([](InstrumentQuery& q, PortApi&) { std::strcpy(q.exchangeID, "DC\n"); }),
     -3, SeparatorLine(1048, "000000001001", "exchangeID")},
    {"not logged in: the exchange in the line", kCombInstrument([](InstrumentQuery&, PortApi& on) { LogOut(on); }), -31,
     "1048|5|77|000000001001|-31|-1|-00000001|Not login|DCE|err"},
};

TEST(CombinationChecks, CombinationInstrumentQuery) { ExpectRows(kCombInstrumentCases); }

// The rate rules, one order and one query per window, and no query gap.
class RateRules : public ::testing::Test {
 protected:
  // AdmitOneOfEach leaves one order and one query in the window. Each test gets a fresh fixture
  // and so a fresh window.
  void SetUp() override { AdmitOneOfEach(on); }
  PortApi on;
};

// Set and cancel are counted last: a refused or logged-out request leaves the window
// open, and the rate line carries the filled account and session id -1.
TEST_F(RateRules, SetAndCancelAreCountedAfterEveryOtherCheck) {
  // onExchange rebuilds the request with a chosen exchange, so one row can try both a valid and a
  // separator-bearing exchange on the same port.
  struct SetCase {
    int id;
    const char* column;
    std::function<PortRequest(const char* exchange)> onExchange;
  };
  // The outer generic lambda captures the RequestOf by copy. The exchange strings passed in are
  // literals, so the captured pointer outlives each call.
  const auto onExchange = [](auto request) {
    return [request](const char* exchange) {
      return request([exchange](auto& r, PortApi&) { std::strcpy(r.exchangeID, exchange); });
    };
  };
  const SetCase cases[] = {
      {1185, "cu2405C70000", onExchange(InstrumentSetting(&CKORVATraderApiEx::ReqOptOffset))},
      {1187, "cu2405C70000", onExchange(InstrumentSetting(&CKORVATraderApiEx::ReqCancelOptOffset))},
      {1180, "SHFE", onExchange(Setting(&CKORVATraderApiEx::ReqPerformOffset))},
      {1182, "SHFE", onExchange(Setting(&CKORVATraderApiEx::ReqCancelPerformOffset))},
      {1190, "cu2405C70000", onExchange(InstrumentSetting(&CKORVATraderApiEx::ReqAutoExecAband))},
      {1192, "cu2405C70000", onExchange(InstrumentSetting(&CKORVATraderApiEx::ReqCancelAutoExecAband))},
  };
  // Each method gets its own port and window. The logged-out refusal and the separator refusal
  // must both leave the single order unspent, so the first valid request is sent and only the
  // second is refused with -12.
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.id);
    PortApi fresh;
    AdmitOneOfEach(fresh);
    LogOut(fresh);
    EXPECT_EQ(c.onExchange("SHFE")(fresh), -31);
    // Logs back in before the separator case, so that -3 comes from the separator and not from the
    // login check.
    fresh.port.logins = 1;
    EXPECT_EQ(c.onExchange("S|HFE")(fresh), -3);
    // Drops the two refusal lines so that only the rate line is left for the check below.
    fresh.takeLines();
    EXPECT_EQ(c.onExchange("SHFE")(fresh), kSent);  // opens the window
    EXPECT_EQ(c.onExchange("SHFE")(fresh), -12);
    EXPECT_EQ(fresh.takeLine(),
              Line(c.id, "5|-1|000000001001|-12|-1|-00000001|" + kTooFastOrders + "|" + c.column + "|err"));
  }
}

// The combination request is counted before anything else: the caller's account stays as
// it was written and the line carries the local order number.
TEST_F(RateRules, CombinationIsCountedFirst) {
  KORVACombPosiField first = ValidComb();
  EXPECT_EQ(on.api.ReqCombPosi(&first), kSent);
  KORVACombPosiField second = ValidComb();
  std::strcpy(second.accountID, "1|1");  // never examined
  // Refused before any other check: the account text keeps its separator, and the line's account
  // column is empty because that text would break the line.
  EXPECT_EQ(on.api.ReqCombPosi(&second), -12);
  EXPECT_STREQ(second.accountID, "1|1");
  EXPECT_EQ(on.takeLine(), "1150|5|-1||-12|8|-00000001|" + kTooFastOrders + "|SP a1&b1|err");
  // A clean account is refused the same way and stays 1001, unpadded, in both the record and the
  // line's account column.
  KORVACombPosiField third = ValidComb();
  EXPECT_EQ(on.api.ReqCombPosi(&third), -12);
  EXPECT_STREQ(third.accountID, "1001");
  EXPECT_EQ(on.takeLine(), "1150|5|-1|1001|-12|8|-00000001|" + kTooFastOrders + "|SP a1&b1|err");
}

// The option offset query is counted only when it asks for every instrument.
TEST_F(RateRules, OptionOffsetQueryOfOneInstrumentIsNeverCounted) {
  // A query naming one instrument passes five times running, since the fixture sets no gap and
  // this query is not counted. Only the all-instrument query with an empty instrumentID takes the
  // query window.
  KORVAQryOptOffsetField one = ValidInstrumentSetting<KORVAQryOptOffsetField>();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(on.api.ReqQryOptOffset(&one), kSent);
  KORVAQryOptOffsetField all = ValidInstrumentSetting<KORVAQryOptOffsetField>();
  all.instrumentID[0] = '\0';
  EXPECT_EQ(on.api.ReqQryOptOffset(&all), kSent);
  // Rebuilt so the check at the end sees what the refused call left. Its account stays 1001,
  // unpadded as in the line, because the count comes before the padding.
  all = ValidInstrumentSetting<KORVAQryOptOffsetField>();
  all.instrumentID[0] = '\0';
  EXPECT_EQ(on.api.ReqQryOptOffset(&all), kTooFast);
  EXPECT_EQ(on.takeLine(), "1044|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "||err");
  EXPECT_STREQ(all.accountID, "1001");
}

// The half gaps of the five queries, each with its own key and time.
constexpr long kHalfUs = 492000;

using Query = requests_test::GapQuery;

// Each call builds a fresh valid record with the given instrument, so padding written back by one
// call never carries into the next. The captured instrument must outlive the query, which the
// literals used here do.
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

// Varies the account, the key of this query.
Query PerformOffsets(const char* account) {
  return [=](CKORVATraderApiEx& api) {
    KORVAQryPerformOffsetField q = ValidSetting<KORVAQryPerformOffsetField>();
    std::strcpy(q.accountID, account);
    return api.ReqQryPerformOffset(&q);
  };
}

// Varies only the combination instrument, the key of this query; the plain instrument stays a2409.
Query CombPositions(const char* comInstrument) {
  return [=](CKORVATraderApiEx& api) {
    KORVAQryCombPositionField q = ValidCombPositionQuery();
    std::strcpy(q.comInstrumentID, comInstrument);
    return api.ReqQryCombPosition(&q);
  };
}

// Varies the exchange, the key of this query.
Query CombInstruments(const char* exchange) {
  return [=](CKORVATraderApiEx& api) {
    KORVAQryCombInstrumentField q = ValidCombInstrumentQuery();
    std::strcpy(q.exchangeID, exchange);
    return api.ReqQryCombInstrument(&q);
  };
}

// Each step gives the clock time in microseconds, a label, the query and the expected result. A
// repeat of the same key is held until exactly kHalfUs after the last sent one: at kHalfUs - 1 it
// is refused, at kHalfUs it is sent. Perform offsets key on the padded account, so 1001 and
// 000000001001 collide. Combination positions hold Y, after its first unchecked send, to the time
// X left.
const std::vector<GapCase> kGapCases = {
    {"option offsets: checked on a new object, held half a gap",
     {{0, "A", OptOffsets("A"), kSent},
      {10, "A again", OptOffsets("A"), kTooFast},
      {kHalfUs - 1, "one microsecond short", OptOffsets("A"), kTooFast},
      {kHalfUs, "exactly half the gap", OptOffsets("A"), kSent}}},
    {"option offsets: alternating instruments are never held",
     {{0, "A", OptOffsets("A"), kSent},
      {10, "B", OptOffsets("B"), kSent},
      {20, "A", OptOffsets("A"), kSent},
      {30, "B", OptOffsets("B"), kSent}}},
    {"exercise abandonment: its own key and time",
     {{0, "A", Abandons("A"), kSent},
      {10, "an option offset query does not share it", OptOffsets("A"), kSent},
      {20, "A again", Abandons("A"), kTooFast},
      {30, "B", Abandons("B"), kSent},
      {40, "A", Abandons("A"), kSent}}},
    {"perform offsets: the padded account is the key",
     {{0, "1001", PerformOffsets("1001"), kSent},
      {10, "000000001001, the same account", PerformOffsets("000000001001"), kTooFast},
      {20, "2002", PerformOffsets("2002"), kSent},
      {kHalfUs, "1001 after half the gap", PerformOffsets("1001"), kSent}}},
    {"combination positions: another instrument leaves the time, the next query is held to it",
     {{0, "X", CombPositions("X"), kSent},
      {10, "X again", CombPositions("X"), kTooFast},
      {20, "Y: unchecked", CombPositions("Y"), kSent},
      {30, "Y: checked against the time of X", CombPositions("Y"), kTooFast},
      {kHalfUs, "Y after half the gap", CombPositions("Y"), kSent}}},
    {"combination instruments: the exchange is the key",
     {{0, "DCE", CombInstruments("DCE"), kSent},
      {10, "DCE again", CombInstruments("DCE"), kTooFast},
      {20, "CZCE", CombInstruments("CZCE"), kSent}}},
};

TEST(OptionQueryGap, EveryQueryKind) { requests_test::ExpectGapCases(kGapCases); }

// Gap refusal lines, unlike rate lines, carry session 77 and the padded account. The instrument
// column holds the instrument for option offset and abandonment queries and stays empty for the
// other three.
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
  // A fresh clock and API for each query, with the second call one microsecond after the first,
  // well inside half the gap.
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.line);
    GapClockApi on;
    EXPECT_EQ(r.query(on.api), kSent);
    on.atUs(1);
    EXPECT_EQ(r.query(on.api), kTooFast);
    EXPECT_EQ(on.takeLine(), r.line);
  }
  // A refused combination position query must leave the stored time and instrument exactly as the
  // sent query set them, so the next check still measures from the sent query.
  GapClockApi on;
  port::QryGapState& gap = on.api.qryGap_;
  CombPositions("X")(on.api);
  const double stored = gap.m_dCombPosiLastQryTime;
  on.atUs(1);
  EXPECT_EQ(CombPositions("X")(on.api), kTooFast);
  EXPECT_EQ(gap.m_dCombPosiLastQryTime, stored);
  EXPECT_STREQ(gap.m_CombPosiLastInstrument.c_str(), "X");
}

}  // namespace
