// libFuzzer target: the front's byte stream, cut into nodes at fuzzer-chosen places,
// through line framing and command dispatch to every handler and callback. A record with
// an unterminated text aborts the run, as does anything the sanitizers catch.
#include <apr_time.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/dispatch_harness.h"

// The check-connect handler pauses a millisecond per answer for the sake of an Init that
// waits on another thread. Nothing waits here, and the pauses would take most of the
// fuzzer's time, so this program replaces APR's sleep with one that returns at once.
extern "C" void apr_sleep(apr_interval_time_t) {}

namespace {

void abortOnViolation(const std::string& what) {
  std::fprintf(stderr, "record check failed: %s\n", what.c_str());
  std::abort();
}

// Built once: the session's pool threads and node pool are too costly to make per input.
korva_fuzz::DispatchHarness& harness() {
  static korva_fuzz::DispatchHarness instance(&abortOnViolation);
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  harness().run(data, size);
  return 0;
}
