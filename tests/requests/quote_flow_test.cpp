// Quotes against the simulated front's quote desk: answers, private reports, the request
// for quote and the three quote queries reaching their callbacks, and a local refusal
// reaching the answer callback without anything sent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "KORVATraderApi.h"
#include "quote_records.h"
#include "sim/front_errors.h"
#include "sim/quote_desk.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using namespace KORVASTRADOAPI;
using korva_sim::QuoteDesk;
using korva_test::RecordingSpi;

namespace {

// Each test gets its own simulated front with the quote desk attached, a recording spi and an api
// already connected to that front.
class QuoteFlow : public ::testing::Test {
 protected:
  // The desk is attached before the front starts. The ASSERT macros end SetUp at once if the front
  // fails to start or the connect helper fails fatally, so no test body runs against a dead front.
  void SetUp() override {
    desk.attach(front);
    ASSERT_TRUE(front.start());
    ASSERT_NO_FATAL_FAILURE(korva_test::Connect(front, spi, api));
    korva_test::MarkLoggedInWithoutQueryGap(api.get());
  }

  // Members are destroyed in reverse order, so the api goes first, before the spi it reports to
  // and the front it is connected to.
  korva_sim::SimFront front;
  QuoteDesk desk;
  RecordingSpi spi;
  korva_test::ApiPtr api;
};

// The wait is on the report, but the answer is read straight after it. The test therefore relies
// on the answer being recorded no later than the report.
TEST_F(QuoteFlow, QuoteIsAnsweredReportedQueriedAndCancelled) {
  KORVAQuoteInsertField quote = requests_test::ExampleQuote();
  ASSERT_EQ(api->ReqQuoteInsert(&quote), 0);
  ASSERT_TRUE(spi.waitFor("OnRtnQuoteInsertOrder", 1, 5s));
  const auto answer = spi.record<KORVAQuoteRspField>("OnRspQuoteInsertOrder");
  ASSERT_TRUE(answer);
  EXPECT_FALSE(spi.error("OnRspQuoteInsertOrder"));
  // Request id 5 and quote id "Q1" echo ExampleQuote. The order number is the one the desk
  // assigned.
  EXPECT_EQ(answer->lRequestID, 5);
  EXPECT_EQ(answer->qdoOrderID, 70001);
  EXPECT_STREQ(answer->quoteID, "Q1");
  const auto report = spi.record<KORVAQuoteRtnField>("OnRtnQuoteInsertOrder");
  // The report repeats the 3 lots offered at 5102 and returns account "1001" zero-padded to twelve
  // characters.
  EXPECT_EQ(report->sOrderAmount, 3);
  EXPECT_DOUBLE_EQ(report->sInsertPrice, 5102);
  EXPECT_STREQ(report->accountID, "000000001001");

  // The query names only the unpadded account. The end flag on the first row shows the single
  // quote came back in one answer.
  KORVAQuoteOrderField query{};
  query.lRequestID = 6;
  std::strcpy(query.accountID, "1001");
  ASSERT_EQ(api->ReqQryQuoteOrderInfo(&query), 0);
  ASSERT_TRUE(spi.waitFor("OnRspQryQuoteOrderInfo", 1, 5s));
  EXPECT_TRUE(spi.call("OnRspQryQuoteOrderInfo")->endFlag);
  EXPECT_EQ(spi.record<KORVAQuoteOrderRtnField>("OnRspQryQuoteOrderInfo")->qdoOrderID, 70001);

  // The cancel addresses the quote by the desk's order number, with the local number set to -1.
  KORVACancelOrderField cancel{};
  std::strcpy(cancel.accountID, "1001");
  cancel.qdoOrderID = answer->qdoOrderID;
  cancel.localOrderID = -1;
  cancel.lRequestID = 8;
  cancel.buySellType = 1;
  ASSERT_EQ(api->ReqQuoteCancel(&cancel), 0);
  ASSERT_TRUE(spi.waitFor("OnRtnQuoteCancelOrder", 1, 5s));
  EXPECT_FALSE(spi.error("OnRspQuoteCancelOrder"));
  const auto cancelled = spi.record<KORVAQuoteCanceledRtnField>("OnRtnQuoteCancelOrder");
  // 5 is the 2 lots bid plus the 3 offered in ExampleQuote.
  EXPECT_EQ(cancelled->cancelAmount, 5);
  EXPECT_EQ(cancelled->orderStatus, QuoteDesk::kStatusCancelled);

  // Sending the same cancel again still returns 0 locally. The refusal comes from the desk as a
  // second answer, picked by index 1.
  ASSERT_EQ(api->ReqQuoteCancel(&cancel), 0);  // no longer resting
  ASSERT_TRUE(spi.waitFor("OnRspQuoteCancelOrder", 2, 5s));
  const auto refused = spi.error("OnRspQuoteCancelOrder", 1);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->nErrorID, korva_sim::front_errors::kNoSuchOrder);
}

