// The checks of the position, capital, order, trade, instrument and trade-code queries:
// every refusal's result and local line (none for the length checks), and nothing sent,
// on the fake port.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "refusal_texts.h"
#include "support/request_rows.h"

using namespace KORVASTRADOAPI;
using namespace korva_test;
using requests_test::kLongAccount;
using requests_test::kTooFastQueries;

namespace {

constexpr long kWideRequestId = 9000000000005;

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

using Detail = KORVAPositionDetailField;
using Combine = KORVAArbitrageCombineDetailField;
using Arbitrage = KORVAAbiInstrumentField;
using Exchange = KORVAExchangeInstrumentField;

const RequestOf kPosition(ValidPosition(), &CKORVATraderApiEx::ReqQryPosition);
const RequestOf kDetail(ValidDetail<Detail>(), &CKORVATraderApiEx::ReqQryPositionDetail);
const RequestOf kCombine(ValidDetail<Combine>(), &CKORVATraderApiEx::ReqQryArbitrageCombineDetail);
const RequestOf kCapital(ValidCapital(), &CKORVATraderApiEx::ReqQryCustomerCapital);
const RequestOf kOrder(ValidOrderQuery(), &CKORVATraderApiEx::ReqQryOrderInfo);
const RequestOf kMatch(ValidMatchQuery(), &CKORVATraderApiEx::ReqQryMatchInfo);
const RequestOf kSpecific(ValidInstrumentQuery(), &CKORVATraderApiEx::ReqQrySpecifyInstrument);
const RequestOf kArbitrage(ValidExchangeQuery<Arbitrage>(), &CKORVATraderApiEx::ReqQryArbitrageInstrument);
const RequestOf kExchange(ValidExchangeQuery<Exchange>(), &CKORVATraderApiEx::ReqQryExchangeInstrument);
const RequestOf kTradeCode(ValidTradeCodeQuery(), &CKORVATraderApiEx::ReqQryTradeCode);

const std::vector<RequestRow> kQueryCases = {
    // Positions.
    {"position: all checks pass", kPosition(), kSent, ""},
    {"position: account of 13 characters",
     kPosition([](auto& p, auto&) { std::memcpy(p.accountID, "1234567890123", 13); }), -2,
     "1031|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "|cu2405|err"},
    {"position: instrument fills its member", kPosition([](auto& p, auto&) { Fill(p.instrumentID, 'I'); }), -38, ""},
    {"position: instrument of 63 characters passes",
     kPosition([](auto& p, auto&) { std::memset(p.instrumentID, 'I', 63); }), kSent, ""},
    {"position: separator in account", kPosition([](auto& p, auto&) { std::strcpy(p.accountID, "10|1"); }), -3,
     "1031|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    {"position: separator in instrument", kPosition([](auto& p, auto&) { std::strcpy(p.instrumentID, "cu|2405"); }), -3,
     "1031|5|77|000000001001|-3|-1|-00000001|instrumentID contains invalid charactor||err"},
    {"position: line feed in instrument",
     kPosition([](auto& p, auto&) { std::strcpy(p.instrumentID, "cu2405\n1030"); }), -3,
     "1031|5|77|000000001001|-3|-1|-00000001|instrumentID contains invalid charactor||err"},
    {"position: not logged in, order numbers 0", kPosition([](auto&, auto& on) { LogOut(on); }), -31,
     "1031|5|77|000000001001|-31|0|000000000|Not login|cu2405|err"},
    {"position: 64-bit request id in the line", kPosition([](auto& p, auto& on) {
       p.lRequestID = kWideRequestId;
       LogOut(on);
     }),
     -31, "1031|9000000000005|77|000000001001|-31|0|000000000|Not login|cu2405|err"},
    {"position detail: not logged in, order numbers -1", kDetail([](auto&, auto& on) { LogOut(on); }), -31,
     "1041|5|77|000000001001|-31|-1|-00000001|Not login|cu2405|err"},
    {"position detail: instrument fills its member", kDetail([](auto& p, auto&) { Fill(p.instrumentID, 'I'); }), -38,
     ""},
    {"position detail: separator in instrument", kDetail([](auto& p, auto&) { std::strcpy(p.instrumentID, "a|b"); }),
     -3, "1041|5|77|000000001001|-3|-1|-00000001|instrumentID contains invalid charactor||err"},
    {"arbitrage detail: not logged in", kCombine([](auto&, auto& on) { LogOut(on); }), -31,
     "1043|5|77|000000001001|-31|-1|-00000001|Not login|cu2405|err"},
    {"arbitrage detail: carriage return in account", kCombine([](auto& p, auto&) { std::strcpy(p.accountID, "1\r1"); }),
     -3, "1043|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    // Capital.
    {"capital: all checks pass", kCapital(), kSent, ""},
    {"capital: separator in account", kCapital([](auto& p, auto&) { std::strcpy(p.accountID, "1|"); }), -3,
     "1030|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    {"capital: separator in currency", kCapital([](auto& p, auto&) { std::strcpy(p.currencyID, "C|Y"); }), -3,
     "1030|5|77|000000001001|-3|-1|-00000001|currencyID contains invalid charactor||err"},
    {"capital: line end in currency", kCapital([](auto& p, auto&) { std::strcpy(p.currencyID, "\r\n1"); }), -3,
     "1030|5|77|000000001001|-3|-1|-00000001|currencyID contains invalid charactor||err"},
    {"capital: currency filling its member is not length-checked",
     kCapital([](auto& p, auto&) { Fill(p.currencyID, 'C'); }), kSent, ""},
    {"capital: not logged in", kCapital([](auto&, auto& on) { LogOut(on); }), -31,
     "1030|5|77|000000001001|-31|-1|-00000001|Not login||err"},
    // Orders and trades.
    {"orders: all checks pass", kOrder(), kSent, ""},
    {"orders: custom category is checked before the instrument", kOrder([](auto& p, auto&) {
       Fill(p.customCategory, 'c');
       Fill(p.instrumentID, 'I');
     }),
     -24, ""},
    {"orders: instrument fills its member", kOrder([](auto& p, auto&) { Fill(p.instrumentID, 'I'); }), -38, ""},
    {"orders: separator in custom category", kOrder([](auto& p, auto&) { std::strcpy(p.customCategory, "a|b"); }), -3,
     "1032|5|77|000000001001|-3|7|-00000001|customCategory contains invalid charactor||err"},
    {"orders: separator in instrument", kOrder([](auto& p, auto&) { std::strcpy(p.instrumentID, "IF|1"); }), -3,
     "1032|5|77|000000001001|-3|7|-00000001|instrumentID contains invalid charactor||err"},
    {"orders: not logged in", kOrder([](auto&, auto& on) { LogOut(on); }), -31,
     "1032|5|77|000000001001|-31|7|000012345|Not login|IF2301|err"},
    {"trades: instrument filling its member is not length-checked",
     kMatch([](auto& p, auto&) { Fill(p.instrumentID, 'I'); }), kSent, ""},
    {"trades: custom category fills its member", kMatch([](auto& p, auto&) { Fill(p.customCategory, 'c'); }), -24, ""},
    {"trades: separator in account", kMatch([](auto& p, auto&) { std::strcpy(p.accountID, "|"); }), -3,
     "1033|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    {"trades: not logged in", kMatch([](auto&, auto& on) { LogOut(on); }), -31,
     "1033|5|77|000000001001|-31|-1|000012345|Not login|IF2301|err"},
    // Instruments.
    {"instrument: no login needed", kSpecific([](auto&, auto& on) { LogOut(on); }), kSent, ""},
    {"instrument: instrument fills its member", kSpecific([](auto& p, auto&) { Fill(p.InstrumentID, 'I'); }), -38, ""},
    {"instrument: exchange of 8 characters", kSpecific([](auto& p, auto&) { Fill(p.exchangeID, 'X'); }), -200, ""},
    {"instrument: separator in instrument, no instrument in the line",
     kSpecific([](auto& p, auto&) { std::strcpy(p.InstrumentID, "IF|1"); }), -3,
     "1034|5|77|000000001001|-3|-1|-00000001|InstrumentID contains invalid charactor||err"},
    {"instrument: separator in exchange, the instrument in the line",
     kSpecific([](auto& p, auto&) { std::strcpy(p.exchangeID, "CF|X"); }), -3,
     "1034|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor|IF2301|err"},
    {"arbitrage instruments: no login needed", kArbitrage([](auto&, auto& on) { LogOut(on); }), kSent, ""},
    {"arbitrage instruments: exchange of 8 characters", kArbitrage([](auto& p, auto&) { Fill(p.exchangeID, 'X'); }),
     -200, ""},
    {"arbitrage instruments: separator in exchange",
     kArbitrage([](auto& p, auto&) { std::strcpy(p.exchangeID, "D|E"); }), -3,
     "1035|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"exchange instruments: no login needed", kExchange([](auto&, auto& on) { LogOut(on); }), kSent, ""},
    {"exchange instruments: line feed in exchange",
     kExchange([](auto& p, auto&) { std::strcpy(p.exchangeID, "DCE\n"); }), -3,
     "1036|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"exchange instruments: account of 13 characters",
     kExchange([](auto& p, auto&) { std::memcpy(p.accountID, "1234567890123", 13); }), -2,
     "1036|5|77|1234567890123|-2|-1|-00000001|" + kLongAccount + "||err"},
    // Trade codes.
    {"trade codes: separator in account", kTradeCode([](auto& p, auto&) { std::strcpy(p.accountID, "1|1"); }), -3,
     "1071|5|77||-3|-1|-00000001|accountID contains invalid charactor||err"},
    {"trade codes: not logged in", kTradeCode([](auto&, auto& on) { LogOut(on); }), -31,
     "1071|5|77|000000001001|-31|-1|-00000001|Not login||err"},
};

TEST(QueryChecks, RefusalsAndTheirLines) { ExpectRows(kQueryCases); }

TEST(QueryChecks, AccountIsPaddedInTheCallersRecordEvenWhenALaterCheckRefuses) {
  PortApi on;
  KORVACapitalField capital = ValidCapital();
  std::strcpy(capital.accountID, "123");
  EXPECT_EQ(on.api.ReqQryCustomerCapital(&capital), kSent);
  EXPECT_STREQ(capital.accountID, "000000000123");
  LogOut(on);
  KORVAPositionField position = ValidPosition();
  EXPECT_EQ(on.api.ReqQryPosition(&position), -31);
  EXPECT_STREQ(position.accountID, "000000001001");
}

// With a query rate of one per minute: the first query opens the window, the second is
// refused before the account fill, with session id -1 and the account as given. Detail
// queries for one instrument and the instrument query are not counted at all.
TEST(QueryRateRule, RefusalLinesAndTheQueriesItSpares) {
  ExpectRows({
      {"position", AfterOneAdmitted(kPosition()), -11,
       "1031|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "|cu2405|err"},
      {"position detail for every instrument",
       AfterOneAdmitted(kDetail([](auto& p, auto&) { p.instrumentID[0] = '\0'; })), -11,
       "1041|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "||err"},
      {"position detail for one instrument", AfterOneAdmitted(kDetail()), kSent, ""},
      {"arbitrage detail for one instrument", AfterOneAdmitted(kCombine()), kSent, ""},
      {"capital", AfterOneAdmitted(kCapital()), -11, "1030|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "||err"},
      {"orders", AfterOneAdmitted(kOrder()), -11, "1032|5|-1|1001|-11|7|000012345|" + kTooFastQueries + "|IF2301|err"},
      {"trades", AfterOneAdmitted(kMatch()), -11, "1033|5|-1|1001|-11|-1|000012345|" + kTooFastQueries + "|IF2301|err"},
      {"instrument", AfterOneAdmitted(kSpecific()), kSent, ""},
      {"arbitrage instruments", AfterOneAdmitted(kArbitrage()), -11,
       "1035|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "||err"},
      {"exchange instruments", AfterOneAdmitted(kExchange()), -11,
       "1036|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "||err"},
      {"trade codes", AfterOneAdmitted(kTradeCode()), -11,
       "1071|5|-1|1001|-11|-1|-00000001|" + kTooFastQueries + "||err"},
  });
}

}  // namespace
