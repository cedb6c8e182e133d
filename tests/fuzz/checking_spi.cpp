/*
 * Every callback raises the call count; only while tracing is it also copied into the trace, with
 * its record and error record kept as raw bytes.
 */
#include "fuzz/checking_spi.h"

namespace korva_fuzz {

void CheckingSpi::noteCall(const char* name, const void* record, std::size_t recordSize,
                           const KORVASTRADOAPI::KORVAErrorRtnField* error, bool endFlag, int reason) {
  ++calls_;
  if (!tracing_) return;
  TracedCall call;
  call.name = name;
  if (record != nullptr) call.record.assign(static_cast<const char*>(record), recordSize);
  call.hasError = error != nullptr;
  if (error != nullptr) call.error.assign(reinterpret_cast<const char*>(error), sizeof *error);
  call.endFlag = endFlag;
  call.reason = reason;
  trace_.push_back(std::move(call));
}

}  // namespace korva_fuzz
