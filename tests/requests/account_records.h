/*
 * Builds value-initialised example records, one per account-service request, each passing every
 * check with a distinct value in every member. The check tests change one member of these. The
 * golden-line tests expect their exact text on the wire. SetSealedReport stores a report text in
 * the sealed form the report request opens, and ExampleSubmit uses it for the relayed terminal
 * text.
 */
#pragma once

// Account-service requests that pass every check, with a distinct value in every member.

#include <cstring>
#include <string>

#include "KORVAApiStruct.h"
#include "relay_report.h"

namespace requests_test {

// The request id needs more than 32 bits; the golden line expects it written whole.
inline KORVASTRADOAPI::KORVATradingDayField ExampleTradingDay() {
  KORVASTRADOAPI::KORVATradingDayField request{};
  request.lRequestID = 9000000000031;
  return request;
}

// No request id is set, so it stays zero.
inline KORVASTRADOAPI::KORVAProductField ExampleProduct() {
  KORVASTRADOAPI::KORVAProductField request{};
  std::strcpy(request.productID, "KorvaTerminal");
  std::strcpy(request.vendorID, "NorthDesk");
  return request;
}

inline KORVASTRADOAPI::KORVAQryTradingNoticeField ExampleNoticeQuery() {
  KORVASTRADOAPI::KORVAQryTradingNoticeField request{};
  std::strcpy(request.accountID, "1001");
  request.lRequestID = 5;
  return request;
}

inline KORVASTRADOAPI::KORVAResetPwdField ExampleReset() {
  KORVASTRADOAPI::KORVAResetPwdField request{};
  request.lRequestID = 5;
  std::strcpy(request.accountID, "1001");
  std::strcpy(request.oldpasswd, "old-pass");
  std::strcpy(request.newpasswd, "new-pass-2");
  return request;
}

inline KORVASTRADOAPI::KORVAQryBillField ExampleBillQuery() {
  KORVASTRADOAPI::KORVAQryBillField request{};
  request.lRequestID = 5;
  std::strcpy(request.accountID, "1001");
  std::strcpy(request.date, "20240102");
  return request;
}

// confirmFlag is a plain integer member; the golden test sends -7 as well.
inline KORVASTRADOAPI::KORVABillConfirmField ExampleBillConfirm() {
  KORVASTRADOAPI::KORVABillConfirmField request{};
  request.lRequestID = 5;
  std::strcpy(request.accountID, "1001");
  std::strcpy(request.date, "20240102");
  request.confirmFlag = 3;
  return request;
}

inline KORVASTRADOAPI::KORVAQryBillConfirmField ExampleBillConfirmQuery() {
  KORVASTRADOAPI::KORVAQryBillConfirmField request{};
  request.lRequestID = 5;
  std::strcpy(request.accountID, "1001");
  return request;
}

// Zeroes the member and copies at most N bytes of SealForRelay's output. length gets the full
// sealed size, which the report request reads as systemInfoLen.
template <std::size_t N>
void SetSealedReport(char (&member)[N], int& length, const std::string& text) {
  const std::string sealed = SealForRelay(text);
  std::memset(member, 0, N);
  std::memcpy(member, sealed.data(), sealed.size() < N ? sealed.size() : N);
  length = static_cast<int>(sealed.size());
}

inline KORVASTRADOAPI::KORVASubmitUserSystemInfoField ExampleSubmit() {
  KORVASTRADOAPI::KORVASubmitUserSystemInfoField request{};
  request.lRequestID = 5;
  std::strcpy(request.accountID, "1001");
  std::strcpy(request.appID, "relay_app_1");
  std::strcpy(request.relayAppID, "relay_station");
  std::strcpy(request.remoteIP, "10.0.0.1");
  request.remotePort = 80;
  std::strcpy(request.loginTime, "2024-02-29 10:20:30");
  SetSealedReport(request.systemInfo, request.systemInfoLen, kRelayedTerminalText);
  return request;
}

}  // namespace requests_test
