// Answers to the option offset, perform offset and exercise-abandon requests and queries,
// and the reports of settings that took effect or were cancelled. A report's status code
// and text are data: reports are never read as error lines. Each table lists the line's
// fields after the command id in wire order.

#include "responses/line_delivery.h"
#include "responses/recv_task.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

// Reports have no error record to tag.
constexpr const char* kNoErrorTag = nullptr;

using OptOffset = KORVARspOptOffsetField;

// Serves both the set and the cancel answer: neither carries a last-line flag, so both take the
// answer form, which tests for an error line before decoding.
constexpr WireField<OptOffset> kOptOffsetAnswer[] = {
    field<&OptOffset::lRequestID>,    // 1
    field<&OptOffset::accountID>,     // 2
    field<&OptOffset::exchangeID>,    // 3
    field<&OptOffset::instrumentID>,  // 4
    field<&OptOffset::ifOffset>,      // 5
};

// Adds the last-line flag as field 6; the delivered flag is true when it holds 1, and by the
// descriptor's default a line cut before field 6 is delivered as the last.
constexpr WireField<OptOffset> kOptOffsetQueryAnswer[] = {
    field<&OptOffset::lRequestID>,    // 1
    field<&OptOffset::accountID>,     // 2
    field<&OptOffset::exchangeID>,    // 3
    field<&OptOffset::instrumentID>,  // 4
    field<&OptOffset::ifOffset>,      // 5
    lastLineFlag<OptOffset>,          // 6
};

// The tag names the error record in the record log when the line is an error line; otherwise the
// record is logged by its plain overload.
constexpr auto kRspOptOffset = describeLine(&KORVATraderSpi::OnRspOptOffset, kOptOffsetAnswer).logged("RspOptOffset");
constexpr auto kRspCancelOptOffset =
    describeLine(&KORVATraderSpi::OnRspCancelOptOffset, kOptOffsetAnswer).logged("RspCancelOptOffset");
// A query callback, so deliverLine tests for an error line and then passes the flag read from
// field 6.
constexpr auto kRspQryOptOffset =
    describeLine(&KORVATraderSpi::OnRspQryOptOffset, kOptOffsetQueryAnswer).logged("RspQryOptOffset");

using OptOffsetReport = KORVARtnOptOffsetField;

// Report fields 5 and 6 fill nErrorID and statusMsg as plain members: a report callback takes only
// the record, so a non-zero code here still reaches the callback as data.
constexpr WireField<OptOffsetReport> kOptOffsetReport[] = {
    field<&OptOffsetReport::exchangeID>,    // 1
    field<&OptOffsetReport::accountID>,     // 2
    field<&OptOffsetReport::instrumentID>,  // 3
    field<&OptOffsetReport::ifOffset>,      // 4
    field<&OptOffsetReport::nErrorID>,      // 5
    field<&OptOffsetReport::statusMsg>,     // 6
};

// Logged with a null tag, since a report has no error record; neither report stores a
// private-topic number.
constexpr auto kRtnOptOffset = describeLine(&KORVATraderSpi::OnRtnOptOffset, kOptOffsetReport).logged(kNoErrorTag);
constexpr auto kRtnCancelOptOffset =
    describeLine(&KORVATraderSpi::OnRtnCancelOptOffset, kOptOffsetReport).logged(kNoErrorTag);

// The record holds the exchange first; the line carries the account first.
using PerformOffset = KORVARspPerformOffsetField;

// Rows follow the line, not the record: each row names its member, so the record's order of
// members does not matter.
constexpr WireField<PerformOffset> kPerformOffsetAnswer[] = {
    field<&PerformOffset::lRequestID>,  // 1
    field<&PerformOffset::accountID>,   // 2
    field<&PerformOffset::exchangeID>,  // 3
    field<&PerformOffset::ifOffset>,    // 4
};

// The query answer has no last-line flag: it is delivered as a plain answer.
constexpr auto kRspQryPerformOffset =
    describeLine(&KORVATraderSpi::OnRspQryPerformOffset, kPerformOffsetAnswer).logged("RspQryPerformOffset");
// The set and cancel answers share the query's table, so all three decode the same four fields.
constexpr auto kRspPerformOffset =
    describeLine(&KORVATraderSpi::OnRspPerformOffset, kPerformOffsetAnswer).logged("RspPerformOffset");
constexpr auto kRspCancelPerformOffset =
    describeLine(&KORVATraderSpi::OnRspCancelPerformOffset, kPerformOffsetAnswer).logged("RspCancelPerformOffset");

using PerformOffsetReport = KORVARtnPerformOffsetField;

