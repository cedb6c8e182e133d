// The exact line each position, capital, order, trade, instrument and trade-code query
// puts on the wire, with a distinct value in every member.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "golden_lines.h"

using namespace KORVASTRADOAPI;

namespace {

using requests_test::GoldenLine;

// The account "7654321" is padded to "000007654321" on the line. The request id goes over 32 bits
// and keeps all its digits. The fields follow as instrument, type and retRealizedPNL.
int PositionWithEveryMember(KORVATraderApi& api) {
  KORVAPositionField q{};
  q.lRequestID = 9000000000031;
  std::strcpy(q.accountID, "7654321");
  std::strcpy(q.instrumentID, "cu2405");
  q.instrumentType = 3;
  q.retRealizedPNL = 4;
  return api.ReqQryPosition(&q);
}

// With no instrument the field stays empty and the unset numbers go as 0:
// "1031|5|000000001001||0|0".
int PositionOfEveryInstrument(KORVATraderApi& api) {
  KORVAPositionField q{};
  q.lRequestID = 5;
  std::strcpy(q.accountID, "1001");
  return api.ReqQryPosition(&q);
}

// One builder serves both detail queries through a member-function pointer. A twelve-digit account
// passes unchanged, and only the instrument type follows the instrument on the line.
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

// The account is padded to twelve digits ("42" becomes "000000000042"). The currency comes last,
// so an empty currency leaves an empty final field.
int Capital(KORVATraderApi& api, const char* account, const char* currency) {
  KORVACapitalField q{};
  q.lRequestID = 30;
  std::strcpy(q.accountID, account);
  std::strcpy(q.currencyID, currency);
  return api.ReqQryCustomerCapital(&q);
}

// The line's order is not the order set here: the instrument comes before the session id, after
// the local order id.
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

// The line ends with two empty fields after the instrument.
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
  // The whole member is filled with no terminator; the expected line holds 63 of these characters.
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

// An empty exchange asks for every exchange and leaves the last field empty.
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

// The request id goes over 32 bits; the line carries only the id and the padded account.
int TradeCodes(KORVATraderApi& api) {
  KORVAQryTradeCodeField q{};
  q.lRequestID = 9000000000071;
  std::strcpy(q.accountID, "6006");
  return api.ReqQryTradeCode(&q);
}

// The filled trade instrument as it appears on the line.
const std::string kFilledInstrument(63, 'r');

// Each row holds a label, a function that issues one query, and the exact line it must put on the
// wire. The first field differs for each kind of query.
const GoldenLine kGoldenLines[] = {
    {"position, every member", PositionWithEveryMember, "1031|9000000000031|000007654321|cu2405|3|4"},
    {"position, every instrument", PositionOfEveryInstrument, "1031|5|000000001001||0|0"},
    {"position detail",
     [](KORVATraderApi& api) { return DetailWithEveryMember(api, &KORVATraderApi::ReqQryPositionDetail, 41, "m2409"); },
     "1041|41|123456789012|m2409|6"},
    {"arbitrage combination detail",
     [](KORVATraderApi& api) {
       // The lambda adapts the template to the row's function type. The space and '&' in the
       // instrument pass onto the line unchanged.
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
    {"trades, filled instrument", TradesOfAFilledInstrument, "1033|34|000000002002|0||0|0|" + kFilledInstrument + "||"},
    {"instrument, every member", InstrumentWithEveryMember, "1034|34|000000003003|ag2406|SHFE|9|2"},
    {"arbitrage instruments", [](KORVATraderApi& api) { return ArbitrageInstruments(api, "DCE"); },
     "1035|35|000000004004|DCE"},
    {"arbitrage instruments, every exchange", [](KORVATraderApi& api) { return ArbitrageInstruments(api, ""); },
     "1035|35|000000004004|"},
    {"exchange instruments", ExchangeInstruments, "1036|36|000000005005|CZCE|11"},
    {"trade codes", TradeCodes, "1071|9000000000071|000000006006"},
};

// ExpectGoldenLines runs each row and compares the sent line byte for byte.
TEST(QueryGoldenLines, EachQuerySendsExactlyItsLine) { requests_test::ExpectGoldenLines(kGoldenLines); }

}  // namespace
