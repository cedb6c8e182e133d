#pragma once

// Runs one line through its descriptor: zeroed record (and, where the line may be an error
// line, zeroed error record), presets, error test, decoding, the callback, the
// private-topic number and the record log, in that order. Everything lives on this call's
// stack; nothing is kept from one line to the next.
//
// Handlers name their descriptor as a template argument, deliverLine<kRtnOrder>(...): its
// tables are then known when compiling and run as straight code, one inlined call per row
// in table order. A descriptor given at run time is walked row by row, to the same result.

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "KORVATraderApi.h"
#include "port/session_port.h"
#include "records/error_line.h"
#include "records/record_log.h"
#include "responses/line_descriptor.h"
#include "wire/field_codec.h"

namespace responses {

template <class Record>
void StoreTopic(SessionPort& session, const Record& record, int topicId) {
  session.storeTopic(record.accountID, topicId);
}

// Sets a record to all zero bytes. Out of line on purpose: a memset of a known size of
// several hundred bytes is expanded inline as a slowly starting "rep stos", and the
// library's memset is several times faster on records of that size.
void ZeroBytes(void* bytes, std::size_t count);

// A descriptor named as a template argument.
template <const auto& Descriptor>
struct Compiled {};

// A table of a descriptor known when compiling, named by the descriptor and the member
// that holds it.
template <const auto& Descriptor, auto Table>
struct CompiledRows {
  static constexpr auto kRows = Descriptor.*Table;
  static constexpr std::size_t kCount = static_cast<std::size_t>(kRows.end() - kRows.begin());
  template <std::size_t Index>
  static constexpr auto kRow = kRows.begin()[Index];
};

// The descriptor and its tables, from either source.
template <class Record, class Callback>
const LineDescriptor<Record, Callback>& DescriptorOf(const LineDescriptor<Record, Callback>& descriptor) {
  return descriptor;
}
template <const auto& Descriptor>
constexpr const auto& DescriptorOf(Compiled<Descriptor>) {
  return Descriptor;
}
template <auto Table, class Record, class Callback>
auto RowsOf(const LineDescriptor<Record, Callback>& descriptor) {
  return descriptor.*Table;
}
template <auto Table, const auto& Descriptor>
CompiledRows<Descriptor, Table> RowsOf(Compiled<Descriptor>) {
  return {};
}

// A table walked at run time.
template <class Record>
void DecodeRows(TableRef<WireField<Record>> rows, FieldDecoder& decoder, Record& record, LineExtras& extras) {
  for (const WireField<Record>& row : rows) {
    if (!row.decode(decoder, record, extras)) return;
  }
}
template <class Record>
void ApplyPresets(TableRef<Preset<Record>> rows, Record& record) {
  for (const Preset<Record>& row : rows) row.apply(record);
}
template <class Record>
void CopyFromErrorRecord(TableRef<ErrorCopy<Record>> rows, const KORVASTRADOAPI::KORVAErrorRtnField& error,
                         Record& record) {
  for (const ErrorCopy<Record>& row : rows) row.apply(error, record);
}

// The same rows known when compiling: each row's function is a template argument, so the
// call is direct.
template <auto Decode, class Record>
bool DecodeRow(FieldDecoder& decoder, Record& record, LineExtras& extras) {
  return Decode(decoder, record, extras);
}
template <auto Apply, class... Arguments>
void ApplyRow(Arguments&... arguments) {
  Apply(arguments...);
}

// Unrolled, each row inlined with everything it calls, so that the decoder's state stays
// in registers from row to row.
template <class Rows, class Record, std::size_t... Index>
[[gnu::flatten]] void DecodeEachRow(FieldDecoder& decoder, Record& record, LineExtras& extras,
                                    std::index_sequence<Index...>) {
  static_cast<void>((... && DecodeRow<Rows::template kRow<Index>.decode>(decoder, record, extras)));
}
template <const auto& Descriptor, auto Table, class Record>
void DecodeRows(CompiledRows<Descriptor, Table>, FieldDecoder& decoder, Record& record, LineExtras& extras) {
  using Rows = CompiledRows<Descriptor, Table>;
  DecodeEachRow<Rows>(decoder, record, extras, std::make_index_sequence<Rows::kCount>{});
}

template <class Rows, class... Arguments, std::size_t... Index>
void ApplyEachRow(std::index_sequence<Index...>, Arguments&... arguments) {
  (ApplyRow<Rows::template kRow<Index>.apply>(arguments...), ...);
}
template <const auto& Descriptor, auto Table, class Record>
void ApplyPresets(CompiledRows<Descriptor, Table>, Record& record) {
  using Rows = CompiledRows<Descriptor, Table>;
  ApplyEachRow<Rows>(std::make_index_sequence<Rows::kCount>{}, record);
}
template <const auto& Descriptor, auto Table, class Record>
void CopyFromErrorRecord(CompiledRows<Descriptor, Table>, const KORVASTRADOAPI::KORVAErrorRtnField& error,
                         Record& record) {
  using Rows = CompiledRows<Descriptor, Table>;
  ApplyEachRow<Rows>(std::make_index_sequence<Rows::kCount>{}, error, record);
}

// Decodes the fields after the command id until the line runs out; members the line does
// not reach keep their zero or preset.
template <class Rows, class Record>
void DecodeFieldsAfterId(Rows rows, const char* line, int length, Record& record, LineExtras& extras) {
  FieldDecoder decoder(line, length);
  if (!decoder.DecodeEmptyField(1)) return;
  DecodeRows(rows, decoder, record, extras);
}

// A table given at run time, for lines read outside a descriptor.
template <class Record>
void DecodeLine(TableRef<WireField<Record>> fields, const char* line, int length, Record& record, LineExtras& extras) {
  DecodeFieldsAfterId(fields, line, length, record, extras);
}

template <class Source>
using DescriptorType = std::remove_cv_t<std::remove_reference_t<decltype(DescriptorOf(std::declval<Source>()))>>;

// Decodes the line and runs the descriptor's fixup on what it read.
template <class Source, class Record>
void DecodeRecord(const Source& source, const char* line, int length, Record& record, LineExtras& extras) {
  DecodeFieldsAfterId(RowsOf<&DescriptorType<Source>::fields>(source), line, length, record, extras);
  const auto& descriptor = DescriptorOf(source);
  if (descriptor.fixup != nullptr) descriptor.fixup(record);
}

template <class Record, class Callback>
bool EndFlagOf(const LineDescriptor<Record, Callback>& descriptor, const LineExtras& extras) {
  if (descriptor.flagRule == FlagRule::AlwaysTrue) return true;
  return extras.flagRead ? extras.flag == 1 : descriptor.flagWhenCut;
}

// The error record when the answer reported an error code, otherwise the record; a report
// has no error record.
template <class Record, class Callback>
void WriteRecordLog(const LineDescriptor<Record, Callback>& descriptor, SessionPort& session, const Record& record,
                    const KORVASTRADOAPI::KORVAErrorRtnField* error, const LineExtras& extras) {
  if (descriptor.log == nullptr || !records::RecordLogWanted(session)) return;
  StructFormater formater;
  if (error != nullptr && error->nErrorID != 0) {
    formater.Format(error, descriptor.errorTag);
  } else {
    descriptor.log(formater, record, extras);
  }
  records::WriteRecordBlock(session, formater);
}

// Answers and query answers: an error line is not decoded; the record gets the members
// its descriptor copies from the error record. True for an error line.
template <class Source, class Record>
bool ReadAnswer(const Source& source, SessionPort& session, const char* line, int length, Record& record,
                KORVASTRADOAPI::KORVAErrorRtnField& error, LineExtras& extras) {
  if (CErrMsgRsp::SpiFromFront(error, line, length, session.frontVersion()) == 0) {
    DecodeRecord(source, line, length, record, extras);
    return false;
  }
  CopyFromErrorRecord(RowsOf<&DescriptorType<Source>::errorCopies>(source), error, record);
  return true;
}

template <class Record>
AnswerCallback<Record> CallbackOfType(const TransferCallbacks<Record>& callbacks, int transferType) {
  constexpr int kTypeOne = 1;
  constexpr int kTypeTwo = 2;
  if (transferType == kTypeOne) return callbacks.typeOne;
  if (transferType == kTypeTwo) return callbacks.typeTwo;
  return nullptr;
}

// Transfer lines test for their own error form; the record of an error line stays zero.
template <class Source, class Record>
void DeliverTransfer(const Source& source, KORVASTRADOAPI::KORVATraderSpi& spi, const char* line, int length,
                     Record& record, KORVASTRADOAPI::KORVAErrorRtnField& error, LineExtras& extras) {
  const bool errorLine = records::EndsInErrorMark(line, length);
  if (errorLine) {
    DecodeFieldsAfterId(RowsOf<&DescriptorType<Source>::errorFields>(source), line, length, error, extras);
  } else {
    DecodeFieldsAfterId(RowsOf<&DescriptorType<Source>::fields>(source), line, length, record, extras);
  }
  const AnswerCallback<Record> callback = CallbackOfType(DescriptorOf(source).callback, extras.transferType);
  if (callback != nullptr) (spi.*callback)(&record, errorLine ? &error : nullptr);
}

// After the callback: the private-topic number, then the record log.
template <class Record, class Callback>
void FinishLine(const LineDescriptor<Record, Callback>& descriptor, SessionPort& session, const Record& record,
                const KORVASTRADOAPI::KORVAErrorRtnField* error, const LineExtras& extras) {
  if (descriptor.storeTopic != nullptr) descriptor.storeTopic(session, record, extras.topicId);
  WriteRecordLog(descriptor, session, record, error, extras);
}

// Answer, query-answer and transfer lines, which may be error lines.
template <class Source, class Record>
void DeliverAnswer(const Source& source, KORVASTRADOAPI::KORVATraderSpi& spi, SessionPort& session,
                   const char* line, int length, Record& record, LineExtras& extras) {
  using Callback = typename DescriptorType<Source>::CallbackType;
  const auto& descriptor = DescriptorOf(source);
  KORVASTRADOAPI::KORVAErrorRtnField error;
  ZeroBytes(&error, sizeof error);
  if constexpr (std::is_same<Callback, AnswerCallback<Record>>::value) {
    const bool errorLine = ReadAnswer(source, session, line, length, record, error, extras);
    (spi.*descriptor.callback)(&record, errorLine ? &error : nullptr);
  } else if constexpr (std::is_same<Callback, TransferCallbacks<Record>>::value) {
    DeliverTransfer(source, spi, line, length, record, error, extras);
  } else {
    static_assert(std::is_same<Callback, QueryCallback<Record>>::value, "unknown callback form");
    const bool errorLine = ReadAnswer(source, session, line, length, record, error, extras);
    extras.endFlag = errorLine || EndFlagOf(descriptor, extras);
    (spi.*descriptor.callback)(&record, errorLine ? &error : nullptr, extras.endFlag);
  }
  FinishLine(descriptor, session, record, &error, extras);
}

template <class Source>
void DeliverLine(const Source& source, KORVASTRADOAPI::KORVATraderSpi& spi, SessionPort& session, const char* line,
                 int length) {
  using Descriptor = DescriptorType<Source>;
  using Record = typename Descriptor::RecordType;
  static_assert(std::is_trivially_copyable<Record>::value, "records are plain structures");
  const auto& descriptor = DescriptorOf(source);
  Record record;
  ZeroBytes(&record, sizeof record);
  ApplyPresets(RowsOf<&Descriptor::presets>(source), record);
  LineExtras extras;

  if constexpr (std::is_same<typename Descriptor::CallbackType, ReportCallback<Record>>::value) {
    DecodeRecord(source, line, length, record, extras);
    (spi.*descriptor.callback)(&record);
    FinishLine(descriptor, session, record, nullptr, extras);
  } else {
    DeliverAnswer(source, spi, session, line, length, record, extras);
  }
}

// A descriptor known when compiling: the handlers' form.
template <const auto& Descriptor>
void deliverLine(KORVASTRADOAPI::KORVATraderSpi& spi, SessionPort& session, const char* line, int length) {
  DeliverLine(Compiled<Descriptor>{}, spi, session, line, length);
}

// A descriptor given at run time.
template <class Record, class Callback>
void deliverLine(const LineDescriptor<Record, Callback>& descriptor, KORVASTRADOAPI::KORVATraderSpi& spi,
                 SessionPort& session, const char* line, int length) {
  DeliverLine(descriptor, spi, session, line, length);
}

}  // namespace responses
