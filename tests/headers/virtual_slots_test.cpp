// Compiled applications call the callback and API classes through fixed vtable slots.
// These tests hold each slot number against the method that must sit there, both as the
// compiler encodes the slot in a member pointer and by calling the raw vtable entry.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>

#include "KORVATraderApi.h"
#include "public_ex_slots.h"
#include "requests/api_ex.h"
#include "slot_of.h"

using namespace KORVASTRADOAPI;

namespace {

// Calls vtable entry `slot` of `object` with the signature of `fn` and zero arguments.
template <typename Class, typename Result, typename... Args>
void CallSlot(Class* object, std::size_t slot, Result (Class::*)(Args...)) {
  using Entry = Result (*)(Class*, Args...);
  // The object's first word holds its vtable pointer; reading it as a pointer to an array of plain
  // function pointers lets the test index an entry by number instead of going through the
  // compiler's virtual call. Each entry is called as a free function whose first argument is the
  // object, which is how the Itanium ABI passes this, so slot must name an entry whose signature
  // matches fn.
  Entry const* vtable = *reinterpret_cast<Entry const* const*>(object);
  // Args()... value-initializes every parameter, so pointers arrive null, ints and shorts as zero
  // and bools as false; any method reached this way runs with those values, and a returned value
  // is dropped.
  vtable[slot](object, Args()...);
}

// One row of a slot table: slot is the number the method must occupy, name its spelling as written
// in the X-macro, encodedSlot what SlotOf reads from the member pointer, and call a function that
// invokes the raw vtable entry at a given slot with the method's own signature. Keeping both
// numbers in one row lets a single table drive the encoding test and the calling test.
template <typename Class>
struct SlotRow {
  std::size_t slot;
  const char* name;
  std::size_t encodedSlot;
  void (*call)(Class*, std::size_t);
};

// clang-format off
#define SPI_CALLBACKS(X) \
  X(0, OnFrontConnected) \
  X(1, OnFrontDisconnected) \
  X(2, OnRspUserLogin) \
  X(3, OnRspUserLogout) \
  X(4, OnRspInsertOrder) \
  X(5, OnRspCancelOrder) \
  X(6, OnRtnErrorMsg) \
  X(7, OnRtnMatchedInfo) \
  X(8, OnRtnOrder) \
  X(9, OnRtnCancelOrder) \
  X(10, OnRspQryOrderInfo) \
  X(11, OnRspQryMatchInfo) \
  X(12, OnRspQryPosition) \
  X(13, OnRspCustomerCapital) \
  X(14, OnRspQryExchangeInstrument) \
  X(15, OnRspArbitrageInstrument) \
  X(16, OnRspQrySpecifyInstrument) \
  X(17, OnRspQryPositionDetail) \
  X(18, OnRtnTradingNotice) \
  X(19, OnRspResetPassword) \
  X(20, OnRspQryTradeCode) \
  X(21, OnRspBillConfirm) \
  X(22, OnRspEquityComputMode) \
  X(23, OnRspQryBill) \
  X(24, OnRspConfirmProductInfo) \
  X(25, OnRtnTradingDay) \
  X(26, OnRspQuoteInsertOrder) \
  X(27, OnRtnQuoteInsertOrder) \
  X(28, OnRspQuoteCancelOrder) \
  X(29, OnRtnQuoteCancelOrder) \
  X(30, OnRtnQuoteMatchedInfo) \
  X(31, OnRspCancelAllOrder) \
  X(32, OnRspQryQuoteNotice) \
  X(33, OnRspForQuote) \
  X(34, OnRtnForQuote) \
  X(35, OnRspQryQuoteOrderInfo) \
  X(36, OnRspQryForQuote) \
  X(37, OnRspQryTransferBank) \
  X(38, OnRspQryTransferSerial) \
  X(39, OnRspFromBankToFutureByFuture) \
  X(40, OnRspFromFutureToBankByFuture) \
  X(41, OnRtnFromBankToFutureByFuture) \
  X(42, OnRtnFromFutureToBankByFuture) \
  X(43, OnRtnRepealFromFutureToBankByBank) \
  X(44, OnRspQryExchangeStatus) \
  X(45, OnRtnExchangeStatus) \
  X(46, OnRspQryMktData) \
  X(47, OnRspQryExchangeRate) \
  X(48, OnRspQryPricesTrigger) \
  X(49, OnRspExtInsertOrder) \
  X(50, OnRspExtCancelOrder) \
  X(51, OnRtnPricesTrigger) \
  X(52, OnRtnErrCancelOrder) \
  X(53, OnRtnErrQuoteCancel) \
  X(54, OnRspQryBillConfirm) \
  X(55, OnRspQryTradingNotice) \
  X(56, OnRspQryArbitrageCombineDetail) \
  X(57, OnRspQryPerformOffset) \
  X(58, OnRspPerformOffset) \
  X(59, OnRtnPerformOffset) \
  X(60, OnRspCancelPerformOffset) \
  X(61, OnRtnCancelPerformOffset) \
  X(62, OnRspQryOptOffset) \
  X(63, OnRspOptOffset) \
  X(64, OnRtnOptOffset) \
  X(65, OnRspCancelOptOffset) \
  X(66, OnRtnCancelOptOffset) \
  X(67, OnRspAutoExecAband) \
  X(68, OnRtnAutoExecAband) \
  X(69, OnRspCancelAutoExecAband) \
  X(70, OnRtnCancelAutoExecAband) \
  X(71, OnRspQryAutoExecAband) \
  X(72, OnRspQryCombPosition) \
  X(73, OnRspQryCombInstrument) \
  X(74, OnRspCombPosi) \
  X(75, OnRtnCombPosi) \
  X(76, OnRspSubmitUserSystemInfo)

// Slots 0 and 1 of KORVATraderApi belong to its two destructors, so the first operation sits at
// slot 2; the table runs through 58, and CKORVATraderApiEx continues it from 59 with the rows of
// EX_ONLY_OPERATIONS. The first column is the number the tests assert; the row macros below turn
// the second into a name string, a member pointer and a caller.
#define API_OPERATIONS(X) \
  X(2, Release) \
  X(3, Init) \
  X(4, Join) \
  X(5, SubscribePrivateTopic) \
  X(6, OpenApiLog) \
  X(7, ReqUserLogin) \
  X(8, ReqUserLogout) \
  X(9, ReqInsertOrder) \
  X(10, ReqCancelOrder) \
  X(11, ReqQryPosition) \
  X(12, ReqQryCustomerCapital) \
  X(13, ReqQryExchangeInstrument) \
  X(14, ReqQryArbitrageInstrument) \
  X(15, ReqQryOrderInfo) \
  X(16, ReqQryMatchInfo) \
  X(17, ReqQrySpecifyInstrument) \
  X(18, ReqQryPositionDetail) \
  X(19, ReqConfirmProductInfo) \
  X(20, ReqResetPassword) \
  X(21, ReqBillConfirm) \
  X(22, ReqQryTradeCode) \
  X(23, ReqEquityComputMode) \
  X(24, ReqQryBill) \
  X(25, ReqTradingDay) \
  X(26, ReqQryQuoteNotice) \
  X(27, ReqQuoteInsert) \
  X(28, ReqQuoteCancel) \
  X(29, ReqCancelAllOrder) \
  X(30, ReqForQuote) \
  X(31, ReqQryForQuote) \
  X(32, ReqQryQuoteOrderInfo) \
  X(33, ReqQryTransferBank) \
  X(34, ReqQryTransferSerial) \
  X(35, ReqFromBankToFutureByFuture) \
  X(36, ReqFromFutureToBankByFuture) \
  X(37, ReqQryExchangeStatus) \
  X(38, ReqQryDepthMarketData) \
  X(39, ReqQryExchangeRate) \
  X(40, ReqPricesTrigger) \
  X(41, ReqQryExtOrder) \
  X(42, ReqCancelExtOrder) \
  X(43, ReqQryBillConfirm) \
  X(44, ReqQryTradingNotice) \
  X(45, ReqQryArbitrageCombineDetail) \
  X(46, ReqPerformOffset) \
  X(47, ReqCancelPerformOffset) \
  X(48, ReqQryPerformOffset) \
  X(49, ReqOptOffset) \
  X(50, ReqCancelOptOffset) \
  X(51, ReqQryOptOffset) \
  X(52, ReqAutoExecAband) \
  X(53, ReqCancelAutoExecAband) \
  X(54, ReqQryAutoExecAband) \
  X(55, ReqQryCombPosition) \
  X(56, ReqQryCombInstrument) \
  X(57, ReqCombPosi) \
  X(58, ReqSubmitUserSystemInfo)
// clang-format on

#define SPI_ROW(n, method)                                             \
  SlotRow<KORVATraderSpi>{n, #method, SlotOf(&KORVATraderSpi::method), \
                          [](KORVATraderSpi* s, std::size_t k) { CallSlot(s, k, &KORVATraderSpi::method); }},
// Each generated lambda is captureless, so it converts to the plain function pointer that
// SlotRow::call holds; it fixes the signature through the member pointer while the slot number
// arrives at run time, so a call with row.slot reaches the entry the table claims for that method.
#define API_ROW(n, method)                                             \
  SlotRow<KORVATraderApi>{n, #method, SlotOf(&KORVATraderApi::method), \
                          [](KORVATraderApi* a, std::size_t k) { CallSlot(a, k, &KORVATraderApi::method); }},
// CKORVATraderApiEx rows carry no caller: the tests here never construct or call an object of that
// class, they only compare slot numbers.
#define EX_ROW(n, method) SlotRow<CKORVATraderApiEx>{n, #method, SlotOf(&CKORVATraderApiEx::method), nullptr},

// One row per callback in declaration order; its length is checked against kSpiCallbackCount.
const SlotRow<KORVATraderSpi> kSpiSlots[] = {SPI_CALLBACKS(SPI_ROW)};
const SlotRow<KORVATraderApi> kApiSlots[] = {API_OPERATIONS(API_ROW)};
// The Ex table repeats every public operation before the seven that only the extended class
// declares, so one consecutive-slot check proves the extended class keeps slots 2 through 58 and
// adds 59 through 65 directly after them.
const SlotRow<CKORVATraderApiEx> kExSlots[] = {API_OPERATIONS(EX_ROW) EX_ONLY_OPERATIONS(EX_ROW)};

// 77 callbacks fill slots 0 through 76 with no gap.
constexpr std::size_t kSpiCallbackCount = 77;
constexpr std::size_t kFirstApiOperationSlot = 2;
// 58 is the last slot of KORVATraderApi; the extended class adds kExOnlyOperationCount, 7, more,
// giving 65.
constexpr std::size_t kLastPublicSlot = 58;
constexpr std::size_t kLastExSlot = 65;
// Under the Itanium ABI the complete-object destructor destroys without freeing and the deleting
// destructor destroys and then frees; these constants place them in the first two entries.
constexpr std::size_t kCompleteDestructorSlot = 0;
constexpr std::size_t kDeletingDestructorSlot = 1;

// Overrides every callback with a body that stores its own __func__, the unqualified method name,
// in ran; since the X-macro stringizes the same name, a raw call through a slot that lands in the
// right override leaves ran equal to that row's name, and a misplaced slot leaves a different one.
class RecordingSpi : public KORVATraderSpi {
 public:
  std::string ran;

