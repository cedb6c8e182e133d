/*
 * Builds text log blocks for records in one std::stringstream. Each block is a begin banner, one
 * "name=[value]" line per chosen member, optional extra lines, and an end banner. Members come
 * from RecordLayout<Record>::kMembers. A LogPlan can leave members out, write some again after a
 * named member, or stop after one. Each value is copied out of the record's bytes as the type its
 * ValueKind names; text and char values go through a byte-by-byte escaper that turns control bytes
 * into \xNN. Blocks and lines pile up in call order, and ToString returns everything written so
 * far.
 */
#pragma once

// The record log as it was first written, kept as the reference of the line-buffer
// formatter: every value goes through a default-formatted std::stringstream, texts through
// the byte-by-byte escaper, and members are picked by name at each block. Only the way a
// member's value is reached differs: through the row's bytes, read as the member's type.

#include <cstring>
#include <sstream>
#include <string>

#include "KORVAApiStruct.h"
#include "records/record_layouts.h"

namespace stream_formater {

using records::LoggedMember;
using records::RecordLayout;
using records::TableRef;
using records::ValueForm;
using records::ValueKind;

// Only bytes below 0x20 and DEL count as control bytes; bytes from 0x80 up pass through unchanged.
inline bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The escaper as it was: one byte at a time, stopping before an escape that would not fit.
inline std::size_t EscapeForLog(const char* text, std::size_t len, char* out, std::size_t room) {
  // Escapes use lower-case hex, high nibble first: byte 0x1B becomes the four bytes \x1b.
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::size_t written = 0;
  for (std::size_t i = 0; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!IsControl(c)) {
      // Stops at the first byte that will not fit, so an escape is never cut in half; the return
      // value may then be less than the bytes the input needs.
      if (written + 1 > room) break;
      out[written++] = static_cast<char>(c);
      continue;
    }
    if (written + 4 > room) break;
    out[written++] = '\\';
    out[written++] = 'x';
    out[written++] = kHexDigits[c >> 4];
    out[written++] = kHexDigits[c & 0x0F];
  }
  return written;
}

inline void WriteEscapedForLog(std::ostream& out, const char* text, std::size_t len) {
  static constexpr std::size_t kStreamChunk = 256;
  // Each chunk is at most 256 bytes, and an escaped byte takes at most 4 bytes of output, so 1024
  // bytes always hold a whole chunk and nothing is dropped.
  char escaped[kStreamChunk * 4];
  for (std::size_t done = 0; done < len; done += kStreamChunk) {
    // The last chunk takes what is left: a length of 600 is escaped as 256, 256 and 88 bytes.
    const std::size_t part = len - done < kStreamChunk ? len - done : kStreamChunk;
    out.write(escaped, static_cast<std::streamsize>(EscapeForLog(text + done, part, escaped, sizeof escaped)));
  }
}

template <class Number>
void WriteLogValue(std::ostream& out, Number value) {
  // Uses the stream's default formatting, so a double shows six significant digits, for example
  // 12345678.0 as 1.23457e+07.
  out << value;
}

inline void WriteLogValue(std::ostream& out, char value) {
  // A NUL char writes nothing, so an unset char member shows as [].
  if (value != '\0') WriteEscapedForLog(out, &value, 1);
}

