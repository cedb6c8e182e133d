// The minimum query gap of the request pipeline, on a clock the test moves, over the fake
// port.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gap_cases.h"
#include "support/request_rows.h"

using korva_test::kSent;
using KORVASTRADOAPI::KORVACapitalField;
using KORVASTRADOAPI::KORVAQryCombInstrumentField;

namespace {

constexpr int kTooFast = -11;
const std::string kCapitalRefusal =
    "1030|5|77|000000001001|-11|-1|-00000001|Query frequency is too fast, this query operation is failed||err";

struct Step {
  long atMs;
  const char* key;
  int result;
};

class QueryGap : public requests_test::GapTest {};

TEST_F(QueryGap, KeyedQueryIsCheckedWhileItsKeyRepeats) {
  // 985 ms gap, a quarter of it (246 ms) for this kind.
  const Step steps[] = {
      {0, "1001", kSent},       // nothing remembered: no check, the key is stored
      {10, "1001", kSent},      // checked; no time yet, so it passes and stores its time
      {100, "1001", kTooFast},  // 90 ms after the stored time
      {120, "2002", kSent},     // another key: not checked, replaces the key
      {200, "2002", kTooFast},  // 190 ms after the time stored at 10 ms
      {300, "2002", kSent},     // 290 ms: the gap has passed
      {400, "2002", kTooFast},  // the gap restarted at 300 ms
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.atMs);
    at(step.atMs);
    KORVACapitalField query{};
    query.lRequestID = 5;
    std::strcpy(query.accountID, step.key);
    EXPECT_EQ(requests_test::CapitalQuery(on.api, query), step.result);
    const std::vector<std::string> lines = on.takeLines();
    EXPECT_EQ(lines.size(), step.result == kTooFast ? 1u : 0u);
  }
}

TEST_F(QueryGap, RefusalLineCarriesTheAnswerIdAndLeavesTheStateAsItWas) {
  KORVACapitalField query{};
  query.lRequestID = 5;
  std::strcpy(query.accountID, "1001");
  requests_test::CapitalQuery(on.api, query);
  requests_test::CapitalQuery(on.api, query);
  const double stored = on.api.qryGap_.m_dCapitaLastQryTime;
  at(1);
  EXPECT_EQ(requests_test::CapitalQuery(on.api, query), kTooFast);
  EXPECT_EQ(on.takeLine(), kCapitalRefusal);
  EXPECT_EQ(on.api.qryGap_.m_dCapitaLastQryTime, stored);
  EXPECT_STREQ(on.api.qryGap_.m_capitaLastAccountID.c_str(), "000000001001");
}

TEST_F(QueryGap, EmptyOrEqualKeyIsCheckedAndAlternatingKeysAreNot) {
  // Half of 985 ms: 492 ms.
  const Step steps[] = {
      {0, "CFFEX", kSent},                             // nothing remembered: checked, passes, stores time and key
      {100, "CFFEX", kTooFast}, {150, "SHFE", kSent},  // another key: not checked
      {160, "CFFEX", kSent},    {170, "SHFE", kSent}, {180, "SHFE", kTooFast},  // 180 ms after the time stored at 0
      {600, "SHFE", kSent},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.atMs);
    at(step.atMs);
    KORVAQryCombInstrumentField query{};
    query.lRequestID = 5;
    std::strcpy(query.accountID, "1001");
    std::strcpy(query.exchangeID, step.key);
    EXPECT_EQ(requests_test::CombInstrumentQuery(on.api, query), step.result);
  }
}

TEST_F(QueryGap, GapOfZeroFromTheFrontRefusesNothing) {
  on.port.queryGapMs = 0;
  KORVACapitalField query{};
  std::strcpy(query.accountID, "1001");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(requests_test::CapitalQuery(on.api, query), kSent);
  EXPECT_TRUE(on.takeLines().empty());
}

}  // namespace
