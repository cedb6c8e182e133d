// The record checker that the fuzzer and the property tests rely on: a text that fills
// its whole member is reported, in the record and in the error record; a full-length
// text with its NUL is not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/checking_spi.h"

using namespace KORVASTRADOAPI;

TEST(CheckingSpi, ReportsEveryTextThatFillsItsMember) {
  std::vector<std::string> violations;
  korva_fuzz::CheckingSpi spi([&violations](const std::string& what) { violations.push_back(what); });
  KORVAOrderRtnField order{};
  std::memset(order.statusMsg, 'x', sizeof order.statusMsg - 1);
  spi.OnRtnOrder(&order);
  EXPECT_TRUE(violations.empty());

  order.statusMsg[sizeof order.statusMsg - 1] = 'x';
  spi.OnRtnOrder(&order);
  KORVAOrderRspDataRtnField answer{};
  KORVAErrorRtnField error{};
  std::memset(error.accountID, '7', sizeof error.accountID);
  spi.OnRspInsertOrder(&answer, &error);
  spi.OnRspInsertOrder(&answer, nullptr);
  const std::vector<std::string> expected = {
      "OnRtnOrder: statusMsg has no NUL within its " + std::to_string(sizeof order.statusMsg) + " bytes",
      "OnRspInsertOrder: accountID has no NUL within its " + std::to_string(sizeof error.accountID) + " bytes"};
  EXPECT_EQ(violations, expected);
  EXPECT_EQ(spi.callCount(), 4u);
}
