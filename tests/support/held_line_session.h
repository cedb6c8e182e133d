#pragma once

// A session on a simulated front whose monitor acts only when the test moves its clock
// (ManualClockSession), with a HeldSendPort between the request methods and the session,
// and a request on a thread of its own: the test holds the request's line at its send
// while it changes the connection, as another thread's Init might, then lets it go on.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

#include "requests/api_ex.h"
#include "support/connected_api.h"
#include "support/held_send_port.h"
#include "support/manual_clock_session.h"

namespace korva_test {

class HeldLineSession : public ManualClockSession {
 protected:
  // Connects, runs `connected` (a login, say), and puts the port that holds the first line
  // of `kind` in front of the session once the monitor sleeps in its first wait, so that a
  // disconnect notice reaches it. Use with ASSERT_NO_FATAL_FAILURE.
  void connectAndHold(HeldSendPort::Kind kind, const std::function<void()>& connected) {
    ASSERT_EQ(init(), 0);
    ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, kPatience));
    ASSERT_NO_FATAL_FAILURE(connected());
    ASSERT_TRUE(clock.waitForWait(1, kPatience));
    held.emplace(*SessionOf(api.get()), kind);
    static_cast<CKORVATraderApiEx*>(api.get())->port_ = &*held;
  }

  // Release waits for the calls in progress, the held one among them; the API object goes
  // before the port that its requests call.
  void TearDown() override {
    if (held) held->release();
    if (request.joinable()) request.join();
    api.reset();
  }

  // Runs `call` on a thread of its own, which tells the port when it has returned.
  void startRequest(std::function<int()> call) {
    request = std::thread([this, call = std::move(call)] {
      result = call();
      held->noteReturned();
    });
  }

  // Lets the held line go on; the request's result.
  int releaseRequest() {
    held->release();
    request.join();
    return result;
  }

  // The lines that `front` received starting with `prefix`, on `connection` (0: on any).
  std::size_t linesOn(const char* prefix, std::uint64_t connection = 0) const {
    std::size_t count = 0;
    for (const korva_sim::CapturedLine& line : front.capturedLines()) {
      if ((connection == 0 || line.connection == connection) && line.text.rfind(prefix, 0) == 0) ++count;
    }
    return count;
  }

  std::optional<HeldSendPort> held;
  std::thread request;
  int result = 1;
};

}  // namespace korva_test
