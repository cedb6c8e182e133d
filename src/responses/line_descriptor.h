#pragma once

// How one answer or report line becomes a callback, written as data: the fields of the
// line in wire order (each naming the record member it fills), the presets, the members
// copied from an error line, the callback, the record log and the private-topic number.
// deliverLine (line_delivery.h) runs every descriptor the same way.
//
// A handler's descriptor reads against its field list line by line: one row per line of
// code, each with its field's position on the line as a trailing comment (the command id
// is field 0; a row that takes several fields gives their range):
//
//   using R = KORVAOrderRtnField;
//   constexpr WireField<R> kOrderReport[] = {
//       field<&R::localOrderID>,  // 1
//       field<&R::qdoOrderID>,    // 2
//       ...
//       skipped<R>,               // 16
//       ...
//       privateTopic<R>,          // 29
//   };
//   constexpr auto kRtnOrder = describeLine(&KORVATraderSpi::OnRtnOrder, kOrderReport)
//                                  .presetting(kOrderPropertyZero).storingTopic().loggedWithTopic();
//
// and the handler passes it as a template argument, deliverLine<kRtnOrder>(...), so that
// each row's function is a constant that the compiler calls directly and inlines.
//
// The callback's form decides the handling: a report callback (record only) gets every
// line decoded; an answer callback (record, error) and a query callback (record, error,
// last-line flag) first test for an error line.

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "KORVATraderApi.h"
#include "records/member_table.h"
#include "records/struct_formater.h"
#include "wire/field_codec.h"

class SessionPort;

