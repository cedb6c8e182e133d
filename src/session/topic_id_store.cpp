#include <climits>

#include "session/session_handle.h"
#include "session/topic_master.h"

void CSessionHandle::WtTopicID(const char* accountID, long topicId) {
  if (topicId <= 0 || m_topicMaster == nullptr) return;
  // The file holds a 32-bit number; a larger one is kept at the largest it can hold.
  const int stored = topicId > INT_MAX ? INT_MAX : static_cast<int>(topicId);
  m_topicMaster->SetPriTopicID(stored, accountID);
}

void CSessionHandle::readTopic(const char* account, int& topicId) {
  if (m_topicMaster != nullptr) m_topicMaster->GetPriTopicID(topicId, account);
}
