#pragma once

#include <cstdint>

#include "runtime/thread_pool.h"

namespace KORVASTRADOAPI {
class KORVATraderSpi;
}

class CSessionHandle;
class SessionPort;

// The receive loop of one connection, and the dispatcher of received lines to their
// handlers (the dispatcher runs on the callback thread only). The handlers of answers
// and reports are defined in this folder and reach the session only through port_; the
// receive loop (session/receive_loop.cpp), the dispatcher (session/dispatch_table.cpp)
// and the handlers of the session's own lines in session/.
class CRecvTask : public KORVAAPI::CAbstractTask {
 public:
  using Handler = void (CRecvTask::*)(const char* cmd_buf, int buf_len);
  struct CommandHandler {
    int id;
    Handler handler;
  };

  explicit CRecvTask(CSessionHandle* sh);
  // The answer handlers need only `port`; `sh` may be null where no line reaches the
  // session's own handlers (tests of the handlers alone).
  CRecvTask(CSessionHandle* sh, SessionPort* port) : m_sh(sh), port_(port) {}

  void run(void* arg) override;
  // Hands one complete line (without its "\r\n") to the handler of its command id.
  void runIn(const char* buf, int len);

  // Session lines.
  void RtnHeartBeat(const char* cmd_buf, int buf_len);
  void RtnCheckConnect(const char* cmd_buf, int buf_len);
  void RtnDisFrontConnected(const char* cmd_buf, int buf_len);
  void RtnFrontDisconnInfo(const char* cmd_buf, int buf_len);
  void RtnErrorMsg(const char* cmd_buf, int buf_len);
  // Login and logout answers.
  void RspUserLogin(const char* cmd_buf, int buf_len);
  void RspUserLogout(const char* cmd_buf, int buf_len);
  // Order answers and reports.
  void RtnOrder(const char* cmd_buf, int buf_len);
  void RtnMatchedInfo(const char* cmd_buf, int buf_len);
  void RtnCancelOrder(const char* cmd_buf, int buf_len);
  void RtnErrCancelOrder(const char* cmd_buf, int buf_len);
  void RspInsertOrder(const char* cmd_buf, int buf_len);
  void RspCancelOrder(const char* cmd_buf, int buf_len);
  void RspStripCancelOrder(const char* cmd_buf, int buf_len);
  // Position, capital, order, trade, instrument and trade-code query answers. The
  // detail handlers carry the names of the requests they answer.
  void RspQryPosition(const char* cmd_buf, int buf_len);
  void ReqQryPositionDetail(const char* cmd_buf, int buf_len);
  void ReqQryArbitrageCombineDetail(const char* cmd_buf, int buf_len);
  void RspCustomerCapital(const char* cmd_buf, int buf_len);
  void RspQryOrderInfo(const char* cmd_buf, int buf_len);
  void RspQryMatchInfo(const char* cmd_buf, int buf_len);
  void RspQrySpecifyInstrument(const char* cmd_buf, int buf_len);
  void RspArbitrageInstrument(const char* cmd_buf, int buf_len);
  void RspQryExchangeInstrument(const char* cmd_buf, int buf_len);
  void RspQryTradeCode(const char* cmd_buf, int buf_len);
  // Quote answers and reports, and the quote query answers.
  void RtnQuoteInsertOrder(const char* cmd_buf, int buf_len);
  void RtnQuoteCancelOrder(const char* cmd_buf, int buf_len);
  void RtnQuoteMatchedInfo(const char* cmd_buf, int buf_len);
  void RtnErrQuoteCancel(const char* cmd_buf, int buf_len);
  void RtnForQuote(const char* cmd_buf, int buf_len);
  void RspQuoteInsertOrder(const char* cmd_buf, int buf_len);
  void RspQuoteCancelOrder(const char* cmd_buf, int buf_len);
  void RspAskingOrder(const char* cmd_buf, int buf_len);
  void RspQryQuoteOrderInfo(const char* cmd_buf, int buf_len);
  void RspQryQuoteNotice(const char* cmd_buf, int buf_len);
  void RspQryForQuote(const char* cmd_buf, int buf_len);
  // Conditional-order answers and reports.
  void RspExtInsertOrder(const char* cmd_buf, int buf_len);
  void RspExtCancelOrder(const char* cmd_buf, int buf_len);
  void RtnPricesTrigger(const char* cmd_buf, int buf_len);
  void RspQryPricesTrigger(const char* cmd_buf, int buf_len);
  // Option offset, perform offset and exercise-abandon answers and reports.
  void RspQryOptOffset(const char* cmd_buf, int buf_len);
  void RspOptOffset(const char* cmd_buf, int buf_len);
  void RspCancelOptOffset(const char* cmd_buf, int buf_len);
  void RtnOptOffset(const char* cmd_buf, int buf_len);
  void RtnCancelOptOffset(const char* cmd_buf, int buf_len);
  void RspQryPerformOffset(const char* cmd_buf, int buf_len);
  void RspPerformOffset(const char* cmd_buf, int buf_len);
  void RspCancelPerformOffset(const char* cmd_buf, int buf_len);
  void RtnPerformOffset(const char* cmd_buf, int buf_len);
  void RtnCancelPerformOffset(const char* cmd_buf, int buf_len);
  void RspQryAutoExecAband(const char* cmd_buf, int buf_len);
  void RspAutoExecAband(const char* cmd_buf, int buf_len);
  void RspCancelAutoExecAband(const char* cmd_buf, int buf_len);
  void RtnAutoExecAband(const char* cmd_buf, int buf_len);
  void RtnCancelAutoExecAband(const char* cmd_buf, int buf_len);
  // Combination answers and report.
  void RspCombPosi(const char* cmd_buf, int buf_len);
  void RtnCombPosi(const char* cmd_buf, int buf_len);
  void RspQryCombPosition(const char* cmd_buf, int buf_len);
  void RspQryCombInstrument(const char* cmd_buf, int buf_len);
  // Bank-futures transfer answers and reports, and the bank query answers.
  void RspTransferMoneyByFuture(const char* cmd_buf, int buf_len);
  void RtnTransferMoneyByFuture(const char* cmd_buf, int buf_len);
  void RspQryTransferBank(const char* cmd_buf, int buf_len);
  void RspQryTransferSerial(const char* cmd_buf, int buf_len);
  void RtnRepealFromFutureToBankByBank(const char* cmd_buf, int buf_len);
  // Exchange status, exchange rate and market data.
  void RspQryExchangeStatus(const char* cmd_buf, int buf_len);
  void RtnExchangeStatus(const char* cmd_buf, int buf_len);
  void RspQryExchangeRate(const char* cmd_buf, int buf_len);
  void RspQryMktData(const char* cmd_buf, int buf_len);
  // Account-service answers and the trading-notice report. The equity-mode handler
  // carries the name the front gives the line.
  void RtnTradingDay(const char* cmd_buf, int buf_len);
  void RspConfirmProductInfo(const char* cmd_buf, int buf_len);
  void RspFloatProfitLoss(const char* cmd_buf, int buf_len);
  void RtnTradingNotice(const char* cmd_buf, int buf_len);
  void RspQryTradingNotice(const char* cmd_buf, int buf_len);
  void RspResetPassword(const char* cmd_buf, int buf_len);
  void RspQryBill(const char* cmd_buf, int buf_len);
  void RspBillConfirm(const char* cmd_buf, int buf_len);
  void RspQryBillConfirm(const char* cmd_buf, int buf_len);
  void RspSubmitUserSystemInfo(const char* cmd_buf, int buf_len);
  // Lines the application gets no callback for.
  void RtnExtOrderInfo(const char* cmd_buf, int buf_len);
  void RspQryMatchTrigger(const char* cmd_buf, int buf_len);
  void RspQryProfitLoss(const char* cmd_buf, int buf_len);
  void RspQryArbitrage(const char* cmd_buf, int buf_len);

 protected:
  CSessionHandle* m_sh;
  SessionPort* port_;
  KORVASTRADOAPI::KORVATraderSpi* mspi_ = nullptr;
  std::uint64_t lineConnection_ = 0;  // the connection the current line was read from
  bool lineIsLocal_ = false;          // the current line was made by the library itself
};

// The command-id table of every line the library handles, ascending by id.
extern const CRecvTask::CommandHandler kCommandHandlers[];
extern const int kCommandHandlerCount;
