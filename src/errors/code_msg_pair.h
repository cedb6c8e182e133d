#pragma once

#include <string>

using ErrorID = int;
using ErrorMsg = std::string;

// One error constant: a negative code with its Chinese (GBK) and English (ASCII) text.
// Some texts are printf formats that the user fills (a field name, a version number).
class CodeMsgPair {
 public:
  CodeMsgPair(ErrorID code, const ErrorMsg& msg_zh, const ErrorMsg& msg_en)
      : err_code_(code), err_msg_zh_(msg_zh), err_msg_en_(msg_en) {}

  ErrorID code() const { return err_code_; }
  const ErrorMsg& msg_zh() const { return err_msg_zh_; }
  const ErrorMsg& msg_en() const { return err_msg_en_; }

  // Callers pass g_api_lan: non-zero selects English, 0 Chinese.
  const ErrorMsg& msg(int lan) const { return lan != 0 ? err_msg_en_ : err_msg_zh_; }

 private:
  const ErrorID err_code_;
  const ErrorMsg err_msg_zh_;
  const ErrorMsg err_msg_en_;
};
