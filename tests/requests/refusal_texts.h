#pragma once

// The messages of the local lines that many requests share.

#include <string>

namespace requests_test {

const std::string kLongAccount = "The length of the account ID is longer than 12, please input again";
const std::string kTooFastOrders =
    "The frequency of placing or canceling order is too fast, this order request operation is failed";
const std::string kTooFastQueries = "Query frequency is too fast, this query operation is failed";

}  // namespace requests_test
