#include <apr_time.h>
#include <openssl/crypto.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "KORVATraderApi.h"
#include "common/api_lan.h"
#include "errors/error_table.h"
#include "responses/line_delivery.h"
#include "responses/recv_task.h"
#include "session/session_handle.h"
#include "wire/byte_array.h"

namespace {

constexpr char kTradeModule[] = "FRONT_TRADE";
constexpr int kApiVersion = 1;
// Init wakes and the application hears the verdict this long after it is taken: the
// answer's timing as callers see it. Not a synchronisation: verdict and mark are set first.
constexpr apr_interval_time_t kVerdictPauseUs = 1000;

// The fields of a check-connect answer; a count or window that the line lacks keeps
// the limit in force.
struct FrontAnswer {
  BString256 module;
  BString256 key;
  int queryNum = 0;
  int orderNum = 0;
  long queryTimeUs = 0;
  long orderTimeUs = 0;
  int minApiVersion = 0;
  BString256 frontVersion;
  BString256 minQryGapMs;

  explicit FrontAnswer(const KORVAAPI::CRateControl::Limits& inForce)
      : queryNum(inForce.queryNum),
        orderNum(inForce.orderNum),
        queryTimeUs(inForce.queryTimeUs),
        orderTimeUs(inForce.orderTimeUs) {}
  KORVAAPI::CRateControl::Limits limits() const { return {queryNum, orderNum, queryTimeUs, orderTimeUs}; }
};

using responses::field;
using responses::WireField;

// The module and the key come first; nothing else of another module's line is used.
constexpr WireField<FrontAnswer> kAnswerHead[] = {
    field<&FrontAnswer::module>,  // 1
    field<&FrontAnswer::key>,     // 2
};

constexpr WireField<FrontAnswer> kTradeFrontAnswer[] = {
    field<&FrontAnswer::module>,         // 1
    field<&FrontAnswer::key>,            // 2
    field<&FrontAnswer::queryNum>,       // 3
    field<&FrontAnswer::orderNum>,       // 4
    field<&FrontAnswer::queryTimeUs>,    // 5
    field<&FrontAnswer::orderTimeUs>,    // 6
    field<&FrontAnswer::minApiVersion>,  // 7
    field<&FrontAnswer::frontVersion>,   // 8
    field<&FrontAnswer::minQryGapMs>,    // 9
};

struct Verdict {
  const CodeMsgPair* error = nullptr;
  CSessionHandle::EN_VALID_API state = CSessionHandle::VALID_API_VERSION;
  char message[sizeof(KORVASTRADOAPI::KORVAErrorRtnField::errorMsg)] = {};

  bool refused() const { return error != nullptr; }
};

// The major number of the front's version text; a minor number follows a '.' behind the
// first character.
int majorVersion(const BString256& version) { return std::atoi(version.c_str()); }

void storeFrontVersion(CSessionHandle* sh, const BString256& version) {
  const char* text = version.c_str();
  sh->m_connFrontVer.store(majorVersion(version));
  const char* dot = text[0] != '\0' ? std::strchr(text + 1, '.') : nullptr;
  if (dot != nullptr) sh->m_connFrontSubVer.store(std::atoi(dot + 1));
}

void decodeAnswer(const char* line, int length, FrontAnswer& answer) {
  responses::LineExtras extras;
  responses::DecodeLine<kAnswerHead>(line, length, answer, extras);
  if (answer.module == kTradeModule) responses::DecodeLine<kTradeFrontAnswer>(line, length, answer, extras);
}

// What the answer says of the library, from the answer alone.
Verdict judge(const FrontAnswer& answer) {
  Verdict verdict;
  if (answer.module != kTradeModule) {
    verdict.error = &INVAL_TD_FRONT;
    verdict.state = CSessionHandle::CONN_INVALID_MODULE;
    std::snprintf(verdict.message, sizeof verdict.message, "%s", INVAL_TD_FRONT.msg(g_api_lan).c_str());
  } else if (answer.minApiVersion > kApiVersion) {
    verdict.error = &LOW_API;
    verdict.state = CSessionHandle::INVALID_API_VERSION;
    std::snprintf(verdict.message, sizeof verdict.message, "%s v%d", LOW_API.msg(g_api_lan).c_str(),
                  answer.minApiVersion);
  } else if (const int frontVersion = majorVersion(answer.frontVersion); frontVersion <= 0) {
    verdict.error = &LOW_FRONT;
    verdict.state = CSessionHandle::INVALID_FRONT_VER;
    // The Chinese text carries the front's version; the English one has no placeholder.
    std::snprintf(verdict.message, sizeof verdict.message, LOW_FRONT.msg(g_api_lan).c_str(), frontVersion);
  }
  return verdict;
}

// Stores what the answer of the live `connection` sets: the front's terms, and the verdict
// with what it means for the connection (an accepting answer's key belongs to it).
void apply(CSessionHandle* sh, ConnectionBook::Number connection, const FrontAnswer& answer, const Verdict& verdict) {
  if (answer.module == kTradeModule) {
    sh->m_rateRule.setLimits(answer.limits());
    storeFrontVersion(sh, answer.frontVersion);
    if (answer.minQryGapMs.c_str()[0] != '\0') sh->m_minQryGapTime.store(std::atoi(answer.minQryGapMs.c_str()));
  }
  sh->m_enValidAPI.store(verdict.state);
  if (verdict.refused()) {
    sh->m_connectStatus.store(EN_DISCONNECT);
  } else {
    sh->m_key.set(answer.key.c_str(), connection);
    sh->m_connectStatus.store(EN_CONNECT);
  }
}

}  // namespace

void CRecvTask::RtnCheckConnect(const char* cmd_buf, int buf_len) {
  FrontAnswer answer(m_sh->m_rateRule.limits());
  decodeAnswer(cmd_buf, buf_len, answer);
  const Verdict verdict = judge(answer);
  bool live;
  {
    // An answer from a connection Init has given up, or that was found broken, must not
    // pass for a live one's: it is applied in one step with the look at which connection
    // is current and live. The verdict is the front's word about the library, not about
    // the connection, so the last one read stands even when its connection has ended
    // since: a refusal (a front that turns the library away often closes at once) stops
    // heartbeats and reconnects, and an acceptance read after it lets reconnects resume.
    ConnectionBook::Locked book(m_sh->connections_);
    live = book.isLive(lineConnection_);
    if (live) {
      apply(m_sh, lineConnection_, answer, verdict);
      book.markAnswered(lineConnection_);
    } else {
      m_sh->m_enValidAPI.store(verdict.state);
    }
  }
  OPENSSL_cleanse(&answer.key, sizeof answer.key);
  if (!live && !verdict.refused()) return;
  apr_sleep(kVerdictPauseUs);
  if (live) m_sh->signalCheckConnect();
  if (!verdict.refused()) {
    mspi_->OnFrontConnected();
    return;
  }
  KORVASTRADOAPI::KORVAErrorRtnField error{};
  error.nErrorID = verdict.error->code();
  std::memcpy(error.errorMsg, verdict.message, sizeof error.errorMsg - 1);
  mspi_->OnRtnErrorMsg(&error);
}
