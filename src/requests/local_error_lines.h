#pragma once

// Local error lines: the error answers that the library makes itself for a request it
// refused, queued so that the callback thread delivers them to the request's answer
// callback exactly as if the front had answered with an error.

#include <string_view>

#include "requests/line_text.h"

class CSessionHandle;
class CodeMsgPair;

namespace requests {

// The "order number" of a local line that names no order.
constexpr long kNoOrderNumber = -1;
// The session id of the lines that the rate rule makes.
constexpr long kNoSessionID = -1;
// Longest account and instrument texts that a local line carries.
constexpr std::size_t kAccountTextLimit = 31;
constexpr std::size_t kInstrumentTextLimit = 63;

// The fields of the common form, in wire order.
struct ErrorLineFields {
  int answerId;
  long requestId;
  long sessionId;
  LineText account;
  int errorCode;
  long localOrderId;
  long qdoOrderId;
  std::string_view message;
  LineText instrument;
};

// Queues one locally made line. Nothing is queued while no callback object is
// registered: before the first connection nobody drains the queue, so a full queue
// would block the caller for good. True when the line was handed to the queue.
bool PushLocalLine(CSessionHandle* sh, const char* line, int length);

// The common form "answer|request|session|account|code|local|order|message|instrument|err".
bool PushCommonErrorLine(CSessionHandle* sh, const ErrorLineFields& fields);
// The common form with the error constant's own text.
bool PushErrorLine(CSessionHandle* sh, int answerId, long requestId, long sessionId, LineText account,
                   const CodeMsgPair& error, long localOrderId, long qdoOrderId, LineText instrument);
// The short form of the login and logout answers "answer|request|account|code|message".
bool PushShortErrorLine(CSessionHandle* sh, int answerId, long requestId, LineText account, int errorCode,
                        std::string_view message);
// The line of a cancel that names no order: the common fields, but the order numbers
// written plainly, as the front writes them.
bool PushMissingOrderIdLine(CSessionHandle* sh, int answerId, long requestId, LineText account,
                            long localOrderId, long qdoOrderId, LineText instrument);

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
int DoErrorRsp(CSessionHandle* sh, int instruction, long localOrderId, long reqId, const char* fldName,
               requests::LineText accntID, requests::LineText instrumentID);
// The price line: `fldName` holds no acceptable price.
int DoErrorRsp2(CSessionHandle* sh, int instruction, long localId, long reqId, const char* fldName,
                requests::LineText accntID, requests::LineText instrumentID);
// The line of a refused bank-futures transfer (always answer 1063).
int DoErrorRspYQ(CSessionHandle* sh, int instruction, int transferType, long reqId, const char* fldName,
                 requests::LineText accntID, int errid);
