// Transfers and the market queries end to end against the simulated front's bank and
// market desks: money moves both ways, a wrong password comes back as a transfer error
// of its direction, and each query's answer reaches its callback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "KORVATraderApi.h"
#include "sim/bank_desk.h"
#include "sim/front_errors.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using namespace KORVASTRADOAPI;

namespace {

// Upper bound for each waitFor below, so a callback that never arrives fails the assertion instead
// of blocking the test.
constexpr auto kWait = 5s;

class BankMarketFlow : public ::testing::Test {
 protected:
  // Both desks are attached before the front starts, so they are in place for the first request.
  // ASSERT_NO_FATAL_FAILURE ends SetUp when Connect's own assertions fail, so no test body runs
  // against an unconnected api.
  void SetUp() override {
    bank.attach(front);
    market.attach(front);
    ASSERT_TRUE(front.start());
    ASSERT_NO_FATAL_FAILURE(korva_test::Connect(front, spi, api));
    korva_test::MarkLoggedInWithoutQueryGap(api.get());
  }

  // Every transfer carries request id 61 and the same bank fields; only the amount and the fund
  // password vary. The wrong-password test relies on that id coming back in the error record.
  static KORVAReqTransferField transfer(double amount, const char* password) {
    KORVAReqTransferField t{};
    t.lRequestID = 61;
    std::strcpy(t.bankID, "B0102");
    std::strcpy(t.bankAccount, "6222000011112222");
    std::strcpy(t.bankPassword, "bank-pw");
    std::strcpy(t.accountID, "1001");
    std::strcpy(t.password, password);
    std::strcpy(t.currency, "CNY");
    t.tradeAmount = amount;
    return t;
  }

  korva_sim::SimFront front;
  korva_sim::BankDesk bank;
  korva_sim::MarketDesk market;
  korva_test::RecordingSpi spi;
  korva_test::ApiPtr api;
};

// Each request's return is awaited before the next is sent, so bank.transfers() holds the deposit
// at [0] and the withdrawal at [1].
TEST_F(BankMarketFlow, MoneyMovesBothWaysAndTheRecordsComeBack) {
  KORVAReqTransferField in = transfer(2500.5, "fund-pw");
  ASSERT_EQ(api->ReqFromBankToFutureByFuture(&in), 0);
  ASSERT_TRUE(spi.waitFor("OnRtnFromBankToFutureByFuture", 1, kWait));
  KORVAReqTransferField out = transfer(500, "fund-pw");
  ASSERT_EQ(api->ReqFromFutureToBankByFuture(&out), 0);
  ASSERT_TRUE(spi.waitFor("OnRtnFromFutureToBankByFuture", 1, kWait));
  EXPECT_EQ(spi.record<KORVATransferRspField>("OnRspFromBankToFutureByFuture")->tradeAmount, 2500.5);
  EXPECT_EQ(spi.record<KORVATransferRtnField>("OnRtnFromFutureToBankByFuture")->type, 2);
  // The desk starts with 50000, so 50000 + 2500.5 - 500 leaves 52000.5 in futures funds.
  EXPECT_DOUBLE_EQ(bank.futuresFunds(), 50000.0 + 2500.5 - 500);
  ASSERT_EQ(bank.transfers().size(), 2u);
  // The desk stores the fund password exactly as the request sent it.
  EXPECT_EQ(bank.transfers()[0].password, "fund-pw");

  KORVAQryTransferSerialField serial{};
  serial.lRequestID = 62;
  std::strcpy(serial.accountID, "1001");
  ASSERT_EQ(api->ReqQryTransferSerial(&serial), 0);
  ASSERT_TRUE(spi.waitFor("OnRspQryTransferSerial", 2, kWait));
  EXPECT_FALSE(spi.call("OnRspQryTransferSerial", 0)->endFlag);
  EXPECT_TRUE(spi.call("OnRspQryTransferSerial", 1)->endFlag);
  EXPECT_EQ(spi.record<KORVATransferSerialRspField>("OnRspQryTransferSerial", 1)->tradeAmount, 500);
}

// A withdrawal with a bad password must come back only on the withdrawal answer callback, as an
// error record. Nothing may appear on the deposit side.
TEST_F(BankMarketFlow, WrongPasswordIsATransferErrorOfItsDirection) {
  KORVAReqTransferField out = transfer(10, "not-the-password");
  ASSERT_EQ(api->ReqFromFutureToBankByFuture(&out), 0);
  ASSERT_TRUE(spi.waitFor("OnRspFromFutureToBankByFuture", 1, kWait));
  const auto error = spi.error("OnRspFromFutureToBankByFuture");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->nErrorID, korva_sim::front_errors::kWrongBankPassword);
  EXPECT_EQ(error->requestID, 61);
  EXPECT_EQ(spi.count("OnRspFromBankToFutureByFuture"), 0u);
}

// All four queries go out before any wait, so their answers may interleave. Each wait therefore
// counts calls of one callback name only.
TEST_F(BankMarketFlow, MarketQueriesAndTheStatusReport) {
  KORVAQryTransferBankField banks{};
  std::strcpy(banks.accountID, "1001");
  ASSERT_EQ(api->ReqQryTransferBank(&banks), 0);
  KORVAQryExchangeStatusField status{};
  std::strcpy(status.exchangeID, "SHFE");
  ASSERT_EQ(api->ReqQryExchangeStatus(&status), 0);
  KORVAQryExchangeRateField rate{};
  std::strcpy(rate.toCurrencyID, "CNY");
  ASSERT_EQ(api->ReqQryExchangeRate(&rate), 0);
  KORVAQryDepthMarketDataField depth{};
  std::strcpy(depth.instrumentID, "cu2405");
  ASSERT_EQ(api->ReqQryDepthMarketData(&depth), 0);
  ASSERT_TRUE(spi.waitFor("OnRspQryTransferBank", 1, kWait));
  // The exchange status query is awaited through its report callback, while its answer record is
  // read from OnRspQryExchangeStatus below.
  ASSERT_TRUE(spi.waitFor("OnRtnExchangeStatus", 1, kWait));
  // The rate query answers in three lines, and only the third (index 2) carries the last-line
  // flag.
  ASSERT_TRUE(spi.waitFor("OnRspQryExchangeRate", 3, kWait));
  ASSERT_TRUE(spi.waitFor("OnRspQryMktData", 1, kWait));
  EXPECT_STREQ(spi.record<KORVATransferBankRspField>("OnRspQryTransferBank")->bankID, "B0102");
  EXPECT_EQ(spi.record<KORVAExchangeStatusRspField>("OnRspQryExchangeStatus")->exchangeStatus, 2);
  EXPECT_TRUE(spi.call("OnRspQryExchangeRate", 2)->endFlag);
  const auto data = spi.record<KORVADepthMarketDataField>("OnRspQryMktData");
  EXPECT_STREQ(data->instrumentID, "cu2405");
  // The checked volumes are the depth the simulated market desk serves for cu2405.
  EXPECT_EQ(data->BidVolume2, 12);
  EXPECT_EQ(data->AskVolume5, 25);
  EXPECT_TRUE(spi.call("OnRspQryMktData")->endFlag);
}

}  // namespace
