#include "session/recv_task.h"

// One row per command id the front sends (and the local disconnect line), ascending.
// Ids without a row are dropped.
const CRecvTask::CommandHandler kCommandHandlers[] = {
    {1000, &CRecvTask::RtnHeartBeat},
    {1002, &CRecvTask::RtnCheckConnect},
    {1008, &CRecvTask::RtnDisFrontConnected},
    {1009, &CRecvTask::RtnFrontDisconnInfo},
    {1028, &CRecvTask::RtnErrorMsg},
    {1042, &CRecvTask::RtnExtOrderInfo},
    {1351, &CRecvTask::RspQryMatchTrigger},
    {1352, &CRecvTask::RspQryProfitLoss},
    {1353, &CRecvTask::RspQryArbitrage},
};
const int kCommandHandlerCount = sizeof kCommandHandlers / sizeof kCommandHandlers[0];
