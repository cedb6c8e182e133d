#pragma once

// When record blocks are built and at which level they are written. The session log
// writes a message only when its level is above the configured one, so blocks built
// above level 2 and written at level 4 reach the file at log level 3 only, the level
// that OpenApiLog sets.

#include "port/session_port.h"
#include "records/struct_formater.h"

namespace records {

constexpr unsigned kRecordLogAboveLevel = 2;
constexpr int kRecordBlockLevel = 4;

// True when a block is worth building: no formatting cost at the lower levels.
inline bool RecordLogWanted(const SessionPort& session) { return session.logLevel() > kRecordLogAboveLevel; }

inline void WriteRecordBlock(SessionPort& session, const StructFormater& formater) {
  session.logText(kRecordBlockLevel, formater.View());
}

// The block of a sent request record with the send's result.
template <class Record>
void LogSentRecord(SessionPort& session, const Record& record, int sent) {
  StructFormater block;
  block.Format(&record, sent);
  WriteRecordBlock(session, block);
}

}  // namespace records
