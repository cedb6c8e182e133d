#pragma once

// The checks that the request methods share.

#include "port/session_port.h"
#include "records/line_text.h"

// Left-pads the account with '0' to fieldSize - 1 characters in the caller's record; 1
// when it is acceptable. An account that fills its member (no NUL within fieldSize
// bytes) is refused: 0, the record unchanged and a LONG_ACCNTID line queued for msgId.
int AccountDisposs2(SessionPort* sh, char* szAccount, unsigned long fieldSize, long reqId, int msgId,
                    records::LineText instrId);

// The time test of the minimum query gap: 1 (refused) when the last query of this kind
// that passed its test did so less than kMinGapTime ms before nowUs; otherwise nowUs is
// remembered and 0 returned. Times are monotonic microseconds; 0 means none yet. The
// caller holds the API object's gap lock and queues the refusal line after releasing it.
int IsQryLimit(double& dLastQryTime, double nowUs, int kMinGapTime);

// 1 when the session counts a login, with `loginOn` the connection it counts it on (the
// send holds the request to it); otherwise 0 and a NOT_LOGIN line queued for msgId.
int IsLogined(SessionPort* sh, records::LineText szAccount, long reqId, long localId, long orderId,
              records::LineText instrId, int msgId, SessionPort::Connection& loginOn);
