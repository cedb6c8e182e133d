// A market maker's requests: entering and cancelling two-sided quotes, asking for quotes,
// and the three quote queries, which share one minimum gap and remember no key.

#include "KORVAApiStruct.h"
#include "records/record_log.h"
#include "requests/request_pipeline.h"
#include "requests/request_record.h"

using command::IdsOf;
using command::kForQuote;
using command::kQryForQuote;
using command::kQryQuoteNotice;
using command::kQryQuoteOrderInfo;
using command::kQuoteCancel;
using command::kQuoteInsert;
using KORVASTRADOAPI::KORVACancelOrderField;
using KORVASTRADOAPI::KORVAForQuoteField;
using KORVASTRADOAPI::KORVAQryForQuoteField;
using KORVASTRADOAPI::KORVAQryQuoteNoticeField;
using KORVASTRADOAPI::KORVAQuoteInsertField;
using KORVASTRADOAPI::KORVAQuoteOrderField;
using requests::GapShare;
using requests::kNoOrderNumber;
using requests::RequestPipeline;
using requests::SeparatorLine;

namespace {

using Quote = KORVAQuoteInsertField;
// clang-format off
constexpr auto kQuoteInsertLine = requests::MakeWireLine<Quote>(
    KORVA_WIRE_FIELD(Quote, accountID),        // 1
    KORVA_WIRE_FIELD(Quote, lRequestID),       // 2
    KORVA_WIRE_FIELD(Quote, localOrderID),     // 3
    KORVA_WIRE_FIELD(Quote, insertType),       // 4
    KORVA_WIRE_FIELD(Quote, instrumentID),     // 5
    KORVA_WIRE_FIELD(Quote, quoteID),          // 6
    KORVA_WIRE_FIELD(Quote, instrumentType),   // 7
    KORVA_WIRE_FIELD(Quote, bOrderAmount),     // 8
    KORVA_WIRE_FIELD(Quote, sOrderAmount),     // 9
    KORVA_WIRE_FIELD(Quote, bInsertPrice),     // 10
    KORVA_WIRE_FIELD(Quote, sInsertPrice),     // 11
    KORVA_WIRE_FIELD(Quote, bOpenCloseType),   // 12
    KORVA_WIRE_FIELD(Quote, sOpenCloseType),   // 13
    KORVA_WIRE_FIELD(Quote, bSpeculator),      // 14
    KORVA_WIRE_FIELD(Quote, sSpeculator),      // 15
    KORVA_WIRE_FIELD(Quote, stayTime),         // 16
    KORVA_WIRE_FIELD(Quote, customCategory));  // 17
// clang-format on

// The order cancel's record, with the side of the quote last.
using Cancel = KORVACancelOrderField;
// clang-format off
constexpr auto kQuoteCancelLine = requests::MakeWireLine<Cancel>(
    KORVA_WIRE_FIELD(Cancel, accountID),     // 1
    KORVA_WIRE_FIELD(Cancel, qdoOrderID),    // 2
    KORVA_WIRE_FIELD(Cancel, localOrderID),  // 3
    KORVA_WIRE_FIELD(Cancel, instrumentID),  // 4
    KORVA_WIRE_FIELD(Cancel, lRequestID),    // 5
    KORVA_WIRE_FIELD(Cancel, sessionID),     // 6
    KORVA_WIRE_FIELD(Cancel, exchangeID),    // 7
    KORVA_WIRE_FIELD(Cancel, OrderSysID),    // 8
    KORVA_WIRE_FIELD(Cancel, buySellType));  // 9
// clang-format on

using ForQuote = KORVAForQuoteField;
// clang-format off
constexpr auto kForQuoteLine = requests::MakeWireLine<ForQuote>(
    KORVA_WIRE_FIELD(ForQuote, lRequestID),     // 1
    KORVA_WIRE_FIELD(ForQuote, accountID),      // 2
    KORVA_WIRE_FIELD(ForQuote, instrumentID));  // 3
// clang-format on

using QuoteOrderQuery = KORVAQuoteOrderField;
// clang-format off
constexpr auto kQryQuoteOrderInfoLine = requests::MakeWireLine<QuoteOrderQuery>(
    KORVA_WIRE_FIELD(QuoteOrderQuery, lRequestID),     // 1
    KORVA_WIRE_FIELD(QuoteOrderQuery, exchangeID),     // 2
    KORVA_WIRE_FIELD(QuoteOrderQuery, accountID),      // 3
    KORVA_WIRE_FIELD(QuoteOrderQuery, localOrderID),   // 4
    KORVA_WIRE_FIELD(QuoteOrderQuery, qdoOrderID),     // 5
    KORVA_WIRE_FIELD(QuoteOrderQuery, orderStatus),    // 6
    KORVA_WIRE_FIELD(QuoteOrderQuery, instrumentID));  // 7
// clang-format on

using NoticeQuery = KORVAQryQuoteNoticeField;
// clang-format off
constexpr auto kQryQuoteNoticeLine = requests::MakeWireLine<NoticeQuery>(
    KORVA_WIRE_FIELD(NoticeQuery, accountID),      // 1
    KORVA_WIRE_FIELD(NoticeQuery, lRequestID),     // 2
    KORVA_WIRE_FIELD(NoticeQuery, exchangeID),     // 3
    KORVA_WIRE_FIELD(NoticeQuery, instrumentID));  // 4
// clang-format on

using ForQuoteQuery = KORVAQryForQuoteField;
// clang-format off
constexpr auto kQryForQuoteLine = requests::MakeWireLine<ForQuoteQuery>(
    KORVA_WIRE_FIELD(ForQuoteQuery, accountID),      // 1
    KORVA_WIRE_FIELD(ForQuoteQuery, lRequestID),     // 2
    KORVA_WIRE_FIELD(ForQuoteQuery, exchangeID),     // 3
    KORVA_WIRE_FIELD(ForQuoteQuery, instrumentID));  // 4
// clang-format on

// The notice query's account line carries local order number 0, unlike its other lines.
constexpr long kNoticeAccountLineLocalOrder = 0;

// A local number of 0 still names a quote; only the front's number must be positive.
bool NamesAQuote(const Cancel& cancel) { return cancel.localOrderID >= 0 || cancel.qdoOrderID > 0; }

// A quote order query naming one quote by either number is not held to the gap.
bool NamesNoQuote(const QuoteOrderQuery& query) { return query.localOrderID <= 0 && query.qdoOrderID <= 0; }

}  // namespace

