#pragma once

// Runs one line through its descriptor: zeroed record (and, where the line may be an error
// line, zeroed error record), presets, error test, decoding, the callback, the
// private-topic number and the record log, in that order. Everything lives on this call's
// stack; nothing is kept from one line to the next.
//
// Handlers name their descriptor as a template argument, deliverLine<kRtnOrder>(...): its
// tables are then known when compiling and run as straight code, one inlined call per row
// in table order.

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

template <const auto& Descriptor>
using DescriptorType = std::remove_cv_t<std::remove_reference_t<decltype(Descriptor)>>;

// A table of a descriptor known when compiling, named by the descriptor and the member
// that holds it.
template <const auto& Descriptor, auto Table>
struct DescriptorRows {
  static constexpr auto kRows = Descriptor.*Table;
  static constexpr std::size_t kCount = static_cast<std::size_t>(kRows.end() - kRows.begin());
  template <std::size_t Index>
  static constexpr auto kRow = kRows.begin()[Index];
};

// A table of its own known when compiling, for lines read outside a descriptor.
template <const auto& Table>
struct TableRows {
  static constexpr std::size_t kCount = std::extent_v<std::remove_reference_t<decltype(Table)>>;
  template <std::size_t Index>
  static constexpr auto kRow = Table[Index];
};

// Each row's function is a template argument, so the call is direct.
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

template <class Rows, class... Arguments, std::size_t... Index>
void ApplyEachRow(std::index_sequence<Index...>, Arguments&... arguments) {
  (ApplyRow<Rows::template kRow<Index>.apply>(arguments...), ...);
}
template <class Rows, class... Arguments>
void ApplyRows(Arguments&... arguments) {
  ApplyEachRow<Rows>(std::make_index_sequence<Rows::kCount>{}, arguments...);
}

// Decodes the fields after the command id until the line runs out; members the line does
// not reach keep their zero or preset.
template <class Rows, class Record>
void DecodeFieldsAfterId(const char* line, int length, Record& record, LineExtras& extras) {
  FieldDecoder decoder(line, length);
  if (!decoder.DecodeEmptyField(1)) return;
  DecodeEachRow<Rows>(decoder, record, extras, std::make_index_sequence<Rows::kCount>{});
}

// A table of its own, for lines read outside a descriptor.
template <const auto& Fields, class Record>
void DecodeLine(const char* line, int length, Record& record, LineExtras& extras) {
  DecodeFieldsAfterId<TableRows<Fields>>(line, length, record, extras);
}

// Decodes the line and runs the descriptor's fixup on what it read.
template <const auto& Descriptor, class Record>
void DecodeRecord(const char* line, int length, Record& record, LineExtras& extras) {
  DecodeFieldsAfterId<DescriptorRows<Descriptor, &DescriptorType<Descriptor>::fields>>(line, length, record, extras);
  if (Descriptor.fixup != nullptr) Descriptor.fixup(record);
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
template <const auto& Descriptor, class Record>
bool ReadAnswer(SessionPort& session, const char* line, int length, Record& record,
                KORVASTRADOAPI::KORVAErrorRtnField& error, LineExtras& extras) {
  if (CErrMsgRsp::SpiFromFront(error, line, length, session.frontVersion()) == 0) {
    DecodeRecord<Descriptor>(line, length, record, extras);
    return false;
  }
  ApplyRows<DescriptorRows<Descriptor, &DescriptorType<Descriptor>::errorCopies>>(error, record);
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
template <const auto& Descriptor, class Record>
void DeliverTransfer(KORVASTRADOAPI::KORVATraderSpi& spi, const char* line, int length, Record& record,
                     KORVASTRADOAPI::KORVAErrorRtnField& error, LineExtras& extras) {
  using Type = DescriptorType<Descriptor>;
  const bool errorLine = records::EndsInErrorMark(line, length);
  if (errorLine) {
    DecodeFieldsAfterId<DescriptorRows<Descriptor, &Type::errorFields>>(line, length, error, extras);
  } else {
    DecodeFieldsAfterId<DescriptorRows<Descriptor, &Type::fields>>(line, length, record, extras);
  }
  const AnswerCallback<Record> callback = CallbackOfType(Descriptor.callback, extras.transferType);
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
template <const auto& Descriptor, class Record>
void DeliverAnswer(KORVASTRADOAPI::KORVATraderSpi& spi, SessionPort& session, const char* line, int length,
                   Record& record, LineExtras& extras) {
  using Callback = typename DescriptorType<Descriptor>::CallbackType;
  KORVASTRADOAPI::KORVAErrorRtnField error;
  ZeroBytes(&error, sizeof error);
  if constexpr (std::is_same<Callback, AnswerCallback<Record>>::value) {
    const bool errorLine = ReadAnswer<Descriptor>(session, line, length, record, error, extras);
    (spi.*Descriptor.callback)(&record, errorLine ? &error : nullptr);
  } else if constexpr (std::is_same<Callback, TransferCallbacks<Record>>::value) {
    DeliverTransfer<Descriptor>(spi, line, length, record, error, extras);
  } else {
    static_assert(std::is_same<Callback, QueryCallback<Record>>::value, "unknown callback form");
    const bool errorLine = ReadAnswer<Descriptor>(session, line, length, record, error, extras);
    extras.endFlag = errorLine || EndFlagOf(Descriptor, extras);
    (spi.*Descriptor.callback)(&record, errorLine ? &error : nullptr, extras.endFlag);
  }
  FinishLine(Descriptor, session, record, &error, extras);
}

// The handlers' one entry: a descriptor known when compiling.
template <const auto& Descriptor>
void deliverLine(KORVASTRADOAPI::KORVATraderSpi& spi, SessionPort& session, const char* line, int length) {
  using Type = DescriptorType<Descriptor>;
  using Record = typename Type::RecordType;
  static_assert(std::is_trivially_copyable<Record>::value, "records are plain structures");
  Record record;
  ZeroBytes(&record, sizeof record);
  ApplyRows<DescriptorRows<Descriptor, &Type::presets>>(record);
  LineExtras extras;

  if constexpr (std::is_same<typename Type::CallbackType, ReportCallback<Record>>::value) {
    DecodeRecord<Descriptor>(line, length, record, extras);
    (spi.*Descriptor.callback)(&record);
    FinishLine(Descriptor, session, record, nullptr, extras);
  } else {
    DeliverAnswer<Descriptor>(spi, session, line, length, record, extras);
  }
}

}  // namespace responses
