/*
 * Shared request checks: account padding with its long-account refusal, the minimum-gap time test,
 * and the login test. Each queues an error line under the caller's message id when it refuses.
 */
#include "requests/request_checks.h"

#include <cstring>

#include "common/api_lan.h"
#include "errors/error_table.h"
#include "port/command_ids.h"
#include "requests/local_error_lines.h"

namespace {

constexpr double kMicrosPerMilli = 1000.0;
// A remembered time at or below this is "no query yet".
constexpr double kNoQueryYet = 1.0;

// Login and logout get the short line with only code and message. Every other request gets the
// full error line with no order numbers.
void PushLongAccountLine(SessionPort* sh, const char* account, std::size_t fieldSize, long reqId, int msgId,
                         records::LineText instrId) {
  const records::LineText shown = records::LineText::Bounded(account, fieldSize);
  if (msgId == command::kLogin || msgId == command::kLogout) {
    requests::PushShortErrorLine(sh, msgId, reqId, shown, LONG_ACCNTID.code(), LONG_ACCNTID.msg(g_api_lan));
    return;
  }
  requests::PushErrorLine(sh, msgId, reqId, sh->sessionId(), shown, LONG_ACCNTID, requests::kNoOrderNumber,
                          requests::kNoOrderNumber, instrId);
}

}  // namespace

int AccountDisposs2(SessionPort* sh, char* szAccount, unsigned long fieldSize, long reqId, int msgId,
                    records::LineText instrId) {
  if (szAccount == nullptr || fieldSize == 0) return 0;
  // With fieldSize 13 the width is 12, and "123" becomes "000000000123". Text with no NUL in 13
  // bytes has length 13, which is more than 12, so it is refused.
  const std::size_t width = fieldSize - 1;
  const std::size_t length = strnlen(szAccount, fieldSize);
  if (length > width) {
    PushLongAccountLine(sh, szAccount, fieldSize, reqId, msgId, instrId);
    return 0;
  }
  if (length < width) {
    // memmove is used because the source and the destination overlap.
    std::memmove(szAccount + (width - length), szAccount, length);
    std::memset(szAccount, '0', width - length);
    szAccount[width] = '\0';
  }
  return 1;
}

int IsQryLimit(double& dLastQryTime, double nowUs, int kMinGapTime) {
  // In double: a front may send a gap whose microseconds do not fit an int.
  const double gapUs = kMinGapTime * kMicrosPerMilli;
  // A gap of 500 ms is 500000 us. With last 1000000 and now 1300000 the difference is 300000, so
  // the query is refused and the time stays. At now 1600000 it passes and becomes the new time.
  if (dLastQryTime > kNoQueryYet && gapUs > nowUs - dLastQryTime) return 1;
  dLastQryTime = nowUs;
  return 0;
}

int IsLogined(SessionPort* sh, records::LineText szAccount, long reqId, long localId, long orderId,
              records::LineText instrId, int msgId, SessionPort::Connection& loginOn) {
  loginOn = sh->loginConnection();
  if (loginOn != SessionPort::kNoConnection) return 1;
  requests::PushErrorLine(sh, msgId, reqId, sh->sessionId(), szAccount, NOT_LOGIN, localId, orderId, instrId);
  return 0;
}
