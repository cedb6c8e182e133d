// The minimum gap of the position, capital, order, trade, instrument and trade-code
// queries, on a clock the test moves: one table per rule shape, each step a query at a
// given time and its result.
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

constexpr long kStartUs = 1000000000000;
constexpr int kPassed = requests_test::kPassedButNotSent;
constexpr int kTooFast = -11;
// The default gap of 985 ms, its half and its quarter, in microseconds.
constexpr long kFullUs = 985000;
constexpr long kHalfUs = 492000;
constexpr long kQuarterUs = 246000;

using Query = requests_test::GapQuery;

Query Position(const char* instrument) {
  return [instrument](CKORVATraderApiEx& api) {
    KORVAPositionField q{};
    std::strcpy(q.accountID, "1001");
    std::strcpy(q.instrumentID, instrument);
    return api.ReqQryPosition(&q);
  };
}

Query Detail(const char* instrument) {
  return [instrument](CKORVATraderApiEx& api) {
    KORVAPositionDetailField q{};
    std::strcpy(q.accountID, "1001");
    std::strcpy(q.instrumentID, instrument);
    return api.ReqQryPositionDetail(&q);
  };
}

Query CombineDetail(const char* instrument) {
  return [instrument](CKORVATraderApiEx& api) {
    KORVAArbitrageCombineDetailField q{};
    std::strcpy(q.accountID, "1001");
    std::strcpy(q.instrumentID, instrument);
    return api.ReqQryArbitrageCombineDetail(&q);
  };
}

Query Capital(const char* account) {
  return [account](CKORVATraderApiEx& api) {
    KORVACapitalField q{};
    std::strcpy(q.accountID, account);
    return api.ReqQryCustomerCapital(&q);
  };
}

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

Query Instrument(const char* instrument) {
  return [instrument](CKORVATraderApiEx& api) {
    KORVASpecificInstrumentField q{};
    std::strcpy(q.accountID, "1001");
    std::strcpy(q.InstrumentID, instrument);
    return api.ReqQrySpecifyInstrument(&q);
  };
}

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

Query TradeCodes(const char* account) {
  return [account](CKORVATraderApiEx& api) {
    KORVAQryTradeCodeField q{};
    std::strcpy(q.accountID, account);
    return api.ReqQryTradeCode(&q);
  };
}

using requests_test::GapCase;

