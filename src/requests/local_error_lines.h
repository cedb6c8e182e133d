#pragma once

// Local error lines: the error answers that the library makes itself for a request it
// refused, queued so that the callback thread delivers them to the request's answer
// callback exactly as if the front had answered with an error.

#include <string_view>

#include "port/session_port.h"
#include "records/error_line.h"
#include "records/line_text.h"

class CodeMsgPair;

namespace requests {

using records::ErrorLineFields;
using records::LineText;

// The "order number" of a local line that names no order.
constexpr long kNoOrderNumber = -1;
// The session id of the lines that the rate rule makes.
constexpr long kNoSessionID = SessionPort::kNoSessionId;

// Queues one locally made line; true when the line was handed to the queue.
bool PushLocalLine(SessionPort* sh, const char* line, int length);

// The common form "answer|request|session|account|code|local|order|message|instrument|err".
bool PushCommonErrorLine(SessionPort* sh, const ErrorLineFields& fields);
// The common form with the error constant's own text.
bool PushErrorLine(SessionPort* sh, int answerId, long requestId, long sessionId, LineText account,
                   const CodeMsgPair& error, long localOrderId, long qdoOrderId, LineText instrument);
// The short form of the login and logout answers "answer|request|account|code|message".
bool PushShortErrorLine(SessionPort* sh, int answerId, long requestId, LineText account, int errorCode,
                        std::string_view message);
// The line of a cancel that names no order: the common fields, but the order numbers
// written plainly, as the front writes them.
bool PushMissingOrderIdLine(SessionPort* sh, int answerId, long requestId, LineText account, long localOrderId,
                            long qdoOrderId, LineText instrument);

// The transfer form "1063|request|session|account|type|code|message|err" of a refused
// bank-futures transfer.
bool PushTransferErrorLine(SessionPort* sh, int transferType, long requestId, long sessionId, LineText account,
                           int errorCode, std::string_view message);

// A constant's text in the session language, its "%s" filled with `argument`.
class ErrorMessage {
 public:
  ErrorMessage(const CodeMsgPair& error, const char* argument);
  std::string_view view() const { return std::string_view(text_, length_); }

 private:
  static constexpr int kMessageSize = 256;
  char text_[kMessageSize];
  std::size_t length_;
};

}  // namespace requests

// The separator line: `fldName` of the request holds a character that would break the line.
int DoErrorRsp(SessionPort* sh, int instruction, long localOrderId, long reqId, const char* fldName,
               records::LineText accntID, records::LineText instrumentID);
// The price line: `fldName` holds no acceptable price.
int DoErrorRsp2(SessionPort* sh, int instruction, long localId, long reqId, const char* fldName,
                records::LineText accntID, records::LineText instrumentID);
// The line of a refused bank-futures transfer (always answer 1063).
int DoErrorRspYQ(SessionPort* sh, int instruction, int transferType, long reqId, const char* fldName,
                 records::LineText accntID, int errid);
