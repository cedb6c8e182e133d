#include "session/callback_task.h"

#include "runtime/thread.h"
#include "session/session_handle.h"

void CCallBackTask::run(void*) {
  m_sh->m_cbThrId.store(KORVAAPI::GetCurThrID());
  m_sh->TD_LOG(5, "CCallBackTask: running [%u].", KORVAAPI::LogThreadId());
  while (!m_sh->isQuit()) {
    data_node* node = m_sh->popData();
    if (node == nullptr) {
      waitForData();
      continue;
    }
    deliver(node);
  }
  m_sh->TD_LOG(5, "CCallBackTask: exit [%u].", KORVAAPI::LogThreadId());
}

// Spins while a reply is expected, so that it is handed on without waking a sleeping
// thread; otherwise sleeps. The doorbell rings for every node queued once this thread
// has announced its sleep, so a node queued meanwhile is never left for the time-out.
void CCallBackTask::waitForData() {
  const auto queued = [this] { return m_sh->m_queue.size() > 0; };
  if (KORVAAPI::spinFor(m_sh->replySpin_, KORVAAPI::monotonicNanos, queued)) return;
  m_sh->m_dataSem->sleepUnless(kDataWaitUs, queued);
}

void CCallBackTask::deliver(data_node* node) {
  lineConnection_ = node->connection;
  lineIsLocal_ = node->isSingleCmd;
  if (node->isSingleCmd) {
    deliverSingleLine(node);
  } else {
    framer_.feed(
        node->connection, node->buff, node->buf_len, [this](const char* line, int len) { runIn(line, len); },
        [this](std::size_t len) { m_sh->TD_LOG(6, "dropped a received line of %zu characters", len); });
    m_sh->readProgress_.noteHandled();
  }
  m_sh->releaseDataObject(node);
}

// A locally made line stands alone: it neither joins nor disturbs an unfinished
// received line. The disconnect line need not end that line either: whatever is read
// next comes from another connection, which drops it.
void CCallBackTask::deliverSingleLine(data_node* node) {
  m_sh->TD_LOG(6, "SingleCmd[%p]: %d,%s", static_cast<void*>(node), static_cast<int>(node->buf_len), node->buff);
  static constexpr std::size_t kLineEndLen = 2;
  std::size_t len = node->buf_len;
  if (len >= kLineEndLen && node->buff[len - 2] == '\r' && node->buff[len - 1] == '\n') len -= kLineEndLen;
  node->buff[len] = '\0';
  runIn(node->buff, static_cast<int>(len));
}
