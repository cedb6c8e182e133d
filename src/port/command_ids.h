#pragma once

// The command ids of the lines that the library sends and reads, and for each request the
// id of the answer that its local error lines carry: the id of the answer that the front
// sends to it, so that the answer's handler reads the local lines exactly as the front's
// own error answers. Every place that writes or reads an id names it from here; the
// session's dispatch table (session/dispatch_table.cpp) maps the ids read to handlers.

namespace command {

// Lines of the session itself.
constexpr int kHeartBeat = 1000;
constexpr int kCheckConnect = 1002;
constexpr int kDisconnected = 1008;  // made by the receive loop when it loses the connection
constexpr int kSessionEnd = 1009;    // sent by the library at Release, and by a front that ends the session
constexpr int kErrorReport = 1028;

// Requests, and the answers sent under the request's own id.
constexpr int kLogin = 1051;
constexpr int kLogout = 1052;
constexpr int kQryExchangeStatus = 1005;
constexpr int kQryDepthMarketData = 1019;
constexpr int kQryExchangeRate = 1038;
constexpr int kTransferMoneyByFuture = 1063;  // both directions; the line carries the transfer type
constexpr int kQryTransferBank = 1064;
constexpr int kQryTransferSerial = 1065;
constexpr int kInsertOrder = 1021;
constexpr int kCancelOrder = 1022;
constexpr int kQryCustomerCapital = 1030;
constexpr int kQryPosition = 1031;
constexpr int kQryOrderInfo = 1032;
constexpr int kQryMatchInfo = 1033;
constexpr int kQrySpecifyInstrument = 1034;
constexpr int kQryArbitrageInstrument = 1035;
constexpr int kQryExchangeInstrument = 1036;
constexpr int kQryPositionDetail = 1041;
constexpr int kQryArbitrageCombineDetail = 1043;
constexpr int kQryTradeCode = 1071;
constexpr int kQuoteInsert = 1121;
constexpr int kQuoteCancel = 1122;
constexpr int kQryQuoteOrderInfo = 1136;
constexpr int kQryQuoteNotice = 1137;
constexpr int kQryForQuote = 1138;
constexpr int kForQuote = 1221;
constexpr int kCancelAllOrder = 1222;
constexpr int kQryExtOrder = 1340;
constexpr int kFirstConditionalOrder = 1321;
constexpr int kLastConditionalOrder = 1324;
constexpr int kFirstConditionalOrderModify = 1331;
constexpr int kLastConditionalOrderModify = 1334;
constexpr int kPricesTrigger = 1321;
constexpr int kMatchTrigger = 1322;
constexpr int kProfitLoss = 1323;
constexpr int kArbitrage = 1324;
constexpr int kPricesTriggerModify = 1331;
constexpr int kMatchTriggerModify = 1332;
constexpr int kProfitLossModify = 1333;
constexpr int kArbitrageModify = 1334;
constexpr int kCancelExtOrder = 1342;

// Option offsets, perform offsets, exercise abandonment and combinations: requests, and
// the answers sent under the request's own id.
constexpr int kQryOptOffset = 1044;
constexpr int kQryPerformOffset = 1045;
constexpr int kQryCombPosition = 1046;
constexpr int kQryAutoExecAband = 1047;
constexpr int kQryCombInstrument = 1048;
constexpr int kCombPosi = 1150;
constexpr int kPerformOffset = 1180;
constexpr int kCancelPerformOffset = 1182;
constexpr int kOptOffset = 1185;
constexpr int kCancelOptOffset = 1187;
constexpr int kAutoExecAband = 1190;
constexpr int kCancelAutoExecAband = 1192;
// Their reports.
constexpr int kCombPosiReport = 1151;
constexpr int kPerformOffsetReport = 1181;
constexpr int kCancelPerformOffsetReport = 1183;
constexpr int kOptOffsetReport = 1186;
constexpr int kCancelOptOffsetReport = 1188;
constexpr int kAutoExecAbandReport = 1191;
constexpr int kCancelAutoExecAbandReport = 1193;

// Account services: requests, and the answers sent under the request's own id.
constexpr int kTradingDay = 1003;
constexpr int kConfirmProductInfo = 1004;
constexpr int kResetPassword = 1050;
constexpr int kQryTradingNotice = 1058;
constexpr int kEquityComputMode = 1081;
constexpr int kBillConfirm = 1091;
constexpr int kQryBill = 1092;
constexpr int kQryBillConfirm = 1093;
constexpr int kSubmitUserSystemInfo = 4000;

// Answers with an id of their own, and reports.
constexpr int kOrderReport = 25;
constexpr int kTradeReport = 26;
constexpr int kCancelReport = 27;
constexpr int kCancelErrorReport = 29;
constexpr int kQuoteInsertReport = 121;
constexpr int kQuoteCancelReport = 122;
constexpr int kQuoteTradeReport = 123;
constexpr int kQuoteCancelErrorReport = 124;
constexpr int kPricesTriggerReport = 131;
constexpr int kForQuoteReport = 223;
constexpr int kExchangeStatusReport = 1006;
constexpr int kInsertOrderAnswer = 1023;
constexpr int kCancelOrderAnswer = 1024;
constexpr int kExtOrderReport = 1042;
constexpr int kTransferAnswer = kTransferMoneyByFuture;
constexpr int kTransferReport = 1066;
constexpr int kRepealTransferReport = 1067;
constexpr int kConditionalOrderAnswer = 1329;
constexpr int kExtOrderOtherAnswer = 1350;
constexpr int kMatchTriggerAnswer = 1351;
constexpr int kProfitLossAnswer = 1352;
constexpr int kArbitrageAnswer = 1353;
constexpr int kTradingNoticeReport = 1060;

struct AnswerRow {
  int firstCommand;
  int lastCommand;
  int answerId;
};

// Requests whose answer has an id of its own; every other request is answered under
// its own command id.
constexpr AnswerRow kOwnAnswerIds[] = {
    {kQryExchangeStatus, kQryExchangeStatus, kErrorReport},  // reaches OnRtnErrorMsg
    {kInsertOrder, kInsertOrder, kInsertOrderAnswer},
    {kCancelOrder, kCancelOrder, kCancelOrderAnswer},
    // Their answers carry no error record: a refusal reaches OnRtnErrorMsg instead.
    {kConfirmProductInfo, kConfirmProductInfo, kErrorReport},
    {kEquityComputMode, kEquityComputMode, kErrorReport},
    {kFirstConditionalOrder, kLastConditionalOrder, kConditionalOrderAnswer},
    {kFirstConditionalOrderModify, kLastConditionalOrderModify, kConditionalOrderAnswer},
};

// The conditional-order query is answered per kind of conditional order.
constexpr int kExtOrderFirstKind = 2;
constexpr int kExtOrderAnswerIds[] = {kMatchTriggerAnswer, kProfitLossAnswer, kArbitrageAnswer};
constexpr int kExtOrderKinds = sizeof kExtOrderAnswerIds / sizeof kExtOrderAnswerIds[0];

// `extOrderType` matters only for the conditional-order query. The caller's kind is
// compared with the table's range before any arithmetic, so no int can wrap onto a row.
constexpr int AnswerIdOf(int request, int extOrderType = 0) {
  if (request == kQryExtOrder) {
    const bool listed = extOrderType >= kExtOrderFirstKind && extOrderType - kExtOrderFirstKind < kExtOrderKinds;
    return listed ? kExtOrderAnswerIds[extOrderType - kExtOrderFirstKind] : kExtOrderOtherAnswer;
  }
  for (const AnswerRow& row : kOwnAnswerIds) {
    if (request >= row.firstCommand && request <= row.lastCommand) return row.answerId;
  }
  return request;
}

// A request's command id and the answer id of its local lines.
struct RequestIds {
  int command;
  int answerId;
};

constexpr RequestIds IdsOf(int request, int extOrderType = 0) { return {request, AnswerIdOf(request, extOrderType)}; }

}  // namespace command
