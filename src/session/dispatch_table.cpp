// The dispatcher: which handler each received line goes to, by its command id.
#include <algorithm>

#include "port/command_ids.h"
#include "responses/recv_task.h"
#include "session/session_handle.h"
#include "wire/field_codec.h"

// One row per command id the front sends (and the local disconnect line), ascending:
// the dispatcher searches it by halves, and the build fails when the order breaks.
// Ids without a row are dropped.
constexpr CRecvTask::CommandHandler kCommandHandlers[] = {
    {command::kOrderReport, &CRecvTask::RtnOrder},
    {command::kTradeReport, &CRecvTask::RtnMatchedInfo},
    {command::kCancelReport, &CRecvTask::RtnCancelOrder},
    {command::kCancelErrorReport, &CRecvTask::RtnErrCancelOrder},
    {command::kQuoteInsertReport, &CRecvTask::RtnQuoteInsertOrder},
    {command::kQuoteCancelReport, &CRecvTask::RtnQuoteCancelOrder},
    {command::kQuoteTradeReport, &CRecvTask::RtnQuoteMatchedInfo},
    {command::kQuoteCancelErrorReport, &CRecvTask::RtnErrQuoteCancel},
    {command::kPricesTriggerReport, &CRecvTask::RtnPricesTrigger},
    {command::kForQuoteReport, &CRecvTask::RtnForQuote},
    {command::kHeartBeat, &CRecvTask::RtnHeartBeat},
    {command::kCheckConnect, &CRecvTask::RtnCheckConnect},
    {command::kTradingDay, &CRecvTask::RtnTradingDay},
    {command::kConfirmProductInfo, &CRecvTask::RspConfirmProductInfo},
    {command::kQryExchangeStatus, &CRecvTask::RspQryExchangeStatus},
    {command::kExchangeStatusReport, &CRecvTask::RtnExchangeStatus},
    {command::kDisconnected, &CRecvTask::RtnDisFrontConnected},
    {command::kSessionEnd, &CRecvTask::RtnFrontDisconnInfo},
    {command::kQryDepthMarketData, &CRecvTask::RspQryMktData},
    {command::kInsertOrderAnswer, &CRecvTask::RspInsertOrder},
    {command::kCancelOrderAnswer, &CRecvTask::RspCancelOrder},
    {command::kErrorReport, &CRecvTask::RtnErrorMsg},
    {command::kQryCustomerCapital, &CRecvTask::RspCustomerCapital},
    {command::kQryPosition, &CRecvTask::RspQryPosition},
    {command::kQryOrderInfo, &CRecvTask::RspQryOrderInfo},
    {command::kQryMatchInfo, &CRecvTask::RspQryMatchInfo},
    {command::kQrySpecifyInstrument, &CRecvTask::RspQrySpecifyInstrument},
    {command::kQryArbitrageInstrument, &CRecvTask::RspArbitrageInstrument},
    {command::kQryExchangeInstrument, &CRecvTask::RspQryExchangeInstrument},
    {command::kQryExchangeRate, &CRecvTask::RspQryExchangeRate},
    {command::kQryPositionDetail, &CRecvTask::ReqQryPositionDetail},
    {command::kExtOrderReport, &CRecvTask::RtnExtOrderInfo},
    {command::kQryArbitrageCombineDetail, &CRecvTask::ReqQryArbitrageCombineDetail},
    {command::kQryOptOffset, &CRecvTask::RspQryOptOffset},
    {command::kQryPerformOffset, &CRecvTask::RspQryPerformOffset},
    {command::kQryCombPosition, &CRecvTask::RspQryCombPosition},
    {command::kQryAutoExecAband, &CRecvTask::RspQryAutoExecAband},
    {command::kQryCombInstrument, &CRecvTask::RspQryCombInstrument},
    {command::kResetPassword, &CRecvTask::RspResetPassword},
    {command::kLogin, &CRecvTask::RspUserLogin},
    {command::kLogout, &CRecvTask::RspUserLogout},
    {command::kQryTradingNotice, &CRecvTask::RspQryTradingNotice},
    {command::kTradingNoticeReport, &CRecvTask::RtnTradingNotice},
    {command::kTransferAnswer, &CRecvTask::RspTransferMoneyByFuture},
    {command::kQryTransferBank, &CRecvTask::RspQryTransferBank},
    {command::kQryTransferSerial, &CRecvTask::RspQryTransferSerial},
    {command::kTransferReport, &CRecvTask::RtnTransferMoneyByFuture},
    {command::kRepealTransferReport, &CRecvTask::RtnRepealFromFutureToBankByBank},
    {command::kQryTradeCode, &CRecvTask::RspQryTradeCode},
    {command::kEquityComputMode, &CRecvTask::RspFloatProfitLoss},
    {command::kBillConfirm, &CRecvTask::RspBillConfirm},
    {command::kQryBill, &CRecvTask::RspQryBill},
    {command::kQryBillConfirm, &CRecvTask::RspQryBillConfirm},
    {command::kQuoteInsert, &CRecvTask::RspQuoteInsertOrder},
    {command::kQuoteCancel, &CRecvTask::RspQuoteCancelOrder},
    {command::kQryQuoteOrderInfo, &CRecvTask::RspQryQuoteOrderInfo},
    {command::kQryQuoteNotice, &CRecvTask::RspQryQuoteNotice},
    {command::kQryForQuote, &CRecvTask::RspQryForQuote},
    {command::kCombPosi, &CRecvTask::RspCombPosi},
    {command::kCombPosiReport, &CRecvTask::RtnCombPosi},
    {command::kPerformOffset, &CRecvTask::RspPerformOffset},
    {command::kPerformOffsetReport, &CRecvTask::RtnPerformOffset},
    {command::kCancelPerformOffset, &CRecvTask::RspCancelPerformOffset},
    {command::kCancelPerformOffsetReport, &CRecvTask::RtnCancelPerformOffset},
    {command::kOptOffset, &CRecvTask::RspOptOffset},
    {command::kOptOffsetReport, &CRecvTask::RtnOptOffset},
    {command::kCancelOptOffset, &CRecvTask::RspCancelOptOffset},
    {command::kCancelOptOffsetReport, &CRecvTask::RtnCancelOptOffset},
    {command::kAutoExecAband, &CRecvTask::RspAutoExecAband},
    {command::kAutoExecAbandReport, &CRecvTask::RtnAutoExecAband},
    {command::kCancelAutoExecAband, &CRecvTask::RspCancelAutoExecAband},
    {command::kCancelAutoExecAbandReport, &CRecvTask::RtnCancelAutoExecAband},
    {command::kForQuote, &CRecvTask::RspAskingOrder},
    {command::kCancelAllOrder, &CRecvTask::RspStripCancelOrder},
    {command::kConditionalOrderAnswer, &CRecvTask::RspExtInsertOrder},
    {command::kCancelExtOrder, &CRecvTask::RspExtCancelOrder},
    {command::kExtOrderOtherAnswer, &CRecvTask::RspQryPricesTrigger},
    {command::kMatchTriggerAnswer, &CRecvTask::RspQryMatchTrigger},
    {command::kProfitLossAnswer, &CRecvTask::RspQryProfitLoss},
    {command::kArbitrageAnswer, &CRecvTask::RspQryArbitrage},
    {command::kSubmitUserSystemInfo, &CRecvTask::RspSubmitUserSystemInfo},
};
// Derived from the array's size, so adding a row needs no other change; both the order check and
// the lookup take their bound from it.
const int kCommandHandlerCount = sizeof kCommandHandlers / sizeof kCommandHandlers[0];

