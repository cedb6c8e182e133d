#include "requests/session_lines.h"

#include <cstring>

namespace requests {

CheckConnectFields MakeCheckConnect(int language, long sessionId) {
  static constexpr int kReserved = 0;
  CheckConnectFields fields{};
  std::memcpy(fields.version, CheckConnectFields::kProtocolVersion, sizeof fields.version);
  fields.language = language;
  std::memcpy(fields.client, CheckConnectFields::kClientKind, sizeof fields.client);
  fields.sessionId = static_cast<int>(sessionId);
  fields.reserved = kReserved;
  return fields;
}

}  // namespace requests
