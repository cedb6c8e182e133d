// The factory and the version of the library.

#include "KORVATraderApi.h"
#include "requests/api_ex.h"
#include "session/api_log.h"
#include "session/api_version.h"
#include "session/session_handle.h"
#include "session/topic_master.h"

// Builds the API object and its session handle, linked both ways; the configuration's log level is
// read first, so a nonzero level opens the daily log unless a log is already open.
KORVASTRADOAPI::KORVATraderApi* KORVASTRADOAPI::KORVATraderApi::CreateKORVATraderApi(const char* pszFlowPath) {
  auto* api = new CKORVATraderApiEx();
  api->m_sh = new CSessionHandle();
  api->m_sh->m_pApi = api;
  api->port_ = api->m_sh;
  api_log::ReadConfig(*api->m_sh);
  if (api->m_sh->log_.level() != 0 && !api->m_sh->log_.isOpen()) api_log::OpenDailyLog(*api->m_sh);
  // A null flow path leaves the session with no topic master.
  if (pszFlowPath != nullptr) api->m_sh->m_topicMaster = new KORVATopicMaster(pszFlowPath);
  return api;
}

// Fills both version numbers and returns the version text.
const char* KORVASTRADOAPI::KORVATraderApi::GetVersion(int& nMajorVersion, int& nMinorVersion) {
  nMajorVersion = api_version::kMajor;
  nMinorVersion = api_version::kMinor;
  return api_version::kText;
}
