// Writes what users read of the error table to standard output: docs/ERROR_CODES.md (every
// code with its name and its English and Chinese texts, in the table's order, and what a
// callback's errorMsg holds of the texts that do not fit it) or include/KORVAApiError.h
// (every code as a named constant). The tests error_codes_doc and error_codes_header
// compare the committed files with this output, so neither can drift from the table.
//
// Usage: error_codes_gen doc > docs/ERROR_CODES.md
//        error_codes_gen header > include/KORVAApiError.h
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "KORVAApiStruct.h"
#include "utf8_to_gbk.h"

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

// The bytes of a text that a callback's errorMsg holds: its size less the NUL.
constexpr std::size_t kErrorMsgBytes = sizeof KORVASTRADOAPI::KORVAErrorRtnField::errorMsg - 1;
static_assert(kErrorMsgBytes == 63, "the document states a char[64] and 63 bytes");

constexpr char kDocPreamble[] =
    "# Error codes\n"
    "\n"
    "Generated from `src/errors/error_table.def` by `tools/error_codes_gen.cpp`, as is\n"
    "`include/KORVAApiError.h`; the tests `error_codes_doc` and `error_codes_header` fail when\n"
    "these files and the table differ. After a change of the table:\n"
    "`build/src/errors/korva_error_codes_gen doc > docs/ERROR_CODES.md` and\n"
    "`build/src/errors/korva_error_codes_gen header > include/KORVAApiError.h`.\n"
    "\n"
    "The package installs this file as `share/doc/KORVATraderApi/docs/ERROR_CODES.md` and the\n"
    "header `KORVAApiError.h`, which names every code below as a constant of namespace\n"
    "`KORVASTRADOAPI::KORVAApiError`: an application compares a result with\n"
    "`KORVAApiError::NOT_LOGIN`, not with -31.\n"
    "\n"
    "A request method returns 0 when its line was sent. Otherwise nothing was sent and the\n"
    "result is negative: -1 when the session is disconnected or the send failed, or the code\n"
    "below of the check that refused the record (which may be -1 too: `UNKNOWN_ERR`). The\n"
    "same codes, with their texts, come in `nErrorID` and `errorMsg` of the\n"
    "`KORVAErrorRtnField` that a callback receives for such a refusal (the table under\n"
    "[Requests and their results](USER_GUIDE.md#requests-and-their-results) in the user's\n"
    "guide says which refusals reach a callback). Errors that the front reports come in the\n"
    "same two members, with codes and texts that the front chooses.\n"
    "\n"
    "`libKORVATraderApi_EN` gives the English texts, `libKORVATraderApi` the Chinese ones\n"
    "(GBK-encoded; shown here in UTF-8). A text with `%s`, `%d`, `%f` or `%lf` is a format:\n"
    "the library fills in the value (a field's name, a number) when it reports the error.\n"
    "Texts are shown exactly, blanks included; `errorMsg` holds only their first 63 bytes, so\n"
    "a longer text arrives cut (see [Texts that arrive cut](#texts-that-arrive-cut)).\n"
    "\n"
    "| code | name | English text | Chinese text |\n"
    "| --- | --- | --- | --- |\n";

constexpr char kCutPreamble[] =
    "\n"
    "## Texts that arrive cut\n"
    "\n"
    "`errorMsg` is a `char[64]` (`KORVAErrorMsgInfoType`): a callback receives at most the\n"
    "first 63 bytes of a text, then a NUL. The texts below are longer and arrive as shown;\n"
    "every other text of the table arrives whole, in either language. A format is cut after\n"
    "its value is filled in, so its cut may fall elsewhere. The Chinese library counts GBK\n"
    "bytes (two for a Chinese character): when the cut falls inside a character, `errorMsg`\n"
    "ends with that character's first byte.\n"
    "\n"
    "| code | name | language | what `errorMsg` holds |\n"
    "| --- | --- | --- | --- |\n";

constexpr char kHeaderPreamble[] =
    "#ifndef KORVA_API_ERROR_H\n"
    "#define KORVA_API_ERROR_H\n"
    "\n"
    "// The library's error codes by name. A request method that refuses a record returns one\n"
    "// of them (-1 also when nothing could be sent), and nErrorID of the KORVAErrorRtnField\n"
    "// that a callback receives for the refusal carries the same code. Each constant below\n"
    "// follows its English text. All texts, in both languages, and what errorMsg holds of\n"
    "// them: share/doc/KORVATraderApi/docs/ERROR_CODES.md of the installed package\n"
    "// (docs/ERROR_CODES.md in the library's sources).\n"
    "//\n"
    "// Generated from src/errors/error_table.def by tools/error_codes_gen.cpp; do not edit.\n"
    "\n"
    "namespace KORVASTRADOAPI {\n"
    "namespace KORVAApiError {\n";

constexpr char kHeaderEnd[] =
    "\n"
    "}  // namespace KORVAApiError\n"
    "}  // namespace KORVASTRADOAPI\n"
    "\n"
    "#endif  // KORVA_API_ERROR_H\n";

// A code span inside a table cell: a '|' would end the cell, a '`' the span.
std::optional<std::string> codeSpan(const std::string& text) {
  if (text.find('`') != std::string::npos) return std::nullopt;
  std::string span = "`";
  for (char c : text) {
    if (c == '|') span += '\\';
    span += c;
  }
  return span + '`';
}

