#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "KORVATraderApi.h"
#include "support/spi_callbacks.h"

namespace korva_test {

using Clock = std::chrono::steady_clock;

// One callback as the library made it. Records live only during the call, so their
// bytes are copied here.
struct RecordedCall {
  std::string name;
  std::size_t sequence = 0;                    // position among all calls of the object, from 0
  Clock::time_point at;                        // when the callback was entered
  bool hasRecord = false;                      // the record pointer was not null
  std::string recordBytes;                     // the record's bytes, empty when the pointer was null
  bool hasError = false;                       // the error pointer was not null
  KORVASTRADOAPI::KORVAErrorRtnField error{};  // copy of the error record, zero when null
  bool endFlag = false;                        // query answers only
  int reason = 0;                              // OnFrontDisconnected only
};

// A callback object for tests: records every call of all 77 callbacks, lets a test wait
// for them, run code from inside a callback, and hold the callback thread.
class RecordingSpi : public KORVASTRADOAPI::KORVATraderSpi {
 public:
  using Hook = std::function<void(const RecordedCall&)>;

  // Plenty for any functional test; a flood benchmark lowers it to keep memory flat.
  static constexpr std::size_t kDefaultStoreLimit = 200000;

  RecordingSpi() = default;
  RecordingSpi(const RecordingSpi&) = delete;
  RecordingSpi& operator=(const RecordingSpi&) = delete;
  // Virtual so that test classes deriving from this one are destroyed whole.
  virtual ~RecordingSpi() = default;

#define KORVA_RECORDING_NOARG(name) \
  void name() override { deliver(makeCall(#name, nullptr, 0, nullptr, false, 0)); }
#define KORVA_RECORDING_REASON(name) \
  void name(int reason) override { deliver(makeCall(#name, nullptr, 0, nullptr, false, reason)); }
#define KORVA_RECORDING_RTN(name, Record)                                 \
  void name(KORVASTRADOAPI::Record* record) override {                    \
    deliver(makeCall(#name, record, sizeof(*record), nullptr, false, 0)); \
  }
#define KORVA_RECORDING_RSP(name, Record)                                                         \
  void name(KORVASTRADOAPI::Record* record, KORVASTRADOAPI::KORVAErrorRtnField* error) override { \
    deliver(makeCall(#name, record, sizeof(*record), error, false, 0));                           \
  }
#define KORVA_RECORDING_QRY(name, Record)                                                                       \
  void name(KORVASTRADOAPI::Record* record, KORVASTRADOAPI::KORVAErrorRtnField* error, bool endFlag) override { \
    deliver(makeCall(#name, record, sizeof(*record), error, endFlag, 0));                                       \
  }
  KORVA_SPI_CALLBACKS(KORVA_RECORDING_NOARG, KORVA_RECORDING_REASON, KORVA_RECORDING_RTN, KORVA_RECORDING_RSP,
                      KORVA_RECORDING_QRY)
#undef KORVA_RECORDING_NOARG
#undef KORVA_RECORDING_REASON
#undef KORVA_RECORDING_RTN
#undef KORVA_RECORDING_RSP
#undef KORVA_RECORDING_QRY

  // Number of calls of one callback so far (counted even past the store limit).
  std::size_t count(const std::string& name) const;
  std::size_t totalCount() const;
  // True once `name` has been called at least `count` times.
  bool waitFor(const std::string& name, std::size_t count, std::chrono::milliseconds timeout) const;

  // Stored calls in call order, all or of one callback.
  std::vector<RecordedCall> calls() const;
  std::vector<RecordedCall> calls(const std::string& name) const;
  std::vector<std::string> callNames() const;
  std::optional<RecordedCall> call(const std::string& name, std::size_t index = 0) const;

  // The record of the index-th call of `name` as its type; empty when there is no such
  // call, its pointer was null or the type's size does not match. OnRtnErrorMsg's one
  // argument is its record.
  template <class Record>
  std::optional<Record> record(const std::string& name, std::size_t index = 0) const {
    static_assert(std::is_trivially_copyable<Record>::value, "records are plain structures");
    const std::optional<RecordedCall> found = call(name, index);
    if (!found || !found->hasRecord || found->recordBytes.size() != sizeof(Record)) return std::nullopt;
    Record value;
    std::memcpy(&value, found->recordBytes.data(), sizeof(Record));
    return value;
  }
  // The error record of the index-th call of `name`; empty when its pointer was null.
  std::optional<KORVASTRADOAPI::KORVAErrorRtnField> error(const std::string& name, std::size_t index = 0) const;

  // Runs inside every call of `name`, on the callback thread, after the latch and before
  // the call is stored: once waitFor sees the call, its hook has finished.
  void setHook(const std::string& name, Hook hook);
  void clearHooks();

  // While held, every callback blocks on entry until release(), so the library's queue
  // fills behind it.
  void hold();
  void release();
  // True once at least `count` callbacks are blocked by the latch at the same time.
  bool waitForHeld(std::size_t count, std::chrono::milliseconds timeout) const;

  // Calls past this many are counted but not stored.
  void setStoreLimit(std::size_t limit);
  // Forgets stored calls and counts.
  void clear();

 private:
  static RecordedCall makeCall(const char* name, const void* record, std::size_t recordSize,
                               const KORVASTRADOAPI::KORVAErrorRtnField* error, bool endFlag, int reason);
  void deliver(RecordedCall call);
  void waitAtLatch();
  Hook hookFor(const std::string& name) const;
  void store(RecordedCall call);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<RecordedCall> calls_;
  std::map<std::string, std::vector<std::size_t>> positionsByName_;
  std::map<std::string, std::size_t> countsByName_;
  std::map<std::string, Hook> hooks_;
  std::size_t total_ = 0;
  std::size_t storeLimit_ = kDefaultStoreLimit;
  bool held_ = false;
  std::size_t blockedNow_ = 0;
};

}  // namespace korva_test