// A quote entry is counted by the order rate, not the query rate, and no query gap is tested.
int CKORVATraderApiEx::ReqQuoteInsert(KORVAQuoteInsertField* pQuoteInsert) {
  return requests::WithRecord(*this, pQuoteInsert, [this](Quote& quote) {
    // Refusal lines carry the quote's local order number and the instrument; the front order
    // number is kNoOrderNumber.
    RequestPipeline req(*this, IdsOf(command::kQuoteInsert), quote.lRequestID, quote.accountID,
                        {quote.localOrderID, kNoOrderNumber, quote.instrumentID});
    // The quoteID separator check passes instrumentID as the line's instrument, so a refusal for
    // quoteID names the instrument. Both prices go through encodablePrice, which has no upper
    // bound, unlike price() with kHighestPrice.
    req.orderRate()
        .fillAccount()
        .textFits(quote.instrumentID, INVAL_CONTRACT)
        .textFits(quote.quoteID, INVAL_QUOTE)
        .textFits(quote.customCategory, INVAL_CUSTOM_CATE)
        .noSeparator("accountID", quote.accountID)
        .noSeparator("instrumentID", quote.instrumentID)
        .noSeparator("quoteID", quote.quoteID, quote.instrumentID)
        .cleanWireText(kQuoteInsertLine, quote)
        .encodablePrice("bInsertPrice", quote.bInsertPrice)
        .encodablePrice("sInsertPrice", quote.sInsertPrice)
        .loggedIn();
    // The callback gets the send's result and logs the sent record. The cancel does the same; none
    // of the queries in this file logs its record.
    return req.send(kQuoteInsertLine, quote, [&](int sent) { records::LogSentRecord(*port_, quote, sent); });
  });
}

int CKORVATraderApiEx::ReqQuoteCancel(KORVACancelOrderField* pCancelOrder) {
  return requests::WithRecord(*this, pCancelOrder, [this](Cancel& cancel) {
    // The ids are kept in a local because the missing-number line below needs answerId as well as
    // the pipeline.
    const requests::RequestIds ids = IdsOf(command::kQuoteCancel);
    RequestPipeline req(*this, ids, cancel.lRequestID, cancel.accountID,
                        {cancel.localOrderID, cancel.qdoOrderID, cancel.instrumentID});
    // NamesAQuote accepts a local number of 0 or more, or a front number above 0. With local -1
    // and front 0 the cancel is refused with NO_ORDID_TO_CONT. With local 0 and front 0 it goes
    // out.
    req.orderRate()
        .fillAccount()
        .textFits(cancel.instrumentID, INVAL_CONTRACT)
        .textFits(cancel.exchangeID, INVAL_EXCHG)
        .noSeparator("accountID", cancel.accountID)
        .noSeparator("instrumentID", cancel.instrumentID)
        .cleanWireText(kQuoteCancelLine, cancel)
        .loggedIn()
        .require(NamesAQuote(cancel), NO_ORDID_TO_CONT, [&] {
          // This line carries both order numbers as the caller gave them, together with the
          // instrument.
          requests::PushMissingOrderIdLine(port_, ids.answerId, cancel.lRequestID, cancel.accountID,
                                           cancel.localOrderID, cancel.qdoOrderID, cancel.instrumentID);
        });
    return req.send(kQuoteCancelLine, cancel, [&](int sent) { records::LogSentRecord(*port_, cancel, sent); });
  });
}

