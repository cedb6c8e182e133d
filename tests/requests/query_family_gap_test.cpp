// The minimum gap of the position, capital, order, trade, instrument and trade-code
// queries, on a clock the test moves, over the fake port: one table per rule shape, each
// step a query at a given time and its result.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gap_cases.h"
#include "support/request_rows.h"

using namespace KORVASTRADOAPI;
using korva_test::kSent;
using requests_test::GapClockApi;

namespace {

// The result a query returns when the gap refuses it; the refusal line in
// RefusalLineAndUnchangedState shows it as -11.
constexpr int kTooFast = requests_test::kGapRefusal;
// The default gap of 985 ms, its half and its quarter, in microseconds.
constexpr long kFullUs = 985000;
// 985 ms / 2 is 492.5 ms, but the rule holds whole milliseconds, so half the gap passes at 492 ms:
// one microsecond earlier is still refused.
constexpr long kHalfUs = 492000;
// 985 ms / 4 is 246.25 ms, and the quarter gap passes at 246 ms, as in the first table.
constexpr long kQuarterUs = 246000;

using Query = requests_test::GapQuery;

// Each builder returns a closure that fills a fresh record when a step runs; account 1001 is
// fixed, and only the captured pointer is kept, so the argument must outlive the table, as string
// literals do.
Query Position(const char* instrument) {
  return [instrument](CKORVATraderApiEx& api) {
    KORVAPositionField q{};
    std::strcpy(q.accountID, "1001");
    std::strcpy(q.instrumentID, instrument);
    return api.ReqQryPosition(&q);
  };
}

// The position detail query uses the same key and time as Position and CombineDetail, but is held
// half a gap instead of a quarter.
Query Detail(const char* instrument) {
  return [instrument](CKORVATraderApiEx& api) {
    KORVAPositionDetailField q{};
    std::strcpy(q.accountID, "1001");
    std::strcpy(q.instrumentID, instrument);
    return api.ReqQryPositionDetail(&q);
  };
}

// The arbitrage combination detail shares the position key and time, and is held half a gap like
// Detail.
Query CombineDetail(const char* instrument) {
  return [instrument](CKORVATraderApiEx& api) {
    KORVAArbitrageCombineDetailField q{};
    std::strcpy(q.accountID, "1001");
    std::strcpy(q.instrumentID, instrument);
    return api.ReqQryArbitrageCombineDetail(&q);
  };
}

// The account is padded to twelve digits before it is compared, so "1001" and "000000001001" are
// one key.
Query Capital(const char* account) {
  return [account](CKORVATraderApiEx& api) {
    KORVACapitalField q{};
    std::strcpy(q.accountID, account);
    return api.ReqQryCustomerCapital(&q);
  };
}

// The key is instrument plus type. A nonzero qdoOrderID names one order, and such a query passes
// without any check; the default 0 asks for every order.
Query Orders(const char* instrument, int instrumentType, long qdoOrderID = 0) {
  return [=](CKORVATraderApiEx& api) {
    KORVAOrderField q{};
    std::strcpy(q.accountID, "1001");
    std::strcpy(q.instrumentID, instrument);
    q.instrumentType = instrumentType;
    q.qdoOrderID = qdoOrderID;
    return api.ReqQryOrderInfo(&q);
  };
}

// Same shape as Orders, but trades keep a key and time of their own, so an order query between
// them neither passes nor holds a trade query.
Query Trades(const char* instrument, int instrumentType, long qdoOrderID = 0) {
  return [=](CKORVATraderApiEx& api) {
    KORVAMatchField q{};
    std::strcpy(q.accountID, "1001");
    std::strcpy(q.instrumentID, instrument);
    q.instrumentType = instrumentType;
    q.qdoOrderID = qdoOrderID;
    return api.ReqQryMatchInfo(&q);
  };
}

// This record spells its member InstrumentID with a capital I, unlike the other records.
Query Instrument(const char* instrument) {
  return [instrument](CKORVATraderApiEx& api) {
    KORVASpecificInstrumentField q{};
    std::strcpy(q.accountID, "1001");
    std::strcpy(q.InstrumentID, instrument);
    return api.ReqQrySpecifyInstrument(&q);
  };
}

// ArbitrageInstruments and ExchangeInstruments share one key and time; an empty exchange means
// every exchange and is always checked.
Query ArbitrageInstruments(const char* exchange) {
  return [exchange](CKORVATraderApiEx& api) {
    KORVAAbiInstrumentField q{};
    std::strcpy(q.accountID, "1001");
    std::strcpy(q.exchangeID, exchange);
    return api.ReqQryArbitrageInstrument(&q);
  };
}

Query ExchangeInstruments(const char* exchange) {
  return [exchange](CKORVATraderApiEx& api) {
    KORVAExchangeInstrumentField q{};
    std::strcpy(q.accountID, "1001");
    std::strcpy(q.exchangeID, exchange);
    return api.ReqQryExchangeInstrument(&q);
  };
}

// The account alone is the key for trade codes.
Query TradeCodes(const char* account) {
  return [account](CKORVATraderApiEx& api) {
    KORVAQryTradeCodeField q{};
    std::strcpy(q.accountID, account);
    return api.ReqQryTradeCode(&q);
  };
}

using requests_test::GapCase;

// Each case has steps of time in microseconds, label, query and expected result, run in order. A
// query is checked only when its key matches the remembered one; a check passes when no time is
// stored yet or enough time has passed, and then stores the time. Trace of the first case: A, then
// B, change the key; B again is checked, finds no time and stores 0; B at 100000 is refused; B at
// 246000 passes.
const std::vector<GapCase> kGapCases = {
    {"position: a new key is unchecked, a repeated one checked from time 0, then held a quarter gap",
     {{0, "A", Position("A"), kSent},
      {0, "B", Position("B"), kSent},
      {0, "B again: checked, no time yet", Position("B"), kSent},
      {100000, "B within the quarter gap", Position("B"), kTooFast},
      {kQuarterUs - 1, "one microsecond short", Position("B"), kTooFast},
      {kQuarterUs, "exactly the gap", Position("B"), kSent}}},
    {"position: an empty instrument is always checked",
     {{0, "all", Position(""), kSent},
      {10, "all again", Position(""), kTooFast},
      {20, "another instrument, unchecked", Position("A"), kSent},
      {30, "all, checked whatever the key", Position(""), kTooFast}}},
    {"position detail: checked while nothing is remembered, held half a gap",
     {{0, "A on a new object", Detail("A"), kSent},
      {kQuarterUs, "A within half the gap", Detail("A"), kTooFast},
      {kHalfUs - 1, "one microsecond short", Detail("A"), kTooFast},
      {kHalfUs, "exactly half the gap", Detail("A"), kSent}}},
    {"position detail: an empty instrument after a named one is not checked and empties the key",
     {{0, "A", Detail("A"), kSent},
      {10, "all", Detail(""), kSent},
      {20, "B, checked since the key is empty", Detail("B"), kTooFast}}},
    {"position detail: alternating instruments are never held",
     {{0, "A", Detail("A"), kSent},
      {10, "B", Detail("B"), kSent},
      {20, "A", Detail("A"), kSent},
      {30, "B", Detail("B"), kSent}}},
    {"the three position queries share their key and time",
     {{0, "position A", Position("A"), kSent},
      {0, "position A, starts the gap", Position("A"), kSent},
      {kQuarterUs, "position detail A", Detail("A"), kTooFast},
      {kQuarterUs + 1, "arbitrage detail A", CombineDetail("A"), kTooFast},
      {kHalfUs, "arbitrage detail A after half the gap", CombineDetail("A"), kSent},
      {kHalfUs + 1, "position A within a quarter", Position("A"), kTooFast}}},
    {"capital: the padded account is the key",
     {{0, "1001", Capital("1001"), kSent},
      {0, "000000001001, the same account", Capital("000000001001"), kSent},
      {kQuarterUs - 1, "1001", Capital("1001"), kTooFast},
      {kQuarterUs, "1001 after a quarter gap", Capital("1001"), kSent},
      {kQuarterUs + 1, "another account", Capital("2002"), kSent}}},
    {"orders: key of instrument and type, a named order never held",
     {{0, "IF/1", Orders("IF", 1), kSent},
      {0, "IF/1 again, starts the gap", Orders("IF", 1), kSent},
      {10, "IF/1 within the gap", Orders("IF", 1), kTooFast},
      {20, "IF/1 naming an order", Orders("IF", 1, 5), kSent},
      {30, "IF/2: another type", Orders("IF", 2), kSent},
      {40, "IF/1: the key changed back", Orders("IF", 1), kSent},
      {kFullUs - 1, "IF/1 one microsecond short", Orders("IF", 1), kTooFast},
      {kFullUs, "IF/1 exactly the gap", Orders("IF", 1), kSent}}},
    {"trades: their own key and time",
     {{0, "IF/1", Trades("IF", 1), kSent},
      {0, "IF/1, starts the gap", Trades("IF", 1), kSent},
      {10, "an order query does not share it", Orders("IF", 1), kSent},
      {20, "IF/1 within the gap", Trades("IF", 1), kTooFast},
      {30, "IF/1 naming an order", Trades("IF", 1, 9), kSent}}},
    {"instrument: equal ids are checked, two empty ones too",
     {{0, "empty id on a new object", Instrument(""), kSent},
      {10, "empty id again", Instrument(""), kTooFast},
      {20, "IF", Instrument("IF"), kSent},
      {30, "IF again, checked", Instrument("IF"), kTooFast}}},
    {"exchange instruments: shared by the two queries, an empty exchange checked",
     {{0, "arbitrage, every exchange", ArbitrageInstruments(""), kSent},
      {10, "exchange instruments, every exchange", ExchangeInstruments(""), kTooFast},
      {20, "SHFE: another key", ExchangeInstruments("SHFE"), kSent},
      {30, "DCE: another key", ArbitrageInstruments("DCE"), kSent},
      {kFullUs, "DCE after the gap", ExchangeInstruments("DCE"), kSent}}},
    {"trade codes: the account is the key",
     {{0, "1001", TradeCodes("1001"), kSent},
      {0, "1001, starts the gap", TradeCodes("1001"), kSent},
      {10, "1001 within the gap", TradeCodes("1001"), kTooFast},
      {20, "2002", TradeCodes("2002"), kSent}}},
};

// The labels treat each case as starting with nothing remembered.
TEST(QueryFamilyGap, EveryRuleShape) { requests_test::ExpectGapCases(kGapCases); }

TEST(QueryFamilyGap, RefusalLineAndUnchangedState) {
  GapClockApi on;
  port::QryGapState& gap = on.api.qryGap_;
  // The first call stores key A. The second is checked, finds no time, passes and stores the time.
  Position("A")(on.api);
  Position("A")(on.api);
  const double stored = gap.m_dPosLastQryTime;
  // The clock moves one microsecond, well inside the quarter gap.
  on.atUs(1);
  KORVAPositionField all{};
  // A request id beyond 32 bits shows that the refusal line carries it whole.
  all.lRequestID = 9000000000007;
  std::strcpy(all.accountID, "1001");
  // An empty instrument is always checked, so this query is refused even though its key differs
  // from A.
  EXPECT_EQ(on.api.ReqQryPosition(&all), kTooFast);
  // Refusal line: the request id, session 77, the padded account, result -11, then -1 and
  // -00000001, the text, an empty instrument and err.
  EXPECT_EQ(on.takeLine(),
            "1031|9000000000007|77|000000001001|-11|-1|-00000001|Query frequency is too fast, this query operation "
            "is failed||err");
  // A refusal stores neither its time nor its key; the stored key stays A, not the empty one.
  EXPECT_EQ(gap.m_dPosLastQryTime, stored);
  EXPECT_STREQ(gap.m_posLastInstrument.c_str(), "A");
}

// A filled instrument member goes on the line cut to 63 characters and is remembered so:
// it is held back like any other.
TEST(QueryFamilyGap, TradeQueryWithAFilledInstrumentIsHeldBackToo) {
  GapClockApi on;
  KORVAMatchField q{};
  std::strcpy(q.accountID, "1001");
  // memset leaves no terminator in the member.
  std::memset(q.instrumentID, 'I', sizeof q.instrumentID);
  EXPECT_EQ(on.api.ReqQryMatchInfo(&q), kSent);
  EXPECT_EQ(on.api.ReqQryMatchInfo(&q), kSent);
  // The third call is refused, so both filled calls gave the same key even without a terminator.
  EXPECT_EQ(on.api.ReqQryMatchInfo(&q), kTooFast);
  EXPECT_EQ(std::string(on.api.qryGap_.m_ordLastInstrumentCJ.c_str()), std::string(63, 'I'));
}

}  // namespace
