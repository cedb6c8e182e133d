#pragma once

// Golden wire lines: each row sends one request through a logged-in API object connected
// to a simulated front, and the front must receive exactly the row's line.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "KORVATraderApi.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/recording_spi.h"

namespace requests_test {

struct GoldenLine {
  const char* name;
  std::function<int(KORVASTRADOAPI::KORVATraderApi&)> send;
  std::string line;  // without "\r\n"
  // For lines with sealed fields: checks the line instead of comparing it with `line`.
  std::function<void(const std::string& line)> check = nullptr;
};

// No minimum query gap: rows may repeat a query's key.
template <std::size_t N>
void ExpectGoldenLines(const GoldenLine (&rows)[N]) {
  using namespace std::chrono_literals;
  korva_sim::SimFront front;
  ASSERT_TRUE(front.start());
  korva_test::RecordingSpi spi;
  korva_test::ApiPtr api;
  // Returns once the check-connect line is counted: it must not be taken for the first
  // row's line.
  ASSERT_NO_FATAL_FAILURE(korva_test::Connect(front, spi, api));
  korva_test::MarkLoggedInWithoutQueryGap(api.get());
  for (const GoldenLine& golden : rows) {
    const std::uint64_t before = front.lineCount();
    ASSERT_EQ(golden.send(*api), 0) << golden.name;
    auto line = front.waitForLine([](const std::string& text) { return text != "1000"; }, 5s, before);
    ASSERT_TRUE(line) << golden.name;
    if (golden.check) {
      SCOPED_TRACE(golden.name);
      golden.check(line->text);
    } else {
      EXPECT_EQ(line->text, golden.line) << golden.name;
    }
  }
}

}  // namespace requests_test
