#pragma once

// The lines of the session itself that carry fields: the check-connect request that opens
// every connection, and the logout. Built through their tables like every request line.

#include "KORVAApiStruct.h"
#include "requests/wire_line.h"

namespace requests {

// The check-connect request: the protocol version, the message language, the kind of
// client, the session id (still -1 on a first connection) and a reserved 0. Both lines
// carry the session id as the front reads it, an int.
struct CheckConnectFields {
  static constexpr char kProtocolVersion[] = "1.1.10";
  static constexpr char kClientKind[] = "cpp";

  char version[sizeof kProtocolVersion];
  int language;
  char client[sizeof kClientKind];
  int sessionId;
  int reserved;
};

// clang-format off
constexpr auto kCheckConnectLine = MakeWireLine<CheckConnectFields>(
    KORVA_WIRE_FIELD(CheckConnectFields, version),    // 1
    KORVA_WIRE_FIELD(CheckConnectFields, language),   // 2
    KORVA_WIRE_FIELD(CheckConnectFields, client),     // 3
    KORVA_WIRE_FIELD(CheckConnectFields, sessionId),  // 4
    KORVA_WIRE_FIELD(CheckConnectFields, reserved));  // 5
// clang-format on

// The check-connect fields of a session in `language` whose id is `sessionId`.
CheckConnectFields MakeCheckConnect(int language, long sessionId);

// The logout: the caller's request, with its session id in the form the line carries.
using Logout = KORVASTRADOAPI::KORVAUserLogoutField;
struct LogoutLine {
  const Logout* request;
  int sessionId;
};

// clang-format off
constexpr auto kLogoutLine = MakeWireLine<LogoutLine>(
    KORVA_WIRE_PART_FIELD(LogoutLine, request, lRequestID),  // 1
    KORVA_WIRE_FIELD(LogoutLine, sessionId),                 // 2
    KORVA_WIRE_PART_FIELD(LogoutLine, request, accountID));  // 3
// clang-format on

LogoutLine MakeLogout(const Logout& request);

}  // namespace requests
