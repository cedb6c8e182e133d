// The checks of the position, capital, order, trade, instrument and trade-code queries on
// a session that never connects: every refusal's result and local line (none for the
// length checks), and nothing sent.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "unconnected_api.h"

using namespace KORVASTRADOAPI;
using requests_test::UnconnectedApi;

namespace {

constexpr int kNotSent = -1;  // passed every check; the session has no connection
constexpr long kWideRequestId = 9000000000005;
const std::string kLongAccountText = "The length of the account ID is longer than 12, please input again";

template <std::size_t N>
void Fill(char (&member)[N], char c) {
  std::memset(member, c, N);
}

using requests_test::LogOut;
using requests_test::Query;
using requests_test::QueryCase;

KORVAPositionField ValidPosition() {
  KORVAPositionField p{};
  p.lRequestID = 5;
  std::strcpy(p.accountID, "1001");
  std::strcpy(p.instrumentID, "cu2405");
  return p;
}

template <class Record>
Record ValidDetail() {
  Record p{};
  p.lRequestID = 5;
  std::strcpy(p.accountID, "1001");
  std::strcpy(p.instrumentID, "cu2405");
  return p;
}

KORVACapitalField ValidCapital() {
  KORVACapitalField p{};
  p.lRequestID = 5;
  std::strcpy(p.accountID, "1001");
  std::strcpy(p.currencyID, "CNY");
  return p;
}

KORVAOrderField ValidOrderQuery() {
  KORVAOrderField p{};
  p.lRequestID = 5;
  std::strcpy(p.accountID, "1001");
  p.localOrderID = 7;
  p.qdoOrderID = 12345;
  std::strcpy(p.instrumentID, "IF2301");
  return p;
}

KORVAMatchField ValidMatchQuery() {
  KORVAMatchField p{};
  p.lRequestID = 5;
  std::strcpy(p.accountID, "1001");
  p.qdoOrderID = 12345;
  std::strcpy(p.instrumentID, "IF2301");
  return p;
}

KORVASpecificInstrumentField ValidInstrumentQuery() {
  KORVASpecificInstrumentField p{};
  p.lRequestID = 5;
  std::strcpy(p.accountID, "1001");
  std::strcpy(p.InstrumentID, "IF2301");
  std::strcpy(p.exchangeID, "CFFEX");
  return p;
}

template <class Record>
Record ValidExchangeQuery() {
  Record p{};
  p.lRequestID = 5;
  std::strcpy(p.accountID, "1001");
  std::strcpy(p.exchangeID, "DCE");
  return p;
}

KORVAQryTradeCodeField ValidTradeCodeQuery() {
  KORVAQryTradeCodeField p{};
  p.lRequestID = 5;
  std::strcpy(p.accountID, "1001");
  return p;
}

using Position = KORVAPositionField;
using Detail = KORVAPositionDetailField;
using Combine = KORVAArbitrageCombineDetailField;
using Capital = KORVACapitalField;
using Order = KORVAOrderField;
using Match = KORVAMatchField;
using Specific = KORVASpecificInstrumentField;
using Arbitrage = KORVAAbiInstrumentField;
using Exchange = KORVAExchangeInstrumentField;
using TradeCode = KORVAQryTradeCodeField;

const auto kPosition = &CKORVATraderApiEx::ReqQryPosition;
const auto kDetail = &CKORVATraderApiEx::ReqQryPositionDetail;
const auto kCombine = &CKORVATraderApiEx::ReqQryArbitrageCombineDetail;
const auto kCapital = &CKORVATraderApiEx::ReqQryCustomerCapital;
const auto kOrder = &CKORVATraderApiEx::ReqQryOrderInfo;
const auto kMatch = &CKORVATraderApiEx::ReqQryMatchInfo;
const auto kSpecific = &CKORVATraderApiEx::ReqQrySpecifyInstrument;
const auto kArbitrage = &CKORVATraderApiEx::ReqQryArbitrageInstrument;
const auto kExchange = &CKORVATraderApiEx::ReqQryExchangeInstrument;
const auto kTradeCode = &CKORVATraderApiEx::ReqQryTradeCode;

const QueryCase kQueryCases[] = {
    // Positions.
    {"position: all checks pass", Query<Position>(ValidPosition(), kPosition, [](auto&, auto&) {}), kNotSent, ""},
    {"position: account of 13 characters",
     Query<Position>(ValidPosition(), kPosition, [](auto& p, auto&) { std::memcpy(p.accountID, "1234567890123", 13); }),
     -2, "1031|5|77|1234567890123|-2|-1|-00000001|" + kLongAccountText + "|cu2405|err"},
    {"position: instrument fills its member",
     Query<Position>(ValidPosition(), kPosition, [](auto& p, auto&) { Fill(p.instrumentID, 'I'); }), -38, ""},
    {"position: instrument of 63 characters passes",
     Query<Position>(ValidPosition(), kPosition, [](auto& p, auto&) { std::memset(p.instrumentID, 'I', 63); }),
     kNotSent, ""},
    {"position: separator in account",
     Query<Position>(ValidPosition(), kPosition, [](auto& p, auto&) { std::strcpy(p.accountID, "10|1"); }), -3,
     "1031|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    {"position: separator in instrument",
     Query<Position>(ValidPosition(), kPosition, [](auto& p, auto&) { std::strcpy(p.instrumentID, "cu|2405"); }), -3,
     "1031|5|77|000000001001|-3|-1|-00000001|instrumentID contains invalid charactor||err"},
    {"position: line feed in instrument",
     Query<Position>(ValidPosition(), kPosition, [](auto& p, auto&) { std::strcpy(p.instrumentID, "cu2405\n1030"); }),
     -3, "1031|5|77|000000001001|-3|-1|-00000001|instrumentID contains invalid charactor||err"},
    {"position: not logged in, order numbers 0",
     Query<Position>(ValidPosition(), kPosition, [](auto&, auto& api) { LogOut(api); }), -31,
     "1031|5|77|000000001001|-31|0|000000000|Not login|cu2405|err"},
    {"position: 64-bit request id in the line",
     Query<Position>(ValidPosition(), kPosition,
                     [](auto& p, auto& api) {
                       p.lRequestID = kWideRequestId;
                       LogOut(api);
                     }),
     -31, "1031|9000000000005|77|000000001001|-31|0|000000000|Not login|cu2405|err"},
    {"position detail: not logged in, order numbers -1",
     Query<Detail>(ValidDetail<Detail>(), kDetail, [](auto&, auto& api) { LogOut(api); }), -31,
     "1041|5|77|000000001001|-31|-1|-00000001|Not login|cu2405|err"},
    {"position detail: instrument fills its member",
     Query<Detail>(ValidDetail<Detail>(), kDetail, [](auto& p, auto&) { Fill(p.instrumentID, 'I'); }), -38, ""},
    {"position detail: separator in instrument",
     Query<Detail>(ValidDetail<Detail>(), kDetail, [](auto& p, auto&) { std::strcpy(p.instrumentID, "a|b"); }), -3,
     "1041|5|77|000000001001|-3|-1|-00000001|instrumentID contains invalid charactor||err"},
    {"arbitrage detail: not logged in",
     Query<Combine>(ValidDetail<Combine>(), kCombine, [](auto&, auto& api) { LogOut(api); }), -31,
     "1043|5|77|000000001001|-31|-1|-00000001|Not login|cu2405|err"},
    {"arbitrage detail: carriage return in account",
     Query<Combine>(ValidDetail<Combine>(), kCombine, [](auto& p, auto&) { std::strcpy(p.accountID, "1\r1"); }), -3,
     "1043|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    // Capital.
    {"capital: all checks pass", Query<Capital>(ValidCapital(), kCapital, [](auto&, auto&) {}), kNotSent, ""},
    {"capital: separator in account",
     Query<Capital>(ValidCapital(), kCapital, [](auto& p, auto&) { std::strcpy(p.accountID, "1|"); }), -3,
     "1030|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    {"capital: separator in currency",
     Query<Capital>(ValidCapital(), kCapital, [](auto& p, auto&) { std::strcpy(p.currencyID, "C|Y"); }), -3,
     "1030|5|77|000000001001|-3|-1|-00000001|currencyID contains invalid charactor||err"},
    {"capital: line end in currency",
     Query<Capital>(ValidCapital(), kCapital, [](auto& p, auto&) { std::strcpy(p.currencyID, "\r\n1"); }), -3,
     "1030|5|77|000000001001|-3|-1|-00000001|currencyID contains invalid charactor||err"},
    {"capital: currency filling its member is not length-checked",
     Query<Capital>(ValidCapital(), kCapital, [](auto& p, auto&) { Fill(p.currencyID, 'C'); }), kNotSent, ""},
    {"capital: not logged in", Query<Capital>(ValidCapital(), kCapital, [](auto&, auto& api) { LogOut(api); }), -31,
     "1030|5|77|000000001001|-31|-1|-00000001|Not login||err"},
    // Orders and trades.
    {"orders: all checks pass", Query<Order>(ValidOrderQuery(), kOrder, [](auto&, auto&) {}), kNotSent, ""},
    {"orders: custom category is checked before the instrument",
     Query<Order>(ValidOrderQuery(), kOrder,
                  [](auto& p, auto&) {
                    Fill(p.customCategory, 'c');
                    Fill(p.instrumentID, 'I');
                  }),
     -24, ""},
    {"orders: instrument fills its member",
     Query<Order>(ValidOrderQuery(), kOrder, [](auto& p, auto&) { Fill(p.instrumentID, 'I'); }), -38, ""},
    {"orders: separator in custom category",
     Query<Order>(ValidOrderQuery(), kOrder, [](auto& p, auto&) { std::strcpy(p.customCategory, "a|b"); }), -3,
     "1032|5|77|000000001001|-3|7|-00000001|customCategory contains invalid charactor||err"},
    {"orders: separator in instrument",
     Query<Order>(ValidOrderQuery(), kOrder, [](auto& p, auto&) { std::strcpy(p.instrumentID, "IF|1"); }), -3,
     "1032|5|77|000000001001|-3|7|-00000001|instrumentID contains invalid charactor||err"},
    {"orders: not logged in",
     Query<Order>(ValidOrderQuery(), kOrder, [](auto&, auto& api) { LogOut(api); }), -31,
     "1032|5|77|000000001001|-31|7|000012345|Not login|IF2301|err"},
    {"trades: instrument filling its member is not length-checked",
     Query<Match>(ValidMatchQuery(), kMatch, [](auto& p, auto&) { Fill(p.instrumentID, 'I'); }), kNotSent, ""},
    {"trades: custom category fills its member",
     Query<Match>(ValidMatchQuery(), kMatch, [](auto& p, auto&) { Fill(p.customCategory, 'c'); }), -24, ""},
    {"trades: separator in account",
     Query<Match>(ValidMatchQuery(), kMatch, [](auto& p, auto&) { std::strcpy(p.accountID, "|"); }), -3,
     "1033|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    {"trades: not logged in", Query<Match>(ValidMatchQuery(), kMatch, [](auto&, auto& api) { LogOut(api); }), -31,
     "1033|5|77|000000001001|-31|-1|000012345|Not login|IF2301|err"},
    // Instruments.
    {"instrument: no login needed",
     Query<Specific>(ValidInstrumentQuery(), kSpecific, [](auto&, auto& api) { LogOut(api); }), kNotSent, ""},
    {"instrument: instrument fills its member",
     Query<Specific>(ValidInstrumentQuery(), kSpecific, [](auto& p, auto&) { Fill(p.InstrumentID, 'I'); }), -38, ""},
    {"instrument: exchange of 8 characters",
     Query<Specific>(ValidInstrumentQuery(), kSpecific, [](auto& p, auto&) { Fill(p.exchangeID, 'X'); }), -200, ""},
    {"instrument: separator in instrument, no instrument in the line",
     Query<Specific>(ValidInstrumentQuery(), kSpecific, [](auto& p, auto&) { std::strcpy(p.InstrumentID, "IF|1"); }),
     -3, "1034|5|77|000000001001|-3|-1|-00000001|InstrumentID contains invalid charactor||err"},
    {"instrument: separator in exchange, the instrument in the line",
     Query<Specific>(ValidInstrumentQuery(), kSpecific, [](auto& p, auto&) { std::strcpy(p.exchangeID, "CF|X"); }),
     -3, "1034|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor|IF2301|err"},
    {"arbitrage instruments: no login needed",
     Query<Arbitrage>(ValidExchangeQuery<Arbitrage>(), kArbitrage, [](auto&, auto& api) { LogOut(api); }), kNotSent,
     ""},
    {"arbitrage instruments: exchange of 8 characters",
     Query<Arbitrage>(ValidExchangeQuery<Arbitrage>(), kArbitrage, [](auto& p, auto&) { Fill(p.exchangeID, 'X'); }),
     -200, ""},
    {"arbitrage instruments: separator in exchange",
     Query<Arbitrage>(ValidExchangeQuery<Arbitrage>(), kArbitrage,
                      [](auto& p, auto&) { std::strcpy(p.exchangeID, "D|E"); }),
     -3, "1035|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"exchange instruments: no login needed",
     Query<Exchange>(ValidExchangeQuery<Exchange>(), kExchange, [](auto&, auto& api) { LogOut(api); }), kNotSent, ""},
    {"exchange instruments: line feed in exchange",
     Query<Exchange>(ValidExchangeQuery<Exchange>(), kExchange,
                     [](auto& p, auto&) { std::strcpy(p.exchangeID, "DCE\n"); }),
     -3, "1036|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"exchange instruments: account of 13 characters",
     Query<Exchange>(ValidExchangeQuery<Exchange>(), kExchange,
                     [](auto& p, auto&) { std::memcpy(p.accountID, "1234567890123", 13); }),
     -2, "1036|5|77|1234567890123|-2|-1|-00000001|" + kLongAccountText + "||err"},
    // Trade codes.
    {"trade codes: separator in account",
     Query<TradeCode>(ValidTradeCodeQuery(), kTradeCode, [](auto& p, auto&) { std::strcpy(p.accountID, "1|1"); }), -3,
     "1071|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    {"trade codes: not logged in",
     Query<TradeCode>(ValidTradeCodeQuery(), kTradeCode, [](auto&, auto& api) { LogOut(api); }), -31,
     "1071|5|77|000000001001|-31|-1|-00000001|Not login||err"},
};

TEST(QueryChecks, RefusalsAndTheirLines) {
  for (const QueryCase& c : kQueryCases) {
    SCOPED_TRACE(c.name);
    UnconnectedApi api;
    EXPECT_EQ(c.request(api), c.result);
    EXPECT_EQ(api.takeLine(), c.line);
  }
}

TEST(QueryChecks, AccountIsPaddedInTheCallersRecordEvenWhenALaterCheckRefuses) {
  UnconnectedApi api;
  KORVACapitalField capital = ValidCapital();
  std::strcpy(capital.accountID, "123");
  EXPECT_EQ(api.api().ReqQryCustomerCapital(&capital), kNotSent);
  EXPECT_STREQ(capital.accountID, "000000000123");
  api.sh()->m_nLogined.store(0);
  KORVAPositionField position = ValidPosition();
  EXPECT_EQ(api.api().ReqQryPosition(&position), -31);
  EXPECT_STREQ(position.accountID, "000000001001");
}

// With a query rate of one per minute: the first query opens the window, the second is
// refused before the account fill, with session id -1 and the account as given. Detail
// queries for one instrument and the instrument query are not counted at all.
TEST(QueryRateRule, RefusalLinesAndTheQueriesItSpares) {
  struct Case {
    const char* name;
    std::function<int(UnconnectedApi&)> request;
    const char* refusalLine;  // null: never refused by the rate rule
  };
  const Case cases[] = {
      {"position", Query<Position>(ValidPosition(), kPosition, [](auto&, auto&) {}),
       "1031|5|-1|1001|-11|-1|-00000001|Query frequency is too fast, this query operation is failed|cu2405|err"},
      {"position detail for every instrument",
       Query<Detail>(ValidDetail<Detail>(), kDetail, [](auto& p, auto&) { p.instrumentID[0] = '\0'; }),
       "1041|5|-1|1001|-11|-1|-00000001|Query frequency is too fast, this query operation is failed||err"},
      {"position detail for one instrument", Query<Detail>(ValidDetail<Detail>(), kDetail, [](auto&, auto&) {}),
       nullptr},
      {"arbitrage detail for one instrument", Query<Combine>(ValidDetail<Combine>(), kCombine, [](auto&, auto&) {}),
       nullptr},
      {"capital", Query<Capital>(ValidCapital(), kCapital, [](auto&, auto&) {}),
       "1030|5|-1|1001|-11|-1|-00000001|Query frequency is too fast, this query operation is failed||err"},
      {"orders", Query<Order>(ValidOrderQuery(), kOrder, [](auto&, auto&) {}),
       "1032|5|-1|1001|-11|7|000012345|Query frequency is too fast, this query operation is failed|IF2301|err"},
      {"trades", Query<Match>(ValidMatchQuery(), kMatch, [](auto&, auto&) {}),
       "1033|5|-1|1001|-11|-1|000012345|Query frequency is too fast, this query operation is failed|IF2301|err"},
      {"instrument", Query<Specific>(ValidInstrumentQuery(), kSpecific, [](auto&, auto&) {}), nullptr},
      {"arbitrage instruments", Query<Arbitrage>(ValidExchangeQuery<Arbitrage>(), kArbitrage, [](auto&, auto&) {}),
       "1035|5|-1|1001|-11|-1|-00000001|Query frequency is too fast, this query operation is failed||err"},
      {"exchange instruments", Query<Exchange>(ValidExchangeQuery<Exchange>(), kExchange, [](auto&, auto&) {}),
       "1036|5|-1|1001|-11|-1|-00000001|Query frequency is too fast, this query operation is failed||err"},
      {"trade codes", Query<TradeCode>(ValidTradeCodeQuery(), kTradeCode, [](auto&, auto&) {}),
       "1071|5|-1|1001|-11|-1|-00000001|Query frequency is too fast, this query operation is failed||err"},
  };
  constexpr long kMinuteUs = 60L * 1000000L;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnconnectedApi api;
    api.sh()->m_minQryGapTime.store(0);  // only the rate rule refuses here
    api.sh()->m_rateRule.setLimits({0, 0, kMinuteUs, 0});
    EXPECT_EQ(c.request(api), kNotSent);  // opens the window
    EXPECT_EQ(c.request(api), c.refusalLine == nullptr ? kNotSent : -11);
    EXPECT_EQ(api.takeLine(), c.refusalLine == nullptr ? "" : c.refusalLine);
  }
}

}  // namespace
