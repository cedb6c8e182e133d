#include "requests/local_error_lines.h"

#include <cstdio>
#include <cstring>

#include "common/api_lan.h"
#include "errors/error_table.h"
#include "responses/error_reader.h"
#include "session/session_handle.h"

namespace requests {

namespace {

// Every local line fits: its texts are bounded and its numbers at most 20 characters.
constexpr std::size_t kLocalLineSize = 1024;
constexpr std::size_t kMessageTextLimit = 255;
constexpr int kLoginAnswer = 1051;
constexpr int kLogoutAnswer = 1052;
constexpr int kTransferAnswer = 1063;
constexpr char kAccountMember[] = "accountID";

// The common form pads the order number to nine characters; the price form and the
// missing-order line write it plainly.
constexpr char kPaddedOrderForm[] = "%d|%ld|%ld|%.*s|%d|%ld|%09ld|%.*s|%.*s|err\r\n";
constexpr char kPlainOrderForm[] = "%d|%ld|%ld|%.*s|%d|%ld|%ld|%.*s|%.*s|err\r\n";

int Width(std::string_view text) { return static_cast<int>(text.size()); }

// snprintf's count, cut to what the buffer holds.
int Written(int wanted, std::size_t size) {
  if (wanted < 0 || size == 0) return 0;
  return static_cast<std::size_t>(wanted) < size ? wanted : static_cast<int>(size - 1);
}

int WriteErrorLine(char* buffer, std::size_t size, const char* form, const ErrorLineFields& f) {
  const std::string_view account = f.account.field(kAccountTextLimit);
  const std::string_view message = FieldText(f.message, kMessageTextLimit);
  const std::string_view instrument = f.instrument.field(kInstrumentTextLimit);
  return Written(std::snprintf(buffer, size, form, f.answerId, f.requestId, f.sessionId, Width(account),
                               account.data(), f.errorCode, f.localOrderId, f.qdoOrderId, Width(message),
                               message.data(), Width(instrument), instrument.data()),
                 size);
}

bool PushErrorLineForm(CSessionHandle* sh, const char* form, const ErrorLineFields& fields) {
  char line[kLocalLineSize];
  return PushLocalLine(sh, line, WriteErrorLine(line, sizeof line, form, fields));
}

bool CanPush(const CSessionHandle* sh) { return sh != nullptr && sh->m_pSpi.load() != nullptr; }

}  // namespace

bool PushLocalLine(CSessionHandle* sh, const char* line, int length) {
  if (!CanPush(sh) || length <= 0) return false;
  return sh->pushLine(line, static_cast<std::size_t>(length)) == 0;
}

bool PushCommonErrorLine(CSessionHandle* sh, const ErrorLineFields& fields) {
  return PushErrorLineForm(sh, kPaddedOrderForm, fields);
}

bool PushErrorLine(CSessionHandle* sh, int answerId, long requestId, long sessionId, LineText account,
                   const CodeMsgPair& error, long localOrderId, long qdoOrderId, LineText instrument) {
  return PushCommonErrorLine(sh, {answerId, requestId, sessionId, account, error.code(), localOrderId, qdoOrderId,
                                  error.msg(g_api_lan), instrument});
}

bool PushShortErrorLine(CSessionHandle* sh, int answerId, long requestId, LineText account, int errorCode,
                        std::string_view message) {
  const std::string_view accountText = account.field(kAccountTextLimit);
  const std::string_view messageText = FieldText(message, kMessageTextLimit);
  char line[kLocalLineSize];
  const int length = Written(std::snprintf(line, sizeof line, "%d|%ld|%.*s|%d|%.*s\r\n", answerId, requestId,
                                           Width(accountText), accountText.data(), errorCode,
                                           Width(messageText), messageText.data()),
                             sizeof line);
  return PushLocalLine(sh, line, length);
}

bool PushMissingOrderIdLine(CSessionHandle* sh, int answerId, long requestId, LineText account,
                            long localOrderId, long qdoOrderId, LineText instrument) {
  if (!CanPush(sh)) return false;
  return PushErrorLineForm(sh, kPlainOrderForm,
                           {answerId, requestId, sh->m_sessionID.load(), account, NO_ORDID_TO_CONT.code(),
                            localOrderId, qdoOrderId, NO_ORDID_TO_CONT.msg(g_api_lan), instrument});
}

ErrorMessage::ErrorMessage(const CodeMsgPair& error, const char* argument) : length_(0) {
  const int wanted = std::snprintf(text_, sizeof text_, error.msg(g_api_lan).c_str(),
                                   argument == nullptr ? "" : argument);
  length_ = static_cast<std::size_t>(Written(wanted, sizeof text_));
}

}  // namespace requests

int CErrMsgRsp::FrontRspSpiEx(char* buffer, std::size_t size, int answerId, long reqId, long sessionId,
                              requests::LineText account, int errorCode, long localId, long orderId,
                              std::string_view message, requests::LineText instrumentId) {
  return requests::WriteErrorLine(buffer, size, requests::kPaddedOrderForm,
                                  {answerId, reqId, sessionId, account, errorCode, localId, orderId, message,
                                   instrumentId});
}

int DoErrorRsp(CSessionHandle* sh, int instruction, long localOrderId, long reqId, const char* fldName,
               requests::LineText accntID, requests::LineText instrumentID) {
  using namespace requests;
  if (!CanPush(sh)) return 0;
  const ErrorMessage message(INVAL_FEILD, fldName);
  // The account itself holds the bad character: it cannot go into the line.
  const LineText account = fldName != nullptr && std::strcmp(fldName, kAccountMember) == 0 ? LineText() : accntID;
  if (instruction == kLoginAnswer || instruction == kLogoutAnswer) {
    return PushShortErrorLine(sh, instruction, reqId, account, INVAL_FEILD.code(), message.view()) ? 1 : 0;
  }
  return PushCommonErrorLine(sh, {instruction, reqId, sh->m_sessionID.load(), account, INVAL_FEILD.code(),
                                  localOrderId, kNoOrderNumber, message.view(), instrumentID})
             ? 1
             : 0;
}

int DoErrorRsp2(CSessionHandle* sh, int instruction, long localId, long reqId, const char* fldName,
                requests::LineText accntID, requests::LineText instrumentID) {
  using namespace requests;
  if (!CanPush(sh)) return 0;
  const ErrorMessage message(INVAL_PRICE, fldName);
  return PushErrorLineForm(sh, kPlainOrderForm,
                           {instruction, reqId, sh->m_sessionID.load(), accntID, INVAL_PRICE.code(), localId,
                            kNoOrderNumber, message.view(), instrumentID})
             ? 1
             : 0;
}

int DoErrorRspYQ(CSessionHandle* sh, int, int transferType, long reqId, const char* fldName,
                 requests::LineText accntID, int errid) {
  using namespace requests;
  if (!CanPush(sh)) return 0;
  const ErrorMessage message(errid == INVAL_PRICE.code() ? INVAL_PRICE : INVAL_FEILD, fldName);
  const std::string_view account = accntID.field(kAccountTextLimit);
  const std::string_view messageText = FieldText(message.view(), kMessageTextLimit);
  char line[kLocalLineSize];
  const int length = Written(std::snprintf(line, sizeof line, "%d|%ld|%ld|%.*s|%d|%d|%.*s|err\r\n", kTransferAnswer,
                                           reqId, sh->m_sessionID.load(), Width(account), account.data(),
                                           transferType, errid, Width(messageText), messageText.data()),
                             sizeof line);
  return PushLocalLine(sh, line, length) ? 1 : 0;
}
