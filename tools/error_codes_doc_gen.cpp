// Writes docs/ERROR_CODES.md from the error table to standard output: every code with its
// name and its English and Chinese texts, in the table's order. The test error_codes_doc
// compares the committed file with this output, so the document cannot drift.
//
// Usage: error_codes_doc_gen > docs/ERROR_CODES.md
#include <iostream>
#include <string>

namespace {

struct ErrorRow {
  int code;
  const char* name;
  const char* zhUtf8;
  const char* en;
};

constexpr ErrorRow kRows[] = {
#define KORVA_ERROR(code, name, zh_utf8, en) {code, #name, zh_utf8, en},
#include "errors/error_table.def"
#undef KORVA_ERROR
};

constexpr char kPreamble[] =
    "# Error codes\n"
    "\n"
    "Generated from `src/errors/error_table.def` by `tools/error_codes_doc_gen.cpp`; the test\n"
    "`error_codes_doc` fails when this file and the table differ. After a change of the table:\n"
    "`build/src/errors/korva_error_codes_doc_gen > docs/ERROR_CODES.md`.\n"
    "\n"
    "A request method returns 0 when its line was sent. Otherwise nothing was sent and the\n"
    "result is negative: -1 when the session is disconnected or the send failed, or the code\n"
    "below of the check that refused the record (which may be -1 too: `UNKNOWN_ERR`). The\n"
    "same codes, with their texts, come in `nErrorID` and `errorMsg` of the\n"
    "`KORVAErrorRtnField` that a callback receives for such a refusal\n"
    "(`include/KORVATraderApi.h` says which refusals reach a callback). Errors that the\n"
    "front reports come in the same two members, with codes and texts that the front\n"
    "chooses.\n"
    "\n"
    "`libKORVATraderApi_EN` gives the English texts, `libKORVATraderApi` the Chinese ones\n"
    "(GBK-encoded; shown here in UTF-8). A text with `%s`, `%d`, `%f` or `%lf` is a format:\n"
    "the library fills in the value (a field's name, a number) when it reports the error.\n"
    "Texts are shown exactly, blanks included.\n"
    "\n"
    "| code | name | English text | Chinese text |\n"
    "| --- | --- | --- | --- |\n";

// A code span inside a table cell: a '|' would end the cell, a '`' the span.
bool cell(const std::string& text, std::string& out) {
  if (text.find('`') != std::string::npos) return false;
  out = "`";
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  out += '`';
  return true;
}

}  // namespace

int main() {
  std::cout << kPreamble;
  for (const ErrorRow& row : kRows) {
    std::string en;
    std::string zh;
    if (!cell(row.en, en) || !cell(row.zhUtf8, zh)) {
      std::cerr << "error_codes_doc_gen: the text of " << row.name << " holds a '`'\n";
      return 1;
    }
    std::cout << "| " << row.code << " | `" << row.name << "` | " << en << " | " << zh << " |\n";
  }
  return std::cout.good() ? 0 : 1;
}