namespace responses {

using records::MemberTypeOf;
using records::RecordOf;
using records::TableRef;

// What a line carries besides its record.
struct LineExtras {
  int topicId = 0;        // private-topic number of a private-flow report
  bool flagRead = false;  // the line reached its last-line flag field
  int flag = 0;           // that field, by the integer rule
  bool endFlag = false;   // the last-line flag as delivered
  int transferType = 0;   // the transfer type of a transfer line
};

// One field of a line: decodes the next field into its member (or the extras); false once
// the line has no more fields.
template <class Record>
struct WireField {
  bool (*decode)(FieldDecoder& decoder, Record& record, LineExtras& extras);
};

template <auto Member>
bool DecodeMember(FieldDecoder& decoder, RecordOf<Member>& record, LineExtras&) {
  return decoder.DecodeField(record.*Member);
}

template <class Record>
bool SkipField(FieldDecoder& decoder, Record&, LineExtras&) {
  return decoder.DecodeEmptyField(1);
}

template <class Record>
bool DecodeTopic(FieldDecoder& decoder, Record&, LineExtras& extras) {
  return decoder.DecodeField(extras.topicId);
}

template <class Record>
bool DecodeFlag(FieldDecoder& decoder, Record&, LineExtras& extras) {
  if (!decoder.DecodeField(extras.flag)) return false;
  extras.flagRead = true;
  return true;
}

// A field read into a member; its type (and a text's size) decides how.
template <auto Member>
constexpr WireField<RecordOf<Member>> field{&DecodeMember<Member>};

// A field read into its member when `applies(record)` holds and read over otherwise, for
// lines whose layout an earlier value decides.
template <auto Member, bool (*Applies)(const RecordOf<Member>&)>
bool DecodeMemberWhen(FieldDecoder& decoder, RecordOf<Member>& record, LineExtras& extras) {
  return Applies(record) ? DecodeMember<Member>(decoder, record, extras) : decoder.DecodeEmptyField(1);
}

template <auto Member, bool (*Applies)(const RecordOf<Member>&)>
constexpr WireField<RecordOf<Member>> fieldWhen{&DecodeMemberWhen<Member, Applies>};

// A step that reads the line as a whole and takes none of its fields, such as the value
// that chooses the layout of the fields after it. As the first row it runs on every line,
// however short.
template <class Record>
using LineStep = void (*)(const FieldDecoder& decoder, Record& record);

template <class Record, LineStep<Record> Step>
bool RunLineStep(FieldDecoder& decoder, Record& record, LineExtras&) {
  Step(decoder, record);
  return true;
}

template <class Record, LineStep<Record> Step>
constexpr WireField<Record> lineStep{&RunLineStep<Record, Step>};
// A field read and dropped.
template <class Record>
constexpr WireField<Record> skipped{&SkipField<Record>};

template <class Record, int Count>
bool SkipFields(FieldDecoder& decoder, Record&, LineExtras&) {
  return decoder.DecodeEmptyField(Count);
}

// `Count` fields in a row read and dropped.
template <class Record, int Count>
constexpr WireField<Record> skippedFields{&SkipFields<Record, Count>};
// The private-topic number of a private-flow report.
template <class Record>
constexpr WireField<Record> privateTopic{&DecodeTopic<Record>};

template <class Record>
bool DecodeTransferType(FieldDecoder& decoder, Record&, LineExtras& extras) {
  return decoder.DecodeField(extras.transferType);
}

template <auto Member>
bool DecodeTransferTypeInto(FieldDecoder& decoder, RecordOf<Member>& record, LineExtras& extras) {
  if (!decoder.DecodeField(record.*Member)) return false;
  extras.transferType = record.*Member;
  return true;
}

// The transfer type that chooses the callback of a transfer line, held for the handler.
template <class Record>
constexpr WireField<Record> transferType{&DecodeTransferType<Record>};
// The same, kept in the record's member as well.
template <auto Member>
constexpr WireField<RecordOf<Member>> transferTypeIn{&DecodeTransferTypeInto<Member>};
// The last-line flag of a query answer.
template <class Record>
constexpr WireField<Record> lastLineFlag{&DecodeFlag<Record>};

// A value set before decoding, kept where the line does not reach.
template <class Record>
struct Preset {
  void (*apply)(Record& record);
};

template <auto Member, auto Value>
void SetMember(RecordOf<Member>& record) {
  record.*Member = Value;
}

template <auto Member, auto Value>
constexpr Preset<RecordOf<Member>> preset{&SetMember<Member, Value>};

// A member of an error line's record copied into the delivered record.
template <class Record>
struct ErrorCopy {
  void (*apply)(const KORVASTRADOAPI::KORVAErrorRtnField& error, Record& record);
};

// Texts are copied up to their NUL and never past either member.
template <std::size_t To, std::size_t From>
void CopyText(char (&to)[To], const char (&from)[From]) {
  static_assert(To > 0, "a text member needs room for its NUL");
  constexpr std::size_t kLimit = From < To - 1 ? From : To - 1;
  const std::size_t length = strnlen(from, kLimit);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

template <auto From, auto To>
void CopyFromError(const KORVASTRADOAPI::KORVAErrorRtnField& error, RecordOf<To>& record) {
  if constexpr (std::is_array<MemberTypeOf<To>>::value) {
    CopyText(record.*To, error.*From);
  } else {
    record.*To = error.*From;
  }
}

template <auto From, auto To>
constexpr ErrorCopy<RecordOf<To>> fromError{&CopyFromError<From, To>};

// The three callback forms.
template <class Record>
using ReportCallback = void (KORVASTRADOAPI::KORVATraderSpi::*)(Record*);
template <class Record>
using AnswerCallback = void (KORVASTRADOAPI::KORVATraderSpi::*)(Record*, KORVASTRADOAPI::KORVAErrorRtnField*);
template <class Record>
using QueryCallback = void (KORVASTRADOAPI::KORVATraderSpi::*)(Record*, KORVASTRADOAPI::KORVAErrorRtnField*, bool);

// The transfer form: the transfer type of the line chooses one of two answer callbacks;
// a line of any other type reaches neither.
template <class Record>
struct TransferCallbacks {
  AnswerCallback<Record> typeOne;
  AnswerCallback<Record> typeTwo;
};
// A step run on a decoded line's record before the callback, for members whose text the
// front writes in a form of its own.
template <class Record>
using DecodedFixup = void (*)(Record& record);

template <class Record>
using RecordLogWriter = void (*)(StructFormater& formater, const Record& record, const LineExtras& extras);
template <class Record>
using TopicStore = void (*)(SessionPort& session, const Record& record, int topicId);

template <class Record>
void LogRecord(StructFormater& formater, const Record& record, const LineExtras&) {
  formater.Format(&record);
}

template <class Record>
void LogRecordAndTopic(StructFormater& formater, const Record& record, const LineExtras& extras) {
  formater.Format(&record, extras.topicId);
}

template <class Record>
void LogRecordAndFlag(StructFormater& formater, const Record& record, const LineExtras& extras) {
  formater.Format(&record, extras.endFlag);
}

// Defined in line_delivery.h, where the session is known.
template <class Record>
void StoreTopic(SessionPort& session, const Record& record, int topicId);

enum class FlagRule {
  FromField,  // true when the flag field holds 1
  AlwaysTrue  // every line is delivered as the last
};

template <class Record, class Callback>
struct LineDescriptor {
  using RecordType = Record;
  using CallbackType = Callback;

  Callback callback;
  TableRef<WireField<Record>> fields;
  TableRef<Preset<Record>> presets;
  TableRef<ErrorCopy<Record>> errorCopies;
  RecordLogWriter<Record> log = nullptr;  // null: the handler writes no record log
  const char* errorTag = nullptr;         // the error record's tag in the record log
  TopicStore<Record> storeTopic = nullptr;
  FlagRule flagRule = FlagRule::FromField;
  bool flagWhenCut = true;  // the flag of a line that ends before its flag field
  // The fields of an error line of the transfer form, which has a shape of its own.
  TableRef<WireField<KORVASTRADOAPI::KORVAErrorRtnField>> errorFields = {};
  DecodedFixup<Record> fixup = nullptr;  // run after decoding, never on an error line

  template <std::size_t N>
  constexpr LineDescriptor presetting(const Preset<Record> (&rows)[N]) const {
    LineDescriptor descriptor = *this;
    descriptor.presets = rows;
    return descriptor;
  }
  template <std::size_t N>
  constexpr LineDescriptor copyingOnError(const ErrorCopy<Record> (&rows)[N]) const {
    LineDescriptor descriptor = *this;
    descriptor.errorCopies = rows;
    return descriptor;
  }
  // Logs the record with its plain overload, or the error record under `tag`.
  constexpr LineDescriptor logged(const char* tag) const { return withLog(&LogRecord<Record>, tag); }
  // Logs the record with the private-topic number (reports have no error record).
  constexpr LineDescriptor loggedWithTopic() const { return withLog(&LogRecordAndTopic<Record>, nullptr); }
  // Logs the record with the last-line flag, or the error record under `tag`.
  constexpr LineDescriptor loggedWithFlag(const char* tag) const { return withLog(&LogRecordAndFlag<Record>, tag); }
  // Stores the private-topic number for the record's account after the callback.
  constexpr LineDescriptor storingTopic() const {
    LineDescriptor descriptor = *this;
    descriptor.storeTopic = &StoreTopic<Record>;
    return descriptor;
  }
  constexpr LineDescriptor flagAlwaysTrue() const {
    LineDescriptor descriptor = *this;
    descriptor.flagRule = FlagRule::AlwaysTrue;
    return descriptor;
  }
  constexpr LineDescriptor fixingDecoded(DecodedFixup<Record> step) const {
    LineDescriptor descriptor = *this;
    descriptor.fixup = step;
    return descriptor;
  }
  constexpr LineDescriptor flagFalseWhenCut() const {
    LineDescriptor descriptor = *this;
    descriptor.flagWhenCut = false;
    return descriptor;
  }

 private:
  constexpr LineDescriptor withLog(RecordLogWriter<Record> writer, const char* tag) const {
    LineDescriptor descriptor = *this;
    descriptor.log = writer;
    descriptor.errorTag = tag;
    return descriptor;
  }
};

// The descriptor of a line: its callback and its fields in wire order.
template <class Record, std::size_t N>
constexpr LineDescriptor<Record, ReportCallback<Record>> describeLine(ReportCallback<Record> callback,
                                                                      const WireField<Record> (&fields)[N]) {
  return {callback, fields, {}, {}};
}
template <class Record, std::size_t N>
constexpr LineDescriptor<Record, AnswerCallback<Record>> describeLine(AnswerCallback<Record> callback,
                                                                      const WireField<Record> (&fields)[N]) {
  return {callback, fields, {}, {}};
}
template <class Record, std::size_t N>
constexpr LineDescriptor<Record, QueryCallback<Record>> describeLine(QueryCallback<Record> callback,
                                                                     const WireField<Record> (&fields)[N]) {
  return {callback, fields, {}, {}};
}

// The descriptor of a transfer line: the two callbacks, the fields of its answer line and
// those of its error line, each in wire order.
template <class Record, std::size_t N, std::size_t M>
constexpr LineDescriptor<Record, TransferCallbacks<Record>> describeTransferLine(
    TransferCallbacks<Record> callbacks, const WireField<Record> (&fields)[N],
    const WireField<KORVASTRADOAPI::KORVAErrorRtnField> (&errorFields)[M]) {
  LineDescriptor<Record, TransferCallbacks<Record>> descriptor{callbacks, fields, {}, {}};
  descriptor.errorFields = errorFields;
  return descriptor;
}

}  // namespace responses
