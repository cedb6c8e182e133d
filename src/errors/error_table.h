#pragma once

#include "errors/code_msg_pair.h"

// The error constants, one per kind of local rejection. Code names the constant it needs;
// nothing looks a text up by its code.
#define KORVA_ERROR(code, name, zh_utf8, en) extern const CodeMsgPair name;
#include "errors/error_table.def"
#undef KORVA_ERROR