const GapCase kGapCases[] = {
    {"position: a new key is unchecked, a repeated one checked from time 0, then held a quarter gap",
     {{0, "A", Position("A"), kPassed},
      {0, "B", Position("B"), kPassed},
      {0, "B again: checked, no time yet", Position("B"), kPassed},
      {100000, "B within the quarter gap", Position("B"), kTooFast},
      {kQuarterUs - 1, "one microsecond short", Position("B"), kTooFast},
      {kQuarterUs, "exactly the gap", Position("B"), kPassed}}},
    {"position: an empty instrument is always checked",
     {{0, "all", Position(""), kPassed},
      {10, "all again", Position(""), kTooFast},
      {20, "another instrument, unchecked", Position("A"), kPassed},
      {30, "all, checked whatever the key", Position(""), kTooFast}}},
    {"position detail: checked while nothing is remembered, held half a gap",
     {{0, "A on a new object", Detail("A"), kPassed},
      {kQuarterUs, "A within half the gap", Detail("A"), kTooFast},
      {kHalfUs - 1, "one microsecond short", Detail("A"), kTooFast},
      {kHalfUs, "exactly half the gap", Detail("A"), kPassed}}},
    {"position detail: an empty instrument after a named one is not checked and empties the key",
     {{0, "A", Detail("A"), kPassed},
      {10, "all", Detail(""), kPassed},
      {20, "B, checked since the key is empty", Detail("B"), kTooFast}}},
    {"position detail: alternating instruments are never held",
     {{0, "A", Detail("A"), kPassed},
      {10, "B", Detail("B"), kPassed},
      {20, "A", Detail("A"), kPassed},
      {30, "B", Detail("B"), kPassed}}},
    {"the three position queries share their key and time",
     {{0, "position A", Position("A"), kPassed},
      {0, "position A, starts the gap", Position("A"), kPassed},
      {kQuarterUs, "position detail A", Detail("A"), kTooFast},
      {kQuarterUs + 1, "arbitrage detail A", CombineDetail("A"), kTooFast},
      {kHalfUs, "arbitrage detail A after half the gap", CombineDetail("A"), kPassed},
      {kHalfUs + 1, "position A within a quarter", Position("A"), kTooFast}}},
    {"capital: the padded account is the key",
     {{0, "1001", Capital("1001"), kPassed},
      {0, "000000001001, the same account", Capital("000000001001"), kPassed},
      {kQuarterUs - 1, "1001", Capital("1001"), kTooFast},
      {kQuarterUs, "1001 after a quarter gap", Capital("1001"), kPassed},
      {kQuarterUs + 1, "another account", Capital("2002"), kPassed}}},
    {"orders: key of instrument and type, a named order never held",
     {{0, "IF/1", Orders("IF", 1), kPassed},
      {0, "IF/1 again, starts the gap", Orders("IF", 1), kPassed},
      {10, "IF/1 within the gap", Orders("IF", 1), kTooFast},
      {20, "IF/1 naming an order", Orders("IF", 1, 5), kPassed},
      {30, "IF/2: another type", Orders("IF", 2), kPassed},
      {40, "IF/1: the key changed back", Orders("IF", 1), kPassed},
      {kFullUs - 1, "IF/1 one microsecond short", Orders("IF", 1), kTooFast},
      {kFullUs, "IF/1 exactly the gap", Orders("IF", 1), kPassed}}},
    {"trades: their own key and time",
     {{0, "IF/1", Trades("IF", 1), kPassed},
      {0, "IF/1, starts the gap", Trades("IF", 1), kPassed},
      {10, "an order query does not share it", Orders("IF", 1), kPassed},
      {20, "IF/1 within the gap", Trades("IF", 1), kTooFast},
      {30, "IF/1 naming an order", Trades("IF", 1, 9), kPassed}}},
    {"instrument: equal ids are checked, two empty ones too",
     {{0, "empty id on a new object", Instrument(""), kPassed},
      {10, "empty id again", Instrument(""), kTooFast},
      {20, "IF", Instrument("IF"), kPassed},
      {30, "IF again, checked", Instrument("IF"), kTooFast}}},
    {"exchange instruments: shared by the two queries, an empty exchange checked",
     {{0, "arbitrage, every exchange", ArbitrageInstruments(""), kPassed},
      {10, "exchange instruments, every exchange", ExchangeInstruments(""), kTooFast},
      {20, "SHFE: another key", ExchangeInstruments("SHFE"), kPassed},
      {30, "DCE: another key", ArbitrageInstruments("DCE"), kPassed},
      {kFullUs, "DCE after the gap", ExchangeInstruments("DCE"), kPassed}}},
    {"trade codes: the account is the key",
     {{0, "1001", TradeCodes("1001"), kPassed},
      {0, "1001, starts the gap", TradeCodes("1001"), kPassed},
      {10, "1001 within the gap", TradeCodes("1001"), kTooFast},
      {20, "2002", TradeCodes("2002"), kPassed}}},
};

TEST(QueryFamilyGap, EveryRuleShape) { requests_test::ExpectGapCases(kGapCases, kStartUs); }

TEST(QueryFamilyGap, RefusalLineAndUnchangedState) {
  UnconnectedApi api;
  port::QryGapState& gap = api.api().m_qryGap;
  gap.clock = &requests_test::FakeNow;
  requests_test::gFakeNowUs = kStartUs;
  Position("A")(api.api());
  Position("A")(api.api());
  const double stored = gap.m_dPosLastQryTime;
  requests_test::gFakeNowUs = kStartUs + 1;
  KORVAPositionField all{};
  all.lRequestID = 9000000000007;
  std::strcpy(all.accountID, "1001");
  EXPECT_EQ(api.api().ReqQryPosition(&all), kTooFast);
  EXPECT_EQ(api.takeLine(),
            "1031|9000000000007|77|000000001001|-11|-1|-00000001|Query frequency is too fast, this query operation "
            "is failed||err");
  EXPECT_EQ(gap.m_dPosLastQryTime, stored);
  EXPECT_STREQ(gap.m_posLastInstrument.c_str(), "A");
}

// A filled instrument member goes on the line cut to 63 characters and is remembered so:
// it is held back like any other.
TEST(QueryFamilyGap, TradeQueryWithAFilledInstrumentIsHeldBackToo) {
  UnconnectedApi api;
  api.api().m_qryGap.clock = &requests_test::FakeNow;
  requests_test::gFakeNowUs = kStartUs;
  KORVAMatchField q{};
  std::strcpy(q.accountID, "1001");
  std::memset(q.instrumentID, 'I', sizeof q.instrumentID);
  EXPECT_EQ(api.api().ReqQryMatchInfo(&q), kPassed);
  EXPECT_EQ(api.api().ReqQryMatchInfo(&q), kPassed);
  EXPECT_EQ(api.api().ReqQryMatchInfo(&q), kTooFast);
  EXPECT_EQ(std::string(api.api().m_qryGap.m_ordLastInstrumentCJ.c_str()), std::string(63, 'I'));
}

}  // namespace
