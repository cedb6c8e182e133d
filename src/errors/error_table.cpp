#include "errors/error_table.h"

namespace {

// The Chinese texts in GBK, converted from the UTF-8 table at build time.
#define KORVA_ERROR_GBK(name, gbk) constexpr char kGbk_##name[] = gbk;
#include "errors/error_texts_gbk.inc"
#undef KORVA_ERROR_GBK

}  // namespace

// Defined in table order, which is also the order of construction.
#define KORVA_ERROR(code, name, zh_utf8, en) const CodeMsgPair name(code, kGbk_##name, en);
#include "errors/error_table.def"
#undef KORVA_ERROR
