#pragma once

// The common error line "answer|request|session|account|code|local|order|message|
// instrument|err": written by the library for the requests it refuses, read alike from
// the front and from the library.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "KORVAApiStruct.h"
#include "records/line_text.h"

namespace records {

// Longest account and instrument texts that a local line carries.
constexpr std::size_t kAccountTextLimit = 31;
constexpr std::size_t kInstrumentTextLimit = 63;
constexpr std::size_t kMessageTextLimit = 255;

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

// How the order number is written: the common form pads it to nine characters; the
// price form and the missing-order line write it plainly.
enum class OrderNumberForm { kPadded, kPlain };

// True when the line's last field is exactly "err": an error answer. The field after the
// last '|' is exactly "err" when the line ends in "|err"; a line without '|' has no last
// field.
inline bool EndsInErrorMark(const char* line, int length) {
  constexpr char kMarkField[] = {'|', 'e', 'r', 'r'};
  constexpr int kMarkLength = static_cast<int>(sizeof kMarkField);
  return line != nullptr && length >= kMarkLength &&
         std::memcmp(line + length - kMarkLength, kMarkField, sizeof kMarkField) == 0;
}

// snprintf's count, cut to what the buffer holds.
int Written(int wanted, std::size_t size);

// Writes the line with its "\r\n" into `buffer`; a text that would break the line is
// written as an empty field. Returns the line's length.
int WriteErrorLine(char* buffer, std::size_t size, const ErrorLineFields& fields,
                   OrderNumberForm form = OrderNumberForm::kPadded);

}  // namespace records

// Recognises an error answer (a line whose last field is "err") and reads it.
class CErrMsgRsp {
 public:
  // The common line with a padded order number (see records::WriteErrorLine).
  static int FrontRspSpiEx(char* buffer, std::size_t size, int answerId, long reqId, long sessionId,
                           records::LineText account, int errorCode, long localId, long orderId,
                           std::string_view message, records::LineText instrumentId);
  // 1 with `data` filled when the line is an error line; 0 with `data` untouched.
  static int SpiFromFront(KORVASTRADOAPI::KORVAErrorRtnField& data, const char* cmd_buf, int buf_len, int connFrontVer);
};
