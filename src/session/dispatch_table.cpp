#include "session/recv_task.h"

// One row per command id the front sends (and the local disconnect line), ascending.
// Ids without a row are dropped.
const CRecvTask::CommandHandler kCommandHandlers[] = {
    {25, &CRecvTask::RtnOrder},
    {26, &CRecvTask::RtnMatchedInfo},
    {27, &CRecvTask::RtnCancelOrder},
    {29, &CRecvTask::RtnErrCancelOrder},
    {121, &CRecvTask::RtnQuoteInsertOrder},
    {122, &CRecvTask::RtnQuoteCancelOrder},
    {123, &CRecvTask::RtnQuoteMatchedInfo},
    {124, &CRecvTask::RtnErrQuoteCancel},
    {223, &CRecvTask::RtnForQuote},
    {1000, &CRecvTask::RtnHeartBeat},
    {1002, &CRecvTask::RtnCheckConnect},
    {1008, &CRecvTask::RtnDisFrontConnected},
    {1009, &CRecvTask::RtnFrontDisconnInfo},
    {1023, &CRecvTask::RspInsertOrder},
    {1024, &CRecvTask::RspCancelOrder},
    {1028, &CRecvTask::RtnErrorMsg},
    {1042, &CRecvTask::RtnExtOrderInfo},
    {1051, &CRecvTask::RspUserLogin},
    {1052, &CRecvTask::RspUserLogout},
    {1121, &CRecvTask::RspQuoteInsertOrder},
    {1122, &CRecvTask::RspQuoteCancelOrder},
    {1136, &CRecvTask::RspQryQuoteOrderInfo},
    {1137, &CRecvTask::RspQryQuoteNotice},
    {1138, &CRecvTask::RspQryForQuote},
    {1221, &CRecvTask::RspAskingOrder},
    {1222, &CRecvTask::RspStripCancelOrder},
    {1351, &CRecvTask::RspQryMatchTrigger},
    {1352, &CRecvTask::RspQryProfitLoss},
    {1353, &CRecvTask::RspQryArbitrage},
};
const int kCommandHandlerCount = sizeof kCommandHandlers / sizeof kCommandHandlers[0];
