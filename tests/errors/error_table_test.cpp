/*
 * Checks the error constants built from errors/error_table.def against that same list, expanded
 * once more here into rows. The tests cover the count, codes, wire-safe and ASCII texts, and the
 * GBK form of the Chinese column, converted by iconv. They also cover language choice through
 * g_api_lan, the order around one code, kept blanks and matching printf conversions between
 * languages.
 */
#include "errors/error_table.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/api_lan.h"

namespace {

struct TableRow {
  ErrorID code;
  const char* name;
  const char* zhUtf8;
  const CodeMsgPair& entry;
};

// Each KORVA_ERROR entry becomes one row: #name gives the name text and the bare name binds the
// library's constant of that name.
const TableRow kRows[] = {
#define KORVA_ERROR(code, name, zh_utf8, en) {code, #name, zh_utf8, name},
#include "errors/error_table.def"
#undef KORVA_ERROR
};

// Must equal the number of rows in error_table.def, so adding or removing an entry means changing
// it.
constexpr size_t kErrorCount = 130;
constexpr size_t kFormatBufferSize = 256;
constexpr int kFrontVersion = 7;
// iconv reports failure by returning (size_t)-1.
constexpr size_t kIconvFailed = static_cast<size_t>(-1);

std::string gbkToUtf8(const std::string& gbk) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // A two-byte GBK character becomes at most three UTF-8 bytes.
  std::string utf8(gbk.size() * 2, '\0');
  char* in = const_cast<char*>(gbk.data());
  size_t inLeft = gbk.size();
  char* out = utf8.data();
  size_t outLeft = utf8.size();
  const bool converted = iconv(cd, &in, &inLeft, &out, &outLeft) != kIconvFailed;
  iconv_close(cd);
  EXPECT_TRUE(converted) << "not valid GBK";
  // outLeft is the unused tail of the buffer; dropping it leaves just the converted bytes.
  utf8.resize(utf8.size() - outLeft);
  return utf8;
}

// The printf conversions of a text, in order ("%s", "%09d", "%lf", ...). GBK trail bytes
// are never '%', so Chinese texts scan like ASCII ones.
std::vector<std::string> placeholders(const std::string& text) {
  // Flags, width, precision and length modifiers; the first character outside this set is the
  // conversion itself.
  static const std::string kSpecBody = "-+ #0123456789.*hlLzjt";
  std::vector<std::string> found;
  for (size_t start = text.find('%'); start != std::string::npos; start = text.find('%', start + 1)) {
    const size_t end = text.find_first_not_of(kSpecBody, start + 1);
    // A '%' with nothing after its modifiers ends the scan without adding an entry.
    if (end == std::string::npos) {
      break;
    }
    found.push_back(text.substr(start, end - start + 1));
    // Continuing from the conversion character skips it, so "%%" is taken whole as one entry and
    // its second '%' is not read as a new start.
    start = end;
  }
  return found;
}

template <typename... Args>
std::string format(const std::string& pattern, Args... args) {
  // Longer output is cut at 255 characters by snprintf.
  char text[kFormatBufferSize];
  std::snprintf(text, sizeof text, pattern.c_str(), args...);
  return text;
}

TEST(ErrorTable, HoldsEveryConstantOnceWithItsOwnCode) {
  EXPECT_EQ(std::size(kRows), kErrorCount);
  std::set<ErrorID> codes;
  for (const TableRow& row : kRows) {
    EXPECT_EQ(row.entry.code(), row.code) << row.name;
    // Every code must be negative.
    EXPECT_LT(row.entry.code(), 0) << row.name;
    EXPECT_TRUE(codes.insert(row.entry.code()).second) << "duplicate code of " << row.name;
  }
}

TEST(ErrorTable, NoEncodedTextCanSplitAWireLine) {
  for (const TableRow& row : kRows) {
    for (const ErrorMsg* text : {&row.entry.msg_zh(), &row.entry.msg_en()}) {
      EXPECT_FALSE(text->empty()) << row.name;
      EXPECT_EQ(text->find_first_of("|\r\n"), std::string::npos) << row.name;
    }
  }
}

