#pragma once

namespace korva_sim {

// The error numbers that this front puts into error answers and result fields, all in
// this one place. A user looks a number up in the library's error table (KORVAApiError.h),
// whose codes are all negative. So a number of this front is one of the table's only
// where the table's entry means the same thing; every other error of this front is
// positive, a number that the table never uses. The hundreds name the desk: 1xx login
// and password, 2xx queries, 3xx option settings, 4xx conditional orders, 5xx bank.
namespace front_errors {

constexpr int kNoSuchOrder = -52;  // the table's NO_ORDID_TO_CONT: a cancel finds no order (or quote)
constexpr int kWrongPassword = 101;
constexpr int kUnreadableLogin = 102;  // login fields that do not open
constexpr int kNoSuchInstrument = 201;
constexpr int kNothingToCancel = 301;  // the result of a cancelled option setting that was not set
constexpr int kNoSuchConditionalOrder = 401;
constexpr int kWrongBankPassword = 501;
constexpr int kShortOfMoney = 502;

// One error number and the name of the table's entry that it shares, or null for a
// number of this front's own.
struct Listed {
  int code;
  const char* tableName;
};

// Every number above, so that a test can hold the list to the library's table.
constexpr Listed kAll[] = {
    {kNoSuchOrder, "NO_ORDID_TO_CONT"}, {kWrongPassword, nullptr},   {kUnreadableLogin, nullptr},
    {kNoSuchInstrument, nullptr},       {kNothingToCancel, nullptr}, {kNoSuchConditionalOrder, nullptr},
    {kWrongBankPassword, nullptr},      {kShortOfMoney, nullptr},
};

}  // namespace front_errors

}  // namespace korva_sim
