// The handlers of the session's own lines: the front's heartbeat (1000) and session end
// (1009), the receive loop's disconnect line (1008), and the lines read and dropped.
#include <cstdio>

#include "KORVATraderApi.h"
#include "responses/recv_task.h"
#include "session/session_handle.h"
#include "wire/field_decoder.h"

namespace {

constexpr int kNoReason = -1;

}  // namespace

void CRecvTask::RtnHeartBeat(const char*, int) { m_sh->m_semHeartBeat->notify(); }

void CRecvTask::RtnFrontDisconnInfo(const char*, int) { port_->forgetSessionId(); }

void CRecvTask::RtnDisFrontConnected(const char* cmd_buf, int buf_len) {
  if (!lineIsLocal_) return;  // only the receive loop declares a connection lost, never the front
  FieldDecoder decoder(cmd_buf, buf_len);
  int reason = kNoReason;
  decoder.DecodeEmptyField(1);
  decoder.DecodeField(reason);
  mspi_->OnFrontDisconnected(reason);
  if (m_sh->m_connectStatus.load() == EN_DISCONNECT) m_sh->m_semHeartBeat->notify();
  if (m_sh->log_.level() > 2) {
    char block[128];
    std::snprintf(block, sizeof block, "\r\n##### OnFrontDisconnected \r\nnReason=[%d]\r\n #####\r\n", reason);
    m_sh->TD_LOG2(4, block);
  }
}

void CRecvTask::RtnExtOrderInfo(const char*, int) {}
void CRecvTask::RspQryMatchTrigger(const char*, int) {}
void CRecvTask::RspQryProfitLoss(const char*, int) {}
void CRecvTask::RspQryArbitrage(const char*, int) {}