TEST(ErrorTable, EnglishTextsArePrintableAscii) {
  for (const TableRow& row : kRows) {
    for (unsigned char byte : row.entry.msg_en()) {
      EXPECT_TRUE(byte >= ' ' && byte <= '~') << row.name;
    }
  }
}

TEST(ErrorTable, ChineseTextsAreTheGbkFormOfTheTable) {
  for (const TableRow& row : kRows) {
    EXPECT_EQ(gbkToUtf8(row.entry.msg_zh()), row.zhUtf8) << row.name;
  }
}

TEST(ErrorTable, InvalidFieldSpeaksTheSelectedLanguage) {
  const std::string english = "%s contains invalid charactor";
  const std::string chineseGbk = "%s\xd6\xd0\xb0\xfc\xba\xac\xb7\xc7\xb7\xa8\xd7\xd6\xb7\xfb";
  // The test relies on English (1) being the default. An unknown value such as -1 also gives
  // English. The final line restores 1 for later tests.
  ASSERT_EQ(g_api_lan, 1);
  EXPECT_EQ(INVAL_FEILD.msg(g_api_lan), english);
  EXPECT_EQ(INVAL_FEILD.msg(-1), english);
  g_api_lan = 0;
  EXPECT_EQ(INVAL_FEILD.msg(g_api_lan), chineseGbk);
  g_api_lan = 1;
}

TEST(ErrorTable, NoSupportExchangeIsBuiltBetween200And201) {
  const TableRow* first = std::begin(kRows);
  const TableRow* row =
      std::find_if(first, std::end(kRows), [](const TableRow& r) { return &r.entry == &NOSUPPORT_EXCHG; });
  ASSERT_NE(row, std::end(kRows));
  ASSERT_GT(row, first);
  EXPECT_EQ((row - 1)->entry.code(), -200);
  EXPECT_EQ((row + 1)->entry.code(), -201);
}

TEST(ErrorTable, KeepsTheBlanksOfItsTexts) {
  struct Case {
    const CodeMsgPair& entry;
    const char* english;
  };
  const Case cases[] = {
      {INVAL_EMPTY_PWD, "The new password or old password can not be empty "},
      {INVAL_CONTYPE_FORQUOTE, "Invalid contract type can not be subscribed "},
      {ENCRYPT_NEW_PWD_ERROR, "Encrypt new Password  faild"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.entry.msg_en(), c.english);
    // Only the English texts keep their trailing blank; the Chinese text must not end in one.
    EXPECT_NE(c.entry.msg_zh().back(), ' ') << c.english;
  }
}

TEST(ErrorTable, PlaceholdersAgreeBetweenLanguages) {
  for (const TableRow& row : kRows) {
    // These two are the known mismatches, checked below: their Chinese texts carry conversions
    // that the English texts lack.
    if (&row.entry == &LOW_FRONT || &row.entry == &INVAL_FLOAT_PRICE) {
      continue;
    }
    EXPECT_EQ(placeholders(row.entry.msg_zh()), placeholders(row.entry.msg_en())) << row.name;
  }
  EXPECT_EQ(placeholders(LOW_FRONT.msg_zh()), std::vector<std::string>{"%d"});
  EXPECT_TRUE(placeholders(LOW_FRONT.msg_en()).empty());
  EXPECT_EQ(placeholders(INVAL_FLOAT_PRICE.msg_zh()), (std::vector<std::string>{"%s", "%f"}));
  EXPECT_TRUE(placeholders(INVAL_FLOAT_PRICE.msg_en()).empty());
}

TEST(ErrorTable, LowFrontNamesTheVersionOnlyInChinese) {
  // With no conversion in the English text, formatting with 7 returns it unchanged; only the
  // Chinese text prints the version.
  EXPECT_EQ(format(LOW_FRONT.msg_en(), kFrontVersion), LOW_FRONT.msg_en());
  EXPECT_EQ(gbkToUtf8(format(LOW_FRONT.msg_zh(), kFrontVersion)), "您连接的前置(V7)版本过低，请使用正确的API版本");
}

}  // namespace
