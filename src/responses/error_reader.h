#pragma once

#include "KORVAApiStruct.h"

// Recognises an error answer (a line whose last field is "err") and reads it.
class CErrMsgRsp {
 public:
  // 1 with `data` filled when the line is an error line; 0 with `data` untouched.
  static int SpiFromFront(KORVASTRADOAPI::KORVAErrorRtnField& data, const char* cmd_buf, int buf_len,
                          int connFrontVer);
};
