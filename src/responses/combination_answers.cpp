// The combination request's answer and progress report, and the answers of the
// combination position and combination instrument queries. The report's result code and
// text are data: it is never read as an error line. Each table lists the line's fields
// after the command id in wire order.

#include "responses/line_delivery.h"
#include "responses/recv_task.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

// Reports have no error record to tag.
constexpr const char* kNoErrorTag = nullptr;

using Comb = KORVARspCombPosiField;

constexpr WireField<Comb> kCombPosiAnswer[] = {
    field<&Comb::lRequestID>,    field<&Comb::localOrderID>, field<&Comb::orderID>,   field<&Comb::sessionID>,
    field<&Comb::orderStatus>,   field<&Comb::exchangeID>,   field<&Comb::accountID>, field<&Comb::comInstrumentID>,
    field<&Comb::comSpeculator>, field<&Comb::comStatus>,    field<&Comb::comAmount>,
};

constexpr auto kRspCombPosi = describeLine(&KORVATraderSpi::OnRspCombPosi, kCombPosiAnswer).logged("RspCombPosi");

using CombReport = KORVARtnCombPosiField;

constexpr WireField<CombReport> kCombPosiReport[] = {
    field<&CombReport::localOrderID>,    field<&CombReport::orderID>,       field<&CombReport::sessionID>,
    field<&CombReport::orderStatus>,     field<&CombReport::exchangeID>,    field<&CombReport::accountID>,
    field<&CombReport::comInstrumentID>, field<&CombReport::comSpeculator>, field<&CombReport::comStatus>,
    field<&CombReport::comAmount>,       field<&CombReport::errorID>,       field<&CombReport::statusMsg>,
};

constexpr auto kRtnCombPosi = describeLine(&KORVATraderSpi::OnRtnCombPosi, kCombPosiReport).logged(kNoErrorTag);

using Position = KORVARspCombPositionField;

// The quantity comes after the margin, unlike the record's order.
constexpr WireField<Position> kCombPositionAnswer[] = {
    field<&Position::lRequestID>,      field<&Position::accountID>,     field<&Position::exchangeID>,
    field<&Position::comInstrumentID>, field<&Position::comSpeculator>, field<&Position::margin>,
    field<&Position::comAmount>,       lastLineFlag<Position>,
};

constexpr auto kRspQryCombPosition =
    describeLine(&KORVATraderSpi::OnRspQryCombPosition, kCombPositionAnswer).logged("RspQryCombPosition");

using Instrument = KORVARspCombInstrumentField;

constexpr WireField<Instrument> kCombInstrumentAnswer[] = {
    field<&Instrument::lRequestID>,      field<&Instrument::accountID>,    field<&Instrument::exchangeID>,
    field<&Instrument::comInstrumentID>, field<&Instrument::strategyType>, field<&Instrument::priority>,
    field<&Instrument::comSpeculator>,   lastLineFlag<Instrument>,
};

constexpr auto kRspQryCombInstrument =
    describeLine(&KORVATraderSpi::OnRspQryCombInstrument, kCombInstrumentAnswer).logged("RspQryCombInstrument");

}  // namespace

void CRecvTask::RspCombPosi(const char* cmd_buf, int buf_len) {
  deliverLine<kRspCombPosi>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnCombPosi(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnCombPosi>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryCombPosition(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryCombPosition>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryCombInstrument(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryCombInstrument>(*mspi_, *port_, cmd_buf, buf_len);
}