TEST_F(QuoteFlow, RequestForQuoteBecomesANoticeAndARequestOnRecord) {
  KORVAForQuoteField ask{};
  ask.lRequestID = 9;
  std::strcpy(ask.accountID, "1001");
  std::strcpy(ask.instrumentID, "SR405");
  ASSERT_EQ(api->ReqForQuote(&ask), 0);
  ASSERT_TRUE(spi.waitFor("OnRtnForQuote", 1, 5s));
  // The answer carries request id 9, and the notice carries the asked instrument.
  EXPECT_EQ(spi.record<KORVAForQuoteRspField>("OnRspForQuote")->lRequestID, 9);
  EXPECT_STREQ(spi.record<KORVAForQuoteRtnField>("OnRtnForQuote")->instrumentID, "SR405");

  // Both queries are sent before either wait, so their answers may arrive in either order. Each
  // one is waited for by name.
  KORVAQryQuoteNoticeField notices{};
  notices.lRequestID = 10;
  ASSERT_EQ(api->ReqQryQuoteNotice(&notices), 0);
  KORVAQryForQuoteField asked{};
  asked.lRequestID = 11;
  std::strcpy(asked.accountID, "1001");
  ASSERT_EQ(api->ReqQryForQuote(&asked), 0);
  ASSERT_TRUE(spi.waitFor("OnRspQryForQuote", 1, 5s));
  ASSERT_TRUE(spi.waitFor("OnRspQryQuoteNotice", 1, 5s));
  EXPECT_TRUE(spi.call("OnRspQryQuoteNotice")->endFlag);
  EXPECT_STREQ(spi.record<KORVAQryQuoteNoticeRtnField>("OnRspQryQuoteNotice")->instrumentID, "SR405");
  const auto row = spi.record<KORVAQryForQuoteRtnField>("OnRspQryForQuote");
  EXPECT_EQ(row->lRequestID, 11);
  // The request on record carries the same order number the earlier answer gave, which ties the
  // query row to that request.
  EXPECT_EQ(row->qdoOrderID, spi.record<KORVAForQuoteRspField>("OnRspForQuote")->qdoOrderID);
  EXPECT_TRUE(spi.call("OnRspQryForQuote")->endFlag);
}

// Unlike the previous test the ask names no instrument. -38 comes back both as the return value
// and as the error in the answer.
TEST_F(QuoteFlow, LocalRefusalReachesTheAnswerCallbackAndNothingIsSent) {
  KORVAForQuoteField ask{};
  ask.lRequestID = 12;
  std::strcpy(ask.accountID, "1001");
  // The line count is taken before the call so that an unchanged count shows nothing went on the
  // wire.
  const std::uint64_t before = front.lineCount();
  EXPECT_EQ(api->ReqForQuote(&ask), -38);
  ASSERT_TRUE(spi.waitFor("OnRspForQuote", 1, 5s));
  EXPECT_EQ(spi.error("OnRspForQuote")->nErrorID, -38);
  EXPECT_EQ(front.lineCount(), before);
}

}  // namespace
