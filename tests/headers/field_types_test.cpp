// Field types decide the size and alignment of every record member that applications
// compile against; each row holds one type against the form its kind of value must have.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "KORVAApiDataType.h"

using namespace KORVASTRADOAPI;

namespace {

struct TypeRow {
  const char* name;
  bool hasForm;
};

// clang-format off
#define TYPE_IS(type, form) TypeRow{#type, std::is_same<type, form>::value}
// clang-format on

// Text types: a char array one byte longer than the longest text it holds.
const TypeRow kTextTypes[] = {
    TYPE_IS(KORVAAccountIDType, char[13]),
    TYPE_IS(KORVAClientIDType, char[13]),
    TYPE_IS(KORVAExchangeIDType, char[8]),
    TYPE_IS(KORVAInstrumentIDType, char[64]),
    TYPE_IS(KORVAOrderSysIDType, char[64]),
    TYPE_IS(KORVAErrorMsgInfoType, char[64]),
    TYPE_IS(KORVADateType, char[13]),
    TYPE_IS(KORVAMatchIDType, char[32]),
    TYPE_IS(KORVACustomCategoryType, char[32]),
    TYPE_IS(KORVAQuoteIDType, char[33]),
    TYPE_IS(KORVASeatCodeType, char[33]),
    TYPE_IS(KORVAProductIDType, char[33]),
    TYPE_IS(KORVASoftwareVendorIDType, char[33]),
    TYPE_IS(KORVAPasswdType, char[41]),
    TYPE_IS(KORVABankAccountType, char[41]),
    TYPE_IS(KORVAEntrusTellerType, char[41]),
    TYPE_IS(KORVAAppIDType, char[31]),
    TYPE_IS(KORVAAuthCodeType, char[33]),
    TYPE_IS(KORVACurrencyType, char[4]),
    TYPE_IS(KORVABankIDType, char[8]),
    TYPE_IS(KORVARemoteIPType, char[40]),
    TYPE_IS(KORVATimeType, char[256]),
    TYPE_IS(KORVAContentType, char[501]),
    TYPE_IS(KORVAMsgInfoType, char[1024]),
    TYPE_IS(KORVASystemInfoType, char[1024]),
};

// Numbers: ids, order numbers and quantities are 64-bit; money, prices and ratios double;
// a few flags are short or 64-bit; the order property is one character.
const TypeRow kNumberTypes[] = {
    TYPE_IS(KORVARequestIDType, long),
    TYPE_IS(KORVALocalOrderIDType, long),
    TYPE_IS(KORVAQDOOrderIDType, long),
    TYPE_IS(KORVASessionIDType, long),
    TYPE_IS(KORVAAmountType, long),
    TYPE_IS(KORVAMatchType, long),
    TYPE_IS(KORVACapControlModeType, long),
    TYPE_IS(KORVAPriceType, double),
    TYPE_IS(KORVAFeeType, double),
    TYPE_IS(KORVAEquityType, double),
    TYPE_IS(KORVAProfitLossType, double),
    TYPE_IS(KORVARatioType, double),
    TYPE_IS(KORVADeltaType, double),
    TYPE_IS(KORVABuySellTypeType, short),
    TYPE_IS(KORVAOrderAnswerStatusType, short),
    TYPE_IS(KORVACompanyIDType, short),
    TYPE_IS(KORVANoticeType, short),
    TYPE_IS(KORVASourceType, short),
    TYPE_IS(KORVAInstStatusEnterReasonType, short),
    TYPE_IS(KORVAOrderPropertyType, char),
    TYPE_IS(KORVAOpenCloseTypeType, int),
    TYPE_IS(KORVAErrorIDType, int),
};

template <std::size_t N>
void ExpectForms(const TypeRow (&rows)[N]) {
  for (const TypeRow& row : rows) EXPECT_TRUE(row.hasForm) << row.name;
}

TEST(FieldTypes, TextTypesHaveTheirSizes) { ExpectForms(kTextTypes); }

TEST(FieldTypes, NumberTypesHaveTheirWidths) {
  static_assert(sizeof(long) == sizeof(std::int64_t), "records assume a 64-bit long");
  ExpectForms(kNumberTypes);
}

TEST(FieldTypes, ResumeModeIsAnIntWithItsThreeValues) {
  EXPECT_TRUE((std::is_same<std::underlying_type<KORVA_TE_RESUME_TYPE>::type, int>::value));
  EXPECT_EQ(KORVA_TERT_RESTART, 0);
  EXPECT_EQ(KORVA_TERT_RESUME, 1);
  EXPECT_EQ(KORVA_TERT_QUICK, 2);
}

}  // namespace
