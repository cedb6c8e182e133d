#include "session/recv_task.h"

// One row per command id the front sends (and the local disconnect line), ascending:
// the dispatcher searches it by halves, and the build fails when the order breaks.
// Ids without a row are dropped.
constexpr CRecvTask::CommandHandler kCommandHandlers[] = {
    {25, &CRecvTask::RtnOrder},
    {26, &CRecvTask::RtnMatchedInfo},
    {27, &CRecvTask::RtnCancelOrder},
    {29, &CRecvTask::RtnErrCancelOrder},
    {1000, &CRecvTask::RtnHeartBeat},
    {1002, &CRecvTask::RtnCheckConnect},
    {1008, &CRecvTask::RtnDisFrontConnected},
    {1009, &CRecvTask::RtnFrontDisconnInfo},
    {1023, &CRecvTask::RspInsertOrder},
    {1024, &CRecvTask::RspCancelOrder},
    {1028, &CRecvTask::RtnErrorMsg},
    {1030, &CRecvTask::RspCustomerCapital},
    {1031, &CRecvTask::RspQryPosition},
    {1032, &CRecvTask::RspQryOrderInfo},
    {1033, &CRecvTask::RspQryMatchInfo},
    {1034, &CRecvTask::RspQrySpecifyInstrument},
    {1035, &CRecvTask::RspArbitrageInstrument},
    {1036, &CRecvTask::RspQryExchangeInstrument},
    {1041, &CRecvTask::ReqQryPositionDetail},
    {1042, &CRecvTask::RtnExtOrderInfo},
    {1043, &CRecvTask::ReqQryArbitrageCombineDetail},
    {1051, &CRecvTask::RspUserLogin},
    {1052, &CRecvTask::RspUserLogout},
    {1071, &CRecvTask::RspQryTradeCode},
    {1222, &CRecvTask::RspStripCancelOrder},
    {1351, &CRecvTask::RspQryMatchTrigger},
    {1352, &CRecvTask::RspQryProfitLoss},
    {1353, &CRecvTask::RspQryArbitrage},
};
const int kCommandHandlerCount = sizeof kCommandHandlers / sizeof kCommandHandlers[0];

namespace {

constexpr bool StrictlyAscending(const CRecvTask::CommandHandler* rows, int count) {
  for (int i = 1; i < count; ++i) {
    if (rows[i - 1].id >= rows[i].id) return false;
  }
  return true;
}

static_assert(StrictlyAscending(kCommandHandlers, kCommandHandlerCount),
              "command handlers must be listed by ascending id, each id once");

}  // namespace
