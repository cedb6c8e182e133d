#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "KORVATraderApi.h"
#include "fuzz/record_texts.h"
#include "support/spi_callbacks.h"

namespace korva_fuzz {

// One callback as the checker saw it; kept only while tracing. Records are compared as
// bytes: the library zeroes them before decoding, so equal lines give equal bytes.
struct TracedCall {
  std::string name;
  std::string record;  // empty for callbacks without a record
  bool hasError = false;
  std::string error;  // the error record's bytes when there is one
  bool endFlag = false;
  int reason = 0;

  bool operator==(const TracedCall& other) const {
    return name == other.name && record == other.record && hasError == other.hasError && error == other.error &&
           endFlag == other.endFlag && reason == other.reason;
  }
};

// A callback object that checks every record the library hands over: each text member
// must end with a NUL inside its size, in the record and in the error record alike. A
// broken record goes to the violation handler (the fuzzer aborts, a test fails).
class CheckingSpi : public KORVASTRADOAPI::KORVATraderSpi {
 public:
  using ViolationHandler = std::function<void(const std::string& what)>;

  explicit CheckingSpi(ViolationHandler onViolation) : onViolation_(std::move(onViolation)) {}
  CheckingSpi(const CheckingSpi&) = delete;
  CheckingSpi& operator=(const CheckingSpi&) = delete;

#define KORVA_CHECKING_NOARG(name) \
  void name() override { noteCall(#name, nullptr, 0, nullptr, false, 0); }
#define KORVA_CHECKING_REASON(name) \
  void name(int reason) override { noteCall(#name, nullptr, 0, nullptr, false, reason); }
#define KORVA_CHECKING_RTN(name, Record)                         \
  void name(KORVASTRADOAPI::Record* record) override {           \
    checkRecord(#name, record);                                  \
    noteCall(#name, record, sizeof(*record), nullptr, false, 0); \
  }
#define KORVA_CHECKING_RSP(name, Record)                                                          \
  void name(KORVASTRADOAPI::Record* record, KORVASTRADOAPI::KORVAErrorRtnField* error) override { \
    checkRecord(#name, record);                                                                   \
    checkError(#name, error);                                                                     \
    noteCall(#name, record, sizeof(*record), error, false, 0);                                    \
  }
#define KORVA_CHECKING_QRY(name, Record)                                                                        \
  void name(KORVASTRADOAPI::Record* record, KORVASTRADOAPI::KORVAErrorRtnField* error, bool endFlag) override { \
    checkRecord(#name, record);                                                                                 \
    checkError(#name, error);                                                                                   \
    noteCall(#name, record, sizeof(*record), error, endFlag, 0);                                                \
  }
  KORVA_SPI_CALLBACKS(KORVA_CHECKING_NOARG, KORVA_CHECKING_REASON, KORVA_CHECKING_RTN, KORVA_CHECKING_RSP,
                      KORVA_CHECKING_QRY)
#undef KORVA_CHECKING_NOARG
#undef KORVA_CHECKING_REASON
#undef KORVA_CHECKING_RTN
#undef KORVA_CHECKING_RSP
#undef KORVA_CHECKING_QRY

  std::size_t callCount() const { return calls_; }

  // While tracing, every call is kept in order.
  void setTracing(bool on) { tracing_ = on; }
  const std::vector<TracedCall>& trace() const { return trace_; }
  void clearTrace() { trace_.clear(); }

 private:
  template <class Record>
  void checkRecord(const char* callback, const Record* record) {
    if (record == nullptr) {
      onViolation_(std::string(callback) + ": null record");
      return;
    }
    checkTexts(callback, *record);
  }

  void checkError(const char* callback, const KORVASTRADOAPI::KORVAErrorRtnField* error) {
    if (error != nullptr) checkTexts(callback, *error);
  }

  template <class Record>
  void checkTexts(const char* callback, const Record& record) {
    for (const TextMember<Record>& member : RecordTexts<Record>::kMembers) {
      if (strnlen(member.text(record), member.size) == member.size) {
        onViolation_(std::string(callback) + ": " + member.name + " has no NUL within its " +
                     std::to_string(member.size) + " bytes");
      }
    }
  }

  void noteCall(const char* name, const void* record, std::size_t recordSize,
                const KORVASTRADOAPI::KORVAErrorRtnField* error, bool endFlag, int reason);

  ViolationHandler onViolation_;
  std::size_t calls_ = 0;
  bool tracing_ = false;
  std::vector<TracedCall> trace_;
};

}  // namespace korva_fuzz
