#pragma once

#include <cstddef>
#include <string_view>

#include "KORVAApiStruct.h"
#include "requests/line_text.h"

// Recognises an error answer (a line whose last field is "err") and reads it.
class CErrMsgRsp {
 public:
  // Writes the common error line "answer|request|session|account|code|local|order|message|
  // instrument|err\r\n" (the order number at least nine characters, zero-padded) into
  // `buffer`; a text that would break the line is written as an empty field. Returns the
  // line's length.
  static int FrontRspSpiEx(char* buffer, std::size_t size, int answerId, long reqId, long sessionId,
                           requests::LineText account, int errorCode, long localId, long orderId,
                           std::string_view message, requests::LineText instrumentId);
  // 1 with `data` filled when the line is an error line; 0 with `data` untouched.
  static int SpiFromFront(KORVASTRADOAPI::KORVAErrorRtnField& data, const char* cmd_buf, int buf_len,
                          int connFrontVer);
};
