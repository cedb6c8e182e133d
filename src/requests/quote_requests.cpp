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
    KORVA_WIRE_FIELD(Quote, accountID),
    KORVA_WIRE_FIELD(Quote, lRequestID),
    KORVA_WIRE_FIELD(Quote, localOrderID),
    KORVA_WIRE_FIELD(Quote, insertType),
    KORVA_WIRE_FIELD(Quote, instrumentID),
    KORVA_WIRE_FIELD(Quote, quoteID),
    KORVA_WIRE_FIELD(Quote, instrumentType),
    KORVA_WIRE_FIELD(Quote, bOrderAmount),
    KORVA_WIRE_FIELD(Quote, sOrderAmount),
    KORVA_WIRE_FIELD(Quote, bInsertPrice),
    KORVA_WIRE_FIELD(Quote, sInsertPrice),
    KORVA_WIRE_FIELD(Quote, bOpenCloseType),
    KORVA_WIRE_FIELD(Quote, sOpenCloseType),
    KORVA_WIRE_FIELD(Quote, bSpeculator),
    KORVA_WIRE_FIELD(Quote, sSpeculator),
    KORVA_WIRE_FIELD(Quote, stayTime),
    KORVA_WIRE_FIELD(Quote, customCategory));
// clang-format on

// The order cancel's record, with the side of the quote last.
using Cancel = KORVACancelOrderField;
// clang-format off
constexpr auto kQuoteCancelLine = requests::MakeWireLine<Cancel>(
    KORVA_WIRE_FIELD(Cancel, accountID),
    KORVA_WIRE_FIELD(Cancel, qdoOrderID),
    KORVA_WIRE_FIELD(Cancel, localOrderID),
    KORVA_WIRE_FIELD(Cancel, instrumentID),
    KORVA_WIRE_FIELD(Cancel, lRequestID),
    KORVA_WIRE_FIELD(Cancel, sessionID),
    KORVA_WIRE_FIELD(Cancel, exchangeID),
    KORVA_WIRE_FIELD(Cancel, OrderSysID),
    KORVA_WIRE_FIELD(Cancel, buySellType));
// clang-format on

using ForQuote = KORVAForQuoteField;
// clang-format off
constexpr auto kForQuoteLine = requests::MakeWireLine<ForQuote>(
    KORVA_WIRE_FIELD(ForQuote, lRequestID),
    KORVA_WIRE_FIELD(ForQuote, accountID),
    KORVA_WIRE_FIELD(ForQuote, instrumentID));
// clang-format on

using QuoteOrderQuery = KORVAQuoteOrderField;
// clang-format off
constexpr auto kQryQuoteOrderInfoLine = requests::MakeWireLine<QuoteOrderQuery>(
    KORVA_WIRE_FIELD(QuoteOrderQuery, lRequestID),
    KORVA_WIRE_FIELD(QuoteOrderQuery, exchangeID),
    KORVA_WIRE_FIELD(QuoteOrderQuery, accountID),
    KORVA_WIRE_FIELD(QuoteOrderQuery, localOrderID),
    KORVA_WIRE_FIELD(QuoteOrderQuery, qdoOrderID),
    KORVA_WIRE_FIELD(QuoteOrderQuery, orderStatus),
    KORVA_WIRE_FIELD(QuoteOrderQuery, instrumentID));
// clang-format on

using NoticeQuery = KORVAQryQuoteNoticeField;
// clang-format off
constexpr auto kQryQuoteNoticeLine = requests::MakeWireLine<NoticeQuery>(
    KORVA_WIRE_FIELD(NoticeQuery, accountID),
    KORVA_WIRE_FIELD(NoticeQuery, lRequestID),
    KORVA_WIRE_FIELD(NoticeQuery, exchangeID),
    KORVA_WIRE_FIELD(NoticeQuery, instrumentID));
// clang-format on

