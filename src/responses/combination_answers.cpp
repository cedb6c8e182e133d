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

// The answer carries the request number first. The report table below keeps the same order and
// status members without it and adds the result code and text at the end, so the two tables are
// not interchangeable.
constexpr WireField<Comb> kCombPosiAnswer[] = {
    field<&Comb::lRequestID>,       // 1
    field<&Comb::localOrderID>,     // 2
    field<&Comb::orderID>,          // 3
    field<&Comb::sessionID>,        // 4
    field<&Comb::orderStatus>,      // 5
    field<&Comb::exchangeID>,       // 6
    field<&Comb::accountID>,        // 7
    field<&Comb::comInstrumentID>,  // 8
    field<&Comb::comSpeculator>,    // 9
    field<&Comb::comStatus>,        // 10
    field<&Comb::comAmount>,        // 11
};

// The argument is the tag WriteRecordLog gives the error record when the answer came back as an
// error line with a nonzero code; otherwise the decoded record is what gets logged.
constexpr auto kRspCombPosi = describeLine(&KORVATraderSpi::OnRspCombPosi, kCombPosiAnswer).logged("RspCombPosi");

using CombReport = KORVARtnCombPosiField;

constexpr WireField<CombReport> kCombPosiReport[] = {
    field<&CombReport::localOrderID>,     // 1
    field<&CombReport::orderID>,          // 2
    field<&CombReport::sessionID>,        // 3
    field<&CombReport::orderStatus>,      // 4
    field<&CombReport::exchangeID>,       // 5
    field<&CombReport::accountID>,        // 6
    field<&CombReport::comInstrumentID>,  // 7
    field<&CombReport::comSpeculator>,    // 8
    field<&CombReport::comStatus>,        // 9
    field<&CombReport::comAmount>,        // 10
    field<&CombReport::errorID>,          // 11
    field<&CombReport::statusMsg>,        // 12
};

// A report reaches WriteRecordLog with no error record, so this tag is never read, and fields 11
// and 12 land in errorID and statusMsg like any other field.
constexpr auto kRtnCombPosi = describeLine(&KORVATraderSpi::OnRtnCombPosi, kCombPosiReport).logged(kNoErrorTag);

using Position = KORVARspCombPositionField;

// The quantity comes after the margin, unlike the record's order.
constexpr WireField<Position> kCombPositionAnswer[] = {
    field<&Position::lRequestID>,       // 1
    field<&Position::accountID>,        // 2
    field<&Position::exchangeID>,       // 3
    field<&Position::comInstrumentID>,  // 4
    field<&Position::comSpeculator>,    // 5
    field<&Position::margin>,           // 6
    field<&Position::comAmount>,        // 7
    lastLineFlag<Position>,             // 8
};

// The flag in field 8 ends the query: 1 marks the last line and any other value means more lines
// follow. A line cut before field 8 falls back to the descriptor's flagWhenCut, and an error line
// always counts as the last.
constexpr auto kRspQryCombPosition =
    describeLine(&KORVATraderSpi::OnRspQryCombPosition, kCombPositionAnswer).logged("RspQryCombPosition");

using Instrument = KORVARspCombInstrumentField;

// The same flag rule as the position table applies, here in field 8 after comSpeculator.
constexpr WireField<Instrument> kCombInstrumentAnswer[] = {
    field<&Instrument::lRequestID>,       // 1
    field<&Instrument::accountID>,        // 2
    field<&Instrument::exchangeID>,       // 3
    field<&Instrument::comInstrumentID>,  // 4
    field<&Instrument::strategyType>,     // 5
    field<&Instrument::priority>,         // 6
    field<&Instrument::comSpeculator>,    // 7
    lastLineFlag<Instrument>,             // 8
};

constexpr auto kRspQryCombInstrument =
    describeLine(&KORVATraderSpi::OnRspQryCombInstrument, kCombInstrumentAnswer).logged("RspQryCombInstrument");

}  // namespace

// Each handler only names its descriptor; decoding, the callback and the record log all happen
// inside deliverLine.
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
