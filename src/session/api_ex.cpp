#include "requests/api_ex.h"

#include <system_error>
#include <thread>

#include "session/api_log.h"
#include "session/connection.h"
#include "session/session_handle.h"

namespace {

constexpr int kReleaseLogLevel = 9;

int OpenLog(CSessionHandle& session, const char* pszLogFileName) {
  const bool named = pszLogFileName != nullptr && pszLogFileName[0] != '\0';
  SessionLog& log = session.log_;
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
  api_log::WriteNamedLogBanner(session);
  log.setLevel(api_log::kRecordLogLevel);
  return 0;
}

}  // namespace

CKORVATraderApiEx::~CKORVATraderApiEx() {
  delete m_sh;
  m_sh = nullptr;
  released_->signal();
}

// Calls that start from now on are refused, and the waits of the session end (an Init
// waiting for an answer, a push waiting for room); the object is freed once the calls
// already in progress have returned. The callback thread cannot join itself, nor free
// the session it is still running in: from a callback, the object is freed on a thread
// of its own, once the callback thread has returned and ended. A second Release while the
// first still runs returns at once.
void CKORVATraderApiEx::Release() {
  if (!calls_.close()) return;
  if (m_sh != nullptr) m_sh->beginTeardown();
  if (m_sh == nullptr || !m_sh->onCallbackThread()) {
    calls_.awaitIdle();
    delete this;
    return;
  }
  try {
    std::thread([this] {
      calls_.awaitIdle();
      delete this;
    }).detach();
  } catch (const std::system_error&) {
    m_sh->TD_LOG(kReleaseLogLevel, "Release: no thread to end the session on; it stays until the process ends");
  }
}

int CKORVATraderApiEx::Init(char* pszFrontAddr, KORVASTRADOAPI::KORVATraderSpi* pSpi) {
  return admitted([&] { return ConnectSession(m_sh, pszFrontAddr, pSpi); });
}

// Waits outside the gate: it counts as a call only while it takes the shared flag, so a
// Release on another thread neither waits for it nor frees the flag under it.
int CKORVATraderApiEx::Join() {
  std::shared_ptr<DoneSignal> done;
  {
    const KORVAAPI::CallGate::Pass pass(calls_);
    if (m_sh == nullptr) return 0;
    done = m_sh->workersDone();
  }
  done->wait();
  return 0;
}

void CKORVATraderApiEx::SubscribePrivateTopic(KORVASTRADOAPI::KORVA_TE_RESUME_TYPE nResumeType) {
  const KORVAAPI::CallGate::Pass pass(calls_);
  if (!pass.admitted()) return;
  const auto mode = static_cast<unsigned>(nResumeType);
  m_sh->m_nResumeType.store(mode <= KORVASTRADOAPI::KORVA_TERT_QUICK ? static_cast<int>(mode)
                                                                     : KORVASTRADOAPI::KORVA_TERT_QUICK);
}

int CKORVATraderApiEx::OpenApiLog(const char* pszLogFileName) {
  return admitted([&] { return OpenLog(*m_sh, pszLogFileName); });
}
