#pragma once

#include <memory>

#include "KORVATraderApi.h"
#include "common/korva_export.h"
#include "port/query_gap_state.h"
#include "runtime/call_gate.h"
#include "runtime/done_signal.h"

class CSessionHandle;
class SessionPort;

// The API object behind KORVATraderApi: one session (m_sh) and the request methods. The
// request methods are defined in this folder and reach the session through port_; the
// members that run the session itself (Init, Join, Release, ...) in session/api_ex.cpp.
// Overrides keep the public slots 0 to 58; the seven conditional-order methods after them
// are reached only through this class and take slots 59 to 65 in declaration order, so
// their order is fixed as well.
class KORVA_EXPORT CKORVATraderApiEx : public KORVASTRADOAPI::KORVATraderApi {
 public:
  // What a call returns that starts once Release has begun: "not sent".
  static constexpr int kReleasingResult = -1;

  ~CKORVATraderApiEx() override;

  void Release() override;
  int Init(char* pszFrontAddr, KORVASTRADOAPI::KORVATraderSpi* pSpi) override;
  int Join() override;
  void SubscribePrivateTopic(KORVASTRADOAPI::KORVA_TE_RESUME_TYPE nResumeType) override;
  int OpenApiLog(const char* pszLogFileName) override;
  int ReqUserLogin(KORVASTRADOAPI::KORVAUserLoginField* pUserLogin) override;
  int ReqUserLogout(KORVASTRADOAPI::KORVAUserLogoutField* pUserLogout) override;
  int ReqInsertOrder(KORVASTRADOAPI::KORVAInsertOrderField* pInsertOrder) override;
  int ReqCancelOrder(KORVASTRADOAPI::KORVACancelOrderField* pCancelOrder) override;
  int ReqQryPosition(KORVASTRADOAPI::KORVAPositionField* pPosition) override;
  int ReqQryCustomerCapital(KORVASTRADOAPI::KORVACapitalField* pCapital) override;
  int ReqQryExchangeInstrument(KORVASTRADOAPI::KORVAExchangeInstrumentField* pExchangeInstrument) override;
  int ReqQryArbitrageInstrument(KORVASTRADOAPI::KORVAAbiInstrumentField* pAbiInstrument) override;
  int ReqQryOrderInfo(KORVASTRADOAPI::KORVAOrderField* pOrder) override;
  int ReqQryMatchInfo(KORVASTRADOAPI::KORVAMatchField* pMatch) override;
  int ReqQrySpecifyInstrument(KORVASTRADOAPI::KORVASpecificInstrumentField* pSpecificInstrument) override;
  int ReqQryPositionDetail(KORVASTRADOAPI::KORVAPositionDetailField* pPositionDetail) override;
  int ReqConfirmProductInfo(KORVASTRADOAPI::KORVAProductField* pProduct) override;
  int ReqResetPassword(KORVASTRADOAPI::KORVAResetPwdField* pResetPwd) override;
  int ReqBillConfirm(KORVASTRADOAPI::KORVABillConfirmField* pBillConfirm) override;
  int ReqQryTradeCode(KORVASTRADOAPI::KORVAQryTradeCodeField* pQryTradeCode) override;
  int ReqEquityComputMode() override;
  int ReqQryBill(KORVASTRADOAPI::KORVAQryBillField* pQryBill) override;
  int ReqTradingDay(KORVASTRADOAPI::KORVATradingDayField* pTradingDay) override;
  int ReqQryQuoteNotice(KORVASTRADOAPI::KORVAQryQuoteNoticeField* pQryQuoteNotice) override;
  int ReqQuoteInsert(KORVASTRADOAPI::KORVAQuoteInsertField* pQuoteInsert) override;
  int ReqQuoteCancel(KORVASTRADOAPI::KORVACancelOrderField* pCancelOrder) override;
  int ReqCancelAllOrder(KORVASTRADOAPI::KORVACancelAllOrderField* pCancelAllOrder) override;
  int ReqForQuote(KORVASTRADOAPI::KORVAForQuoteField* pForQuote) override;
  int ReqQryForQuote(KORVASTRADOAPI::KORVAQryForQuoteField* pQryForQuote) override;
  int ReqQryQuoteOrderInfo(KORVASTRADOAPI::KORVAQuoteOrderField* pQuoteOrder) override;
  int ReqQryTransferBank(KORVASTRADOAPI::KORVAQryTransferBankField* pQryTransferBank) override;
  int ReqQryTransferSerial(KORVASTRADOAPI::KORVAQryTransferSerialField* pQryTransferSerial) override;
  int ReqFromBankToFutureByFuture(KORVASTRADOAPI::KORVAReqTransferField* pReqTransfer) override;
  int ReqFromFutureToBankByFuture(KORVASTRADOAPI::KORVAReqTransferField* pReqTransfer) override;
  int ReqQryExchangeStatus(KORVASTRADOAPI::KORVAQryExchangeStatusField* pQryExchangeStatus) override;
  int ReqQryDepthMarketData(KORVASTRADOAPI::KORVAQryDepthMarketDataField* pQryDepthMarketData) override;
  int ReqQryExchangeRate(KORVASTRADOAPI::KORVAQryExchangeRateField* pQryExchangeRate) override;
  int ReqPricesTrigger(KORVASTRADOAPI::KORVAPricesTriggerField* pPricesTrigger) override;
  int ReqQryExtOrder(KORVASTRADOAPI::KORVAQryExtOrderField* pQryExtOrder) override;
  int ReqCancelExtOrder(KORVASTRADOAPI::KORVACancelExtOrderField* pCancelExtOrder) override;
  int ReqQryBillConfirm(KORVASTRADOAPI::KORVAQryBillConfirmField* pQryBillConfirm) override;
  int ReqQryTradingNotice(KORVASTRADOAPI::KORVAQryTradingNoticeField* pQryTradingNotice) override;
  int ReqQryArbitrageCombineDetail(KORVASTRADOAPI::KORVAArbitrageCombineDetailField* pArbitrageCombineDetail) override;
  int ReqPerformOffset(KORVASTRADOAPI::KORVAPerformOffsetField* pPerformOffset) override;
  int ReqCancelPerformOffset(KORVASTRADOAPI::KORVAPerformOffsetField* pPerformOffset) override;
  int ReqQryPerformOffset(KORVASTRADOAPI::KORVAQryPerformOffsetField* pQryPerformOffset) override;
  int ReqOptOffset(KORVASTRADOAPI::KORVAOptOffsetField* pOptOffset) override;
  int ReqCancelOptOffset(KORVASTRADOAPI::KORVAOptOffsetField* pOptOffset) override;
  int ReqQryOptOffset(KORVASTRADOAPI::KORVAQryOptOffsetField* pQryOptOffset) override;
  int ReqAutoExecAband(KORVASTRADOAPI::KORVAAutoExecAbandField* pAutoExecAband) override;
  int ReqCancelAutoExecAband(KORVASTRADOAPI::KORVAAutoExecAbandField* pAutoExecAband) override;
  int ReqQryAutoExecAband(KORVASTRADOAPI::KORVAQryAutoExecAbandField* pQryAutoExecAband) override;
  int ReqQryCombPosition(KORVASTRADOAPI::KORVAQryCombPositionField* pQryCombPosition) override;
  int ReqQryCombInstrument(KORVASTRADOAPI::KORVAQryCombInstrumentField* pQryCombInstrument) override;
  int ReqCombPosi(KORVASTRADOAPI::KORVACombPosiField* pCombPosi) override;
  int ReqSubmitUserSystemInfo(KORVASTRADOAPI::KORVASubmitUserSystemInfoField* pSubmitUserSystemInfo) override;

