// The exact line each position, capital, order, trade, instrument and trade-code query
// puts on the wire, with a distinct value in every member, and many threads issuing one
// query at once against its gap.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KORVATraderApi.h"
#include "gap_queries.h"
#include "session/api_ex.h"
#include "session/session_handle.h"
#include "sim/sim_front.h"
#include "support/recording_spi.h"
#include "unconnected_api.h"

using namespace std::chrono_literals;
using namespace KORVASTRADOAPI;

namespace {

struct GoldenLine {
  const char* name;
  std::function<int(KORVATraderApi&)> send;
  const char* line;  // without "\r\n"
};

int PositionWithEveryMember(KORVATraderApi& api) {
  KORVAPositionField q{};
  q.lRequestID = 9000000000031;
  std::strcpy(q.accountID, "7654321");
  std::strcpy(q.instrumentID, "cu2405");
  q.instrumentType = 3;
  q.retRealizedPNL = 4;
  return api.ReqQryPosition(&q);
}

int PositionOfEveryInstrument(KORVATraderApi& api) {
  KORVAPositionField q{};
  q.lRequestID = 5;
  std::strcpy(q.accountID, "1001");
  return api.ReqQryPosition(&q);
}

template <class Record>
int DetailWithEveryMember(KORVATraderApi& api, int (KORVATraderApi::*method)(Record*), long requestId,
                          const char* instrument) {
  Record q{};
  q.lRequestID = requestId;
  std::strcpy(q.accountID, "123456789012");
  std::strcpy(q.instrumentID, instrument);
  q.instrumentType = 6;
  return (api.*method)(&q);
}

int Capital(KORVATraderApi& api, const char* account, const char* currency) {
  KORVACapitalField q{};
  q.lRequestID = 30;
  std::strcpy(q.accountID, account);
  std::strcpy(q.currencyID, currency);
  return api.ReqQryCustomerCapital(&q);
}

int OrdersWithEveryMember(KORVATraderApi& api) {
  KORVAOrderField q{};
  q.lRequestID = 32;
  std::strcpy(q.accountID, "1001");
  q.instrumentType = 4;
  std::strcpy(q.customCategory, "desk-7");
  q.orderStatus = 5;
  q.orderType = 6;
  q.qdoOrderID = 6000000000032;
  q.localOrderID = 4000000000032;
  q.sessionID = 7000000000032;
  std::strcpy(q.instrumentID, "IF2412");
  return api.ReqQryOrderInfo(&q);
}

int TradesWithEveryMember(KORVATraderApi& api) {
  KORVAMatchField q{};
  q.lRequestID = 33;
  std::strcpy(q.accountID, "2002");
  q.instrumentType = 7;
  std::strcpy(q.customCategory, "grid");
  q.orderType = 8;
  q.qdoOrderID = 5000000000033;
  std::strcpy(q.instrumentID, "rb2410");
  return api.ReqQryMatchInfo(&q);
}

// No length check on the trade query's instrument: the line carries what its member holds.
int TradesOfAFilledInstrument(KORVATraderApi& api) {
  KORVAMatchField q{};
  q.lRequestID = 34;
  std::strcpy(q.accountID, "2002");
  std::memset(q.instrumentID, 'r', sizeof q.instrumentID);
  return api.ReqQryMatchInfo(&q);
}

int InstrumentWithEveryMember(KORVATraderApi& api) {
  KORVASpecificInstrumentField q{};
  q.lRequestID = 34;
  std::strcpy(q.accountID, "3003");
  std::strcpy(q.InstrumentID, "ag2406");
  std::strcpy(q.exchangeID, "SHFE");
  q.instrumentType = 9;
  q.speculator = 2;
  return api.ReqQrySpecifyInstrument(&q);
}

int ArbitrageInstruments(KORVATraderApi& api, const char* exchange) {
  KORVAAbiInstrumentField q{};
  q.lRequestID = 35;
  std::strcpy(q.accountID, "4004");
  std::strcpy(q.exchangeID, exchange);
  return api.ReqQryArbitrageInstrument(&q);
}

int ExchangeInstruments(KORVATraderApi& api) {
  KORVAExchangeInstrumentField q{};
  q.lRequestID = 36;
  std::strcpy(q.accountID, "5005");
  std::strcpy(q.exchangeID, "CZCE");
  q.instrumentType = 11;
  return api.ReqQryExchangeInstrument(&q);
}

int TradeCodes(KORVATraderApi& api) {
  KORVAQryTradeCodeField q{};
  q.lRequestID = 9000000000071;
  std::strcpy(q.accountID, "6006");
  return api.ReqQryTradeCode(&q);
}

const std::string kFilledInstrument(63, 'r');

const GoldenLine kGoldenLines[] = {
    {"position, every member", PositionWithEveryMember, "1031|9000000000031|000007654321|cu2405|3|4"},
    {"position, every instrument", PositionOfEveryInstrument, "1031|5|000000001001||0|0"},
    {"position detail",
     [](KORVATraderApi& api) {
       return DetailWithEveryMember(api, &KORVATraderApi::ReqQryPositionDetail, 41, "m2409");
     },
     "1041|41|123456789012|m2409|6"},
    {"arbitrage combination detail",
     [](KORVATraderApi& api) {
       return DetailWithEveryMember(api, &KORVATraderApi::ReqQryArbitrageCombineDetail, 8000000000043,
                                    "SP m2409&m2501");
     },
     "1043|8000000000043|123456789012|SP m2409&m2501|6"},
    {"capital, every member", [](KORVATraderApi& api) { return Capital(api, "42", "USD"); },
     "1030|30|000000000042|USD"},
    {"capital, three-digit account, no currency", [](KORVATraderApi& api) { return Capital(api, "123", ""); },
     "1030|30|000000000123|"},
    {"orders, every member", OrdersWithEveryMember,
     "1032|32|000000001001|4|desk-7|5|6|6000000000032|4000000000032|IF2412|7000000000032"},
    {"trades, every member, two empty fields at the end", TradesWithEveryMember,
     "1033|33|000000002002|7|grid|8|5000000000033|rb2410||"},
    {"trades, filled instrument", TradesOfAFilledInstrument, nullptr},
    {"instrument, every member", InstrumentWithEveryMember, "1034|34|000000003003|ag2406|SHFE|9|2"},
    {"arbitrage instruments", [](KORVATraderApi& api) { return ArbitrageInstruments(api, "DCE"); },
     "1035|35|000000004004|DCE"},
    {"arbitrage instruments, every exchange", [](KORVATraderApi& api) { return ArbitrageInstruments(api, ""); },
     "1035|35|000000004004|"},
    {"exchange instruments", ExchangeInstruments, "1036|36|000000005005|CZCE|11"},
    {"trade codes", TradeCodes, "1071|9000000000071|000000006006"},
};

TEST(QueryGoldenLines, EachQuerySendsExactlyItsLine) {
  korva_sim::SimFront front;
  ASSERT_TRUE(front.start());
  korva_test::RecordingSpi spi;
  std::unique_ptr<KORVATraderApi, void (*)(KORVATraderApi*)> api(KORVATraderApi::CreateKORVATraderApi(nullptr),
                                                                [](KORVATraderApi* a) { a->Release(); });
  std::string address = front.frontAddress();
  ASSERT_EQ(api->Init(&address[0], &spi), 0);
  CSessionHandle* session = static_cast<CKORVATraderApiEx*>(api.get())->m_sh;
  session->m_nLogined.store(1);
  session->m_minQryGapTime.store(0);  // repeated keys must not be held back here
  const std::string filledTradesLine = "1033|34|000000002002|0||0|0|" + kFilledInstrument + "||";
  for (const GoldenLine& golden : kGoldenLines) {
    const std::uint64_t before = front.lineCount();
    ASSERT_EQ(golden.send(*api), 0) << golden.name;
    auto line = front.waitForLine([](const std::string& text) { return text != "1000"; }, 2s, before);
    ASSERT_TRUE(line) << golden.name;
    EXPECT_EQ(line->text, golden.line != nullptr ? golden.line : filledTradesLine) << golden.name;
  }
}

// Threads that issue one query at once, its key remembered and its gap open: exactly one
// passes, every other is refused with a line of its own.
TEST(QueryGapThreads, ExactlyOneOfManySimultaneousCapitalQueriesPasses) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 100;
  constexpr int kTooFast = -11;
  requests_test::UnconnectedApi api;
  api.api().m_qryGap.clock = &requests_test::FakeNow;
  for (int round = 0; round < kRounds; ++round) {
    api.api().m_qryGap.m_dCapitaLastQryTime = 0;
    api.api().m_qryGap.m_capitaLastAccountID = "000000001001";
    std::atomic<int> ready{0};
    std::atomic<int> passed{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&] {
        KORVACapitalField query{};
        std::strcpy(query.accountID, "1001");
        ++ready;
        while (ready.load() < kThreads) std::this_thread::yield();
        const int result = api.api().ReqQryCustomerCapital(&query);
        if (result == requests_test::kPassedButNotSent) ++passed;
        if (result == kTooFast) ++refused;
      });
    }
    for (std::thread& thread : threads) thread.join();
    ASSERT_EQ(passed.load(), 1) << "round " << round;
    ASSERT_EQ(refused.load(), kThreads - 1) << "round " << round;
    ASSERT_EQ(api.takeLines().size(), static_cast<std::size_t>(kThreads - 1)) << "round " << round;
  }
}

}  // namespace
