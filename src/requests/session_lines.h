#pragma once

// The lines of the session itself that carry fields: the check-connect request that opens
// every connection, and the logout. Built through their tables like every request line.

#include "KORVAApiStruct.h"
#include "requests/wire_line.h"

namespace requests {

// The check-connect request: the protocol version, the message language, the kind of
// client and the session id (still -1 on a first connection) as 32 bits, and a reserved 0.
struct CheckConnectFields {
  static constexpr char kProtocolVersion[] = "1.1.10";
  static constexpr char kClientKind[] = "cpp";

  char version[sizeof kProtocolVersion];
  int language;
  char client[sizeof kClientKind];
  int sessionId;
  int reserved;
};

constexpr auto kCheckConnectLine = MakeWireLine<CheckConnectFields>(
    KORVA_WIRE_FIELD(CheckConnectFields, version),
    KORVA_WIRE_FIELD(CheckConnectFields, language),
    KORVA_WIRE_FIELD(CheckConnectFields, client),
    KORVA_WIRE_FIELD(CheckConnectFields, sessionId),
    KORVA_WIRE_FIELD(CheckConnectFields, reserved));

// The check-connect fields of a session in `language` whose id is `sessionId`.
CheckConnectFields MakeCheckConnect(int language, long sessionId);

// The whole 64-bit session id: cutting it to 32 bits would name another session.
using Logout = KORVASTRADOAPI::KORVAUserLogoutField;
constexpr auto kLogoutLine = MakeWireLine<Logout>(
    KORVA_WIRE_FIELD(Logout, lRequestID),
    KORVA_WIRE_FIELD(Logout, sessionID),
    KORVA_WIRE_FIELD(Logout, accountID));

}  // namespace requests
