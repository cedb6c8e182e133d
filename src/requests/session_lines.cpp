#include "requests/session_lines.h"

#include <cstring>

namespace requests {

namespace {

// The front reads an int: an id beyond 32 bits travels as its low 32 bits (two's
// complement).
int SessionIdOnLine(long sessionId) { return static_cast<int>(sessionId); }

}  // namespace

CheckConnectFields MakeCheckConnect(int language, long sessionId) {
  static constexpr int kReserved = 0;
  CheckConnectFields fields{};
  std::memcpy(fields.version, CheckConnectFields::kProtocolVersion, sizeof fields.version);
  fields.language = language;
  std::memcpy(fields.client, CheckConnectFields::kClientKind, sizeof fields.client);
  fields.sessionId = SessionIdOnLine(sessionId);
  fields.reserved = kReserved;
  return fields;
}

LogoutLine MakeLogout(const Logout& request) { return {&request, SessionIdOnLine(request.sessionID)}; }

}  // namespace requests
