/*
 * Writes the error lines that stand in for a front answer when a request is refused locally. Each
 * line is pipe-separated text ending in CRLF, built in a 1024-byte stack buffer and handed to the
 * session port's pushLocalLine. The common form goes through records::WriteErrorLine with a padded
 * or plain order number. Login and logout use a short form without session id or order numbers,
 * and transfers use a form ending in "err". DoErrorRsp, DoErrorRsp2 and DoErrorRspYQ make their
 * line only when CanPush allows it, and they return 1 when it was queued, otherwise 0.
 */
#include "requests/local_error_lines.h"

#include <cstdio>
#include <cstring>

#include "common/api_lan.h"
#include "errors/error_table.h"
#include "port/command_ids.h"

namespace requests {

namespace {

// Every local line fits: its texts are bounded and its numbers at most 20 characters.
constexpr std::size_t kLocalLineSize = 1024;
// DoErrorRsp compares the failing field's name with this to decide whether the account can go into
// the line.
constexpr char kAccountMember[] = "accountID";

using records::FieldText;
using records::OrderNumberForm;
using records::Written;

// The %.*s precision takes an int, so each view's length is converted before formatting.
int Width(std::string_view text) { return static_cast<int>(text.size()); }

// The line is written into this stack buffer and handed over at once. A write length of 0 or less
// makes PushLocalLine return false.
bool PushErrorLineForm(SessionPort* sh, OrderNumberForm form, const ErrorLineFields& fields) {
  char line[kLocalLineSize];
  return PushLocalLine(sh, line, records::WriteErrorLine(line, sizeof line, fields, form));
}

// The separator, price and transfer lines are not made while no callback object is
// registered; the others are queued and reach the callback object of the first connect.
bool CanPush(const SessionPort* sh) { return sh != nullptr && sh->takesLocalLines(); }

}  // namespace

// A null session or an empty or negative length pushes nothing and gives false; otherwise the
// port's own result is returned.
bool PushLocalLine(SessionPort* sh, const char* line, int length) {
  if (sh == nullptr || length <= 0) return false;
  return sh->pushLocalLine(line, static_cast<std::size_t>(length));
}

// The common form with the padded order number, used by PushErrorLine and DoErrorRsp.
bool PushCommonErrorLine(SessionPort* sh, const ErrorLineFields& fields) {
  return PushErrorLineForm(sh, OrderNumberForm::kPadded, fields);
}

// The code and message both come from the error pair, with the message in the language set by
// g_api_lan.
bool PushErrorLine(SessionPort* sh, int answerId, long requestId, long sessionId, LineText account,
                   const CodeMsgPair& error, long localOrderId, long qdoOrderId, LineText instrument) {
  return PushCommonErrorLine(sh, {answerId, requestId, sessionId, account, error.code(), localOrderId, qdoOrderId,
                                  error.msg(g_api_lan), instrument});
}

// The account and message are cut to their limits before formatting. %.*s writes exactly Width
// characters, so the views need no terminating zero. Answer 3 with request 9 gives
// "3|9|<account>|<code>|<message>" followed by CRLF.
bool PushShortErrorLine(SessionPort* sh, int answerId, long requestId, LineText account, int errorCode,
                        std::string_view message) {
  const std::string_view accountText = account.field(records::kAccountTextLimit);
  const std::string_view messageText = FieldText(message, records::kMessageTextLimit);
  char line[kLocalLineSize];
  const int length =
      Written(std::snprintf(line, sizeof line, "%d|%ld|%.*s|%d|%.*s\r\n", answerId, requestId, Width(accountText),
                            accountText.data(), errorCode, Width(messageText), messageText.data()),
              sizeof line);
  return PushLocalLine(sh, line, length);
}

// The session is needed for its id, so a null one returns false before it is read. Unlike the
// transfer line, this one does not ask CanPush.
bool PushMissingOrderIdLine(SessionPort* sh, int answerId, long requestId, LineText account, long localOrderId,
                            long qdoOrderId, LineText instrument) {
  if (sh == nullptr) return false;
  return PushErrorLineForm(sh, OrderNumberForm::kPlain,
                           {answerId, requestId, sh->sessionId(), account, NO_ORDID_TO_CONT.code(), localOrderId,
                            qdoOrderId, NO_ORDID_TO_CONT.msg(g_api_lan), instrument});
}

// CanPush is asked first. In the line, the transfer type comes after the account and before the
// error code.
bool PushTransferErrorLine(SessionPort* sh, int transferType, long requestId, long sessionId, LineText account,
                           int errorCode, std::string_view message) {
  if (!CanPush(sh)) return false;
  const std::string_view accountText = account.field(records::kAccountTextLimit);
  const std::string_view messageText = FieldText(message, records::kMessageTextLimit);
  char line[kLocalLineSize];
  const int length =
      Written(std::snprintf(line, sizeof line, "%d|%ld|%ld|%.*s|%d|%d|%.*s|err\r\n", command::kTransferAnswer,
                            requestId, sessionId, Width(accountText), accountText.data(), transferType, errorCode,
                            Width(messageText), messageText.data()),
              sizeof line);
  return PushLocalLine(sh, line, length);
}

// The table message is used as the printf format, with argument filling its conversion; a null
// argument is printed as an empty string.
ErrorMessage::ErrorMessage(const CodeMsgPair& error, const char* argument) : length_(0) {
  const int wanted =
      std::snprintf(text_, sizeof text_, error.msg(g_api_lan).c_str(), argument == nullptr ? "" : argument);
  length_ = static_cast<std::size_t>(Written(wanted, sizeof text_));
}

}  // namespace requests

