/*
 * Delivers one line to its callback by walking a descriptor's field rows at run time. deliverLine
 * zeroes the record and applies its presets, then either decodes a report and calls its
 * one-argument callback, or hands the line to DeliverAnswer, which picks the plain answer,
 * transfer or flagged query form from the descriptor's callback type. Decoding stops at the first
 * row that fails, so members past the end of a short line keep their zero or preset value.
 * FinishLine runs last on every path, after the callback has returned.
 */
#pragma once

// The handlers' delivery with the descriptor walked row by row at run time instead of
// unrolled when compiling: kept as the reference that the tests hold the unrolled tables
// against, callback for callback and byte for byte. The steps after the tables (last-line
// flag, private-topic number, record log) are the library's own.

#include <type_traits>

#include "responses/line_delivery.h"

namespace reference_delivery {

using namespace responses;

template <class Record>
void DecodeRows(TableRef<WireField<Record>> rows, FieldDecoder& decoder, Record& record, LineExtras& extras) {
  for (const WireField<Record>& row : rows) {
    // A false row ends the walk, and the rows after it are not tried.
    if (!row.decode(decoder, record, extras)) return;
  }
}

template <class Record>
void DecodeFieldsAfterId(TableRef<WireField<Record>> rows, const char* line, int length, Record& record,
                         LineExtras& extras) {
  FieldDecoder decoder(line, length);
  // Reads past the first field, the command id; a false return leaves the record undecoded.
  if (!decoder.DecodeEmptyField(1)) return;
  DecodeRows(rows, decoder, record, extras);
}

template <class Record, class Callback>
void DecodeRecord(const LineDescriptor<Record, Callback>& descriptor, const char* line, int length, Record& record,
                  LineExtras& extras) {
  DecodeFieldsAfterId(descriptor.fields, line, length, record, extras);
  // The fixup runs even after a short line, on whatever the rows decoded.
  if (descriptor.fixup != nullptr) descriptor.fixup(record);
}

template <class Record, class Callback>
bool ReadAnswer(const LineDescriptor<Record, Callback>& descriptor, SessionPort& session, const char* line, int length,
                Record& record, KORVASTRADOAPI::KORVAErrorRtnField& error, LineExtras& extras) {
  // A return of 0 marks a normal line and only then are the fields decoded, so an error line's
  // record holds just presets and what errorCopies puts in.
  if (CErrMsgRsp::SpiFromFront(error, line, length, session.frontVersion()) == 0) {
    DecodeRecord(descriptor, line, length, record, extras);
    return false;
  }
  for (const ErrorCopy<Record>& row : descriptor.errorCopies) row.apply(error, record);
  return true;
}

template <class Record>
void DeliverTransfer(const LineDescriptor<Record, TransferCallbacks<Record>>& descriptor,
                     KORVASTRADOAPI::KORVATraderSpi& spi, const char* line, int length, Record& record,
                     KORVASTRADOAPI::KORVAErrorRtnField& error, LineExtras& extras) {
  // Transfer lines check the error mark themselves, and error lines are decoded with their own
  // errorFields rows into the error record.
  const bool errorLine = records::EndsInErrorMark(line, length);
  if (errorLine) {
    DecodeFieldsAfterId(descriptor.errorFields, line, length, error, extras);
  } else {
    DecodeFieldsAfterId(descriptor.fields, line, length, record, extras);
  }
  // Chosen only after decoding, because transferType is read from the line; a null callback
  // delivers nothing.
  const AnswerCallback<Record> callback = CallbackOfType(descriptor.callback, extras.transferType);
  if (callback != nullptr) (spi.*callback)(&record, errorLine ? &error : nullptr);
}

template <class Record, class Callback>
void DeliverAnswer(const LineDescriptor<Record, Callback>& descriptor, KORVASTRADOAPI::KORVATraderSpi& spi,
                   SessionPort& session, const char* line, int length, Record& record, LineExtras& extras) {
  KORVASTRADOAPI::KORVAErrorRtnField error;
  // Zeroed first, so every path, and FinishLine too, sees zeros wherever the line fills nothing.
  ZeroBytes(&error, sizeof error);
  if constexpr (std::is_same<Callback, AnswerCallback<Record>>::value) {
    const bool errorLine = ReadAnswer(descriptor, session, line, length, record, error, extras);
    (spi.*descriptor.callback)(&record, errorLine ? &error : nullptr);
  } else if constexpr (std::is_same<Callback, TransferCallbacks<Record>>::value) {
    DeliverTransfer(descriptor, spi, line, length, record, error, extras);
  } else {
    const bool errorLine = ReadAnswer(descriptor, session, line, length, record, error, extras);
    // An error line always ends a query answer, whatever EndFlagOf would say.
    extras.endFlag = errorLine || EndFlagOf(descriptor, extras);
    (spi.*descriptor.callback)(&record, errorLine ? &error : nullptr, extras.endFlag);
  }
  FinishLine(descriptor, session, record, &error, extras);
}

template <class Record, class Callback>
void deliverLine(const LineDescriptor<Record, Callback>& descriptor, KORVASTRADOAPI::KORVATraderSpi& spi,
                 SessionPort& session, const char* line, int length) {
  Record record;
  ZeroBytes(&record, sizeof record);
  for (const Preset<Record>& row : descriptor.presets) row.apply(record);
  LineExtras extras;
  if constexpr (std::is_same<Callback, ReportCallback<Record>>::value) {
    DecodeRecord(descriptor, line, length, record, extras);
    (spi.*descriptor.callback)(&record);
    FinishLine(descriptor, session, record, nullptr, extras);
  } else {
    DeliverAnswer(descriptor, spi, session, line, length, record, extras);
  }
}

}  // namespace reference_delivery