// Asking for a quote is counted by the order rate, as an order would be, and no gap is tested.
int CKORVATraderApiEx::ReqForQuote(KORVAForQuoteField* pForQuote) {
  return requests::WithRecord(*this, pForQuote, [this](ForQuote& ask) {
    const requests::RequestIds ids = IdsOf(command::kForQuote);
    RequestPipeline req(*this, ids, ask.lRequestID, ask.accountID, {kNoOrderNumber, kNoOrderNumber, ask.instrumentID});
    // An empty instrument is refused with INVAL_CONTRACT, the same code that textFits gives an
    // overlong one. Its line has the port's current session id and no order numbers.
    req.orderRate()
        .fillAccount()
        .textFits(ask.instrumentID, INVAL_CONTRACT)
        .noSeparator("accountID", ask.accountID)
        .noSeparator("instrumentID", ask.instrumentID)
        .cleanWireText(kForQuoteLine, ask)
        .loggedIn()
        .require(ask.instrumentID[0] != '\0', INVAL_CONTRACT, [&] {
          requests::PushErrorLine(port_, ids.answerId, ask.lRequestID, port_->sessionId(), ask.accountID,
                                  INVAL_CONTRACT, kNoOrderNumber, kNoOrderNumber, ask.instrumentID);
        });
    return req.send(kForQuoteLine, ask);
  });
}

// The three quote queries all test m_dQuoteLastQryTime. An order-info query that passes therefore
// also sets the time that a following notice or for-quote query is measured against.
int CKORVATraderApiEx::ReqQryQuoteOrderInfo(KORVAQuoteOrderField* pQuoteOrder) {
  return requests::WithRecord(*this, pQuoteOrder, [this](QuoteOrderQuery& query) {
    RequestPipeline req(*this, IdsOf(command::kQryQuoteOrderInfo), query.lRequestID, query.accountID,
                        {query.localOrderID, query.qdoOrderID, query.instrumentID});
    // The gap applies only when neither number names a quote. With local 0 and front 0 the query
    // is held. With local 5 it is not held, whatever the time. No key is remembered, so no
    // callback is given.
    req.queryRate()
        .fillAccount()
        .textFits(query.instrumentID, INVAL_CONTRACT)
        .textFits(query.exchangeID, INVAL_EXCHG)
        .noSeparator("exchangeID", query.exchangeID)
        .noSeparator("accountID", query.accountID)
        .cleanWireText(kQryQuoteOrderInfoLine, query)
        .loggedIn()
        .queryGap(qryGap_.m_dQuoteLastQryTime, GapShare::kFull, [&] { return NamesNoQuote(query); });
    return req.send(kQryQuoteOrderInfoLine, query);
  });
}

int CKORVATraderApiEx::ReqQryQuoteNotice(KORVAQryQuoteNoticeField* pQryQuoteNotice) {
  return requests::WithRecord(*this, pQryQuoteNotice, [this](NoticeQuery& query) {
    // Refusal lines built from these fields name only the instrument, with no order numbers.
    RequestPipeline req(*this, IdsOf(command::kQryQuoteNotice), query.lRequestID, query.accountID,
                        {kNoOrderNumber, kNoOrderNumber, query.instrumentID});
    // The exchange and instrument lines leave the account out; the account line names none.
    const SeparatorLine withoutAccount{kNoOrderNumber, {}, {}};
    // The order of the steps decides which line a refusal writes. The account separator runs
    // before the length and login checks and names local order 0 with no instrument. The exchange
    // and instrument separators run only after login, with kNoOrderNumber and neither account nor
    // instrument.
    req.queryRate()
        .fillAccount()
        .noSeparator("accountID", query.accountID, SeparatorLine{kNoticeAccountLineLocalOrder, {}, {}})
        .textFits(query.exchangeID, INVAL_EXCHG)
        .textFits(query.instrumentID, INVAL_CONTRACT)
        .loggedIn()
        .noSeparator("exchangeID", query.exchangeID, withoutAccount)
        .noSeparator("instrumentID", query.instrumentID, withoutAccount)
        .cleanWireText(kQryQuoteNoticeLine, query)
        .queryGap(qryGap_.m_dQuoteLastQryTime, GapShare::kFull);
    return req.send(kQryQuoteNoticeLine, query);
  });
}

// The steps run rate, account padding, lengths, separators, wire text, then gap. With no login
// step, a session that is not logged in still reaches the gap test on the shared quote time.
int CKORVATraderApiEx::ReqQryForQuote(KORVAQryForQuoteField* pQryForQuote) {
  return requests::WithRecord(*this, pQryForQuote, [this](ForQuoteQuery& query) {
    RequestPipeline req(*this, IdsOf(command::kQryForQuote), query.lRequestID, query.accountID,
                        {kNoOrderNumber, kNoOrderNumber, query.instrumentID});
    // No login check: the front decides.
    req.queryRate()
        .fillAccount()
        .textFits(query.exchangeID, INVAL_EXCHG)
        .textFits(query.instrumentID, INVAL_CONTRACT)
        .noSeparator("exchangeID", query.exchangeID)
        .noSeparator("instrumentID", query.instrumentID)
        .cleanWireText(kQryForQuoteLine, query)
        .queryGap(qryGap_.m_dQuoteLastQryTime, GapShare::kFull);
    return req.send(kQryForQuoteLine, query);
  });
}
