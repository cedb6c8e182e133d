#include "session/api_ex.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>

#include "runtime/thread.h"
#include "session/connection.h"
#include "session/session_handle.h"
#include "session/topic_master.h"

namespace {

constexpr char kConfigFile[] = "korva_api.conf";
constexpr char kLogLevelKey[] = "loglevel=";
constexpr int kConfigLineSize = 256;
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 10;
constexpr char kVersionText[] = "v1.16.16.10";
constexpr int kDailyLogNumber = 1;
constexpr unsigned kRecordLogLevel = 3;
constexpr unsigned kHighestPlainLevel = 2;
constexpr int kBannerLevel = 9;
constexpr char kBannerRule[] = "\n====================================";

tm localNow() {
  const std::time_t now = std::time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return local;
}

// The "loglevel=" value of one configuration line, matched without regard to case.
bool parseLogLevel(const char* line, unsigned& level) {
  static constexpr std::size_t kKeyLen = sizeof kLogLevelKey - 1;
  for (const char* p = line; *p != '\0'; ++p) {
    if (strncasecmp(p, kLogLevelKey, kKeyLen) != 0) continue;
    const char* value = p + kKeyLen;
    while (*value == ' ') ++value;
    level = static_cast<unsigned>(std::atoi(value));
    return true;
  }
  return false;
}

void openDailyLog(CSessionHandle* sh) {
  const tm now = localNow();
  char name[64];
  std::snprintf(name, sizeof name, "trade_api_v%d_%04d%02d%02d.log", kDailyLogNumber, now.tm_year + 1900,
                now.tm_mon + 1, now.tm_mday);
  if (!sh->m_log.open(name)) return;
  sh->TD_LOG(kBannerLevel, "%s", kBannerRule);
  sh->TD_LOG(kBannerLevel, "trade api log created at [%u] %04d-%02d-%02d %02d:%02d:%02d",
             KORVAAPI::LogThreadId(), now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
             now.tm_hour, now.tm_min, now.tm_sec);
}

}  // namespace

void readConfig(CSessionHandle* sh) {
  FILE* file = std::fopen(kConfigFile, "re");
  if (file == nullptr) return;
  char line[kConfigLineSize];
  for (;;) {
    std::memset(line, 0, sizeof line);
    if (std::fgets(line, kConfigLineSize - 1, file) == nullptr) break;
    unsigned level = 0;
    if (line[0] != '#' && parseLogLevel(line, level)) sh->m_log.setLevel(level);
  }
  std::fclose(file);
}

KORVASTRADOAPI::KORVATraderApi* KORVASTRADOAPI::KORVATraderApi::CreateKORVATraderApi(const char* pszFlowPath) {
  auto* api = new CKORVATraderApiEx();
  api->m_sh = new CSessionHandle();
  api->m_sh->m_pApi = api;
  api->m_port = api->m_sh;
  readConfig(api->m_sh);
  if (api->m_sh->m_log.level() != 0 && !api->m_sh->m_log.isOpen()) openDailyLog(api->m_sh);
  if (pszFlowPath != nullptr) api->m_sh->m_topicMaster = new KORVATopicMaster(pszFlowPath);
  return api;
}

const char* KORVASTRADOAPI::KORVATraderApi::GetVersion(int& nMajorVersion, int& nMinorVersion) {
  nMajorVersion = kVersionMajor;
  nMinorVersion = kVersionMinor;
  return kVersionText;
}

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
    m_sh->TD_LOG(kBannerLevel, "Release: no thread to end the session on; it stays until the process ends");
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
  if (log.level() > kHighestPlainLevel) {
    if (named) return 0;
    log.setLevel(kHighestPlainLevel);
    return -1;
  }
  if (log.isOpen()) {
    log.setLevel(kRecordLogLevel);
    return 0;
  }
  if (pszLogFileName == nullptr || !log.open(pszLogFileName)) return -1;
  const tm now = localNow();
  m_sh->TD_LOG(kBannerLevel, "%s", kBannerRule);
  m_sh->TD_LOG(kBannerLevel, "trade api %s log created at [%u] %04d-%02d-%02d %02d:%02d:%02d", kVersionText,
               KORVAAPI::LogThreadId(), now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
               now.tm_hour, now.tm_min, now.tm_sec);
  log.setLevel(kRecordLogLevel);
  return 0;
}
