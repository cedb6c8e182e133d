#ifndef KORVA_TRADER_API_H
#define KORVA_TRADER_API_H

#include "KORVAApiStruct.h"

// The library hides its symbols by default; the classes below are its binary interface.
#ifndef KORVA_TRADER_API_EXPORT
#define KORVA_TRADER_API_EXPORT __attribute__((visibility("default")))
#endif

namespace KORVASTRADOAPI {

// Callbacks of one API object, all run on its callback thread, one at a time, in the
// order the lines were queued. A record pointer is valid only during the call; the
// error pointer is null unless the answer reports an error; endFlag marks the last line
// of a query answer (the front flags it with 1) and is true with an error. The order of
// the virtual methods is the binary interface that compiled applications use: never
// reorder, insert or remove one. The bodies are empty so an application overrides only
// what it needs.
class KORVA_TRADER_API_EXPORT KORVATraderSpi {
 public:
  // slot 0
  virtual void OnFrontConnected() {}
  // slot 1
  virtual void OnFrontDisconnected(int /*nReason*/) {}
  // slot 2
  virtual void OnRspUserLogin(KORVAUserLoginInfoRtnField* /*pUserLoginInfoRtn*/, KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 3
  virtual void OnRspUserLogout(KORVAUserLogoutInfoRtnField* /*pUserLogoutInfoRtn*/, KORVAErrorRtnField* /*pErrorRtn*/) {
  }
  // slot 4
  virtual void OnRspInsertOrder(KORVAOrderRspDataRtnField* /*pOrderRspDataRtn*/, KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 5: the answer to ReqCancelOrder; with pErrorRtn, the cancel was refused, by the
  // library's checks or by the front.
  virtual void OnRspCancelOrder(KORVAOrderRspDataRtnField* /*pOrderRspDataRtn*/, KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 6
  virtual void OnRtnErrorMsg(KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 7
  virtual void OnRtnMatchedInfo(KORVAMatchRtnField* /*pMatchRtn*/) {}
  // slot 8
  virtual void OnRtnOrder(KORVAOrderRtnField* /*pOrderRtn*/) {}
  // slot 9
  virtual void OnRtnCancelOrder(KORVAOrderCanceledRtnField* /*pOrderCanceledRtn*/) {}
  // slot 10
  virtual void OnRspQryOrderInfo(KORVAOrderCommRtnField* /*pOrderCommRtn*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                 bool /*endFlag*/) {}
  // slot 11
  virtual void OnRspQryMatchInfo(KORVAMatchedRtnField* /*pMatchedRtn*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                 bool /*endFlag*/) {}
  // slot 12
  virtual void OnRspQryPosition(KORVAPositionInfoRtnField* /*pPositionInfoRtn*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                bool /*endFlag*/) {}
  // slot 13
  virtual void OnRspCustomerCapital(KORVACapitalInfoRtnField* /*pCapitalInfoRtn*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                    bool /*endFlag*/) {}
  // slot 14
  virtual void OnRspQryExchangeInstrument(KORVAExchangeInstrumentRtnField* /*pExchangeInstrumentRtn*/,
                                          KORVAErrorRtnField* /*pErrorRtn*/, bool /*endFlag*/) {}
  // slot 15
  virtual void OnRspArbitrageInstrument(KORVAAbiInstrumentRtnField* /*pAbiInstrumentRtn*/,
                                        KORVAErrorRtnField* /*pErrorRtn*/, bool /*endFlag*/) {}
  // slot 16
  virtual void OnRspQrySpecifyInstrument(KORVAInstrumentRtnField* /*pInstrumentRtn*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                         bool /*endFlag*/) {}
  // slot 17
  virtual void OnRspQryPositionDetail(KORVAPositionDetailRtnField* /*pPositionDetailRtn*/,
                                      KORVAErrorRtnField* /*pErrorRtn*/, bool /*endFlag*/) {}
  // slot 18
  virtual void OnRtnTradingNotice(KORVATradingNoticeInfoField* /*pTradingNoticeInfo*/) {}
  // slot 19
  virtual void OnRspResetPassword(KORVAResetPwdRspField* /*pResetPwdRsp*/, KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 20
  virtual void OnRspQryTradeCode(KORVAQryTradeCodeRtnField* /*pQryTradeCodeRtn*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                 bool /*endFlag*/) {}
  // slot 21
  virtual void OnRspBillConfirm(KORVABillConfirmRspField* /*pBillConfirmRsp*/, KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 22
  virtual void OnRspEquityComputMode(KORVAEquityComputModeRtnField* /*pEquityComputModeRtn*/) {}
  // slot 23
  virtual void OnRspQryBill(KORVAQryBillRtnField* /*pQryBillRtn*/, KORVAErrorRtnField* /*pErrorRtn*/,
                            bool /*endFlag*/) {}
  // slot 24
  virtual void OnRspConfirmProductInfo(KORVAProductRtnField* /*pProductRtn*/) {}
  // slot 25
  virtual void OnRtnTradingDay(KORVATradingDayRtnField* /*pTradingDayRtn*/) {}
  // slot 26
  virtual void OnRspQuoteInsertOrder(KORVAQuoteRspField* /*pQuoteRsp*/, KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 27
  virtual void OnRtnQuoteInsertOrder(KORVAQuoteRtnField* /*pQuoteRtn*/) {}
  // slot 28: the answer to ReqQuoteCancel; with pErrorRtn, the cancel was refused, by the
  // library's checks or by the front.
  virtual void OnRspQuoteCancelOrder(KORVAQuoteRspField* /*pQuoteRsp*/, KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 29
  virtual void OnRtnQuoteCancelOrder(KORVAQuoteCanceledRtnField* /*pQuoteCanceledRtn*/) {}
  // slot 30
  virtual void OnRtnQuoteMatchedInfo(KORVAQuoteMatchRtnField* /*pQuoteMatchRtn*/) {}
  // slot 31
  virtual void OnRspCancelAllOrder(KORVACancelAllOrderRspField* /*pCancelAllOrderRsp*/,
                                   KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 32
  virtual void OnRspQryQuoteNotice(KORVAQryQuoteNoticeRtnField* /*pQryQuoteNoticeRtn*/,
                                   KORVAErrorRtnField* /*pErrorRtn*/, bool /*endFlag*/) {}
  // slot 33
  virtual void OnRspForQuote(KORVAForQuoteRspField* /*pForQuoteRsp*/, KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 34
  virtual void OnRtnForQuote(KORVAForQuoteRtnField* /*pForQuoteRtn*/) {}
  // slot 35
  virtual void OnRspQryQuoteOrderInfo(KORVAQuoteOrderRtnField* /*pQuoteOrderRtn*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                      bool /*endFlag*/) {}
  // slot 36
  virtual void OnRspQryForQuote(KORVAQryForQuoteRtnField* /*pQryForQuoteRtn*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                bool /*endFlag*/) {}
  // slot 37
  virtual void OnRspQryTransferBank(KORVATransferBankRspField* /*pTransferBankRsp*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                    bool /*endFlag*/) {}
  // slot 38
  virtual void OnRspQryTransferSerial(KORVATransferSerialRspField* /*pTransferSerialRsp*/,
                                      KORVAErrorRtnField* /*pErrorRtn*/, bool /*endFlag*/) {}
  // slot 39
  virtual void OnRspFromBankToFutureByFuture(KORVATransferRspField* /*pTransferRsp*/,
                                             KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 40
  virtual void OnRspFromFutureToBankByFuture(KORVATransferRspField* /*pTransferRsp*/,
                                             KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 41
  virtual void OnRtnFromBankToFutureByFuture(KORVATransferRtnField* /*pTransferRtn*/,
                                             KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 42
  virtual void OnRtnFromFutureToBankByFuture(KORVATransferRtnField* /*pTransferRtn*/,
                                             KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 43
  virtual void OnRtnRepealFromFutureToBankByBank(KORVARepealRtnField* /*pRepealRtn*/) {}
  // slot 44
  virtual void OnRspQryExchangeStatus(KORVAExchangeStatusRspField* /*pExchangeStatusRsp*/) {}
  // slot 45
  virtual void OnRtnExchangeStatus(KORVAExchangeStatusRtnField* /*pExchangeStatusRtn*/) {}
  // slot 46
  virtual void OnRspQryMktData(KORVADepthMarketDataField* /*pDepthMarketData*/, KORVAErrorRtnField* /*pErrorRtn*/,
                               bool /*endFlag*/) {}
  // slot 47
  virtual void OnRspQryExchangeRate(KORVAExchangeRateField* /*pExchangeRate*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                    bool /*endFlag*/) {}
  // slot 48
  virtual void OnRspQryPricesTrigger(KORVAQryPricesTriggerField* /*pQryPricesTrigger*/,
                                     KORVAErrorRtnField* /*pErrorRtn*/, bool /*endFlag*/) {}
  // slot 49
  virtual void OnRspExtInsertOrder(KORVAExtOrderRspDataField* /*pExtOrderRspData*/, KORVAErrorRtnField* /*pErrorRtn*/) {
  }
  // slot 50
  virtual void OnRspExtCancelOrder(KORVAExtOrderRspDataField* /*pExtOrderRspData*/, KORVAErrorRtnField* /*pErrorRtn*/) {
  }
  // slot 51
  virtual void OnRtnPricesTrigger(KORVAPricesTriggerRtnField* /*pPricesTriggerRtn*/) {}
  // slot 52: an order cancel that failed later, after its answer, with the reason as text
  // in errorMsg; it carries no request id. A refused cancel comes to OnRspCancelOrder.
  virtual void OnRtnErrCancelOrder(KORVAOrderCancelErrField* /*pOrderCancelErr*/) {}
  // slot 53: a quote cancel that failed later, after its answer, with the reason as text
  // in errorMsg; it carries no request id. A refused cancel comes to OnRspQuoteCancelOrder.
  virtual void OnRtnErrQuoteCancel(KORVAQuoteCancelErrField* /*pQuoteCancelErr*/) {}
  // slot 54
  virtual void OnRspQryBillConfirm(KORVAQryBillConfirmRspField* /*pQryBillConfirmRsp*/,
                                   KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 55
  virtual void OnRspQryTradingNotice(KORVATradingNoticeField* /*pTradingNotice*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                     bool /*endFlag*/) {}
  // slot 56
  virtual void OnRspQryArbitrageCombineDetail(KORVAArbitrageCombineDetailRtnField* /*pArbitrageCombineDetailRtn*/,
                                              KORVAErrorRtnField* /*pErrorRtn*/, bool /*endFlag*/) {}
  // slot 57
  virtual void OnRspQryPerformOffset(KORVARspPerformOffsetField* /*pRspPerformOffset*/,
                                     KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 58
  virtual void OnRspPerformOffset(KORVARspPerformOffsetField* /*pRspPerformOffset*/,
                                  KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 59
  virtual void OnRtnPerformOffset(KORVARtnPerformOffsetField* /*pRtnPerformOffset*/) {}
  // slot 60
  virtual void OnRspCancelPerformOffset(KORVARspPerformOffsetField* /*pRspPerformOffset*/,
                                        KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 61
  virtual void OnRtnCancelPerformOffset(KORVARtnPerformOffsetField* /*pRtnPerformOffset*/) {}
  // slot 62
  virtual void OnRspQryOptOffset(KORVARspOptOffsetField* /*pRspOptOffset*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                 bool /*endFlag*/) {}
  // slot 63
  virtual void OnRspOptOffset(KORVARspOptOffsetField* /*pRspOptOffset*/, KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 64
  virtual void OnRtnOptOffset(KORVARtnOptOffsetField* /*pRtnOptOffset*/) {}
  // slot 65
  virtual void OnRspCancelOptOffset(KORVARspOptOffsetField* /*pRspOptOffset*/, KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 66
  virtual void OnRtnCancelOptOffset(KORVARtnOptOffsetField* /*pRtnOptOffset*/) {}
  // slot 67
  virtual void OnRspAutoExecAband(KORVARspAutoExecAbandField* /*pRspAutoExecAband*/,
                                  KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 68
  virtual void OnRtnAutoExecAband(KORVARtnAutoExecAbandField* /*pRtnAutoExecAband*/) {}
  // slot 69
  virtual void OnRspCancelAutoExecAband(KORVARspAutoExecAbandField* /*pRspAutoExecAband*/,
                                        KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 70
  virtual void OnRtnCancelAutoExecAband(KORVARtnAutoExecAbandField* /*pRtnAutoExecAband*/) {}
  // slot 71
  virtual void OnRspQryAutoExecAband(KORVARspAutoExecAbandField* /*pRspAutoExecAband*/,
                                     KORVAErrorRtnField* /*pErrorRtn*/, bool /*endFlag*/) {}
  // slot 72
  virtual void OnRspQryCombPosition(KORVARspCombPositionField* /*pRspCombPosition*/, KORVAErrorRtnField* /*pErrorRtn*/,
                                    bool /*endFlag*/) {}
  // slot 73
  virtual void OnRspQryCombInstrument(KORVARspCombInstrumentField* /*pRspCombInstrument*/,
                                      KORVAErrorRtnField* /*pErrorRtn*/, bool /*endFlag*/) {}
  // slot 74
  virtual void OnRspCombPosi(KORVARspCombPosiField* /*pRspCombPosi*/, KORVAErrorRtnField* /*pErrorRtn*/) {}
  // slot 75
  virtual void OnRtnCombPosi(KORVARtnCombPosiField* /*pRtnCombPosi*/) {}
  // slot 76
  virtual void OnRspSubmitUserSystemInfo(KORVASubmitUserSystemInfoRspField* /*pSubmitUserSystemInfoRsp*/,
                                         KORVAErrorRtnField* /*pErrorRtn*/) {}

 protected:
  // Not virtual: a virtual destructor would take the first slots ahead of the callbacks.
  // Protected, so the object is never deleted through this base.
  ~KORVATraderSpi() {}
};

// One connection to a front and the requests sent over it. Create it with
// CreateKORVATraderApi and end it with Release, best from a thread of the application's
// own (see Release for a call from inside a callback). A request
// method returns 0 when its line was sent, -1 when the session is disconnected or the send
// failed, and a negative error code when it refused the record locally. Most local
// refusals also reach the request's answer callback; one made before the first Init
// connects waits for the callback object that Init registers (refusals of a member that
// holds a separator, of a price and of a bank-futures transfer do not). As with the
// callbacks, the order of the virtual methods is fixed for good.
// Every error code by name: KORVAApiError.h; with its texts: docs/ERROR_CODES.md, installed
// as share/doc/KORVATraderApi/docs/ERROR_CODES.md.
//
// After a lost connection (OnFrontDisconnected) and until the next connect, a request
// that no other check refuses sends nothing. It returns -31 (NOT_LOGIN, with an error
// answer like any login refusal) when it needs a login, else -1 with no error answer
// (having counted for its rate rule and its gap). The receive thread marks the session
// disconnected and clears the login count in one step before it queues the disconnect,
// so this holds inside OnFrontDisconnected already; a login answer read before the loss
// and handled after it counts no login. A request that needs a login goes out only on the
// connection that its login check found logged in, and only while that login stands:
// one that passed its check and then waited to be sent while an Init (the application's
// or the monitor's reconnect) replaced the connection returns -31 with its error answer,
// as if its check had failed then, and sends nothing, even when the new connection has
// logged in meanwhile. ReqUserLogin and ReqResetPassword seal their secrets with the
// session key of the connection current when they are called, and their line goes out
// only on that connection: called from a lost connection until the next OnFrontConnected,
// or sealed and then kept waiting while an Init replaced the connection, they send nothing
// and return -1 with no error answer.
//
// Each request method's comment says what it asks, the callback that answers it (once per
// line of a query answer), the reports that may follow, and three local checks. A refusal
// by the front, like the library's refusals that are answered (above), comes to the answer
// callback with the error; a report tells what became of the request after its answer, and
// the two failure reports (OnRtnErrCancelOrder, OnRtnErrQuoteCancel) carry a cancel that
// failed only then. The checks:
// - Rate: order rule, query rule or none. Once connected, the front sets how many requests
//   of the order kind and of the query kind one window of time admits (nothing is limited
//   before); a request beyond that is refused with -12 (order rule) or -11 (query rule).
// - Login: needed or not needed. A request that needs one, made while the session counts
//   no login (before the first login answer, after the logout answer, from a lost
//   connection until the next login answer), is refused with the code named there (-31,
//   NOT_LOGIN, or -35 for ReqUserLogout), "with an error answer": the refusal also
//   reaches its answer callback. One that needs none is sent whatever the login state,
//   and the front answers it.
// - Gap: full, half or quarter of the front's minimum query gap (985 ms until the front
//   sets another), and when a query of the kind is checked. A checked query is refused
//   with -11 when a checked query of its kind passed less than that time before; otherwise
//   it passes and the gap starts again from it. A query that is not checked is never
//   refused by the gap and starts nothing. "Asked last" is the value of the last query of
//   the kind that passed its checks, checked or not (empty texts and instrument type 0 on
//   a new object); methods that share that time or value are named. The statement ends
//   with which of identical queries in a row (within the gap, on a new object) the gap
//   refuses first: the second when the first is checked; the third when the first asks
//   another value than the one asked last, so that it is not checked and the second is,
//   and starts the gap. A method whose comment names no gap has none.
//
// Threads: the request methods (Req...) are thread-safe; they may be called from any
// thread at once and from inside a callback, since callbacks run with no lock of the
// library held. A request method does not wait for its answer, which comes later as a
// callback. Init blocks and must not be called from a callback. Join blocks until the
// object ends and must not be called from a callback either (the callback thread would
// wait for itself). Release may be called from any thread, a callback included, also
// while other threads are inside request methods, Init or OpenApiLog: those calls return
// normally or with -1, and nothing is freed until they have. A call that starts once
// Release has begun returns -1 at once, without touching the session; a request made
// from a callback is always safe in this way, since Release ends the callback thread
// before it frees the object. Another thread, though, must not start a call that may
// come after Release has returned: the object is gone then (stop those threads' calls,
// then Release).
//
// Signals: whenever one of its threads starts (each API object starts three when it is
// created), and again after a failed connect, send or receive, the library sets SIGPIPE to
// be ignored for the whole process, so that a write to a socket the peer has closed fails
// with EPIPE instead of ending the process. This holds for the application's own writes to
// sockets and pipes too, and a handler or disposition that the application sets for
// SIGPIPE is replaced at those moments. Do not restore the default while an API object
// lives: a front that closes the connection while the library writes to it would then end
// the process.
class KORVA_TRADER_API_EXPORT KORVATraderApi {
 public:
  // Builds an API object; with a non-null directory it keeps one flow file per account
  // there. The object's worker threads start at once.
  static KORVATraderApi* CreateKORVATraderApi(const char* pszFlowPath);

  // Sets the major and minor numbers and returns the full version text.
  static const char* GetVersion(int& nMajorVersion, int& nMinorVersion);

  KORVATraderApi() {}

 protected:
  // slots 0 and 1, so declared ahead of every other virtual method. Protected: Release is
  // the one way to end the object.
  virtual ~KORVATraderApi() {}

 public:
  // slot 2: ends the session and frees the object; it must not be used afterwards, by
  // any thread. At once, later calls are refused with -1 and no further callback is
  // made (one already running finishes); then Release waits for the calls in progress
  // on other threads. From an application thread it returns once the worker threads have
  // ended and the object is freed. Called from inside a callback, it returns at once: the
  // session ends and the object is freed on a thread of the library as soon as that
  // callback has returned. A second Release while the first is still running returns
  // at once.
  virtual void Release() = 0;
  // slot 3: connects to the first front of a ';'-separated list of tcp://host:port
  // entries that passes the check-connect exchange; 0 on success, -1 when none does.
  // Blocks while it tries the entries in turn: per entry up to about 3 s to connect and
  // up to 5 s more for the check-connect answer. Call it from an application thread,
  // never from a callback. 0 at once, with nothing changed, while the session is
  // connected; any other connection it finds (refused by the front, say) it ends with
  // its logins: log in again once OnFrontConnected comes.
  virtual int Init(char* pszFrontAddr, KORVATraderSpi* pSpi) = 0;
  // slot 4: blocks until the object has ended, that is until some thread (or a callback)
  // calls Release; Release does not wait for it. Call it from a thread other than the one
  // that will call Release, and before Release: like any call, one that may come after
  // Release has returned touches freed memory. Never call it from a callback.
  virtual int Join() = 0;
  // slot 5: resume mode of the private flow for the next login.
  virtual void SubscribePrivateTopic(KORVA_TE_RESUME_TYPE nResumeType) = 0;
  // slot 6: turns on the detailed record log, in the named file when none is open yet.
  virtual int OpenApiLog(const char* pszLogFileName) = 0;
  // slot 7: logs an account in. Answer: OnRspUserLogin. Rate: none. Login: not needed.
  virtual int ReqUserLogin(KORVAUserLoginField* pUserLogin) = 0;
  // slot 8: logs the account out. Answer: OnRspUserLogout. Rate: none. Login: needed, else -35
  // with an error answer.
  virtual int ReqUserLogout(KORVAUserLogoutField* pUserLogout) = 0;
  // slot 9: enters an order. Answer: OnRspInsertOrder; reports: OnRtnOrder, OnRtnMatchedInfo.
  // Rate: order rule. Login: needed, else -31 with an error answer.
  virtual int ReqInsertOrder(KORVAInsertOrderField* pInsertOrder) = 0;
  // slot 10: cancels an order named by any of its order numbers. Answer: OnRspCancelOrder,
  // which also carries a refusal of the cancel, by the library or by the front, with the
  // error; reports: OnRtnCancelOrder once the order is cancelled, or OnRtnErrCancelOrder when
  // the cancel fails later, after its answer (the reason in errorMsg). Rate: order rule.
  // Login: needed, else -31 with an error answer.
  virtual int ReqCancelOrder(KORVACancelOrderField* pCancelOrder) = 0;
  // slot 11: queries the account's positions. Answer: OnRspQryPosition. Rate: query rule.
  // Login: needed, else -31 with an error answer. Gap: quarter, when instrumentID is empty or
  // the one asked last (time and instrument shared with ReqQryPositionDetail and
  // ReqQryArbitrageCombineDetail): the third identical query in a row is refused (the second
  // when instrumentID is empty).
  virtual int ReqQryPosition(KORVAPositionField* pPosition) = 0;
  // slot 12: queries the account's capital. Answer: OnRspCustomerCapital. Rate: query rule.
  // Login: needed, else -31 with an error answer. Gap: quarter, when the account is the one
  // asked last: the third identical query in a row is refused.
  virtual int ReqQryCustomerCapital(KORVACapitalField* pCapital) = 0;
  // slot 13: queries the instruments of an exchange. Answer: OnRspQryExchangeInstrument.
  // Rate: query rule. Login: not needed. Gap: full, when exchangeID is empty or the one asked
  // last (time and exchange shared with ReqQryArbitrageInstrument): the third identical query
  // in a row is refused (the second when exchangeID is empty).
  virtual int ReqQryExchangeInstrument(KORVAExchangeInstrumentField* pExchangeInstrument) = 0;
  // slot 14: queries the arbitrage instruments of an exchange.
  // Answer: OnRspArbitrageInstrument. Rate: query rule. Login: not needed. Gap: full, when
  // exchangeID is empty or the one asked last (time and exchange shared with
  // ReqQryExchangeInstrument): the third identical query in a row is refused (the second when
  // exchangeID is empty).
  virtual int ReqQryArbitrageInstrument(KORVAAbiInstrumentField* pAbiInstrument) = 0;
  // slot 15: queries the account's orders. Answer: OnRspQryOrderInfo. Rate: query rule.
  // Login: needed, else -31 with an error answer. Gap: full, when localOrderID and qdoOrderID
  // are 0 or less and instrumentID and instrumentType are those asked last: the third identical
  // query in a row is refused (the second when instrumentID is empty and instrumentType 0).
  virtual int ReqQryOrderInfo(KORVAOrderField* pOrder) = 0;
  // slot 16: queries the account's trades. Answer: OnRspQryMatchInfo. Rate: query rule.
  // Login: needed, else -31 with an error answer. Gap: full, when qdoOrderID is 0 or less and
  // instrumentID and instrumentType are those asked last: the third identical query in a row is
  // refused (the second when instrumentID is empty and instrumentType 0).
  virtual int ReqQryMatchInfo(KORVAMatchField* pMatch) = 0;
  // slot 17: queries the trading parameters of one instrument.
  // Answer: OnRspQrySpecifyInstrument. Rate: none. Login: not needed. Gap: full, when
  // InstrumentID is the one asked last: the third identical query in a row is refused (the
  // second when InstrumentID is empty).
  virtual int ReqQrySpecifyInstrument(KORVASpecificInstrumentField* pSpecificInstrument) = 0;
  // slot 18: queries the account's position details. Answer: OnRspQryPositionDetail.
  // Rate: query rule when instrumentID is empty. Login: needed, else -31 with an error answer.
  // Gap: half, when the instrument asked last is empty or instrumentID (time and instrument
  // shared with ReqQryPosition and ReqQryArbitrageCombineDetail): the second identical query in
  // a row is refused.
  virtual int ReqQryPositionDetail(KORVAPositionDetailField* pPositionDetail) = 0;
  // slot 19: reports the client product and its vendor. Answer: OnRspConfirmProductInfo (a
  // local refusal reaches OnRtnErrorMsg). Rate: none. Login: not needed.
  virtual int ReqConfirmProductInfo(KORVAProductField* pProduct) = 0;
  // slot 20: changes the account password. Answer: OnRspResetPassword. Rate: none.
  // Login: not needed. Gap: full, between any two changes: the second identical request in a
  // row is refused.
  virtual int ReqResetPassword(KORVAResetPwdField* pResetPwd) = 0;
  // slot 21: confirms the bill of a date. Answer: OnRspBillConfirm. Rate: order rule.
  // Login: needed, else -31 with an error answer. Gap: full, when the account is the one asked
  // last (time and account shared with ReqQryTradeCode, time with ReqQryBill): the third
  // identical request in a row is refused.
  virtual int ReqBillConfirm(KORVABillConfirmField* pBillConfirm) = 0;
  // slot 22: queries the account's exchange client codes. Answer: OnRspQryTradeCode.
  // Rate: query rule. Login: needed, else -31 with an error answer. Gap: full, when the account
  // is the one asked last (time and account shared with ReqBillConfirm, time with ReqQryBill):
  // the third identical query in a row is refused.
  virtual int ReqQryTradeCode(KORVAQryTradeCodeField* pQryTradeCode) = 0;
  // slot 23: asks the equity computation mode. Answer: OnRspEquityComputMode (a local refusal
  // reaches OnRtnErrorMsg). Rate: none. Login: needed, else -31 with an error answer.
  // Gap: full, always: the second identical request in a row is refused.
  virtual int ReqEquityComputMode() = 0;
  // slot 24: fetches the bill of a date. Answer: OnRspQryBill. Rate: query rule. Login: needed,
  // else -31 with an error answer. Gap: full, always (time shared with ReqQryTradeCode and
  // ReqBillConfirm): the second identical query in a row is refused.
  virtual int ReqQryBill(KORVAQryBillField* pQryBill) = 0;
  // slot 25: asks the current trading day. Answer: OnRtnTradingDay. Rate: none.
  // Login: not needed.
  virtual int ReqTradingDay(KORVATradingDayField* pTradingDay) = 0;
  // slot 26: queries the quote notices announced on an instrument. Answer: OnRspQryQuoteNotice.
  // Rate: query rule. Login: needed, else -31 with an error answer. Gap: full, always (shared
  // with ReqQryForQuote and ReqQryQuoteOrderInfo): the second identical query in a row is
  // refused.
  virtual int ReqQryQuoteNotice(KORVAQryQuoteNoticeField* pQryQuoteNotice) = 0;
  // slot 27: enters a two-sided quote. Answer: OnRspQuoteInsertOrder;
  // reports: OnRtnQuoteInsertOrder, OnRtnQuoteMatchedInfo. Rate: order rule. Login: needed,
  // else -31 with an error answer.
  virtual int ReqQuoteInsert(KORVAQuoteInsertField* pQuoteInsert) = 0;
  // slot 28: cancels a quote. Answer: OnRspQuoteCancelOrder, which also carries a refusal of
  // the cancel, by the library or by the front, with the error; reports: OnRtnQuoteCancelOrder
  // once the quote is cancelled, or OnRtnErrQuoteCancel when the cancel fails later, after its
  // answer (the reason in errorMsg). Rate: order rule. Login: needed, else -31 with an error
  // answer.
  virtual int ReqQuoteCancel(KORVACancelOrderField* pCancelOrder) = 0;
  // slot 29: cancels every order of an account on one exchange. Answer: OnRspCancelAllOrder,
  // which also carries a refusal of the mass cancel, by the library or by the front, with
  // the error; reports: OnRtnCancelOrder for each order cancelled. Rate: order rule.
  // Login: needed, else -31 with an error answer.
  virtual int ReqCancelAllOrder(KORVACancelAllOrderField* pCancelAllOrder) = 0;
  // slot 30: asks for quotes on an instrument. Answer: OnRspForQuote; reports: OnRtnForQuote.
  // Rate: order rule. Login: needed, else -31 with an error answer.
  virtual int ReqForQuote(KORVAForQuoteField* pForQuote) = 0;
  // slot 31: queries the requests for quote received. Answer: OnRspQryForQuote.
  // Rate: query rule. Login: not needed. Gap: full, always (shared with ReqQryQuoteNotice and
  // ReqQryQuoteOrderInfo): the second identical query in a row is refused.
  virtual int ReqQryForQuote(KORVAQryForQuoteField* pQryForQuote) = 0;
  // slot 32: queries the account's quote orders. Answer: OnRspQryQuoteOrderInfo.
  // Rate: query rule. Login: needed, else -31 with an error answer. Gap: full, when
  // localOrderID and qdoOrderID are 0 or less (shared with ReqQryQuoteNotice and
  // ReqQryForQuote): the second identical query in a row is refused.
  virtual int ReqQryQuoteOrderInfo(KORVAQuoteOrderField* pQuoteOrder) = 0;
  // slot 33: lists the banks registered for the account. Answer: OnRspQryTransferBank.
  // Rate: query rule. Login: needed, else -31 with an error answer. Gap: full, always (shared
  // with ReqQryTransferSerial): the second identical query in a row is refused.
  virtual int ReqQryTransferBank(KORVAQryTransferBankField* pQryTransferBank) = 0;
  // slot 34: lists the account's bank-futures transfer records. Answer: OnRspQryTransferSerial.
  // Rate: query rule. Login: needed, else -31 with an error answer. Gap: full, always (shared
  // with ReqQryTransferBank): the second identical query in a row is refused.
  virtual int ReqQryTransferSerial(KORVAQryTransferSerialField* pQryTransferSerial) = 0;
  // slot 35: moves money from the bank to the futures account (transfer type 1).
  // Answer: OnRspFromBankToFutureByFuture; reports: OnRtnFromBankToFutureByFuture.
  // Rate: order rule. Login: needed, else -31 with an error answer.
  virtual int ReqFromBankToFutureByFuture(KORVAReqTransferField* pReqTransfer) = 0;
  // slot 36: moves money from the futures account to the bank (transfer type 2).
  // Answer: OnRspFromFutureToBankByFuture; reports: OnRtnFromFutureToBankByFuture, and
  // OnRtnRepealFromFutureToBankByBank when the bank reverses it. Rate: order rule.
  // Login: needed, else -31 with an error answer.
  virtual int ReqFromFutureToBankByFuture(KORVAReqTransferField* pReqTransfer) = 0;
  // slot 37: queries the trading status of an exchange. Answer: OnRspQryExchangeStatus (a local
  // refusal reaches OnRtnErrorMsg). Rate: query rule. Login: not needed.
  virtual int ReqQryExchangeStatus(KORVAQryExchangeStatusField* pQryExchangeStatus) = 0;
  // slot 38: queries the depth market data of an instrument or an exchange.
  // Answer: OnRspQryMktData. Rate: query rule. Login: not needed.
  virtual int ReqQryDepthMarketData(KORVAQryDepthMarketDataField* pQryDepthMarketData) = 0;
  // slot 39: queries the exchange rate between two currencies. Answer: OnRspQryExchangeRate.
  // Rate: query rule. Login: not needed. Gap: half, when both currencies are those asked last:
  // the third identical query in a row is refused (the second when both are empty).
  virtual int ReqQryExchangeRate(KORVAQryExchangeRateField* pQryExchangeRate) = 0;
  // slot 40: enters a price-trigger conditional order. Answer: OnRspExtInsertOrder;
  // reports: OnRtnPricesTrigger. Rate: order rule. Login: not needed.
  virtual int ReqPricesTrigger(KORVAPricesTriggerField* pPricesTrigger) = 0;
  // slot 41: queries the account's conditional orders of one kind (extOrderType).
  // Answer: OnRspQryPricesTrigger. Rate: query rule. Login: needed, else -31 with an error
  // answer. Gap: full, when extQdoOrderID is 0 or less: the second identical query in a row is
  // refused. Only kinds other than 2, 3 and 4 (match-trigger, profit-loss, arbitrage) are
  // answered through a callback; for those three kinds neither the front's answer nor a local
  // refusal reaches the application: the result is the only report.
  virtual int ReqQryExtOrder(KORVAQryExtOrderField* pQryExtOrder) = 0;
  // slot 42: cancels a conditional order of any kind. Answer: OnRspExtCancelOrder.
  // Rate: order rule. Login: needed, else -31 with an error answer.
  virtual int ReqCancelExtOrder(KORVACancelExtOrderField* pCancelExtOrder) = 0;
  // slot 43: queries whether the account's bill was confirmed. Answer: OnRspQryBillConfirm.
  // Rate: order rule. Login: needed, else -31 with an error answer.
  virtual int ReqQryBillConfirm(KORVAQryBillConfirmField* pQryBillConfirm) = 0;
  // slot 44: queries the trading notices of an account. Answer: OnRspQryTradingNotice.
  // Rate: order rule. Login: not needed.
  virtual int ReqQryTradingNotice(KORVAQryTradingNoticeField* pQryTradingNotice) = 0;
  // slot 45: queries the account's arbitrage combination details.
  // Answer: OnRspQryArbitrageCombineDetail. Rate: query rule when instrumentID is empty.
  // Login: needed, else -31 with an error answer. Gap: half, when the instrument asked last is
  // empty or instrumentID (time and instrument shared with ReqQryPosition and
  // ReqQryPositionDetail): the second identical query in a row is refused.
  virtual int ReqQryArbitrageCombineDetail(KORVAArbitrageCombineDetailField* pArbitrageCombineDetail) = 0;
  // slot 46: sets the perform offset of an exchange. Answer: OnRspPerformOffset;
  // reports: OnRtnPerformOffset. Rate: order rule. Login: needed, else -31 with an error
  // answer.
  virtual int ReqPerformOffset(KORVAPerformOffsetField* pPerformOffset) = 0;
  // slot 47: cancels the perform offset of an exchange. Answer: OnRspCancelPerformOffset;
  // reports: OnRtnCancelPerformOffset. Rate: order rule. Login: needed, else -31 with an error
  // answer.
  virtual int ReqCancelPerformOffset(KORVAPerformOffsetField* pPerformOffset) = 0;
  // slot 48: queries the account's perform offset settings. Answer: OnRspQryPerformOffset.
  // Rate: none. Login: needed, else -31 with an error answer. Gap: half, when nothing was asked
  // yet or the account is the one asked last: the second identical query in a row is refused.
  virtual int ReqQryPerformOffset(KORVAQryPerformOffsetField* pQryPerformOffset) = 0;
  // slot 49: sets the option offset of an instrument. Answer: OnRspOptOffset;
  // reports: OnRtnOptOffset. Rate: order rule. Login: needed, else -31 with an error answer.
  virtual int ReqOptOffset(KORVAOptOffsetField* pOptOffset) = 0;
  // slot 50: cancels the option offset of an instrument. Answer: OnRspCancelOptOffset;
  // reports: OnRtnCancelOptOffset. Rate: order rule. Login: needed, else -31 with an error
  // answer.
  virtual int ReqCancelOptOffset(KORVAOptOffsetField* pOptOffset) = 0;
  // slot 51: queries the account's option offset settings. Answer: OnRspQryOptOffset.
  // Rate: query rule when instrumentID is empty. Login: needed, else -31 with an error answer.
  // Gap: half, when the instrument asked last is empty or instrumentID: the second identical
  // query in a row is refused.
  virtual int ReqQryOptOffset(KORVAQryOptOffsetField* pQryOptOffset) = 0;
  // slot 52: abandons the automatic exercise of an instrument. Answer: OnRspAutoExecAband;
  // reports: OnRtnAutoExecAband. Rate: order rule. Login: needed, else -31 with an error
  // answer.
  virtual int ReqAutoExecAband(KORVAAutoExecAbandField* pAutoExecAband) = 0;
  // slot 53: withdraws that abandonment. Answer: OnRspCancelAutoExecAband;
  // reports: OnRtnCancelAutoExecAband. Rate: order rule. Login: needed, else -31 with an error
  // answer.
  virtual int ReqCancelAutoExecAband(KORVAAutoExecAbandField* pAutoExecAband) = 0;
  // slot 54: queries the account's automatic exercise abandonments.
  // Answer: OnRspQryAutoExecAband. Rate: none. Login: needed, else -31 with an error answer.
  // Gap: half, when the instrument asked last is empty or instrumentID: the second identical
  // query in a row is refused.
  virtual int ReqQryAutoExecAband(KORVAQryAutoExecAbandField* pQryAutoExecAband) = 0;
  // slot 55: queries the account's combination positions. Answer: OnRspQryCombPosition.
  // Rate: none. Login: needed, else -31 with an error answer. Gap: half, when the combination
  // instrument asked last is empty or comInstrumentID: the second identical query in a row is
  // refused.
  virtual int ReqQryCombPosition(KORVAQryCombPositionField* pQryCombPosition) = 0;
  // slot 56: queries the combination instruments of an exchange.
  // Answer: OnRspQryCombInstrument. Rate: none. Login: needed, else -31 with an error answer.
  // Gap: half, when the exchange asked last is empty or exchangeID: the second identical query
  // in a row is refused.
  virtual int ReqQryCombInstrument(KORVAQryCombInstrumentField* pQryCombInstrument) = 0;
  // slot 57: combines (or splits) a quantity of a combination instrument.
  // Answer: OnRspCombPosi; reports: OnRtnCombPosi. Rate: order rule. Login: needed, else -31
  // with an error answer.
  virtual int ReqCombPosi(KORVACombPosiField* pCombPosi) = 0;
  // slot 58: forwards a remote user's sealed terminal information (for relay applications).
  // Answer: OnRspSubmitUserSystemInfo. Rate: none. Login: needed, else -31 with an error
  // answer.
  virtual int ReqSubmitUserSystemInfo(KORVASubmitUserSystemInfoField* pSubmitUserSystemInfo) = 0;
};

}  // namespace KORVASTRADOAPI

#endif  // KORVA_TRADER_API_H
