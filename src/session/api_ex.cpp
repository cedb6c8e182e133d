#include "session/api_ex.h"

#include <system_error>
#include <thread>

#include "session/api_log.h"
#include "session/connection.h"
#include "session/session_handle.h"

namespace {

constexpr int kReleaseLogLevel = 9;

}  // namespace

CKORVATraderApiEx::~CKORVATraderApiEx() {
  delete m_sh;
  m_sh = nullptr;
  m_released->signal();
}

// The callback thread cannot join itself, nor free the session it is still running in:
// from a callback, no callback follows, and the object is freed on a thread of its own
// once the callback thread has returned and ended.
void CKORVATraderApiEx::Release() {
  if (m_sh == nullptr || !m_sh->onCallbackThread()) {
    delete this;
    return;
  }
  m_sh->m_pSpi.store(nullptr);
  try {
    std::thread([this] { delete this; }).detach();
  } catch (const std::system_error&) {
    m_sh->TD_LOG(kReleaseLogLevel, "Release: no thread to end the session on; it stays until the process ends");
  }
}

int CKORVATraderApiEx::Init(char* pszFrontAddr, KORVASTRADOAPI::KORVATraderSpi* pSpi) {
  return ConnectSession(m_sh, pszFrontAddr, pSpi);
}

int CKORVATraderApiEx::Join() {
  if (m_sh == nullptr) return 0;
  std::shared_ptr<DoneSignal> done = m_sh->workersDone();
  done->wait();  // touches only the shared flag: Release may free this object meanwhile
  return 0;
}

void CKORVATraderApiEx::SubscribePrivateTopic(KORVASTRADOAPI::KORVA_TE_RESUME_TYPE nResumeType) {
  const auto mode = static_cast<unsigned>(nResumeType);
  m_sh->m_nResumeType.store(mode <= KORVASTRADOAPI::KORVA_TERT_QUICK ? static_cast<int>(mode)
                                                                     : KORVASTRADOAPI::KORVA_TERT_QUICK);
}

int CKORVATraderApiEx::OpenApiLog(const char* pszLogFileName) {
  const bool named = pszLogFileName != nullptr && pszLogFileName[0] != '\0';
  SessionLog& log = m_sh->m_log;
  if (log.level() > api_log::kHighestPlainLevel) {
    if (named) return 0;
    log.setLevel(api_log::kHighestPlainLevel);
    return -1;
  }
  if (log.isOpen()) {
    log.setLevel(api_log::kRecordLogLevel);
    return 0;
  }
  if (!log.openNamedByApplication(pszLogFileName)) return -1;
  api_log::WriteNamedLogBanner(*m_sh);
  log.setLevel(api_log::kRecordLogLevel);
  return 0;
}
