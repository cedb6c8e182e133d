// The exact line each order method, and the logout, puts on the wire, one row per case,
// with a distinct value in every member so that a swapped or dropped field shows.
#include <gtest/gtest.h>

#include <cstring>

#include "golden_lines.h"
#include "support/orders.h"

using namespace KORVASTRADOAPI;

namespace {

using requests_test::GoldenLine;

// Distinct values show the layout: orderProperty goes out as the character F, customCategory
// precedes minMatchAmount 9 and reservedType2 10, and profitLossPrice closes the line.
int insertWithEveryMember(KORVATraderApi& api) {
  KORVAInsertOrderField order{};
  std::strcpy(order.accountID, "7654321");
  order.localOrderID = 4000000000123;  // beyond 32 bits
  std::strcpy(order.instrumentID, "cu2405");
  order.insertPrice = 71230.55;
  order.orderAmount = 17;
  order.buySellType = 2;
  order.openCloseType = 3;
  order.speculator = 4;
  order.insertType = 5;
  order.orderType = 6;
  order.orderProperty = 'F';
  order.instrumentType = 8;
  order.minMatchAmount = 9;
  order.reservedType2 = 10;
  order.lRequestID = 5000000000011;
  std::strcpy(order.customCategory, "desk-12");
  order.profitLossPrice = -13.25;
  return api.ReqInsertOrder(&order);
}

// The expected line fixes what ValidOrder holds, so changing that helper changes this row.
int insertOfTheExample(KORVATraderApi& api) {
  KORVAInsertOrderField order = korva_test::ValidOrder();
  return api.ReqInsertOrder(&order);
}

// buySellType 2 is set but does not appear on the expected line; it ends at the system number.
int cancelWithEveryMember(KORVATraderApi& api) {
  KORVACancelOrderField cancel{};
  std::strcpy(cancel.accountID, "123456789012");
  cancel.qdoOrderID = 6000000000021;
  cancel.localOrderID = 22;
  std::strcpy(cancel.instrumentID, "m2409");
  cancel.lRequestID = 23;
  cancel.sessionID = 7000000000024;
  std::strcpy(cancel.exchangeID, "DCE");
  std::strcpy(cancel.OrderSysID, "SYS-25");
  cancel.buySellType = 2;
  return api.ReqCancelOrder(&cancel);
}

// Zero order numbers go out as 0, and the system number keeps its leading spaces, as "  77".
int cancelBySystemNumberAlone(KORVATraderApi& api) {
  KORVACancelOrderField cancel{};
  std::strcpy(cancel.accountID, "42");
  std::strcpy(cancel.instrumentID, "rb2410");
  cancel.lRequestID = 31;
  std::strcpy(cancel.exchangeID, "SHFE");
  std::strcpy(cancel.OrderSysID, "  77");
  return api.ReqCancelOrder(&cancel);
}

// The cancel-all line puts the request id before the padded account.
int cancelAll(KORVATraderApi& api, const char* exchange) {
  KORVACancelAllOrderField all{};
  all.lRequestID = 8000000000041;
  std::strcpy(all.accountID, "99");
  std::strcpy(all.exchangeID, exchange);
  return api.ReqCancelAllOrder(&all);
}

const requests_test::GoldenLine kGoldenLines[] = {
    {"insert, every member", insertWithEveryMember,
     "1021|000007654321|4000000000123|cu2405|71230.5500|17|2|3|4|5|6|F|8|5000000000011|desk-12|9|10|-13.2500"},
    {"insert, the worked example", insertOfTheExample,
     "1021|000000001001|7|IF2301|4012.2000|2|1|0|0|1|0|0|0|5||0|0|0.0000"},
    {"cancel, every member", cancelWithEveryMember,
     "1022|123456789012|6000000000021|22|m2409|23|7000000000024|DCE|SYS-25"},
    {"cancel, system number alone", cancelBySystemNumberAlone, "1022|000000000042|0|0|rb2410|31|0|SHFE|  77"},
    {"cancel all", [](KORVATraderApi& api) { return cancelAll(api, "CZCE"); }, "1222|8000000000041|000000000099|CZCE"},
    {"cancel all, no exchange", [](KORVATraderApi& api) { return cancelAll(api, ""); },
     "1222|8000000000041|000000000099|"},
};

// Every row runs on one connected, logged-in session against the simulated front, without a query
// gap.
TEST(GoldenLines, EachMethodSendsExactlyItsLine) { requests_test::ExpectGoldenLines(kGoldenLines); }

// The logout line runs request id, session id, then the padded account.
int logoutOfSession(KORVATraderApi& api, long sessionId) {
  KORVAUserLogoutField logout{};
  logout.lRequestID = 41;
  std::strcpy(logout.accountID, "42");
  logout.sessionID = sessionId;
  return api.ReqUserLogout(&logout);
}

// The front reads the logout's session id as a 32-bit int: an id beyond it travels as
// its low 32 bits.
const requests_test::GoldenLine kLogoutLines[] = {
    {"logout", [](KORVATraderApi& api) { return logoutOfSession(api, 8002); }, "1052|41|8002|000000000042"},
    {"logout, session id 2^31", [](KORVATraderApi& api) { return logoutOfSession(api, 2147483648L); },
     "1052|41|-2147483648|000000000042"},
    {"logout, session id 2^32 + 1", [](KORVATraderApi& api) { return logoutOfSession(api, 4294967297L); },
     "1052|41|1|000000000042"},
};

// Only the low 32 bits of the session id are kept: 2147483648 goes out as -2147483648, and
// 4294967297 as 1.
TEST(GoldenLines, LogoutSendsTheSessionIdAsAnInt) { requests_test::ExpectGoldenLines(kLogoutLines); }

}  // namespace
