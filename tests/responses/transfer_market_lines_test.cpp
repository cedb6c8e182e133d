// Transfer, bank query, exchange status, exchange rate and market data answers and
// reports as the callback thread hands them over: each line built here from its field
// list, every prefix of it, the last-line flags, the transfer type choosing the callback,
// the transfer form of error lines, and the status report's default enter reason.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "answer_lines.h"
#include "port_handlers.h"
#include "support/fake_port.h"

using namespace KORVASTRADOAPI;
using namespace responses_test;

namespace {

using TransferMarketLines = AnswerLines;

// Preset that leaves the record untouched; tests with nothing to adjust pass it to expectDecodes.
template <class R>
void noPreset(R&) {}

using Bank = KORVATransferBankRspField;
const std::vector<LineField<Bank>> kBankFields = {
    member(&Bank::lRequestID), member(&Bank::accountID),  member(&Bank::bankID), member(&Bank::bankAccount),
    member(&Bank::currency),   member(&Bank::registDate), skip<Bank>(),          notLastFlag<Bank>(),
};

using Serial = KORVATransferSerialRspField;
// Fifteen positions for the 1065 answer: thirteen members, one read over and the last-line flag at
// index 14, matching FlagPlace{14}.
const std::vector<LineField<Serial>> kSerialFields = {
    member(&Serial::lRequestID),
    member(&Serial::accountID),
    member(&Serial::bankID),
    member(&Serial::bankAccount),
    member(&Serial::currency),
    member(&Serial::applyNum),
    member(&Serial::procResult),
    member(&Serial::type),
    member(&Serial::tradeAmount),
    member(&Serial::curFutAccountFund),
    member(&Serial::bankSerialNum),
    member(&Serial::reqTransferTime),
    member(&Serial::dealTransferTime),
    skip<Serial>(),
    notLastFlag<Serial>(),
};

using Repeal = KORVARepealRtnField;
// The 1067 report has no last-line flag, so its test passes no FlagPlace.
const std::vector<LineField<Repeal>> kRepealFields = {
    member(&Repeal::accountID), member(&Repeal::bankAccount),   member(&Repeal::tradeAmount),
    member(&Repeal::type),      member(&Repeal::bankSerialNum), member(&Repeal::bankID),
};

using StatusAnswer = KORVAExchangeStatusRspField;
const std::vector<LineField<StatusAnswer>> kStatusAnswerFields = {
    member(&StatusAnswer::lRequestID), member(&StatusAnswer::exchangeStatus), member(&StatusAnswer::exchangeID)};

using Status = KORVAExchangeStatusRtnField;
const std::vector<LineField<Status>> kStatusFields = {
    member(&Status::exchangeID), member(&Status::exchangeStatus), member(&Status::instrumentID),
    member(&Status::enterTime),  member(&Status::enterReason),
};

using Rate = KORVAExchangeRateField;
const std::vector<LineField<Rate>> kRateFields = {
    member(&Rate::lRequestID),   member(&Rate::fromCurrencyID), member(&Rate::fromCurrencyUnit),
    member(&Rate::toCurrencyID), member(&Rate::exchangeRate),   notLastFlag<Rate>(),
};

// Field 1 is read over; the levels 2 to 5 come as four bid pairs, then four ask pairs.
using Depth = KORVADepthMarketDataField;
// Forty-five positions: the read-over field at index 0, 43 members, and the flag at index 44,
// matching FlagPlace{44}.
const std::vector<LineField<Depth>> kDepthFields = {
    skip<Depth>(),
    member(&Depth::instrumentID),
    member(&Depth::tradingDay),
    member(&Depth::exchangeID),
    member(&Depth::lastPrice),
    member(&Depth::preSettlementPrice),
    member(&Depth::preClosePrice),
    member(&Depth::preOpenInterest),
    member(&Depth::openPrice),
    member(&Depth::highestPrice),
    member(&Depth::lowestPrice),
    member(&Depth::Volume),
    member(&Depth::turnover),
    member(&Depth::openInterest),
    member(&Depth::closePrice),
    member(&Depth::settlementPrice),
    member(&Depth::UpdateTime),
    member(&Depth::UpdateMillisec),
    member(&Depth::BidPrice1),
    member(&Depth::BidVolume1),
    member(&Depth::AskPrice1),
    member(&Depth::AskVolume1),
    member(&Depth::AveragePrice),
    member(&Depth::upperLimitPrice),
    member(&Depth::lowerLimitPrice),
    member(&Depth::StradoTime),
    member(&Depth::preDelta),
    member(&Depth::currDelta),
    member(&Depth::BidPrice2),
    member(&Depth::BidVolume2),
    member(&Depth::BidPrice3),
    member(&Depth::BidVolume3),
    member(&Depth::BidPrice4),
    member(&Depth::BidVolume4),
    member(&Depth::BidPrice5),
    member(&Depth::BidVolume5),
    member(&Depth::AskPrice2),
    member(&Depth::AskVolume2),
    member(&Depth::AskPrice3),
    member(&Depth::AskVolume3),
    member(&Depth::AskPrice4),
    member(&Depth::AskVolume4),
    member(&Depth::AskPrice5),
    member(&Depth::AskVolume5),
    notLastFlag<Depth>(),
};

TEST_F(TransferMarketLines, BankQueryAnswer) {
  expectDecodes<Bank>(1064, "OnRspQryTransferBank", kBankFields, noPreset<Bank>, FlagPlace{7});
}

TEST_F(TransferMarketLines, SerialQueryAnswer) {
  expectDecodes<Serial>(1065, "OnRspQryTransferSerial", kSerialFields, noPreset<Serial>, FlagPlace{14});
}

TEST_F(TransferMarketLines, RepealReportLeavesItsSerialZero) {
  expectDecodes<Repeal>(1067, "OnRtnRepealFromFutureToBankByBank", kRepealFields, noPreset<Repeal>);
}

TEST_F(TransferMarketLines, ExchangeStatusAnswer) {
  expectDecodes<StatusAnswer>(1005, "OnRspQryExchangeStatus", kStatusAnswerFields, noPreset<StatusAnswer>);
}

TEST_F(TransferMarketLines, ExchangeStatusReportOfACutLineEnteredForReasonOne) {
  expectDecodes<Status>(1006, "OnRtnExchangeStatus", kStatusFields, [](Status& s) { s.enterReason = 1; });
}

TEST_F(TransferMarketLines, ExchangeRateAnswer) {
  expectDecodes<Rate>(1038, "OnRspQryExchangeRate", kRateFields, noPreset<Rate>, FlagPlace{5});
}

TEST_F(TransferMarketLines, MarketDataAnswer) {
  expectDecodes<Depth>(1019, "OnRspQryMktData", kDepthFields, noPreset<Depth>, FlagPlace{44});
}

TEST_F(TransferMarketLines, StatusReportEnterReasonZeroOrEmptyIsOne) {
  for (const char* reason : {"0", "", "00"}) {
    deliver(std::string("1006|SHFE|2|cu2405|09:00:00|") + reason);
  }
  deliver("1006|SHFE|2|cu2405|09:00:00|3");
  // Four callbacks in all: records 0 to 2 come from the loop, record 3 from the line with reason
  // 3.
  ASSERT_EQ(spi.count("OnRtnExchangeStatus"), 4u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(spi.record<Status>("OnRtnExchangeStatus", i)->enterReason, 1);
  EXPECT_EQ(spi.record<Status>("OnRtnExchangeStatus", 3)->enterReason, 3);
}

TEST_F(TransferMarketLines, StatusAnswerEndingInErrIsAnAnswer) {
  // Although it ends in err, this short line is decoded as an ordinary answer with request 7,
  // status 2 and exchange SHFE.
  deliver("1005|7|2|SHFE|err");
  const auto got = spi.record<StatusAnswer>("OnRspQryExchangeStatus");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->lRequestID, 7);
  EXPECT_EQ(got->exchangeStatus, 2);
  EXPECT_STREQ(got->exchangeID, "SHFE");
}

TEST_F(TransferMarketLines, LastLineFlags) {
  // Only a flag whose value is 1 marks the last line: 0, an empty field and 2 give false, while 01
  // reads as 1 and gives true.
  deliver("1038|1|USD|1|CNY|7.1|0");
  deliver("1038|1|USD|1|CNY|7.1|1");
  deliver("1038|1|USD|1|CNY|7.1|01");
  deliver("1038|1|USD|1|CNY|7.1|");
  deliver("1038|1|USD|1|CNY|7.1|2");
  const bool expected[] = {false, true, true, false, false};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(spi.call("OnRspQryExchangeRate", i)->endFlag, expected[i]) << i;
}

TEST_F(TransferMarketLines, ErrorLinesOfTheQueryAnswers) {
  const char* answers[][2] = {{"1064", "OnRspQryTransferBank"},
                              {"1065", "OnRspQryTransferSerial"},
                              {"1038", "OnRspQryExchangeRate"},
                              {"1019", "OnRspQryMktData"}};
  for (const auto& answer : answers) {
    // Common error form: request 5, then 77, the account, error code -31, two more numbers, the
    // message and an empty field before err.
    deliver(std::string(answer[0]) + "|5|77|000000001001|-31|-1|-00000001|Not login||err");
    const auto call = spi.call(answer[1]);
    ASSERT_TRUE(call) << answer[0];
    EXPECT_TRUE(call->hasError);
    // An error line also counts as the last line of its answer.
    EXPECT_TRUE(call->endFlag);
    const auto error = spi.error(answer[1]);
    EXPECT_EQ(error->requestID, 5);
    EXPECT_EQ(error->nErrorID, -31);
    EXPECT_STREQ(error->accountID, "000000001001");
    EXPECT_STREQ(error->errorMsg, "Not login");
    // The record handed over with the error is all zero bytes, whatever its size.
    const std::string zero(call->recordBytes.size(), '\0');
    EXPECT_EQ(call->recordBytes, zero) << answer[0];
  }
}

using Answer = KORVATransferRspField;
using Result = KORVATransferRtnField;

TEST_F(TransferMarketLines, TransferAnswerTypeChoosesTheCallback) {
  // Answer fields are request ID, account, bank account, apply number, amount, type and bank ID.
  // Type 1 goes to OnRspFromBankToFutureByFuture and type 2 to OnRspFromFutureToBankByFuture,
  // while type 3 and a line cut before its type deliver nothing, so the total stays 2.
  deliver("1063|9000000000046|000000004321|6222000011112222|31|100.5|1|B0102");
  deliver("1063|8|000000004321|6222000011112222|32|-3.25|2|B0102");
  deliver("1063|7|000000004321|6222000011112222|33|1|3|B0102");
  deliver("1063|6|000000004321|6222000011112222|34|1");
  ASSERT_EQ(spi.count("OnRspFromBankToFutureByFuture"), 1u);
  ASSERT_EQ(spi.count("OnRspFromFutureToBankByFuture"), 1u);
  EXPECT_EQ(spi.totalCount(), 2u);
  Answer want{};
  std::strcpy(want.bankID, "B0102");
  std::strcpy(want.bankAccount, "6222000011112222");
  std::strcpy(want.accountID, "000000004321");
  want.tradeAmount = 100.5;
  want.applyNumber = 31;
  // 9000000000046 does not fit in 32 bits, so this also checks that the whole request ID is kept.
  want.lRequestID = 9000000000046;
  const auto in = spi.record<Answer>("OnRspFromBankToFutureByFuture");
  // Byte comparison against a record with only six members set, so any other member that gets
  // written makes it fail; firstDifference names the place.
  EXPECT_EQ(std::memcmp(&*in, &want, sizeof want), 0) << firstDifference(want, *in);
  EXPECT_FALSE(spi.call("OnRspFromBankToFutureByFuture")->hasError);
  const auto out = spi.record<Answer>("OnRspFromFutureToBankByFuture");
  EXPECT_EQ(out->lRequestID, 8);
  EXPECT_EQ(out->tradeAmount, -3.25);
}

TEST_F(TransferMarketLines, TransferErrorLineOfTheExampleGoesToTypeTwo) {
  // Transfer error form: request 9, session 3, account, type 2, error -4, message, then err. The
  // type 2 picks the callback just as it does in an answer.
  deliver("1063|9|3|000000001001|2|-4|tradeAmount is invalid price value|err");
  ASSERT_EQ(spi.count("OnRspFromFutureToBankByFuture"), 1u);
  EXPECT_EQ(spi.totalCount(), 1u);
  const auto record = spi.record<Answer>("OnRspFromFutureToBankByFuture");
  const Answer zero{};
  // The answer record stays all zero, and only the error record carries the line's values.
  EXPECT_EQ(std::memcmp(&*record, &zero, sizeof zero), 0);
  KORVAErrorRtnField want{};
  want.requestID = 9;
  want.sessionID = 3;
  std::strcpy(want.accountID, "000000001001");
  want.nErrorID = -4;
  std::strcpy(want.errorMsg, "tradeAmount is invalid price value");
  const auto error = spi.error("OnRspFromFutureToBankByFuture");
  EXPECT_EQ(std::memcmp(&*error, &want, sizeof want), 0) << firstDifference(want, *error);
}

TEST_F(TransferMarketLines, TransferErrorLinesOfOtherTypesAndCommonFormDeliverNothing) {
  deliver("1063|9|3|000000001001|0|-4|m|err");
  deliver("1066|9|3|000000001001|5|-4|m|err");
  deliver("1063|5|77|000000001001|-31|-1|-00000001|Not login||err");  // code lands in the type
  EXPECT_EQ(spi.totalCount(), 0u);
}

TEST_F(TransferMarketLines, TransferReportKeepsItsType) {
  // Report fields are account, bank account, amount, type, bank serial, apply number, session and
  // bank ID. Type 2 goes to OnRtnFromFutureToBankByFuture, type 1 to
  // OnRtnFromBankToFutureByFuture, and the record keeps the type.
  deliver("1066|000000004321|6222000011112222|250.75|2|4001|31|8001|B0102");
  deliver("1066|000000004321|6222000011112222|250.75|1|4002|32|8001|B0102");
  ASSERT_EQ(spi.count("OnRtnFromFutureToBankByFuture"), 1u);
  ASSERT_EQ(spi.count("OnRtnFromBankToFutureByFuture"), 1u);
  Result want{};
  std::strcpy(want.accountID, "000000004321");
  std::strcpy(want.bankID, "B0102");
  std::strcpy(want.bankAccount, "6222000011112222");
  want.type = 2;
  want.tradeAmount = 250.75;
  want.bankSerialNum = 4001;
  want.applyNumber = 31;
  want.sessionID = 8001;
  const auto got = spi.record<Result>("OnRtnFromFutureToBankByFuture");
  EXPECT_EQ(std::memcmp(&*got, &want, sizeof want), 0) << firstDifference(want, *got);
  EXPECT_EQ(spi.record<Result>("OnRtnFromBankToFutureByFuture")->type, 1);
}

TEST_F(TransferMarketLines, TransferReportErrorLineHasTypeZeroInItsRecord) {
  // In the report's error form the type 1 still picks the callback, but the record stays zero, so
  // its type reads 0.
  deliver("1066|9|3|000000001001|1|-31|Not login|err");
  ASSERT_EQ(spi.count("OnRtnFromBankToFutureByFuture"), 1u);
  EXPECT_EQ(spi.record<Result>("OnRtnFromBankToFutureByFuture")->type, 0);
  EXPECT_EQ(spi.error("OnRtnFromBankToFutureByFuture")->nErrorID, -31);
}

// Written at log level 3, after the callback, with the reason the callback saw.
TEST(TransferMarketLog, StatusReportBlockShowsTheDefaultReason) {
  korva_test::FakePort port;
  port.level = 3;
  korva_test::RecordingSpi spi;
  PortHandlers task(port, spi);
  const std::string line = "1006|SHFE|2|cu2405|09:00:00|0";
  // Calls the handler directly with the line's bytes and length instead of going through deliver,
  // so port.logged holds only what this one handler writes.
  task.RtnExchangeStatus(line.data(), static_cast<int>(line.size()));
  ASSERT_EQ(port.logged.size(), 1u);
  // Each member is written as name=[value] followed by CR LF, between begin and end markers, and
  // enterReason shows 1 although the line carried 0.
  EXPECT_EQ(port.logged[0],
            "\r\n##### KORVAExchangeStatusRtnField begin #####\r\n"
            "exchangeID=[SHFE]\r\ninstrumentID=[cu2405]\r\nexchangeStatus=[2]\r\nenterTime=[09:00:00]\r\n"
            "enterReason=[1]\r\n"
            "##### KORVAExchangeStatusRtnField end   #####\r\n");
}

TEST(TransferMarketLog, TransferAndQueryAnswersWriteNoBlock) {
  korva_test::FakePort port;
  port.level = 3;
  korva_test::RecordingSpi spi;
  PortHandlers task(port, spi);
  const std::string transfer = "1063|8|000000004321|6222000011112222|32|-3.25|2|B0102";
  task.RspTransferMoneyByFuture(transfer.data(), static_cast<int>(transfer.size()));
  const std::string rate = "1038|1|USD|1|CNY|7.1|1";
  task.RspQryExchangeRate(rate.data(), static_cast<int>(rate.size()));
  EXPECT_EQ(spi.totalCount(), 2u);
  // At the same level 3 both answers reach their callbacks, yet neither writes anything to the
  // log.
  EXPECT_TRUE(port.logged.empty());
}

}  // namespace
