// The checks of the order requests: every refusal's result and local line, and nothing
// sent, on the fake port; the rate rule, the queue before the first connect, the record
// log, and what the caller's record holds afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include <unistd.h>

#include "support/orders.h"
#include "support/request_rows.h"
#include "unconnected_api.h"

using KORVASTRADOAPI::KORVACancelAllOrderField;
using KORVASTRADOAPI::KORVACancelOrderField;
using KORVASTRADOAPI::KORVAInsertOrderField;
using namespace korva_test;
using requests_test::UnconnectedApi;

namespace {

constexpr int kNotSent = requests_test::kPassedButNotSent;

const RequestOf kOrder(ValidOrder(), &CKORVATraderApiEx::ReqInsertOrder);

const std::vector<RequestRow> kOrderCases = {
    {"all checks pass", kOrder(), kSent, ""},
    {"account of 13 characters", kOrder([](auto& o, auto&) { std::memcpy(o.accountID, "1234567890123", 13); }), -2,
     "1023|5|77|1234567890123|-2|-1|-00000001|The length of the account ID is longer than 12, please input "
     "again|IF2301|err"},
    {"instrument fills its member", kOrder([](auto& o, auto&) { Fill(o.instrumentID, 'I'); }), -38, ""},
    {"custom category fills its member", kOrder([](auto& o, auto&) { Fill(o.customCategory, 'c'); }), -24, ""},
    {"separator in account", kOrder([](auto& o, auto&) { std::strcpy(o.accountID, "10|1"); }), -3,
     "1023|5|77||-3|7|-00000001|accountID contains invalid charactor||err"},
    {"separator in instrument", kOrder([](auto& o, auto&) { std::strcpy(o.instrumentID, "IF|2301"); }), -3,
     "1023|5|77|000000001001|-3|7|-00000001|instrumentID contains invalid charactor||err"},
    {"separator in custom category", kOrder([](auto& o, auto&) { std::strcpy(o.customCategory, "a|b"); }), -3,
     "1023|5|77|000000001001|-3|7|-00000001|customCategory contains invalid charactor|IF2301|err"},
    {"separator as order property", kOrder([](auto& o, auto&) { o.orderProperty = '|'; }), -3,
     "1023|5|77|000000001001|-3|7|-00000001|orderProperty contains invalid charactor|IF2301|err"},
    {"own checks come first: separator in instrument, line end in account", kOrder([](auto& o, auto&) {
       std::strcpy(o.accountID, "1\r\n1");
       std::strcpy(o.instrumentID, "IF|2301");
     }),
     -3, "1023|5|77||-3|7|-00000001|instrumentID contains invalid charactor||err"},
    {"second command smuggled in the custom category",
     kOrder([](auto& o, auto&) { std::strcpy(o.customCategory, "x\r\n1022|1"); }), -3,
     "1023|5|77|000000001001|-3|7|-00000001|customCategory contains invalid charactor|IF2301|err"},
    {"line feed in instrument", kOrder([](auto& o, auto&) { std::strcpy(o.instrumentID, "IF2301\n"); }), -3,
     "1023|5|77|000000001001|-3|7|-00000001|instrumentID contains invalid charactor||err"},
    {"carriage return as order property", kOrder([](auto& o, auto&) { o.orderProperty = '\r'; }), -3,
     "1023|5|77|000000001001|-3|7|-00000001|orderProperty contains invalid charactor|IF2301|err"},
    {"price above the bound", kOrder([](auto& o, auto&) { o.insertPrice = 100000000; }), -4,
     "1023|5|77|000000001001|-4|7|-1|insertPrice is invalid price value|IF2301|err"},
    {"price not a number", kOrder([](auto& o, auto&) { o.insertPrice = std::nan(""); }), -4,
     "1023|5|77|000000001001|-4|7|-1|insertPrice is invalid price value|IF2301|err"},
    {"price infinite", kOrder([](auto& o, auto&) { o.insertPrice = -std::numeric_limits<double>::infinity(); }), -4,
     "1023|5|77|000000001001|-4|7|-1|insertPrice is invalid price value|IF2301|err"},
    {"price hugely negative", kOrder([](auto& o, auto&) { o.insertPrice = -1e300; }), -4,
     "1023|5|77|000000001001|-4|7|-1|insertPrice is invalid price value|IF2301|err"},
    {"profit-loss price above the bound", kOrder([](auto& o, auto&) { o.profitLossPrice = 1e9; }), -4,
     "1023|5|77|000000001001|-4|7|-1|profitLossPrice is invalid price value|IF2301|err"},
    {"both prices too high: the order price is reported", kOrder([](auto& o, auto&) {
       o.insertPrice = 1e9;
       o.profitLossPrice = 1e9;
     }),
     -4, "1023|5|77|000000001001|-4|7|-1|insertPrice is invalid price value|IF2301|err"},
    {"price on the bound passes", kOrder([](auto& o, auto&) { o.insertPrice = 99999999.99; }), kSent, ""},
    {"negative price passes", kOrder([](auto& o, auto&) { o.insertPrice = -5.5; }), kSent, ""},
    {"negative prices of any magnitude the line can write pass", kOrder([](auto& o, auto&) {
       o.insertPrice = -1e9;
       o.profitLossPrice = -2e8;
     }),
     kSent, ""},
    {"not logged in", kOrder([](auto&, auto& on) { LogOut(on); }), -31,
     "1023|5|77|000000001001|-31|7|-00000001|Not login|IF2301|err"},
};

TEST(InsertOrderChecks, RefusalsAndTheirLines) { ExpectRows(kOrderCases); }

TEST(InsertOrderChecks, CompletesTheRecordEvenWhenTheLoginCheckRefuses) {
  PortApi on;
  LogOut(on);
  KORVAInsertOrderField order = ValidOrder();
  EXPECT_EQ(on.api.ReqInsertOrder(&order), -31);
  EXPECT_STREQ(order.accountID, "000000001001");
  EXPECT_EQ(order.orderProperty, '0');
  EXPECT_EQ(order.insertType, 1);
}

TEST(InsertOrderChecks, SeparatorRefusalStillPadsTheAccount) {
  PortApi on;
  KORVAInsertOrderField order = ValidOrder();
  std::strcpy(order.customCategory, "a|b");
  EXPECT_EQ(on.api.ReqInsertOrder(&order), -3);
  EXPECT_STREQ(order.accountID, "000000001001");
  EXPECT_EQ(order.orderProperty, '\0');
}

KORVACancelOrderField ValidCancel() {
  KORVACancelOrderField cancel{};
  std::strcpy(cancel.accountID, "1001");
  cancel.localOrderID = 7;
  std::strcpy(cancel.instrumentID, "IF2301");
  cancel.lRequestID = 5;
  return cancel;
}

const RequestOf kCancel(ValidCancel(), &CKORVATraderApiEx::ReqCancelOrder);

const std::vector<RequestRow> kCancelCases = {
    {"named by the local number", kCancel(), kSent, ""},
    {"named by the exchange's number alone", kCancel([](auto& c, auto&) {
       c.localOrderID = 0;
       std::strcpy(c.OrderSysID, "S1");
     }),
     kSent, ""},
    {"names no order", kCancel([](auto& c, auto&) { c.localOrderID = 0; }), -52,
     "1024|5|77|000000001001|-52|0|0|Cannot find the order ID for the contract|IF2301|err"},
    {"login is checked before the order numbers", kCancel([](auto& c, auto& on) {
       c.localOrderID = 0;
       LogOut(on);
     }),
     -31, "1024|5|77|000000001001|-31|0|000000000|Not login|IF2301|err"},
    {"instrument fills its member", kCancel([](auto& c, auto&) { Fill(c.instrumentID, 'I'); }), -38, ""},
    {"separator in instrument", kCancel([](auto& c, auto&) { std::strcpy(c.instrumentID, "IF|1"); }), -3,
     "1024|5|77|000000001001|-3|7|-00000001|instrumentID contains invalid charactor||err"},
    {"separator in exchange", kCancel([](auto& c, auto&) { std::strcpy(c.exchangeID, "CF|X"); }), -3,
     "1024|5|77|000000001001|-3|7|-00000001|exchangeID contains invalid charactor|IF2301|err"},
    {"line end in the exchange's number", kCancel([](auto& c, auto&) { std::strcpy(c.OrderSysID, "S1\r\n"); }), -3,
     "1024|5|77|000000001001|-3|7|-00000001|OrderSysID contains invalid charactor|IF2301|err"},
};

TEST(CancelOrderChecks, RefusalsAndTheirLines) { ExpectRows(kCancelCases); }

KORVACancelAllOrderField ValidCancelAll() {
  KORVACancelAllOrderField cancelAll{};
  cancelAll.lRequestID = 5;
  std::strcpy(cancelAll.accountID, "1001");
  return cancelAll;
}

const RequestOf kCancelAll(ValidCancelAll(), &CKORVATraderApiEx::ReqCancelAllOrder);

const std::vector<RequestRow> kCancelAllCases = {
    {"empty exchange passes", kCancelAll(), kSent, ""},
    {"exchange fills its member", kCancelAll([](auto& c, auto&) { Fill(c.exchangeID, 'X'); }), -200, ""},
    {"separator in exchange", kCancelAll([](auto& c, auto&) { std::strcpy(c.exchangeID, "C|F"); }), -3,
     "1222|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"line feed in exchange", kCancelAll([](auto& c, auto&) { std::strcpy(c.exchangeID, "CF\n"); }), -3,
     "1222|5|77|000000001001|-3|-1|-00000001|exchangeID contains invalid charactor||err"},
    {"not logged in", kCancelAll([](auto&, auto& on) { LogOut(on); }), -31,
     "1222|5|77|000000001001|-31|-1|-00000001|Not login||err"},
};

TEST(CancelAllOrderChecks, RefusalsAndTheirLines) { ExpectRows(kCancelAllCases); }

// A request on a copy of `record` that hands back what the account member held afterwards.
using AccountRequest = std::function<int(CKORVATraderApiEx&, char* accountOut)>;

template <class R>
AccountRequest WithAccountOut(R record, int (CKORVATraderApiEx::*method)(R*)) {
  return [record, method](CKORVATraderApiEx& api, char* accountOut) {
    R sent = record;
    const int rv = (api.*method)(&sent);
    std::strcpy(accountOut, sent.accountID);
    return rv;
  };
}

KORVACancelOrderField CancelNamingTheFrontOrder() {
  KORVACancelOrderField cancel = ValidCancel();
  cancel.qdoOrderID = 12345;
  return cancel;
}

// The order rate rule runs first: its line carries session id -1 and the account as
// the caller gave it, which stays unpadded.
TEST(OrderRateRule, RefusalComesBeforeTheAccountFill) {
  struct Case {
    const char* name;
    AccountRequest request;
    const char* line;
  };
  const Case cases[] = {
      {"insert", WithAccountOut(ValidOrder(), &CKORVATraderApiEx::ReqInsertOrder),
       "1023|5|-1|1001|-12|7|-00000001|The frequency of placing or canceling order is too fast, this order "
       "request operation is failed|IF2301|err"},
      {"cancel carries its front order number, padded",
       WithAccountOut(CancelNamingTheFrontOrder(), &CKORVATraderApiEx::ReqCancelOrder),
       "1024|5|-1|1001|-12|7|000012345|The frequency of placing or canceling order is too fast, this order "
       "request operation is failed|IF2301|err"},
      {"cancel all", WithAccountOut(ValidCancelAll(), &CKORVATraderApiEx::ReqCancelAllOrder),
       "1222|5|-1|1001|-12|-1|-00000001|The frequency of placing or canceling order is too fast, this order "
       "request operation is failed||err"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PortApi on;
    AdmitOneOfEach(on);
    char account[13] = {};
    EXPECT_EQ(c.request(on.api, account), kSent);  // opens the window
    EXPECT_STREQ(account, "000000001001");
    EXPECT_TRUE(on.takeLines().empty());
    EXPECT_EQ(c.request(on.api, account), -12);
    EXPECT_STREQ(account, "1001");
    EXPECT_EQ(on.takeLine(), c.line);
  }
}

// Before the first connection nobody drains the queue: refusals fill it, then their
// lines are dropped rather than block the caller.
TEST(OrderChecksWithoutCallbackObject, RefuseAtOnceOnceTheQueueIsFull) {
  UnconnectedApi api(false);
  api.sh()->m_nLogined.store(0);
  constexpr int kMoreThanTheQueueHolds = CSessionHandle::kDataQueueSlots + 1000;
  for (int i = 0; i < kMoreThanTheQueueHolds; ++i) {
    KORVAInsertOrderField order = ValidOrder();
    ASSERT_EQ(api.api().ReqInsertOrder(&order), -31);
  }
  const std::vector<std::string> lines = api.takeLines();
  EXPECT_GT(lines.size(), 1000u);
  EXPECT_LT(lines.size(), static_cast<std::size_t>(kMoreThanTheQueueHolds));
  EXPECT_EQ(lines.front(), "1023|5|77|000000001001|-31|7|-00000001|Not login|IF2301|err");
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// At log level 3 each sent request leaves its record block with the send's result,
// whether or not the send succeeded.
TEST(OrderRecordLog, BlocksWithTheSendResultAtLevelThree) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("korva_order_log_" + std::to_string(::getpid()) + ".log");
  std::filesystem::remove(path);
  {
    UnconnectedApi api;
    ASSERT_EQ(api.api().OpenApiLog(path.c_str()), 0);
    KORVAInsertOrderField order = ValidOrder();
    EXPECT_EQ(api.api().ReqInsertOrder(&order), kNotSent);
    KORVACancelAllOrderField cancelAll = ValidCancelAll();
    EXPECT_EQ(api.api().ReqCancelAllOrder(&cancelAll), kNotSent);
    api.sh()->m_nLogined.store(0);
    EXPECT_EQ(api.api().ReqCancelAllOrder(&cancelAll), -31);  // refused: no block
  }
  const std::string log = ReadFile(path);
  std::filesystem::remove(path);
  EXPECT_NE(log.find("##### KORVAInsertOrderField begin #####\r\naccountID=[000000001001]\r\n"), std::string::npos);
  EXPECT_NE(log.find("rv=[-1]\r\n##### KORVAInsertOrderField end   #####\r\n"), std::string::npos);
  const std::string cancelAllBlock =
      "\r\n#### KORVACancelAllOrderField begin ####\r\nval=[5]\r\nval=[000000001001]\r\nval=[]\r\nval=[-1]\r\n"
      "#### KORVACancelAllOrderField end   ####\r\n";
  const std::size_t first = log.find(cancelAllBlock);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(cancelAllBlock, first + 1), std::string::npos);
}

}  // namespace
