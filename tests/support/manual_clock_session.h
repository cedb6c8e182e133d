#pragma once

// An API object on a simulated front whose monitor acts only when the test moves its
// clock: the base of the tests that hold a thread of the library (the callback thread, a
// request at its send) while the connection changes.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "KORVATraderApi.h"
#include "sim/sim_front.h"
#include "support/connected_api.h"
#include "support/manual_monitor_clock.h"
#include "support/recording_spi.h"

namespace korva_test {

class ManualClockSession : public ::testing::Test {
 protected:
  static constexpr std::int64_t kClockStartUs = 1000000;
  // Distinct, so that a wait's deadline tells which of the two the monitor is waiting.
  static constexpr long kConnectedWaitUs = 3000000;
  static constexpr long kReconnectWaitUs = 2000000;
  // An answer may wait behind a held callback thread: Init waits for it as long as a busy
  // machine may need.
  static constexpr long kCheckConnectWaitUs = 30000000;
  static constexpr std::chrono::seconds kPatience{30};

  // The front runs and the API object waits for its first Init.
  void SetUp() override {
    ASSERT_TRUE(front.start());
    api.reset(KORVASTRADOAPI::KORVATraderApi::CreateKORVATraderApi(nullptr));
    UseWaits(api.get(), clock, kConnectedWaitUs, kReconnectWaitUs, kCheckConnectWaitUs);
  }

  int init(std::string list) { return api->Init(&list[0], &spi); }
  int init() { return init(front.frontAddress()); }

  // Outlive the API object: the monitor waits on the clock, the front serves it.
  ManualMonitorClock clock{kClockStartUs};
  korva_sim::SimFront front;
  RecordingSpi spi;
  ApiPtr api;
};

}  // namespace korva_test
