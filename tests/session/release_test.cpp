// Release called from inside a callback: the object goes once the callback has
// returned, no callback follows, a request the callback makes after Release returns -1,
// and nothing runs on freed memory (run under ASan).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "KORVATraderApi.h"
#include "requests/api_ex.h"
#include "sim/sim_front.h"
#include "support/orders.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using korva_sim::SimFront;
using korva_test::RecordingSpi;
using KORVASTRADOAPI::KORVATraderApi;

namespace {

// What ReqInsertOrder returns for an instrument ID holding the field separator "|" while the
// object is live, so that it stands apart from the -1 it must return once Release has begun.
constexpr int kSeparatorRefusal = -3;
constexpr int kReleasing = -1;
// The front's line that reaches the application as OnRtnErrorMsg; sent after the releasing
// callback, it counts a callback that must never come.
constexpr char kMarkerLine[] = "1028|9|7|000000000001|-11|0|-00000001|after release|cu2401|err";

struct ReleaseCase {
  const char* callback;
  std::function<void(SimFront&)> trigger;  // makes the front cause `callback`
};

void PrintTo(const ReleaseCase& releaseCase, std::ostream* out) { *out << releaseCase.callback; }

class ReleaseFromCallback : public ::testing::TestWithParam<ReleaseCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(front.start());
    // mkdtemp writes the unique name into the array in place, so the pattern must be a writable
    // buffer and not a string literal.
    char pattern[] = "/tmp/korva_release_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // rmdir removes only an empty directory, so the log file goes first.
    std::remove((dir + "/record.log").c_str());
    rmdir(dir.c_str());
  }

  SimFront front;
  RecordingSpi spi;
  std::string dir;
};

TEST_P(ReleaseFromCallback, FreesTheObjectOnceTheCallbackReturned) {
  const ReleaseCase& param = GetParam();
  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  ASSERT_EQ(api->OpenApiLog((dir + "/record.log").c_str()), 0);  // the record log runs after callbacks
  // The signal is held by shared_ptr before Release, so it can still be waited on once the object
  // is freed.
  std::shared_ptr<DoneSignal> released = static_cast<CKORVATraderApiEx*>(api)->released_;
  bool releaseReturned = false;
  int beforeRelease = 0;
  int afterRelease = 0;
  spi.setHook(param.callback, [&](const korva_test::RecordedCall&) {
    KORVASTRADOAPI::KORVAInsertOrderField order = korva_test::ValidOrder();
    std::strcpy(order.instrumentID, "IF|2301");
    // Same refused order before and after Release: -3, then -1, shows that Release alone changed
    // the answer.
    beforeRelease = api->ReqInsertOrder(&order);
    api->Release();
    releaseReturned = true;
    afterRelease = api->ReqInsertOrder(&order);
  });
  std::string address = front.frontAddress();
  ASSERT_EQ(api->Init(&address[0], &spi), 0);
  ASSERT_TRUE(spi.waitFor("OnFrontConnected", 1, 5s));
  param.trigger(front);
  ASSERT_TRUE(released->waitFor(10s));
  EXPECT_TRUE(releaseReturned);
  EXPECT_EQ(beforeRelease, kSeparatorRefusal);
  EXPECT_EQ(afterRelease, kReleasing);
  EXPECT_EQ(spi.count(param.callback), 1u);
  // Only the OnRtnErrorMsg case hears one error message, from its first marker; every later marker
  // finds the object gone.
  EXPECT_EQ(spi.count("OnRtnErrorMsg"), std::string(param.callback) == "OnRtnErrorMsg" ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, ReleaseFromCallback,
    ::testing::Values(ReleaseCase{"OnFrontDisconnected", [](SimFront& front) { front.closeConnection(); }},
                      ReleaseCase{"OnRtnOrder",
                                  [](SimFront& front) {
                                    // The marker after the order would give an OnRtnErrorMsg, were
                                    // a callback to follow Release.
                                    front.send("25|1|000000000001|7|IF2406|1");
                                    front.send(kMarkerLine);
                                  }},
                      ReleaseCase{"OnRtnErrorMsg",
                                  [](SimFront& front) {
                                    // The first marker runs the hook and so Release; the second
                                    // must stay unheard.
                                    front.send(kMarkerLine);
                                    front.send(kMarkerLine);
                                  }}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.callback); });

}  // namespace
