// docs/ERROR_CODES.md lists, under "## Texts that arrive cut", what a callback's errorMsg
// holds of each text too long for it. Every text of the library, in both languages, goes
// the way of a refusal: the local error line that a request pushes and the reader that
// fills the callback's error record. The document must list exactly the texts that come
// out shorter, each as it comes out.
#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "common/api_lan.h"
#include "errors/error_table.h"
#include "records/error_line.h"
#include "requests/local_error_lines.h"
#include "support/fake_port.h"

namespace {

using KORVASTRADOAPI::KORVAErrorRtnField;

struct TableRow {
  const char* name;
  const CodeMsgPair& entry;
};

const TableRow kRows[] = {
#define KORVA_ERROR(code, name, zh_utf8, en) {#name, name},
#include "errors/error_table.def"
#undef KORVA_ERROR
};

constexpr char kCutHeading[] = "## Texts that arrive cut";
constexpr char kEnglish[] = "English";
constexpr char kChinese[] = "Chinese";
constexpr int kEnglishLan = 1;
constexpr int kChineseLan = 0;
constexpr char kLineEnd[] = "\r\n";
constexpr std::size_t kIconvFailed = static_cast<std::size_t>(-1);
constexpr int kHexBase = 16;

// (name, language) -> the document's cell of what errorMsg holds.
using CutRows = std::map<std::pair<std::string, std::string>, std::string>;

std::string readDoc() {
  std::ifstream file(KORVA_ERROR_CODES);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

CutRows cutRows(const std::string& doc) {
  CutRows rows;
  const std::size_t section = doc.find(std::string("\n") + kCutHeading + "\n");
  EXPECT_NE(section, std::string::npos) << "the document has no \"" << kCutHeading << "\" section";
  if (section == std::string::npos) return rows;
  static const std::regex kRow(R"(^\| -?\d+ \| `(\w+)` \| (\w+) \| (.*) \|$)");
  std::istringstream lines(doc.substr(section));
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (!std::regex_match(line, match, kRow)) continue;
    EXPECT_TRUE(rows.emplace(std::make_pair(match[1].str(), match[2].str()), match[3].str()).second)
        << "a second row for " << match[1] << ", " << match[2];
  }
  EXPECT_FALSE(rows.empty()) << "no row under \"" << kCutHeading << "\"";
  return rows;
}

std::string utf8ToGbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string gbk(utf8.size(), '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* out = gbk.data();
  std::size_t outLeft = gbk.size();
  EXPECT_NE(iconv(cd, &in, &inLeft, &out, &outLeft), kIconvFailed) << utf8 << " has no GBK form";
  iconv_close(cd);
  gbk.resize(gbk.size() - outLeft);
  return gbk;
}

// The bytes that a cell says errorMsg holds: a code span (UTF-8, GBK in the Chinese
// library), then the bytes of a character cut in two, when the cut falls inside one.
std::string cellBytes(const std::string& cell, const std::string& language) {
  static const std::regex kCell(R"(^`([^`]*)`(?: and ((?:0x[0-9A-F]{2} ?)+), the first byte of `[^`]+`)?$)");
  std::smatch match;
  EXPECT_TRUE(std::regex_match(cell, match, kCell)) << "unexpected cell: " << cell;
  const std::string shown = std::regex_replace(match[1].str(), std::regex(R"(\\\|)"), "|");
  std::string bytes = language == kChinese ? utf8ToGbk(shown) : shown;
  std::istringstream split(match[2].str());
  std::string hex;
  while (split >> hex) bytes += static_cast<char>(std::stoi(hex, nullptr, kHexBase));
  return bytes;
}

// What errorMsg holds when the library refuses a request with `entry` in language `lan`.
std::string delivered(const CodeMsgPair& entry, int lan) {
  const int saved = g_api_lan;
  g_api_lan = lan;
  korva_test::FakePort port;
  requests::PushErrorLine(&port, 1023, 5, 77, "000000001001", entry, 7, requests::kNoOrderNumber, "IF2301");
  g_api_lan = saved;
  if (port.queued.size() != 1) {
    ADD_FAILURE() << "no local line";
    return "";
  }
  std::string line = port.queued.front();
  EXPECT_EQ(line.substr(line.size() - 2), kLineEnd);
  line.resize(line.size() - 2);
  KORVAErrorRtnField record{};
  EXPECT_EQ(CErrMsgRsp::SpiFromFront(record, line.c_str(), static_cast<int>(line.size()), 0), 1) << line;
  return record.errorMsg;
}

TEST(ErrorCodesDoc, ListsEveryTextThatArrivesCutAsItArrives) {
  CutRows rows = cutRows(readDoc());
  const std::pair<const char*, int> languages[] = {{kEnglish, kEnglishLan}, {kChinese, kChineseLan}};
  for (const TableRow& row : kRows) {
    for (const auto& [language, lan] : languages) {
      SCOPED_TRACE(std::string(row.name) + ", " + language);
      const std::string arrived = delivered(row.entry, lan);
      const auto listed = rows.find({row.name, language});
      if (listed == rows.end()) {
        EXPECT_EQ(arrived, row.entry.msg(lan)) << "arrives cut, but is not listed";
        continue;
      }
      EXPECT_NE(arrived, row.entry.msg(lan)) << "listed as cut, but arrives whole";
      EXPECT_EQ(cellBytes(listed->second, language), arrived);
      rows.erase(listed);
    }
  }
  for (const auto& [key, cell] : rows) ADD_FAILURE() << "a row for no text of the library: " << key.first;
}

}  // namespace
