#pragma once

// Runs one line through its descriptor: zeroed record and error record, presets, error test,
// decoding, the callback, the private-topic number and the record log, in that order.
// Everything lives on this call's stack; nothing is kept from one line to the next.

#include <cstring>
#include <type_traits>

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

// Decodes the fields after the command id until the line runs out; members the line does
// not reach keep their zero or preset.
template <class Record>
void DecodeLine(TableRef<WireField<Record>> fields, const char* line, int length, Record& record, LineExtras& extras) {
  FieldDecoder decoder(line, length);
  if (!decoder.DecodeEmptyField(1)) return;
  for (const WireField<Record>& row : fields) {
    if (!row.decode(decoder, record, extras)) return;
  }
}

// Decodes the line and runs the descriptor's fixup on what it read.
template <class Record, class Callback>
void DecodeLine(const LineDescriptor<Record, Callback>& descriptor, const char* line, int length, Record& record,
                LineExtras& extras) {
  DecodeLine(descriptor.fields, line, length, record, extras);
  if (descriptor.fixup != nullptr) descriptor.fixup(record);
}

template <class Record, class Callback>
bool EndFlagOf(const LineDescriptor<Record, Callback>& descriptor, const LineExtras& extras) {
  if (descriptor.flagRule == FlagRule::AlwaysTrue) return true;
  return extras.flagRead ? extras.flag == 1 : descriptor.flagWhenCut;
}

// The error record when the answer reported an error code, otherwise the record.
template <class Record, class Callback>
void WriteRecordLog(const LineDescriptor<Record, Callback>& descriptor, SessionPort& session, const Record& record,
                    const KORVASTRADOAPI::KORVAErrorRtnField& error, const LineExtras& extras) {
  if (descriptor.log == nullptr || !records::RecordLogWanted(session)) return;
  StructFormater formater;
  if (error.nErrorID != 0) {
    formater.Format(&error, descriptor.errorTag);
  } else {
    descriptor.log(formater, record, extras);
  }
  records::WriteRecordBlock(session, formater);
}

// Answers and query answers: an error line is not decoded; the record gets the members
// its descriptor copies from the error record. True for an error line.
template <class Record, class Callback>
bool ReadAnswer(const LineDescriptor<Record, Callback>& descriptor, SessionPort& session, const char* line,
                int length, Record& record, KORVASTRADOAPI::KORVAErrorRtnField& error, LineExtras& extras) {
  if (CErrMsgRsp::SpiFromFront(error, line, length, session.frontVersion()) == 0) {
    DecodeLine(descriptor, line, length, record, extras);
    return false;
  }
  for (const ErrorCopy<Record>& row : descriptor.errorCopies) row.apply(error, record);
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
template <class Record>
void DeliverTransfer(const LineDescriptor<Record, TransferCallbacks<Record>>& descriptor,
                     KORVASTRADOAPI::KORVATraderSpi& spi, const char* line, int length, Record& record,
                     KORVASTRADOAPI::KORVAErrorRtnField& error, LineExtras& extras) {
  const bool errorLine = records::EndsInErrorMark(line, length);
  if (errorLine) {
    DecodeLine(descriptor.errorFields, line, length, error, extras);
  } else {
    DecodeLine(descriptor.fields, line, length, record, extras);
  }
  const AnswerCallback<Record> callback = CallbackOfType(descriptor.callback, extras.transferType);
  if (callback != nullptr) (spi.*callback)(&record, errorLine ? &error : nullptr);
}

template <class Record, class Callback>
void deliverLine(const LineDescriptor<Record, Callback>& descriptor, KORVASTRADOAPI::KORVATraderSpi& spi,
                 SessionPort& session, const char* line, int length) {
  static_assert(std::is_trivially_copyable<Record>::value, "records are plain structures");
  Record record;
  std::memset(&record, 0, sizeof record);
  KORVASTRADOAPI::KORVAErrorRtnField error;
  std::memset(&error, 0, sizeof error);
  LineExtras extras;
  for (const Preset<Record>& row : descriptor.presets) row.apply(record);

  if constexpr (std::is_same<Callback, ReportCallback<Record>>::value) {
    DecodeLine(descriptor, line, length, record, extras);
    (spi.*descriptor.callback)(&record);
  } else if constexpr (std::is_same<Callback, AnswerCallback<Record>>::value) {
    const bool errorLine = ReadAnswer(descriptor, session, line, length, record, error, extras);
    (spi.*descriptor.callback)(&record, errorLine ? &error : nullptr);
  } else if constexpr (std::is_same<Callback, TransferCallbacks<Record>>::value) {
    DeliverTransfer(descriptor, spi, line, length, record, error, extras);
  } else {
    static_assert(std::is_same<Callback, QueryCallback<Record>>::value, "unknown callback form");
    const bool errorLine = ReadAnswer(descriptor, session, line, length, record, error, extras);
    extras.endFlag = errorLine || EndFlagOf(descriptor, extras);
    (spi.*descriptor.callback)(&record, errorLine ? &error : nullptr, extras.endFlag);
  }

  if (descriptor.storeTopic != nullptr) descriptor.storeTopic(session, record, extras.topicId);
  WriteRecordLog(descriptor, session, record, error, extras);
}

}  // namespace responses