  void OnFrontConnected() override { ran = __func__; }
  void OnFrontDisconnected(int) override { ran = __func__; }
  void OnRspUserLogin(KORVAUserLoginInfoRtnField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRspUserLogout(KORVAUserLogoutInfoRtnField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRspInsertOrder(KORVAOrderRspDataRtnField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRspCancelOrder(KORVAOrderRspDataRtnField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnErrorMsg(KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnMatchedInfo(KORVAMatchRtnField*) override { ran = __func__; }
  void OnRtnOrder(KORVAOrderRtnField*) override { ran = __func__; }
  void OnRtnCancelOrder(KORVAOrderCanceledRtnField*) override { ran = __func__; }
  void OnRspQryOrderInfo(KORVAOrderCommRtnField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQryMatchInfo(KORVAMatchedRtnField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQryPosition(KORVAPositionInfoRtnField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspCustomerCapital(KORVACapitalInfoRtnField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQryExchangeInstrument(KORVAExchangeInstrumentRtnField*, KORVAErrorRtnField*, bool) override {
    ran = __func__;
  }
  void OnRspArbitrageInstrument(KORVAAbiInstrumentRtnField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQrySpecifyInstrument(KORVAInstrumentRtnField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQryPositionDetail(KORVAPositionDetailRtnField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRtnTradingNotice(KORVATradingNoticeInfoField*) override { ran = __func__; }
  void OnRspResetPassword(KORVAResetPwdRspField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRspQryTradeCode(KORVAQryTradeCodeRtnField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspBillConfirm(KORVABillConfirmRspField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRspEquityComputMode(KORVAEquityComputModeRtnField*) override { ran = __func__; }
  void OnRspQryBill(KORVAQryBillRtnField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspConfirmProductInfo(KORVAProductRtnField*) override { ran = __func__; }
  void OnRtnTradingDay(KORVATradingDayRtnField*) override { ran = __func__; }
  void OnRspQuoteInsertOrder(KORVAQuoteRspField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnQuoteInsertOrder(KORVAQuoteRtnField*) override { ran = __func__; }
  void OnRspQuoteCancelOrder(KORVAQuoteRspField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnQuoteCancelOrder(KORVAQuoteCanceledRtnField*) override { ran = __func__; }
  void OnRtnQuoteMatchedInfo(KORVAQuoteMatchRtnField*) override { ran = __func__; }
  void OnRspCancelAllOrder(KORVACancelAllOrderRspField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRspQryQuoteNotice(KORVAQryQuoteNoticeRtnField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspForQuote(KORVAForQuoteRspField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnForQuote(KORVAForQuoteRtnField*) override { ran = __func__; }
  void OnRspQryQuoteOrderInfo(KORVAQuoteOrderRtnField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQryForQuote(KORVAQryForQuoteRtnField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQryTransferBank(KORVATransferBankRspField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQryTransferSerial(KORVATransferSerialRspField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspFromBankToFutureByFuture(KORVATransferRspField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRspFromFutureToBankByFuture(KORVATransferRspField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnFromBankToFutureByFuture(KORVATransferRtnField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnFromFutureToBankByFuture(KORVATransferRtnField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnRepealFromFutureToBankByBank(KORVARepealRtnField*) override { ran = __func__; }
  void OnRspQryExchangeStatus(KORVAExchangeStatusRspField*) override { ran = __func__; }
  void OnRtnExchangeStatus(KORVAExchangeStatusRtnField*) override { ran = __func__; }
  void OnRspQryMktData(KORVADepthMarketDataField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQryExchangeRate(KORVAExchangeRateField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQryPricesTrigger(KORVAQryPricesTriggerField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspExtInsertOrder(KORVAExtOrderRspDataField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRspExtCancelOrder(KORVAExtOrderRspDataField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnPricesTrigger(KORVAPricesTriggerRtnField*) override { ran = __func__; }
  void OnRtnErrCancelOrder(KORVAOrderCancelErrField*) override { ran = __func__; }
  void OnRtnErrQuoteCancel(KORVAQuoteCancelErrField*) override { ran = __func__; }
  void OnRspQryBillConfirm(KORVAQryBillConfirmRspField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRspQryTradingNotice(KORVATradingNoticeField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQryArbitrageCombineDetail(KORVAArbitrageCombineDetailRtnField*, KORVAErrorRtnField*, bool) override {
    ran = __func__;
  }
  void OnRspQryPerformOffset(KORVARspPerformOffsetField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRspPerformOffset(KORVARspPerformOffsetField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnPerformOffset(KORVARtnPerformOffsetField*) override { ran = __func__; }
  void OnRspCancelPerformOffset(KORVARspPerformOffsetField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnCancelPerformOffset(KORVARtnPerformOffsetField*) override { ran = __func__; }
  void OnRspQryOptOffset(KORVARspOptOffsetField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspOptOffset(KORVARspOptOffsetField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnOptOffset(KORVARtnOptOffsetField*) override { ran = __func__; }
  void OnRspCancelOptOffset(KORVARspOptOffsetField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnCancelOptOffset(KORVARtnOptOffsetField*) override { ran = __func__; }
  void OnRspAutoExecAband(KORVARspAutoExecAbandField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnAutoExecAband(KORVARtnAutoExecAbandField*) override { ran = __func__; }
  void OnRspCancelAutoExecAband(KORVARspAutoExecAbandField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnCancelAutoExecAband(KORVARtnAutoExecAbandField*) override { ran = __func__; }
  void OnRspQryAutoExecAband(KORVARspAutoExecAbandField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQryCombPosition(KORVARspCombPositionField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspQryCombInstrument(KORVARspCombInstrumentField*, KORVAErrorRtnField*, bool) override { ran = __func__; }
  void OnRspCombPosi(KORVARspCombPosiField*, KORVAErrorRtnField*) override { ran = __func__; }
  void OnRtnCombPosi(KORVARtnCombPosiField*) override { ran = __func__; }
  void OnRspSubmitUserSystemInfo(KORVASubmitUserSystemInfoRspField*, KORVAErrorRtnField*) override { ran = __func__; }
};

// Overrides nothing, so each slot holds the base class's implementation; the test that calls them
// passes null pointers, zeros and false.
class SilentSpi : public KORVATraderSpi {};

// Overrides every public operation the way RecordingSpi does, each int method returning 0, and can
// flag its own destruction so the destructor slots can be tested.
class RecordingApi : public KORVATraderApi {
 public:
  // destroyed may be null, as in the calling test, and the destructor then records nothing;
  // otherwise the flag it points to must outlive the object.
  explicit RecordingApi(bool* destroyed = nullptr) : destroyed_(destroyed) {}
  // Setting the flag is the only visible trace of a destructor run, which the destructor-slot
  // tests read after calling the vtable entry directly.
  ~RecordingApi() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }

  std::string ran;

  void Release() override { ran = __func__; }
  int Init(char*, KORVATraderSpi*) override {
    ran = __func__;
    return 0;
  }
  int Join() override {
    ran = __func__;
    return 0;
  }
  void SubscribePrivateTopic(KORVA_TE_RESUME_TYPE) override { ran = __func__; }
  int OpenApiLog(const char*) override {
    ran = __func__;
    return 0;
  }
  int ReqUserLogin(KORVAUserLoginField*) override {
    ran = __func__;
    return 0;
  }
  int ReqUserLogout(KORVAUserLogoutField*) override {
    ran = __func__;
    return 0;
  }
  int ReqInsertOrder(KORVAInsertOrderField*) override {
    ran = __func__;
    return 0;
  }
  int ReqCancelOrder(KORVACancelOrderField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryPosition(KORVAPositionField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryCustomerCapital(KORVACapitalField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryExchangeInstrument(KORVAExchangeInstrumentField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryArbitrageInstrument(KORVAAbiInstrumentField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryOrderInfo(KORVAOrderField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryMatchInfo(KORVAMatchField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQrySpecifyInstrument(KORVASpecificInstrumentField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryPositionDetail(KORVAPositionDetailField*) override {
    ran = __func__;
    return 0;
  }
  int ReqConfirmProductInfo(KORVAProductField*) override {
    ran = __func__;
    return 0;
  }
  int ReqResetPassword(KORVAResetPwdField*) override {
    ran = __func__;
    return 0;
  }
  int ReqBillConfirm(KORVABillConfirmField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryTradeCode(KORVAQryTradeCodeField*) override {
    ran = __func__;
    return 0;
  }
  int ReqEquityComputMode() override {
    ran = __func__;
    return 0;
  }
  int ReqQryBill(KORVAQryBillField*) override {
    ran = __func__;
    return 0;
  }
  int ReqTradingDay(KORVATradingDayField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryQuoteNotice(KORVAQryQuoteNoticeField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQuoteInsert(KORVAQuoteInsertField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQuoteCancel(KORVACancelOrderField*) override {
    ran = __func__;
    return 0;
  }
  int ReqCancelAllOrder(KORVACancelAllOrderField*) override {
    ran = __func__;
    return 0;
  }
  int ReqForQuote(KORVAForQuoteField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryForQuote(KORVAQryForQuoteField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryQuoteOrderInfo(KORVAQuoteOrderField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryTransferBank(KORVAQryTransferBankField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryTransferSerial(KORVAQryTransferSerialField*) override {
    ran = __func__;
    return 0;
  }
  int ReqFromBankToFutureByFuture(KORVAReqTransferField*) override {
    ran = __func__;
    return 0;
  }
  int ReqFromFutureToBankByFuture(KORVAReqTransferField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryExchangeStatus(KORVAQryExchangeStatusField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryDepthMarketData(KORVAQryDepthMarketDataField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryExchangeRate(KORVAQryExchangeRateField*) override {
    ran = __func__;
    return 0;
  }
  int ReqPricesTrigger(KORVAPricesTriggerField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryExtOrder(KORVAQryExtOrderField*) override {
    ran = __func__;
    return 0;
  }
  int ReqCancelExtOrder(KORVACancelExtOrderField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryBillConfirm(KORVAQryBillConfirmField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryTradingNotice(KORVAQryTradingNoticeField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryArbitrageCombineDetail(KORVAArbitrageCombineDetailField*) override {
    ran = __func__;
    return 0;
  }
  int ReqPerformOffset(KORVAPerformOffsetField*) override {
    ran = __func__;
    return 0;
  }
  int ReqCancelPerformOffset(KORVAPerformOffsetField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryPerformOffset(KORVAQryPerformOffsetField*) override {
    ran = __func__;
    return 0;
  }
  int ReqOptOffset(KORVAOptOffsetField*) override {
    ran = __func__;
    return 0;
  }
  int ReqCancelOptOffset(KORVAOptOffsetField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryOptOffset(KORVAQryOptOffsetField*) override {
    ran = __func__;
    return 0;
  }
  int ReqAutoExecAband(KORVAAutoExecAbandField*) override {
    ran = __func__;
    return 0;
  }
  int ReqCancelAutoExecAband(KORVAAutoExecAbandField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryAutoExecAband(KORVAQryAutoExecAbandField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryCombPosition(KORVAQryCombPositionField*) override {
    ran = __func__;
    return 0;
  }
  int ReqQryCombInstrument(KORVAQryCombInstrumentField*) override {
    ran = __func__;
    return 0;
  }
  int ReqCombPosi(KORVACombPosiField*) override {
    ran = __func__;
    return 0;
  }
  int ReqSubmitUserSystemInfo(KORVASubmitUserSystemInfoField*) override {
    ran = __func__;
    return 0;
  }

 private:
  // Not owned; only written through in the destructor.
  bool* destroyed_;
};

// Row i must hold slot first + i, which rejects gaps, duplicates and rows out of order; for
// kApiSlots with first 2, row 0 must be slot 2 and row 56 slot 58.
template <typename Row, std::size_t N>
void ExpectConsecutiveSlots(const Row (&rows)[N], std::size_t first) {
  for (std::size_t i = 0; i < N; ++i) EXPECT_EQ(rows[i].slot, first + i) << rows[i].name;
}

// Compares the number each table states with the one the compiler encoded in the member pointer,
// so a table that agrees with itself but not with the header fails here.
template <typename Row, std::size_t N>
void ExpectEncodedSlots(const Row (&rows)[N]) {
  for (const Row& row : rows) EXPECT_EQ(row.encodedSlot, row.slot) << row.name;
}

using DestructorEntry = void (*)(KORVATraderApi*);

// Reads entry slot of the object's vtable as a function taking only the object, the form the
// destructor tests call.
DestructorEntry DestructorInSlot(KORVATraderApi* api, std::size_t slot) {
  return (*reinterpret_cast<DestructorEntry const* const*>(api))[slot];
}

// Row count and consecutive numbering from 0 together pin the table to slots 0 through 76, one row
// each.
TEST(SpiSlots, TableCoversEverySlotOnce) {
  EXPECT_EQ(sizeof kSpiSlots / sizeof kSpiSlots[0], kSpiCallbackCount);
  ExpectConsecutiveSlots(kSpiSlots, 0);
}

// A size of one pointer means the class holds only its vtable pointer, so an application's
// subclass and the library agree on where its own members start.
TEST(SpiSlots, NoHiddenStateBesideTheVtablePointer) { EXPECT_EQ(sizeof(KORVATraderSpi), sizeof(void*)); }

TEST(SpiSlots, MemberPointersEncodeTheirSlot) { ExpectEncodedSlots(kSpiSlots); }

// ran is cleared before each call, so a slot that lands in no recording body cannot pass on the
// name left by the previous row.
TEST(SpiSlots, VtableEntryRunsItsCallback) {
  RecordingSpi spi;
  for (const auto& row : kSpiSlots) {
    spi.ran.clear();
    row.call(&spi, row.slot);
    EXPECT_EQ(spi.ran, row.name) << "slot " << row.slot;
  }
}

// Has no expectation: it passes as long as every default callback returns when called with null
// pointers, zero numbers and false.
TEST(SpiSlots, CallbacksNotOverriddenDoNothing) {
  SilentSpi spi;
  for (const auto& row : kSpiSlots) row.call(&spi, row.slot);
}

// Consecutive numbering from 2 together with a last slot of 58 fixes the table at 57 rows covering
// slots 2 through 58.
TEST(ApiSlots, TableCoversEveryOperationOnce) {
  ExpectConsecutiveSlots(kApiSlots, kFirstApiOperationSlot);
  EXPECT_EQ(kApiSlots[sizeof kApiSlots / sizeof kApiSlots[0] - 1].slot, kLastPublicSlot);
}

TEST(ApiSlots, NoDataMembers) { EXPECT_EQ(sizeof(KORVATraderApi), sizeof(void*)); }

TEST(ApiSlots, MemberPointersEncodeTheirSlot) { ExpectEncodedSlots(kApiSlots); }

// Each call lands in RecordingApi's override only if the raw vtable entry at row.slot is that
// method; the return values of the int methods are discarded by CallSlot.
TEST(ApiSlots, VtableEntryRunsItsOperation) {
  RecordingApi api;
  for (const auto& row : kApiSlots) {
    api.ran.clear();
    row.call(&api, row.slot);
    EXPECT_EQ(api.ran, row.name) << "slot " << row.slot;
  }
}

// The object is built with placement new in stack storage because the complete-object destructor
// destroys without freeing: the storage needs no release afterwards, and no heap block is left
// behind.
TEST(ApiSlots, CompleteObjectDestructorIsSlotZero) {
  bool destroyed = false;
  alignas(RecordingApi) unsigned char storage[sizeof(RecordingApi)];
  KORVATraderApi* api = new (storage) RecordingApi(&destroyed);
  // The entry is called directly, bypassing the compiler's own destructor call, so the flag shows
  // what sits at slot 0.
  DestructorInSlot(api, kCompleteDestructorSlot)(api);
  EXPECT_TRUE(destroyed);
}

// Slot 1 also frees the object; the sanitizer build reports a leak if it does not.
TEST(ApiSlots, DeletingDestructorIsSlotOne) {
  bool destroyed = false;
  // This object is on the heap because slot 1 frees it; no delete follows, since that would free
  // it a second time.
  KORVATraderApi* api = new RecordingApi(&destroyed);
  DestructorInSlot(api, kDeletingDestructorSlot)(api);
  EXPECT_TRUE(destroyed);
}

// One table of 64 rows checks both the inherited slots 2 through 58 and the appended 59 through
// 65, and that the library's api_ex.h declaration encodes each of them.
TEST(ApiExSlots, KeepsThePublicSlotsAndAppendsItsOwn) {
  ExpectConsecutiveSlots(kExSlots, kFirstApiOperationSlot);
  EXPECT_EQ(kExSlots[sizeof kExSlots / sizeof kExSlots[0] - 1].slot, kLastExSlot);
  ExpectEncodedSlots(kExSlots);
}

// An application reaches the seven through the public KORVATraderApiEx.h: its declaration
// must put each method in the library's slot.
TEST(ApiExSlots, PublicHeaderDeclaresTheLibrarysSlots) {
  // kExSlots holds 57 public rows and 7 extended ones, so firstExOnly is 64 - 7 = 57, the index of
  // the row for slot 59.
  const std::size_t firstExOnly = sizeof kExSlots / sizeof kExSlots[0] - kExOnlyOperationCount;
  const auto declared = PublicExSlots();
  for (std::size_t i = 0; i < kExOnlyOperationCount; ++i) {
    // Each declared method must match the library's row in name, in the number the table states
    // and in the number the library's own member pointer encodes, since the two class definitions
    // cannot be compared within one translation unit.
    const SlotRow<CKORVATraderApiEx>& library = kExSlots[firstExOnly + i];
    EXPECT_STREQ(declared[i].name, library.name);
    EXPECT_EQ(declared[i].slot, library.slot) << declared[i].name;
    EXPECT_EQ(declared[i].slot, library.encodedSlot) << declared[i].name;
  }
}

}  // namespace