bool startsCharacter(char byte) {
  constexpr unsigned char kContinuationMask = 0xC0;
  constexpr unsigned char kContinuation = 0x80;
  return (static_cast<unsigned char>(byte) & kContinuationMask) != kContinuation;
}

// The characters of a UTF-8 text, one string each.
std::vector<std::string> characters(const std::string& utf8) {
  std::vector<std::string> split;
  for (char byte : utf8) {
    if (startsCharacter(byte) || split.empty()) split.emplace_back();
    split.back() += byte;
  }
  return split;
}

// What errorMsg holds of a text longer than it: the characters that fit whole (in UTF-8)
// and, when the cut falls inside the next character, that character and its bytes that do.
struct CutText {
  std::string wholeUtf8;
  std::string splitCharacter;
  std::string splitBytes;
};

// The library's encoding of one character: ASCII as it stands, Chinese in GBK.
class LibraryEncoding {
 public:
  explicit LibraryEncoding(Utf8ToGbk* gbk) : gbk_(gbk) {}
  std::optional<std::string> encode(const std::string& character) const {
    return gbk_ == nullptr ? std::optional<std::string>(character) : gbk_->convert(character);
  }

 private:
  Utf8ToGbk* gbk_;
};

// Empty when the text fits errorMsg whole (or has no form in the encoding, which the
// library's own build refuses).
std::optional<CutText> cutText(const std::string& utf8, const LibraryEncoding& encoding) {
  CutText cut;
  std::size_t bytes = 0;
  for (const std::string& character : characters(utf8)) {
    const std::optional<std::string> encoded = encoding.encode(character);
    if (!encoded) return std::nullopt;
    if (bytes + encoded->size() > kErrorMsgBytes) {
      cut.splitCharacter = bytes < kErrorMsgBytes ? character : std::string();
      cut.splitBytes = encoded->substr(0, kErrorMsgBytes - bytes);
      return cut;
    }
    bytes += encoded->size();
    cut.wholeUtf8 += character;
  }
  return std::nullopt;
}

std::string hexBytes(const std::string& bytes) {
  std::string hex;
  for (unsigned char byte : bytes) {
    char text[sizeof " 0xNN"];
    std::snprintf(text, sizeof text, " 0x%02X", byte);
    hex += text;
  }
  return hex.substr(1);
}

std::optional<std::string> cutCell(const CutText& cut) {
  const std::optional<std::string> whole = codeSpan(cut.wholeUtf8);
  if (!whole || cut.splitBytes.empty()) return whole;
  const std::optional<std::string> split = codeSpan(cut.splitCharacter);
  if (!split) return std::nullopt;
  return *whole + " and " + hexBytes(cut.splitBytes) + ", the first byte of " + *split;
}

// False, after saying why the row cannot be written.
bool refuse(const ErrorRow& row, const char* what) {
  std::cerr << "error_codes_gen: the text of " << row.name << " " << what << "\n";
  return false;
}

bool writeTable() {
  for (const ErrorRow& row : kRows) {
    const std::optional<std::string> en = codeSpan(row.en);
    const std::optional<std::string> zh = codeSpan(row.zhUtf8);
    if (!en || !zh) return refuse(row, "holds a '`'");
    std::cout << "| " << row.code << " | `" << row.name << "` | " << *en << " | " << *zh << " |\n";
  }
  return true;
}

bool writeCuts(Utf8ToGbk& gbk) {
  struct Language {
    const char* name;
    const char* ErrorRow::*text;
    LibraryEncoding encoding;
  };
  const Language languages[] = {{"English", &ErrorRow::en, LibraryEncoding(nullptr)},
                                {"Chinese", &ErrorRow::zhUtf8, LibraryEncoding(&gbk)}};
  std::cout << kCutPreamble;
  for (const ErrorRow& row : kRows) {
    for (const Language& language : languages) {
      const std::optional<CutText> cut = cutText(row.*language.text, language.encoding);
      if (!cut) continue;
      const std::optional<std::string> cell = cutCell(*cut);
      if (!cell) return refuse(row, "holds a '`'");
      std::cout << "| " << row.code << " | `" << row.name << "` | " << language.name << " | " << *cell << " |\n";
    }
  }
  return true;
}

int writeDoc() {
  Utf8ToGbk gbk;
  if (!gbk.ready()) {
    std::cerr << "error_codes_gen: iconv cannot convert UTF-8 to GBK\n";
    return 1;
  }
  std::cout << kDocPreamble;
  return writeTable() && writeCuts(gbk) ? 0 : 1;
}

// The English text, quoted so that its blanks show, above the constant. A backslash
// would carry the comment into the next line.
int writeHeader() {
  std::cout << kHeaderPreamble;
  for (const ErrorRow& row : kRows) {
    if (std::strchr(row.en, '\\') != nullptr) {
      refuse(row, "holds a '\\'");
      return 1;
    }
    std::cout << "\n// \"" << row.en << "\"\nconstexpr int " << row.name << " = " << row.code << ";\n";
  }
  std::cout << kHeaderEnd;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string form = argc == 2 ? argv[1] : "";
  int status = 1;
  if (form == "doc") {
    status = writeDoc();
  } else if (form == "header") {
    status = writeHeader();
  } else {
    std::cerr << "usage: error_codes_gen doc|header\n";
    return 1;
  }
  return status == 0 && std::cout.good() ? 0 : 1;
}
