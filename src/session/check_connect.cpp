#include <apr_time.h>
#include <openssl/crypto.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KORVATraderApi.h"
#include "common/api_lan.h"
#include "errors/error_table.h"
#include "session/recv_task.h"
#include "wire/byte_array.h"
#include "wire/field_codec.h"

namespace {

constexpr char kTradeModule[] = "FRONT_TRADE";
constexpr int kApiVersion = 1;
constexpr apr_interval_time_t kVerdictPauseUs = 1000;

// The fields of a check-connect answer after the module name and the key.
struct FrontTerms {
  int minApiVersion = 0;
  BString256 frontVersion;
  BString256 minQryGapMs;
};

struct Verdict {
  const CodeMsgPair* error = nullptr;
  CSessionHandle::EN_VALID_API state = CSessionHandle::VALID_API_VERSION;
  char message[sizeof(KORVASTRADOAPI::KORVAErrorRtnField::errorMsg)] = {};
};

// A count or window that the line lacks keeps the limit in force.
void applyRateTerms(CRateRule& rule, FieldDecoder& decoder) {
  KORVAAPI::CRateControl::Limits limits = rule.limits();
  decoder.DecodeField(limits.queryNum);
  decoder.DecodeField(limits.orderNum);
  decoder.DecodeField(limits.queryTimeUs);
  decoder.DecodeField(limits.orderTimeUs);
  rule.setLimits(limits);
}

void storeFrontVersion(CSessionHandle* sh, const BString256& version) {
  const char* text = version.c_str();
  sh->m_connFrontVer.store(std::atoi(text));
  const char* dot = text[0] != '\0' ? std::strchr(text + 1, '.') : nullptr;
  if (dot != nullptr) sh->m_connFrontSubVer.store(std::atoi(dot + 1));
}

Verdict judge(const FrontTerms& terms, int frontVersion) {
  Verdict verdict;
  if (terms.minApiVersion > kApiVersion) {
    verdict.error = &LOW_API;
    verdict.state = CSessionHandle::INVALID_API_VERSION;
    std::snprintf(verdict.message, sizeof verdict.message, "%s v%d", LOW_API.msg(g_api_lan).c_str(),
                  terms.minApiVersion);
  } else if (frontVersion <= 0) {
    verdict.error = &LOW_FRONT;
    verdict.state = CSessionHandle::INVALID_FRONT_VER;
    // The Chinese text carries the front's version; the English one has no placeholder.
    std::snprintf(verdict.message, sizeof verdict.message, LOW_FRONT.msg(g_api_lan).c_str(), frontVersion);
  }
  return verdict;
}

}  // namespace

void CRecvTask::RtnCheckConnect(const char* cmd_buf, int buf_len) {
  // An answer from a connection Init has given up must not pass for the current one's.
  if (m_lineConnection != m_sh->m_connection.load()) return;
  FieldDecoder decoder(cmd_buf, buf_len);
  BString256 module;
  BString256 key;
  decoder.DecodeEmptyField(1);
  decoder.DecodeField(module);
  decoder.DecodeField(key);
  Verdict verdict;
  if (module != kTradeModule) {
    verdict.error = &INVAL_TD_FRONT;
    verdict.state = CSessionHandle::CONN_INVALID_MODULE;
    std::snprintf(verdict.message, sizeof verdict.message, "%s", INVAL_TD_FRONT.msg(g_api_lan).c_str());
  } else {
    FrontTerms terms;
    applyRateTerms(m_sh->m_rateRule, decoder);
    decoder.DecodeField(terms.minApiVersion);
    decoder.DecodeField(terms.frontVersion);
    decoder.DecodeField(terms.minQryGapMs);
    storeFrontVersion(m_sh, terms.frontVersion);
    if (terms.minQryGapMs.c_str()[0] != '\0') m_sh->m_minQryGapTime.store(std::atoi(terms.minQryGapMs.c_str()));
    verdict = judge(terms, m_sh->m_connFrontVer.load());
  }
  m_sh->m_enValidAPI.store(verdict.state);
  if (verdict.error == nullptr) {
    m_sh->m_key.set(key.c_str());
    OPENSSL_cleanse(&key, sizeof key);
    m_sh->m_connectStatus.store(EN_CONNECT);
    apr_sleep(kVerdictPauseUs);
    m_sh->signalCheckConnect();
    mspi_->OnFrontConnected();
    return;
  }
  KORVASTRADOAPI::KORVAErrorRtnField error{};
  error.nErrorID = verdict.error->code();
  std::memcpy(error.errorMsg, verdict.message, sizeof error.errorMsg - 1);
  apr_sleep(kVerdictPauseUs);
  m_sh->signalCheckConnect();
  m_sh->m_connectStatus.store(EN_DISCONNECT);
  mspi_->OnRtnErrorMsg(&error);
}
