/*
 * Writes the library's own error lines with snprintf and reads error answers back into a
 * KORVAErrorRtnField. WriteErrorLine picks one of two formats by OrderNumberForm, cuts every text
 * through FieldText so a text that would break the line becomes an empty field, and clamps
 * snprintf's count with Written. SpiFromFront first checks the "|err" ending and only then decodes
 * the fields in wire order.
 */
#include "records/error_line.h"

#include <cstdio>
#include <cstring>

#include "wire/field_codec.h"

namespace records {

namespace {

// sizeof kErrorMark is 4, the three letters and the NUL, so the comparison in SpiFromFront also
// demands that the instrument text ends right after "err".
constexpr char kErrorMark[] = "err";
// %09ld pads the order number with zeros to nine characters: 42 is written as 000000042, and -42
// as -00000042, the sign counted in the nine.
constexpr char kPaddedOrderForm[] = "%d|%ld|%ld|%.*s|%d|%ld|%09ld|%.*s|%.*s|err\r\n";
constexpr char kPlainOrderForm[] = "%d|%ld|%ld|%.*s|%d|%ld|%ld|%.*s|%.*s|err\r\n";

int Width(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

// Example: with size 16, a count of 40 gives 15, the bytes actually stored before the NUL; a
// negative count (an encoding error) or a zero size gives 0.
int Written(int wanted, std::size_t size) {
  if (wanted < 0 || size == 0) return 0;
  return static_cast<std::size_t>(wanted) < size ? wanted : static_cast<int>(size - 1);
}

int WriteErrorLine(char* buffer, std::size_t size, const ErrorLineFields& f, OrderNumberForm form) {
  const std::string_view account = f.account.field(kAccountTextLimit);
  // message is a string_view, not a LineText, so FieldText cuts it straight to 255 bytes.
  const std::string_view message = FieldText(f.message, kMessageTextLimit);
  const std::string_view instrument = f.instrument.field(kInstrumentTextLimit);
  const char* format = form == OrderNumberForm::kPadded ? kPaddedOrderForm : kPlainOrderForm;
  // Width hands each view's length to %.*s, so a text without a NUL, such as a member filled to
  // its last byte or a cut view, is never read past its end.
  return Written(std::snprintf(buffer, size, format, f.answerId, f.requestId, f.sessionId, Width(account),
                               account.data(), f.errorCode, f.localOrderId, f.qdoOrderId, Width(message),
                               message.data(), Width(instrument), instrument.data()),
                 size);
}

}  // namespace records

int CErrMsgRsp::FrontRspSpiEx(char* buffer, std::size_t size, int answerId, long reqId, long sessionId,
                              records::LineText account, int errorCode, long localId, long orderId,
                              std::string_view message, records::LineText instrumentId) {
  return records::WriteErrorLine(
      buffer, size, {answerId, reqId, sessionId, account, errorCode, localId, orderId, message, instrumentId});
}

int CErrMsgRsp::SpiFromFront(KORVASTRADOAPI::KORVAErrorRtnField& data, const char* cmd_buf, int buf_len, int) {
  if (!records::EndsInErrorMark(cmd_buf, buf_len)) return 0;
  FieldDecoder decoder(cmd_buf, buf_len);
  // The answer id, the line's first field, goes into no member of the record.
  decoder.DecodeEmptyField(1);
  decoder.DecodeField(data.requestID);
  decoder.DecodeField(data.sessionID);
  decoder.DecodeField(data.accountID);
  decoder.DecodeField(data.nErrorID);
  decoder.DecodeField(data.localOrderID);
  decoder.DecodeField(data.qdoOrderID);
  decoder.DecodeField(data.errorMsg);
  // Fields are read in wire order, local id before order number, whatever order the record
  // declares them in.
  decoder.DecodeField(data.instrumentID);
  // A line without an instrument field has read the mark into it.
  if (std::memcmp(data.instrumentID, records::kErrorMark, sizeof records::kErrorMark) == 0) data.instrumentID[0] = '\0';
  return 1;
}
