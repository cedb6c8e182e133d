#pragma once

// When record blocks are built and at which level they are written. The session log
// writes a message only when its level is above the configured one, so blocks built
// above level 2 and written at level 4 reach the file at log level 3 only, the level
// that OpenApiLog sets.

#include "responses/struct_formater.h"
#include "session/session_handle.h"

namespace responses {

constexpr unsigned kRecordLogAboveLevel = 2;
constexpr int kRecordBlockLevel = 4;

// True when a block is worth building: no formatting cost at the lower levels.
inline bool RecordLogWanted(const CSessionHandle& session) { return session.m_log.level() > kRecordLogAboveLevel; }

inline void WriteRecordBlock(CSessionHandle& session, const StructFormater& formater) {
  session.TD_LOG2(kRecordBlockLevel, formater.ToString().c_str());
}

}  // namespace responses
