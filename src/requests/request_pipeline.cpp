/*
 * Every step acts only while going(), so the first refusal sets result_ and later steps queue
 * nothing. A refusal's line depends on the form: transfer-form requests get the transfer line, and
 * others get the ordinary line under the answer id. loggedIn keeps the login connection and the
 * line fields, which sealWith and sendEncoded reuse for their own refusals.
 */
#include "requests/request_pipeline.h"

#include "common/api_lan.h"

namespace requests {

RequestPipeline::RequestPipeline(CKORVATraderApiEx& api, RequestIds ids, long requestId,
                                 KORVASTRADOAPI::KORVAAccountIDType& account, LineFields fields)
    : api_(api), sh_(api.port_), ids_(ids), requestId_(requestId), account_(account), fields_(fields) {}

RequestPipeline& RequestPipeline::orderRate() {
  // Rate refusals carry kNoSessionID instead of the session's id.
  if (going() && !sh_->admitOrder()) refuseWith(FAST_RATE_ORD, kNoSessionID);
  return *this;
}

RequestPipeline& RequestPipeline::queryRate() {
  if (going() && !sh_->admitQuery()) refuseWith(FAST_RATE_QRY, kNoSessionID);
  return *this;
}

RequestPipeline& RequestPipeline::fillAccount() { return fillAccount(fields_.instrument); }

RequestPipeline& RequestPipeline::fillAccount(LineText instrument) {
  constexpr std::size_t kAccountSize = sizeof(KORVASTRADOAPI::KORVAAccountIDType);
  // In the transfer form, an account that fills all its bytes is refused here with the transfer
  // line. That stops AccountDisposs2, which would queue an ordinary line, from running.
  if (going() && transferForm() && strnlen(account_, kAccountSize) == kAccountSize) {
    // The account's text as the common account line would carry it, in the transfer form.
    refuseWith(LONG_ACCNTID, sh_->sessionId());
  }
  // AccountDisposs2 has already queued its line, so only result_ is set here.
  if (going() && AccountDisposs2(sh_, account_, sizeof(KORVASTRADOAPI::KORVAAccountIDType), requestId_, ids_.answerId,
                                 instrument) == 0) {
    result_ = LONG_ACCNTID.code();
  }
  return *this;
}

RequestPipeline& RequestPipeline::noSeparator(const char* name, char member, LineText instrument) {
  // A one-character member is refused when it equals the field separator '|'.
  if (going() && member == '|') refuseField(name, instrument);
  return *this;
}

RequestPipeline& RequestPipeline::price(const char* name, double value) {
  return priceAtMost(name, value, kHighestPrice);
}

RequestPipeline& RequestPipeline::encodablePrice(const char* name, double value) {
  if (going() && !IsEncodablePrice(value)) refusePrice(name);
  return *this;
}

RequestPipeline& RequestPipeline::priceAtMost(const char* name, double value, double highest) {
  // A comparison with NaN is false, so a NaN value is refused even if IsEncodablePrice were to
  // accept it.
  if (going() && !(IsEncodablePrice(value) && value <= highest)) refusePrice(name);
  return *this;
}

RequestPipeline& RequestPipeline::loggedIn() { return loggedIn(fields_); }

RequestPipeline& RequestPipeline::loggedIn(const LineFields& lineFields) {
  if (!going()) return *this;
  // The fields are kept even when the check passes, so a later refusal from sealWith or
  // sendEncoded names the same order numbers and instrument.
  notLoggedInLine_ = lineFields;
  // The transfer form reads the connection itself and queues a transfer line. The ordinary form
  // goes through IsLogined, which queues its own line, so only result_ is set here.
  if (transferForm()) {
    loginOn_ = sh_->loginConnection();
    if (loginOn_ == SessionPort::kNoConnection) refuseWith(NOT_LOGIN, sh_->sessionId());
  } else if (IsLogined(sh_, account(), requestId_, lineFields.localOrderId, lineFields.qdoOrderId,
                       lineFields.instrument, ids_.answerId, loginOn_) == 0) {
    result_ = NOT_LOGIN.code();
  }
  return *this;
}

RequestPipeline& RequestPipeline::sealWith(SealingKey& key) {
  if (!going()) return *this;
  key.take(*sh_);
  // A key held on a different connection from the one the login was counted on is refused as not
  // logged in, with the line that loggedIn saved.
  if (loginOn_ != SessionPort::kNoConnection && key.connection() != loginOn_) {
    refuseWith(NOT_LOGIN, sh_->sessionId(), notLoggedInLine_);
  } else if (!key.held()) {
    // With no key held the result is kNotSent, and no line is queued.
    result_ = SessionPort::kNotSent;
  }
  // This is set even after a refusal. sendEncoded passes it to the port together with loginOn_.
  sealedOn_ = key.connection();
  return *this;
}

// The refusal's line is queued after the send's lock is released.
int RequestPipeline::sendEncoded(const char* line, std::size_t length, SessionPort::LineSecrecy secrecy) {
  const int sent = sh_->send(line, length, {secrecy, sealedOn_, loginOn_});
  // When the port reports kLoginEnded, the request becomes a NOT_LOGIN refusal, queued after send
  // has returned.
  if (sent == SessionPort::kLoginEnded) refuseWith(NOT_LOGIN, sh_->sessionId(), notLoggedInLine_);
  return sent;
}

void RequestPipeline::pushTransferLine(const CodeMsgPair& refusal, long sessionId, LineText account) {
  PushTransferErrorLine(sh_, fields_.transferType, requestId_, sessionId, account, refusal.code(),
                        refusal.msg(g_api_lan));
}

void RequestPipeline::refuseField(const char* name, const SeparatorLine& line) {
  if (transferForm()) {
    refuseNamedInTransferForm(name, INVAL_FEILD);
    return;
  }
  DoErrorRsp(sh_, ids_.answerId, line.localOrderId, requestId_, name, line.account, line.instrument);
  result_ = INVAL_FEILD.code();
}

// The transfer form's line for a member refused by name (its text says which member).
void RequestPipeline::refuseNamedInTransferForm(const char* name, const CodeMsgPair& refusal) {
  DoErrorRspYQ(sh_, ids_.answerId, fields_.transferType, requestId_, name, account(), refusal.code());
  result_ = refusal.code();
}

void RequestPipeline::refusePrice(const char* name) {
  if (transferForm()) {
    refuseNamedInTransferForm(name, INVAL_PRICE);
    return;
  }
  DoErrorRsp2(sh_, ids_.answerId, fields_.localOrderId, requestId_, name, account(), fields_.instrument);
  result_ = INVAL_PRICE.code();
}

void RequestPipeline::refuseWith(const CodeMsgPair& refusal, long sessionId, const LineFields& lineFields) {
  if (transferForm()) {
    pushTransferLine(refusal, sessionId, account());
    result_ = refusal.code();
    return;
  }
  PushErrorLine(sh_, ids_.answerId, requestId_, sessionId, account(), refusal, lineFields.localOrderId,
                lineFields.qdoOrderId, lineFields.instrument);
  result_ = refusal.code();
}

}  // namespace requests
