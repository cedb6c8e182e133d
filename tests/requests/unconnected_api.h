#pragma once

// An API object that never connects, with a callback object registered but no callback
// thread: the local lines that requests queue stay in the data queue, where a test
// takes them. For the tests that need the session itself: its data queue (before the
// first connect, or full) and its log; the rest run over the fake port (support/).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KORVATraderApi.h"
#include "requests/api_ex.h"
#include "session/session_handle.h"
#include "support/socketless_login.h"

namespace requests_test {

// The result of a request that passed every check on a session that never connects.
constexpr int kPassedButNotSent = -1;

// Takes every callback and does nothing.
struct SilentSpi : KORVASTRADOAPI::KORVATraderSpi {};

class UnconnectedApi {
 public:
  static constexpr long kSessionID = 77;

  explicit UnconnectedApi(bool withCallbackObject = true)
      : api_(static_cast<CKORVATraderApiEx*>(KORVASTRADOAPI::KORVATraderApi::CreateKORVATraderApi(nullptr))) {
    if (withCallbackObject) api_->m_sh->m_pSpi.store(&spi_);
    api_->m_sh->m_sessionID.store(kSessionID);
    korva_test::LogInWithoutInit(api_->m_sh);
  }
  ~UnconnectedApi() { api_->Release(); }
  UnconnectedApi(const UnconnectedApi&) = delete;
  UnconnectedApi& operator=(const UnconnectedApi&) = delete;

  CKORVATraderApiEx& api() { return *api_; }

  CSessionHandle* sh() { return api_->m_sh; }

  // The queued lines in order, without their "\r\n"; the queue is empty afterwards.
  std::vector<std::string> takeLines() {
    std::vector<std::string> lines;
    while (data_node* node = sh()->popData()) {
      std::string line(node->buff, node->buf_len);
      if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.resize(line.size() - 2);
      lines.push_back(line);
      sh()->releaseDataObject(node);
    }
    return lines;
  }

  // The one queued line, or "" when none was queued (and a failure when more were).
  std::string takeLine() {
    const std::vector<std::string> lines = takeLines();
    if (lines.size() > 1) ADD_FAILURE() << "more than one line queued, first: " << lines.front();
    return lines.empty() ? std::string() : lines.front();
  }

 private:
  SilentSpi spi_;
  CKORVATraderApiEx* api_;
};

}  // namespace requests_test
