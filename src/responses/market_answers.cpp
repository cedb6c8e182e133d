// Market-side answers and reports: the exchange-status answer (1005) and report (1006),
// the exchange-rate answer (1038) and the depth-market-data answer (1019). Each table
// lists the line's fields after the command id in wire order.

#include "responses/line_delivery.h"
#include "responses/recv_task.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

// The status answer's callback takes no error record: every line is decoded as an
// answer. The library's own refusals of the query travel on the error report instead.
using StatusAnswer = KORVAExchangeStatusRspField;

constexpr WireField<StatusAnswer> kExchangeStatusAnswer[] = {
    field<&StatusAnswer::lRequestID>,      // 1
    field<&StatusAnswer::exchangeStatus>,  // 2
    field<&StatusAnswer::exchangeID>,      // 3
};

constexpr auto kRspQryExchangeStatus = describeLine(&KORVATraderSpi::OnRspQryExchangeStatus, kExchangeStatusAnswer);

using Status = KORVAExchangeStatusRtnField;

// A status entered for no stated reason was entered for reason 1.
constexpr short kDefaultEnterReason = 1;

void DefaultEnterReason(Status& status) {
  if (status.enterReason == 0) status.enterReason = kDefaultEnterReason;
}

constexpr WireField<Status> kExchangeStatusReport[] = {
    field<&Status::exchangeID>,      // 1
    field<&Status::exchangeStatus>,  // 2
    field<&Status::instrumentID>,    // 3
    field<&Status::enterTime>,       // 4
    field<&Status::enterReason>,     // 5
};

constexpr auto kRtnExchangeStatus = describeLine(&KORVATraderSpi::OnRtnExchangeStatus, kExchangeStatusReport)
                                        .fixingDecoded(&DefaultEnterReason)
                                        .logged("RtnExchangeStatus");

using Rate = KORVAExchangeRateField;

constexpr WireField<Rate> kExchangeRateAnswer[] = {
    field<&Rate::lRequestID>,        // 1
    field<&Rate::fromCurrencyID>,    // 2
    field<&Rate::fromCurrencyUnit>,  // 3
    field<&Rate::toCurrencyID>,      // 4
    field<&Rate::exchangeRate>,      // 5
    lastLineFlag<Rate>,              // 6
};

constexpr auto kRspQryExchangeRate = describeLine(&KORVATraderSpi::OnRspQryExchangeRate, kExchangeRateAnswer);

// The line gives the first level of both sides, then bid levels 2 to 5 and ask levels 2
// to 5, where the record interleaves bid and ask per level.
using Depth = KORVADepthMarketDataField;

constexpr WireField<Depth> kDepthMarketDataAnswer[] = {
    skipped<Depth>,                     // 1
    field<&Depth::instrumentID>,        // 2
    field<&Depth::tradingDay>,          // 3
    field<&Depth::exchangeID>,          // 4
    field<&Depth::lastPrice>,           // 5
    field<&Depth::preSettlementPrice>,  // 6
    field<&Depth::preClosePrice>,       // 7
    field<&Depth::preOpenInterest>,     // 8
    field<&Depth::openPrice>,           // 9
    field<&Depth::highestPrice>,        // 10
    field<&Depth::lowestPrice>,         // 11
    field<&Depth::Volume>,              // 12
    field<&Depth::turnover>,            // 13
    field<&Depth::openInterest>,        // 14
    field<&Depth::closePrice>,          // 15
    field<&Depth::settlementPrice>,     // 16
    field<&Depth::UpdateTime>,          // 17
    field<&Depth::UpdateMillisec>,      // 18
    field<&Depth::BidPrice1>,           // 19
    field<&Depth::BidVolume1>,          // 20
    field<&Depth::AskPrice1>,           // 21
    field<&Depth::AskVolume1>,          // 22
    field<&Depth::AveragePrice>,        // 23
    field<&Depth::upperLimitPrice>,     // 24
    field<&Depth::lowerLimitPrice>,     // 25
    field<&Depth::StradoTime>,          // 26
    field<&Depth::preDelta>,            // 27
    field<&Depth::currDelta>,           // 28
    field<&Depth::BidPrice2>,           // 29
    field<&Depth::BidVolume2>,          // 30
    field<&Depth::BidPrice3>,           // 31
    field<&Depth::BidVolume3>,          // 32
    field<&Depth::BidPrice4>,           // 33
    field<&Depth::BidVolume4>,          // 34
    field<&Depth::BidPrice5>,           // 35
    field<&Depth::BidVolume5>,          // 36
    field<&Depth::AskPrice2>,           // 37
    field<&Depth::AskVolume2>,          // 38
    field<&Depth::AskPrice3>,           // 39
    field<&Depth::AskVolume3>,          // 40
    field<&Depth::AskPrice4>,           // 41
    field<&Depth::AskVolume4>,          // 42
    field<&Depth::AskPrice5>,           // 43
    field<&Depth::AskVolume5>,          // 44
    lastLineFlag<Depth>,                // 45
};

constexpr auto kRspQryMktData =
    describeLine(&KORVATraderSpi::OnRspQryMktData, kDepthMarketDataAnswer).logged("RspQryMktData");

}  // namespace

void CRecvTask::RspQryExchangeStatus(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryExchangeStatus>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnExchangeStatus(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnExchangeStatus>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryExchangeRate(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryExchangeRate>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryMktData(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryMktData>(*mspi_, *port_, cmd_buf, buf_len);
}
