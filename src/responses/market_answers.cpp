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
    field<&StatusAnswer::lRequestID>,
    field<&StatusAnswer::exchangeStatus>,
    field<&StatusAnswer::exchangeID>,
};

constexpr auto kRspQryExchangeStatus = describeLine(&KORVATraderSpi::OnRspQryExchangeStatus, kExchangeStatusAnswer);

using Status = KORVAExchangeStatusRtnField;

// A status entered for no stated reason was entered for reason 1.
constexpr short kDefaultEnterReason = 1;

void DefaultEnterReason(Status& status) {
  if (status.enterReason == 0) status.enterReason = kDefaultEnterReason;
}

constexpr WireField<Status> kExchangeStatusReport[] = {
    field<&Status::exchangeID>, field<&Status::exchangeStatus>, field<&Status::instrumentID>,
    field<&Status::enterTime>,  field<&Status::enterReason>,
};

constexpr auto kRtnExchangeStatus = describeLine(&KORVATraderSpi::OnRtnExchangeStatus, kExchangeStatusReport)
                                        .fixingDecoded(&DefaultEnterReason)
                                        .logged("RtnExchangeStatus");

using Rate = KORVAExchangeRateField;

constexpr WireField<Rate> kExchangeRateAnswer[] = {
    field<&Rate::lRequestID>,   field<&Rate::fromCurrencyID>, field<&Rate::fromCurrencyUnit>,
    field<&Rate::toCurrencyID>, field<&Rate::exchangeRate>,   lastLineFlag<Rate>,
};

constexpr auto kRspQryExchangeRate = describeLine(&KORVATraderSpi::OnRspQryExchangeRate, kExchangeRateAnswer);

// The line gives the first level of both sides, then bid levels 2 to 5 and ask levels 2
// to 5, where the record interleaves bid and ask per level.
using Depth = KORVADepthMarketDataField;

constexpr WireField<Depth> kDepthMarketDataAnswer[] = {
    skipped<Depth>,
    field<&Depth::instrumentID>,
    field<&Depth::tradingDay>,
    field<&Depth::exchangeID>,
    field<&Depth::lastPrice>,
    field<&Depth::preSettlementPrice>,
    field<&Depth::preClosePrice>,
    field<&Depth::preOpenInterest>,
    field<&Depth::openPrice>,
    field<&Depth::highestPrice>,
    field<&Depth::lowestPrice>,
    field<&Depth::Volume>,
    field<&Depth::turnover>,
    field<&Depth::openInterest>,
    field<&Depth::closePrice>,
    field<&Depth::settlementPrice>,
    field<&Depth::UpdateTime>,
    field<&Depth::UpdateMillisec>,
    field<&Depth::BidPrice1>,
    field<&Depth::BidVolume1>,
    field<&Depth::AskPrice1>,
    field<&Depth::AskVolume1>,
    field<&Depth::AveragePrice>,
    field<&Depth::upperLimitPrice>,
    field<&Depth::lowerLimitPrice>,
    field<&Depth::StradoTime>,
    field<&Depth::preDelta>,
    field<&Depth::currDelta>,
    field<&Depth::BidPrice2>,
    field<&Depth::BidVolume2>,
    field<&Depth::BidPrice3>,
    field<&Depth::BidVolume3>,
    field<&Depth::BidPrice4>,
    field<&Depth::BidVolume4>,
    field<&Depth::BidPrice5>,
    field<&Depth::BidVolume5>,
    field<&Depth::AskPrice2>,
    field<&Depth::AskVolume2>,
    field<&Depth::AskPrice3>,
    field<&Depth::AskVolume3>,
    field<&Depth::AskPrice4>,
    field<&Depth::AskVolume4>,
    field<&Depth::AskPrice5>,
    field<&Depth::AskVolume5>,
    lastLineFlag<Depth>,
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