template <class Number>
Number Read(const char* bytes) {
  Number value;
  // memcpy copies sizeof(Number) bytes from wherever the member starts, with no alignment needed.
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

inline void WriteMember(std::ostream& out, ValueForm form, const char* bytes) {
  switch (form.kind) {
    case ValueKind::kShort:
      return WriteLogValue(out, Read<short>(bytes));
    case ValueKind::kInt:
      return WriteLogValue(out, Read<int>(bytes));
    case ValueKind::kLong:
      return WriteLogValue(out, Read<long>(bytes));
    case ValueKind::kDouble:
      return WriteLogValue(out, Read<double>(bytes));
    case ValueKind::kChar:
      return WriteLogValue(out, *bytes);
    case ValueKind::kText:
      // strnlen stops at the first NUL or at form.size, whichever comes first, so a text that
      // fills its array with no NUL is read up to its size and no further.
      return WriteEscapedForLog(out, bytes, strnlen(bytes, form.size));
  }
}

// When the member named after has been written, the member named again is written once more right
// behind it.
struct RepeatedMember {
  const char* after;
  const char* again;
};

// An empty plan writes every member once; lastLogged left null never stops the loop early.
struct LogPlan {
  TableRef<const char*> omitted;
  TableRef<RepeatedMember> repeats;
  const char* lastLogged = nullptr;
};

// A null wanted name never matches, which keeps unset plan entries inert.
inline bool Named(std::string_view name, const char* wanted) { return wanted != nullptr && name == wanted; }

inline bool Listed(std::string_view name, TableRef<const char*> names) {
  for (const char* listed : names) {
    if (Named(name, listed)) return true;
  }
  return false;
}

template <class Record>
const LoggedMember<Record>* FindMember(const char* name) {
  for (const auto& member : RecordLayout<Record>::kMembers) {
    if (Named(member.name, name)) return &member;
  }
  return nullptr;
}

class StructFormater {
 public:
  std::string ToString() const { return ss.str(); }
  // FormatDesc ends its line; AppendDesc does not, so the next text runs on after it.
  void FormatDesc(const char* text) { ss << text << "\r\n"; }
  void AppendDesc(const char* text) { ss << text; }

  template <class Record>
  void Block(const Record& record, const LogPlan& plan = {}) {
    Begin<Record>();
    Members(record, plan);
    End<Record>();
  }

  template <class Record, class Extra>
  void Block(const Record& record, const char* label, Extra extra, const LogPlan& plan = {}) {
    Begin<Record>();
    Members(record, plan);
    Line(label, extra);
    End<Record>();
  }

  void ErrorBlock(const KORVASTRADOAPI::KORVAErrorRtnField& error, const char* tag) {
    Begin<KORVASTRADOAPI::KORVAErrorRtnField>();
    // The tag has no line end of its own, so it runs straight into the first member line.
    if (tag != nullptr) ss << tag;
    Members(error, LogPlan{});
    End<KORVASTRADOAPI::KORVAErrorRtnField>();
  }

  void LoginBlock(const KORVASTRADOAPI::KORVAUserLoginField& login, int rv, int topic, const LogPlan& plan) {
    Begin<KORVASTRADOAPI::KORVAUserLoginField>();
    Members(login, plan);
    // The topic line comes before the rv line, and both follow all members.
    Line("iTopicID", topic);
    Line("rv", rv);
    End<KORVASTRADOAPI::KORVAUserLoginField>();
  }

  template <class Value>
  void Line(const char* name, const Value& value) {
    ss << name << "=[";
    WriteLogValue(ss, value);
    ss << "]"
       << "\r\n";
  }

  // A null text still writes "val=[]".
  void TextLine(const char* value) {
    ss << "val=[";
    if (value != nullptr) WriteEscapedForLog(ss, value, std::strlen(value));
    ss << "]"
       << "\r\n";
  }

 private:
  template <class Record>
  void Begin() {
    // The empty line opens every block, so a block appended after earlier text starts on a fresh
    // line.
    ss << "\r\n"
       << "#####" << ' ' << RecordLayout<Record>::kTypeName << " begin "
       << "#####"
       << "\r\n";
  }

  template <class Record>
  void End() {
    // "end" is padded with spaces to the width of "begin", so both banners have the same length.
    ss << "#####" << ' ' << RecordLayout<Record>::kTypeName << " end   "
       << "#####"
       << "\r\n";
  }

  template <class Record>
  void Members(const Record& record, const LogPlan& plan) {
    for (const auto& member : RecordLayout<Record>::kMembers) {
      // A member left out still counts for the repeats keyed on its name and for the lastLogged
      // stop below.
      if (!Listed(member.name, plan.omitted)) {
        ss << member.name << "=[";
        WriteMember(ss, member.form, member.bytes(record));
        ss << "]"
           << "\r\n";
      }
      for (const RepeatedMember& repeat : plan.repeats) {
        // For example, with a repeat {after "a", again "b"}, reaching "a" writes its own line and
        // then b's line; an unknown again name writes nothing.
        const auto* again = Named(member.name, repeat.after) ? FindMember<Record>(repeat.again) : nullptr;
        if (again == nullptr) continue;
        ss << again->name << "=[";
        WriteMember(ss, again->form, again->bytes(record));
        ss << "]"
           << "\r\n";
      }
      // The stop comes after the member's own line and its repeats, so lastLogged is still
      // written.
      if (Named(member.name, plan.lastLogged)) break;
    }
  }

  // Only ever appended to; nothing in this class empties it.
  std::stringstream ss;
};

}  // namespace stream_formater