  virtual int ReqPricesTriggerModify(KORVASTRADOAPI::KORVAPricesTriggerModifyField* pPricesTriggerModify);
  virtual int ReqMatchTrigger(KORVASTRADOAPI::KORVAMatchTriggerField* pMatchTrigger);
  virtual int ReqMatchTriggerModify(KORVASTRADOAPI::KORVAMatchTriggerModifyField* pMatchTriggerModify);
  virtual int ReqProfitLoss(KORVASTRADOAPI::KORVAProfitLossField* pProfitLoss);
  virtual int ReqProfitLossModify(KORVASTRADOAPI::KORVAProfitLossModifyField* pProfitLossModify);
  virtual int ReqArbitrage(KORVASTRADOAPI::KORVAArbitrageField* pArbitrage);
  virtual int ReqArbitrageModify(KORVASTRADOAPI::KORVAArbitrageModifyField* pArbitrageModify);

  // Runs `call` as a call of the application unless Release has begun; Release frees
  // nothing until the calls it admitted have returned. Every request method, Init and
  // OpenApiLog start here.
  template <class Call>
  int admitted(Call call) {
    const KORVAAPI::CallGate::Pass pass(calls_);
    return pass.admitted() ? call() : kReleasingResult;
  }

  // Created by the factory, owned and deleted by this object.
  CSessionHandle* m_sh = nullptr;
  // The same session as the request methods see it.
  SessionPort* port_ = nullptr;
  // Signalled when this object has been freed (a Release from a callback frees it later).
  std::shared_ptr<DoneSignal> released_ = std::make_shared<DoneSignal>();
  // The minimum-gap state of the queries, guarded by its own lock.
  port::QryGapState qryGap_;
  // The application's calls in progress; Release closes it and waits until they have
  // returned.
  KORVAAPI::CallGate calls_;
};
