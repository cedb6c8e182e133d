#include "port/command_ids.h"
#include "session/recv_task.h"

// One row per command id the front sends (and the local disconnect line), ascending.
// Ids without a row are dropped.
const CRecvTask::CommandHandler kCommandHandlers[] = {
    {command::kOrderReport, &CRecvTask::RtnOrder},
    {command::kTradeReport, &CRecvTask::RtnMatchedInfo},
    {command::kCancelReport, &CRecvTask::RtnCancelOrder},
    {command::kCancelErrorReport, &CRecvTask::RtnErrCancelOrder},
    {command::kPricesTriggerReport, &CRecvTask::RtnPricesTrigger},
    {command::kHeartBeat, &CRecvTask::RtnHeartBeat},
    {command::kCheckConnect, &CRecvTask::RtnCheckConnect},
    {command::kDisconnected, &CRecvTask::RtnDisFrontConnected},
    {command::kSessionEnd, &CRecvTask::RtnFrontDisconnInfo},
    {command::kInsertOrderAnswer, &CRecvTask::RspInsertOrder},
    {command::kCancelOrderAnswer, &CRecvTask::RspCancelOrder},
    {command::kErrorReport, &CRecvTask::RtnErrorMsg},
    {command::kExtOrderReport, &CRecvTask::RtnExtOrderInfo},
    {command::kLogin, &CRecvTask::RspUserLogin},
    {command::kLogout, &CRecvTask::RspUserLogout},
    {command::kCancelAllOrder, &CRecvTask::RspStripCancelOrder},
    {command::kConditionalOrderAnswer, &CRecvTask::RspExtInsertOrder},
    {command::kCancelExtOrder, &CRecvTask::RspExtCancelOrder},
    {command::kExtOrderOtherAnswer, &CRecvTask::RspQryPricesTrigger},
    {command::kMatchTriggerAnswer, &CRecvTask::RspQryMatchTrigger},
    {command::kProfitLossAnswer, &CRecvTask::RspQryProfitLoss},
    {command::kArbitrageAnswer, &CRecvTask::RspQryArbitrage},
};
const int kCommandHandlerCount = sizeof kCommandHandlers / sizeof kCommandHandlers[0];