namespace {

// constexpr so that the static_assert below can run it while compiling; it compares each
// neighbouring pair, so a repeated id fails as surely as one out of order.
constexpr bool StrictlyAscending(const CRecvTask::CommandHandler* rows, int count) {
  for (int i = 1; i < count; ++i) {
    // Uses >= rather than >: ids 5, 7, 7 fail at the third row, because 7 >= 7.
    if (rows[i - 1].id >= rows[i].id) return false;
  }
  // A table of zero or one row passes, since the loop body never runs.
  return true;
}

// findHandler's lower_bound relies on this order: in a misordered table the search could step past
// a row and drop its lines with no error.
static_assert(StrictlyAscending(kCommandHandlers, kCommandHandlerCount),
              "command handlers must be listed by ascending id, each id once");

// The command id at the start of a line, read as atoi reads a number; 0 when there is
// none. A number beyond every id stays beyond them all.
int commandId(const char* buf, int len) { return wire_detail::ClampTo<int>(wire_detail::ParseLong(buf, buf + len)); }

// Binary search over kCommandHandlers; returns nullptr for an id that has no row, and the caller
// then drops the line.
CRecvTask::Handler findHandler(int id) {
  using CommandHandler = CRecvTask::CommandHandler;
  const CommandHandler* end = kCommandHandlers + kCommandHandlerCount;
  // The comparator sets a row's id against a plain int, so the search needs no CommandHandler made
  // for the key; it yields the first row whose id is not below `id`.
  const CommandHandler* row =
      std::lower_bound(kCommandHandlers, end, id, [](const CommandHandler& h, int want) { return h.id < want; });
  // Both tests are needed: `row == end` when the id is above the last row's, and `row->id != id`
  // when it falls between two rows, as 6 would between rows 5 and 7.
  return row != end && row->id == id ? row->handler : nullptr;
}

}  // namespace

// port_ is built from the same session handle as m_sh.
CRecvTask::CRecvTask(CSessionHandle* sh) : m_sh(sh), port_(sh) {}

// Runs once for each complete line: looks up the handler by the line's leading command id and
// calls it with the whole line.
void CRecvTask::runIn(const char* buf, int len) {
  // The callback object is read afresh for each line and kept in mspi_, so a whole handler works
  // with one pointer; handlers such as RspUserLogin call mspi_ without checking it.
  mspi_ = m_sh->m_pSpi.load();
  // With no callback object set, the line is dropped before it is parsed, which is what keeps
  // mspi_ non-null inside every handler.
  if (mspi_ == nullptr) return;
  // A line with no leading number gives id 0; whatever the id, an id with no row gives no handler.
  const Handler handler = findHandler(commandId(buf, len));
  // Called through a member-function pointer, the handler gets the line with its id still at the
  // front, which is why RspUserLogin skips one field first.
  if (handler != nullptr) (this->*handler)(buf, len);
}