// Unlike the answer, the report puts the exchange before the account and adds a status code and
// text.
constexpr WireField<PerformOffsetReport> kPerformOffsetReport[] = {
    field<&PerformOffsetReport::exchangeID>,  // 1
    field<&PerformOffsetReport::accountID>,   // 2
    field<&PerformOffsetReport::ifOffset>,    // 3
    field<&PerformOffsetReport::nErrorID>,    // 4
    field<&PerformOffsetReport::statusMsg>,   // 5
};

// Logged without a tag, as with the other reports.
constexpr auto kRtnPerformOffset =
    describeLine(&KORVATraderSpi::OnRtnPerformOffset, kPerformOffsetReport).logged(kNoErrorTag);
constexpr auto kRtnCancelPerformOffset =
    describeLine(&KORVATraderSpi::OnRtnCancelPerformOffset, kPerformOffsetReport).logged(kNoErrorTag);

using Abandon = KORVARspAutoExecAbandField;

// Answers to set and cancel carry only the request, account and instrument.
constexpr WireField<Abandon> kAutoExecAbandAnswer[] = {
    field<&Abandon::lRequestID>,    // 1
    field<&Abandon::accountID>,     // 2
    field<&Abandon::instrumentID>,  // 3
};

// The query answer adds the last-line flag as field 4.
constexpr WireField<Abandon> kAutoExecAbandQueryAnswer[] = {
    field<&Abandon::lRequestID>,    // 1
    field<&Abandon::accountID>,     // 2
    field<&Abandon::instrumentID>,  // 3
    lastLineFlag<Abandon>,          // 4
};

constexpr auto kRspAutoExecAband =
    describeLine(&KORVATraderSpi::OnRspAutoExecAband, kAutoExecAbandAnswer).logged("RspAutoExecAband");
constexpr auto kRspCancelAutoExecAband =
    describeLine(&KORVATraderSpi::OnRspCancelAutoExecAband, kAutoExecAbandAnswer).logged("RspCancelAutoExecAband");
// Uses the flagged table; the other two answers use the three-field one.
constexpr auto kRspQryAutoExecAband =
    describeLine(&KORVATraderSpi::OnRspQryAutoExecAband, kAutoExecAbandQueryAnswer).logged("RspQryAutoExecAband");

using AbandonReport = KORVARtnAutoExecAbandField;

// The report has no exchange field; its status code and text are data, as in the other reports.
constexpr WireField<AbandonReport> kAutoExecAbandReport[] = {
    field<&AbandonReport::accountID>,     // 1
    field<&AbandonReport::instrumentID>,  // 2
    field<&AbandonReport::nErrorID>,      // 3
    field<&AbandonReport::statusMsg>,     // 4
};

// Both abandon reports share one table and log without a tag.
constexpr auto kRtnAutoExecAband =
    describeLine(&KORVATraderSpi::OnRtnAutoExecAband, kAutoExecAbandReport).logged(kNoErrorTag);
constexpr auto kRtnCancelAutoExecAband =
    describeLine(&KORVATraderSpi::OnRtnCancelAutoExecAband, kAutoExecAbandReport).logged(kNoErrorTag);

}  // namespace

// Each handler hands its descriptor to deliverLine as a template argument, so the row functions
// are constants the compiler can call directly; the handler itself keeps no state.
void CRecvTask::RspQryOptOffset(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryOptOffset>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspOptOffset(const char* cmd_buf, int buf_len) {
  deliverLine<kRspOptOffset>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspCancelOptOffset(const char* cmd_buf, int buf_len) {
  deliverLine<kRspCancelOptOffset>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnOptOffset(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnOptOffset>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnCancelOptOffset(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnCancelOptOffset>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryPerformOffset(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryPerformOffset>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspPerformOffset(const char* cmd_buf, int buf_len) {
  deliverLine<kRspPerformOffset>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspCancelPerformOffset(const char* cmd_buf, int buf_len) {
  deliverLine<kRspCancelPerformOffset>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnPerformOffset(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnPerformOffset>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnCancelPerformOffset(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnCancelPerformOffset>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryAutoExecAband(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryAutoExecAband>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspAutoExecAband(const char* cmd_buf, int buf_len) {
  deliverLine<kRspAutoExecAband>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspCancelAutoExecAband(const char* cmd_buf, int buf_len) {
  deliverLine<kRspCancelAutoExecAband>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnAutoExecAband(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnAutoExecAband>(*mspi_, *port_, cmd_buf, buf_len);
}

// Like the rest, this handler passes the raw line and its length unchanged to deliverLine.
void CRecvTask::RtnCancelAutoExecAband(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnCancelAutoExecAband>(*mspi_, *port_, cmd_buf, buf_len);
}
