// KORVAApiError.h, the applications' names of the error codes, beside the library's own
// constants of the same names: the two compile in one unit, even under the using-directive
// that applications write, and each public constant is the code of the library's constant
// of its name.
#include "KORVAApiError.h"

#include <gtest/gtest.h>

#include "errors/error_table.h"

namespace {

using namespace KORVASTRADOAPI;  // as the README's quick start writes it

struct NamedCode {
  const char* name;
  int publicCode;
  const CodeMsgPair& entry;
};

const NamedCode kCodes[] = {
#define KORVA_ERROR(code, name, zh_utf8, en) {#name, KORVAApiError::name, ::name},
#include "errors/error_table.def"
#undef KORVA_ERROR
};

TEST(PublicErrorCodes, EachNameHasTheCodeOfTheLibrarysConstant) {
  for (const NamedCode& named : kCodes) EXPECT_EQ(named.publicCode, named.entry.code()) << named.name;
}

TEST(PublicErrorCodes, UnqualifiedNamesStayTheLibrarysOwn) {
  EXPECT_EQ(NOT_LOGIN.code(), KORVAApiError::NOT_LOGIN);
  EXPECT_EQ(LONG_ACCNTID.msg(1), "The length of the account ID is longer than 12, please input again");
}

}  // namespace