// Returns 1 only when the line was queued; no callback object, a failed write or a refused push
// all give 0.
int DoErrorRsp(SessionPort* sh, int instruction, long localOrderId, long reqId, const char* fldName,
               records::LineText accntID, records::LineText instrumentID) {
  using namespace requests;
  if (!CanPush(sh)) return 0;
  const ErrorMessage message(INVAL_FEILD, fldName);
  // The account itself holds the bad character: it cannot go into the line.
  const LineText account = fldName != nullptr && std::strcmp(fldName, kAccountMember) == 0 ? LineText() : accntID;
  // Login and logout answers use the short form: no session id, order numbers or instrument.
  if (instruction == command::kLogin || instruction == command::kLogout) {
    return PushShortErrorLine(sh, instruction, reqId, account, INVAL_FEILD.code(), message.view()) ? 1 : 0;
  }
  // Every other instruction gets the padded common form, with the local number and no front order
  // number.
  return PushCommonErrorLine(sh, {instruction, reqId, sh->sessionId(), account, INVAL_FEILD.code(), localOrderId,
                                  kNoOrderNumber, message.view(), instrumentID})
             ? 1
             : 0;
}

// A bad price gets the plain order-number form. The account is always carried here, since the
// failing field is a price.
int DoErrorRsp2(SessionPort* sh, int instruction, long localId, long reqId, const char* fldName,
                records::LineText accntID, records::LineText instrumentID) {
  using namespace requests;
  if (!CanPush(sh)) return 0;
  const ErrorMessage message(INVAL_PRICE, fldName);
  return PushErrorLineForm(sh, OrderNumberForm::kPlain,
                           {instruction, reqId, sh->sessionId(), accntID, INVAL_PRICE.code(), localId, kNoOrderNumber,
                            message.view(), instrumentID})
             ? 1
             : 0;
}

// The unnamed int is not read. The message text is INVAL_PRICE's only when errid equals its code
// and INVAL_FEILD's otherwise, while errid itself is written as the line's code.
int DoErrorRspYQ(SessionPort* sh, int, int transferType, long reqId, const char* fldName, records::LineText accntID,
                 int errid) {
  using namespace requests;
  if (!CanPush(sh)) return 0;
  const ErrorMessage message(errid == INVAL_PRICE.code() ? INVAL_PRICE : INVAL_FEILD, fldName);
  return PushTransferErrorLine(sh, transferType, reqId, sh->sessionId(), accntID, errid, message.view()) ? 1 : 0;
}
