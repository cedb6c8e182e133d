#ifndef KORVA_TRADER_API_EX_H
#define KORVA_TRADER_API_EX_H

#include "KORVATraderApi.h"

// The seven conditional-order requests that KORVATraderApi does not declare. Every object
// that CreateKORVATraderApi returns is a CKORVATraderApiEx, so an application reaches
// them by casting the pointer it got:
//
//   KORVASTRADOAPI::KORVATraderApi* api =
//       KORVASTRADOAPI::KORVATraderApi::CreateKORVATraderApi(flowPath);
//   CKORVATraderApiEx* ex = static_cast<CKORVATraderApiEx*>(api);
//
// Use static_cast: it is always right for a pointer from the factory and needs no run-time
// type information. (dynamic_cast works as well; the type information comes from the
// library.) Both pointers name one object: end it once, with Release, never with delete.
//
// The library makes the only objects of this class: do not derive from it. Its methods
// keep the virtual-table slots of KORVATraderApi and add slots 59 to 65 in the order
// below, which is fixed for good.
//
// Each request returns like those of KORVATraderApi: 0 when its line was sent, -1 when the
// session is disconnected or the send failed, a negative error code when the library
// refused the record. Each is answered on OnRspExtInsertOrder, which also receives the
// library's refusals as KORVATraderApi describes, except that of a member too long for its
// field: the result alone reports that one. None of them checks the login: one sent before
// login reaches the front, which answers it. A modification names its order by
// extQdoOrderID, the number that the entry's OnRspExtInsertOrder gave; ReqCancelExtOrder
// and ReqQryExtOrder of KORVATraderApi cancel and query these orders. Each method's comment
// says what it asks, its answer, the reports that may follow, its rate rule and its login
// need in the form that KORVATraderApi's comment explains (the order rule refuses with
// FAST_RATE_ORD, -12); none keeps a query gap.
class KORVA_TRADER_API_EXPORT CKORVATraderApiEx : public KORVASTRADOAPI::KORVATraderApi {
 protected:
  // Defined by the library, which thereby provides the class's virtual table and type
  // information. Protected: Release is the one way to end the object.
  ~CKORVATraderApiEx() override;

 public:
  // slot 59: new trigger price and break-down count of a price-trigger order (validate is
  // checked but not sent). Answer: OnRspExtInsertOrder; reports: OnRtnPricesTrigger.
  // Rate: order rule. Login: not needed.
  virtual int ReqPricesTriggerModify(KORVASTRADOAPI::KORVAPricesTriggerModifyField* pPricesTriggerModify) = 0;
  // slot 60: enters a match-trigger order (an order placed on the front's signal from a second,
  // trigger instrument). Answer: OnRspExtInsertOrder. Rate: order rule. Login: not needed.
  virtual int ReqMatchTrigger(KORVASTRADOAPI::KORVAMatchTriggerField* pMatchTrigger) = 0;
  // slot 61: new trigger instrument, price, quantity and sides of a match-trigger order.
  // Answer: OnRspExtInsertOrder. Rate: order rule. Login: not needed.
  virtual int ReqMatchTriggerModify(KORVASTRADOAPI::KORVAMatchTriggerModifyField* pMatchTriggerModify) = 0;
  // slot 62: enters a profit-loss order (a trigger and an order price for a fall and for a
  // rise). Answer: OnRspExtInsertOrder. Rate: order rule. Login: not needed.
  virtual int ReqProfitLoss(KORVASTRADOAPI::KORVAProfitLossField* pProfitLoss) = 0;
  // slot 63: new fall and rise prices and add-on counts of a profit-loss order.
  // Answer: OnRspExtInsertOrder. Rate: order rule. Login: not needed.
  virtual int ReqProfitLossModify(KORVASTRADOAPI::KORVAProfitLossModifyField* pProfitLossModify) = 0;
  // slot 64: enters an arbitrage order (two legs with a price margin).
  // Answer: OnRspExtInsertOrder. Rate: none. Login: not needed.
  virtual int ReqArbitrage(KORVASTRADOAPI::KORVAArbitrageField* pArbitrage) = 0;
  // slot 65: new leg prices, price margin, minimum entry, split flag and price deviation of an
  // arbitrage order. Answer: OnRspExtInsertOrder. Rate: order rule. Login: not needed.
  virtual int ReqArbitrageModify(KORVASTRADOAPI::KORVAArbitrageModifyField* pArbitrageModify) = 0;
};

#endif  // KORVA_TRADER_API_EX_H
