// The order, trade and cancel reports as whole lines, each checked against a record
// written member by member: a field list shared with the library's tables could carry
// the same misreading, these lines and records cannot.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "answer_lines.h"

using namespace KORVASTRADOAPI;

namespace {

using OrderReportGolden = responses_test::AnswerLines;

// Clears every byte of the record, padding included. The expected record is then built member by
// member and compared byte for byte with the one the callback got, so members the line does not
// set must be zero on both sides.
template <class R>
void zero(R& record) {
  std::memset(&record, 0, sizeof record);
}

// The record the callback got, as its bytes: a copy need not keep the zeroed padding.
template <class R>
void expectRecord(const R& want, korva_test::RecordingSpi& spi, const char* callback) {
  // Takes the first recorded call of the named callback. If that callback never ran, ASSERT_TRUE
  // ends this helper. The size check keeps SameBytes from comparing against a record of some other
  // kind.
  const auto call = spi.call(callback);
  ASSERT_TRUE(call);
  ASSERT_EQ(call->recordBytes.size(), sizeof(R));
  EXPECT_TRUE(responses_test::SameBytes(want, call->recordBytes));
}

TEST_F(OrderReportGolden, OrderReport) {
  // Each value carries its zero-based place in the line, counting the command id 25 as place 0. So
  // 4000000000101 is place 1, "partly filled" is place 20 and 1234 is place 29. A field read one
  // place off therefore gives a wrong value, and the values above 32 bits catch a long member read
  // as an int.
  deliver(
      "25|4000000000101|4000000000102|3|4000000000104|093005|SYS-106|cu2407|SHFE|9|10|11|12|13|71230.5|000000001001|"
      "dropped|17|18|partly filled|4000000000120|21|desk-22|-23.25|F|25|client-26|27|28|1234");
  // Two places have no member below: "dropped" at 16 and 1234 at 29. They must leave the record
  // untouched for the byte match to hold.
  KORVAOrderRtnField want;
  zero(want);
  want.localOrderID = 4000000000101;
  want.qdoOrderID = 4000000000102;
  want.orderStatus = 3;
  want.sessionID = 4000000000104;
  std::strcpy(want.SuspendTime, "093005");
  std::strcpy(want.OrderSysID, "SYS-106");
  std::strcpy(want.instrumentID, "cu2407");
  std::strcpy(want.exchangeID, "SHFE");
  want.buySellType = 9;
  want.openCloseType = 10;
  want.instrumentType = 11;
  want.speculator = 12;
  want.insertType = 13;
  want.insertPrice = 71230.5;
  std::strcpy(want.accountID, "000000001001");
  want.cancelAmount = 17;
  want.orderAmount = 18;
  std::strcpy(want.statusMsg, "partly filled");
  want.extQdoOrderID = 4000000000120;
  want.orderType = 21;
  std::strcpy(want.customCategory, "desk-22");
  want.profitLossPrice = -23.25;
  want.orderProperty = 'F';
  want.minMatchAmount = 25;
  std::strcpy(want.clientID, "client-26");
  want.extOrderType = 27;
  want.reservedType2 = 28;
  expectRecord(want, spi, "OnRtnOrder");
}

TEST_F(OrderReportGolden, TradeReport) {
  // The numbering is the same here: 201 is place 1 and 231 is place 31. Every place from 1 to 30
  // sets exactly one member, and place 31 sets none.
  deliver(
      "26|201|M-202|rb2410|4|205|3650.5|207|208|10:15:09|3651.25|5000000000211|6000000000212|213|SHFE|2.15|216|217|"
      "SYS-218|219|000000001001|21|2222.5|223.75|adj-224|desk-225|226000.5|227|client-228|-229.5|230|231");
  KORVAMatchRtnField want;
  zero(want);
  want.localOrderID = 201;
  std::strcpy(want.matchID, "M-202");
  std::strcpy(want.instrumentID, "rb2410");
  want.buySellType = 4;
  want.openCloseType = 205;
  want.matchedPrice = 3650.5;
  want.orderAmount = 207;
  want.matchedAmount = 208;
  std::strcpy(want.matchedTime, "10:15:09");
  want.insertPrice = 3651.25;
  want.qdoOrderID = 5000000000211;
  want.matchType = 6000000000212;  // a long, beyond 32 bits
  want.speculator = 213;
  std::strcpy(want.exchangeID, "SHFE");
  want.fee = 2.15;
  want.sessionID = 216;
  want.instrumentType = 217;
  std::strcpy(want.OrderSysID, "SYS-218");
  want.insertType = 219;
  std::strcpy(want.accountID, "000000001001");
  want.orderStatus = 21;
  want.margin = 2222.5;
  want.frozenCapita = 223.75;
  std::strcpy(want.adjustmentInfo, "adj-224");
  std::strcpy(want.customCategory, "desk-225");
  want.turnover = 226000.5;
  want.orderType = 227;
  std::strcpy(want.clientID, "client-228");
  want.dateCloseProfitLoss = -229.5;
  want.remainingAmount = 230;
  expectRecord(want, spi, "OnRtnMatchedInfo");
}

TEST_F(OrderReportGolden, CancelReport) {
  // Places 17 ("dropped"), 27 ("x") and 28 (328) set no member. Every other place from 1 to 26
  // sets one.
  deliver(
      "27|301|IF2412|303|304|305|7000000000306|307|CFFEX|14:59:58|3999.8|311|SYS-312|313|314|315|000000001001|dropped|"
      "318|cancelled|3200.25|3.21|desk-322|323|-324.5|client-325|G|x|328");
  KORVAOrderCanceledRtnField want;
  zero(want);
  want.localOrderID = 301;
  std::strcpy(want.instrumentID, "IF2412");
  want.buySellType = 303;
  want.openCloseType = 304;
  want.cancelAmount = 305;
  want.qdoOrderID = 7000000000306;
  want.speculator = 307;
  std::strcpy(want.exchangeID, "CFFEX");
  std::strcpy(want.canceledTime, "14:59:58");
  want.insertPrice = 3999.8;
  want.sessionID = 311;
  std::strcpy(want.OrderSysID, "SYS-312");
  want.orderStatus = 313;
  want.instrumentType = 314;
  want.insertType = 315;
  std::strcpy(want.accountID, "000000001001");
  want.orderAmount = 318;
  std::strcpy(want.statusMsg, "cancelled");
  want.margin = 3200.25;
  want.fee = 3.21;
  std::strcpy(want.customCategory, "desk-322");
  want.minMatchAmount = 323;
  want.profitLossPrice = -324.5;
  std::strcpy(want.clientID, "client-325");
  want.orderProperty = 'G';
  expectRecord(want, spi, "OnRtnCancelOrder");
}

// The line stops at place 16, the account. Members filled from later places keep the value they
// had before decoding: zero, or '0' for orderProperty.
TEST_F(OrderReportGolden, CancelReportCutAfterTheAccountKeepsTheRestAtZero) {
  deliver("27|301|IF2412|303|304|305|7000000000306|307|CFFEX|14:59:58|3999.8|311|SYS-312|313|314|315|000000001001");
  // Only a handful of later members are checked here, so the typed record is read rather than its
  // bytes.
  const auto got = spi.record<KORVAOrderCanceledRtnField>("OnRtnCancelOrder");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->orderAmount, 0);
  EXPECT_EQ(got->statusMsg[0], '\0');
  EXPECT_EQ(got->margin, 0.0);
  EXPECT_EQ(got->orderProperty, '0');  // the preset stands
}

}  // namespace
