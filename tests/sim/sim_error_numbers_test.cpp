// The simulated front's error numbers (sim/front_errors.h) against the library's error
// table. A user looks a number that a callback got up in the table, so none of the
// front's numbers may stand there for something else: a number that the table uses must
// be the entry of the same meaning that the list names, and every other one a number
// that the table never uses. The error numbers that --help lists are the list's.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "errors/error_table.h"
#include "sim/front_errors.h"
#include "support/sim_front_help.h"

namespace {

using korva_sim::front_errors::kAll;

// The library's error table: code -> name.
std::map<int, std::string> TableNames() {
  return {
#define KORVA_ERROR(number, name, zh_utf8, en) {name.code(), #name},
#include "errors/error_table.def"
#undef KORVA_ERROR
  };
}

// The numbers of the "  kind error: number meaning, ..." lines of a text.
std::set<long> ErrorNumbersListed(const std::string& text) {
  static const std::regex errorLine(R"(^  [a-z /]+ error: (-?\d+ .*)$)");
  static const std::regex number(R"((-?\d+) [^,]+)");
  std::set<long> numbers;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::smatch found;
    if (!std::regex_match(line, found, errorLine)) continue;
    const std::string listed = found[1];
    for (std::sregex_iterator it(listed.begin(), listed.end(), number), end; it != end; ++it) {
      numbers.insert(std::stol((*it)[1]));
    }
  }
  return numbers;
}

TEST(SimFrontErrors, NoneIsATableCodeOfAnotherMeaning) {
  const std::map<int, std::string> table = TableNames();
  for (const auto& listed : kAll) {
    SCOPED_TRACE(listed.code);
    const auto entry = table.find(listed.code);
    if (listed.tableName == nullptr) {
      EXPECT_TRUE(entry == table.end()) << "the table's " << entry->second << " uses it";
      continue;
    }
    ASSERT_NE(entry, table.end()) << "the table has no " << listed.tableName;
    EXPECT_EQ(entry->second, listed.tableName);
  }
}

// The front's own numbers are positive: that they stay free rests on this.
TEST(SimFrontErrors, TheTableUsesNoPositiveCode) {
  for (const auto& [code, name] : TableNames()) EXPECT_LT(code, 0) << name;
}

TEST(SimFrontErrors, HelpListsTheListsNumbers) {
  std::set<long> numbers;
  for (const auto& listed : kAll) numbers.insert(listed.code);
  const std::set<long> helped = ErrorNumbersListed(korva_test::SimFrontHelp(KORVA_SIM_FRONT_PROGRAM));
  EXPECT_FALSE(helped.empty());
  for (long number : helped) EXPECT_EQ(numbers.count(number), 1U) << number << " is not in front_errors.h";
}

}  // namespace
