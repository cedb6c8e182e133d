// The exact line each quote method puts on the wire, one row per case, with a distinct
// value in every member so that a swapped or dropped field shows.
#include <gtest/gtest.h>

#include <cstring>

#include "golden_lines.h"

using namespace KORVASTRADOAPI;

namespace {

// The line takes the command number, then the account zero-padded to twelve, then the members in
// the order they are set here. The values 8 to 16 make any shift between neighbours visible.
int quoteWithEveryMember(KORVATraderApi& api) {
  KORVAQuoteInsertField quote{};
  std::strcpy(quote.accountID, "7654321");
  // Thirteen-digit numbers exceed 32 bits, so a narrowing conversion on the way to the line would
  // change the digits.
  quote.lRequestID = 5000000000011;
  quote.localOrderID = 4000000000123;  // beyond 32 bits
  quote.insertType = 3;
  std::strcpy(quote.instrumentID, "SR405");
  std::strcpy(quote.quoteID, "QT-6");
  quote.instrumentType = 7;
  quote.bOrderAmount = 8;
  quote.sOrderAmount = 9;
  // Prices are written with four decimals, so 5100.25 becomes "5100.2500".
  quote.bInsertPrice = 5100.25;
  quote.sInsertPrice = 5101.75;
  quote.bOpenCloseType = 12;
  quote.sOpenCloseType = 13;
  quote.bSpeculator = 14;
  quote.sSpeculator = 15;
  quote.stayTime = 16;
  std::strcpy(quote.customCategory, "mm-17");
  return api.ReqQuoteInsert(&quote);
}

// A negative price, one too small for four decimals, and a five-character account.
int quoteOfTheExamples(KORVATraderApi& api) {
  // The record is zero-initialised, so unset numbers print as 0 and unset texts as empty fields
  // ("IF2301||0"). -0.5 prints as "-0.5000". 1e-308 rounds to "0.0000", with no exponent and no
  // sign.
  KORVAQuoteInsertField quote{};
  std::strcpy(quote.accountID, "12345");
  std::strcpy(quote.instrumentID, "IF2301");
  quote.bInsertPrice = -0.5;
  quote.sInsertPrice = 1e-308;
  return api.ReqQuoteInsert(&quote);
}

// A twelve-character account is sent unchanged. The expected line follows the order the members
// are set here.
int quoteCancelWithEveryMember(KORVATraderApi& api) {
  KORVACancelOrderField cancel{};
  std::strcpy(cancel.accountID, "123456789012");
  cancel.qdoOrderID = 6000000000021;
  cancel.localOrderID = 22;
  std::strcpy(cancel.instrumentID, "SR409");
  cancel.lRequestID = 23;
  cancel.sessionID = 7000000000024;
  std::strcpy(cancel.exchangeID, "CZCE");
  std::strcpy(cancel.OrderSysID, "SYS-25");
  cancel.buySellType = 2;
  return api.ReqQuoteCancel(&cancel);
}

// With every number left at zero, the order number and local number both go out as 0. The empty
// exchange and system id give "|||".
int quoteCancelByLocalNumberZero(KORVATraderApi& api) {
  KORVACancelOrderField cancel{};
  std::strcpy(cancel.accountID, "42");
  std::strcpy(cancel.instrumentID, "SR409");
  cancel.lRequestID = 31;
  return api.ReqQuoteCancel(&cancel);
}

// The request for quote puts the request id before the account, unlike the quote line.
int forQuote(KORVATraderApi& api) {
  KORVAForQuoteField ask{};
  ask.lRequestID = 8000000000041;
  std::strcpy(ask.accountID, "99");
  std::strcpy(ask.instrumentID, "SR501");
  return api.ReqForQuote(&ask);
}

// The line order differs from the fill order: the instrument goes last, after the status. Distinct
// values make such a reorder show.
int quoteOrderQuery(KORVATraderApi& api) {
  KORVAQuoteOrderField query{};
  query.lRequestID = 41;
  std::strcpy(query.exchangeID, "CZCE");
  std::strcpy(query.accountID, "88");
  std::strcpy(query.instrumentID, "SR507");
  query.localOrderID = 42;
  query.qdoOrderID = 9000000000043;
  query.orderStatus = 4;
  return api.ReqQryQuoteOrderInfo(&query);
}

// Here the account precedes the request id, while the order query starts with the request id.
int quoteNoticeQuery(KORVATraderApi& api) {
  KORVAQryQuoteNoticeField query{};
  std::strcpy(query.accountID, "77");
  query.lRequestID = 51;
  std::strcpy(query.exchangeID, "DCE");
  std::strcpy(query.instrumentID, "m2409");
  return api.ReqQryQuoteNotice(&query);
}

// The record is filled request id first, yet the expected line starts with the padded account.
int forQuoteQuery(KORVATraderApi& api) {
  KORVAQryForQuoteField query{};
  query.lRequestID = 61;
  std::strcpy(query.accountID, "66");
  std::strcpy(query.instrumentID, "c2409");
  std::strcpy(query.exchangeID, "DCE");
  return api.ReqQryForQuote(&query);
}

// Each row gives a case name, the builder that makes the call and the exact expected line. The
// leading numbers 1121, 1122, 1221, 1136, 1137 and 1138 tell the commands apart.
const requests_test::GoldenLine kGoldenLines[] = {
    {"quote, every member", quoteWithEveryMember,
     "1121|000007654321|5000000000011|4000000000123|3|SR405|QT-6|7|8|9|5100.2500|5101.7500|12|13|14|15|16|mm-17"},
    {"quote, the examples", quoteOfTheExamples, "1121|000000012345|0|0|0|IF2301||0|0|0|-0.5000|0.0000|0|0|0|0|0|"},
    {"quote cancel, every member", quoteCancelWithEveryMember,
     "1122|123456789012|6000000000021|22|SR409|23|7000000000024|CZCE|SYS-25|2"},
    {"quote cancel, local number 0", quoteCancelByLocalNumberZero, "1122|000000000042|0|0|SR409|31|0|||0"},
    {"request for quote", forQuote, "1221|8000000000041|000000000099|SR501"},
    {"quote order query", quoteOrderQuery, "1136|41|CZCE|000000000088|42|9000000000043|4|SR507"},
    {"quote notice query", quoteNoticeQuery, "1137|000000000077|51|DCE|m2409"},
    {"request-for-quote query", forQuoteQuery, "1138|000000000066|61|DCE|c2409"},
};

// One test runs every row through the shared golden-line check.
TEST(QuoteGoldenLines, EachMethodSendsExactlyItsLine) { requests_test::ExpectGoldenLines(kGoldenLines); }

}  // namespace