using ForQuoteQuery = KORVAQryForQuoteField;
// clang-format off
constexpr auto kQryForQuoteLine = requests::MakeWireLine<ForQuoteQuery>(
    KORVA_WIRE_FIELD(ForQuoteQuery, accountID),
    KORVA_WIRE_FIELD(ForQuoteQuery, lRequestID),
    KORVA_WIRE_FIELD(ForQuoteQuery, exchangeID),
    KORVA_WIRE_FIELD(ForQuoteQuery, instrumentID));
// clang-format on

// The notice query's account line carries local order number 0, unlike its other lines.
constexpr long kNoticeAccountLineLocalOrder = 0;

// A local number of 0 still names a quote; only the front's number must be positive.
bool NamesAQuote(const Cancel& cancel) { return cancel.localOrderID >= 0 || cancel.qdoOrderID > 0; }

// A quote order query naming one quote by either number is not held to the gap.
bool NamesNoQuote(const QuoteOrderQuery& query) { return query.localOrderID <= 0 && query.qdoOrderID <= 0; }

}  // namespace

int CKORVATraderApiEx::ReqQuoteInsert(KORVAQuoteInsertField* pQuoteInsert) {
  return requests::WithRecord(*this, pQuoteInsert, [this](Quote& quote) {
    RequestPipeline req(*this, IdsOf(command::kQuoteInsert), quote.lRequestID, quote.accountID,
                        {quote.localOrderID, kNoOrderNumber, quote.instrumentID});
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
    return req.send(kQuoteInsertLine, quote, [&](int sent) { records::LogSentRecord(*port_, quote, sent); });
  });
}

int CKORVATraderApiEx::ReqQuoteCancel(KORVACancelOrderField* pCancelOrder) {
  return requests::WithRecord(*this, pCancelOrder, [this](Cancel& cancel) {
    const requests::RequestIds ids = IdsOf(command::kQuoteCancel);
    RequestPipeline req(*this, ids, cancel.lRequestID, cancel.accountID,
                        {cancel.localOrderID, cancel.qdoOrderID, cancel.instrumentID});
    req.orderRate()
        .fillAccount()
        .textFits(cancel.instrumentID, INVAL_CONTRACT)
        .textFits(cancel.exchangeID, INVAL_EXCHG)
        .noSeparator("accountID", cancel.accountID)
        .noSeparator("instrumentID", cancel.instrumentID)
        .cleanWireText(kQuoteCancelLine, cancel)
        .loggedIn()
        .require(NamesAQuote(cancel), NO_ORDID_TO_CONT, [&] {
          requests::PushMissingOrderIdLine(port_, ids.answerId, cancel.lRequestID, cancel.accountID,
                                           cancel.localOrderID, cancel.qdoOrderID, cancel.instrumentID);
        });
    return req.send(kQuoteCancelLine, cancel, [&](int sent) { records::LogSentRecord(*port_, cancel, sent); });
  });
}

int CKORVATraderApiEx::ReqForQuote(KORVAForQuoteField* pForQuote) {
  return requests::WithRecord(*this, pForQuote, [this](ForQuote& ask) {
    const requests::RequestIds ids = IdsOf(command::kForQuote);
    RequestPipeline req(*this, ids, ask.lRequestID, ask.accountID, {kNoOrderNumber, kNoOrderNumber, ask.instrumentID});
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

int CKORVATraderApiEx::ReqQryQuoteOrderInfo(KORVAQuoteOrderField* pQuoteOrder) {
  return requests::WithRecord(*this, pQuoteOrder, [this](QuoteOrderQuery& query) {
    RequestPipeline req(*this, IdsOf(command::kQryQuoteOrderInfo), query.lRequestID, query.accountID,
                        {query.localOrderID, query.qdoOrderID, query.instrumentID});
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
    RequestPipeline req(*this, IdsOf(command::kQryQuoteNotice), query.lRequestID, query.accountID,
                        {kNoOrderNumber, kNoOrderNumber, query.instrumentID});
    // The exchange and instrument lines leave the account out; the account line names none.
    const SeparatorLine withoutAccount{kNoOrderNumber, {}, {}};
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
