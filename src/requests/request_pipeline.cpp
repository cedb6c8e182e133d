#include "requests/request_pipeline.h"

namespace requests {

RequestPipeline::RequestPipeline(CKORVATraderApiEx& api, RequestIds ids, long requestId,
                                 KORVASTRADOAPI::KORVAAccountIDType& account, LineFields fields)
    : api_(api), sh_(api.m_port), ids_(ids), requestId_(requestId), account_(account), fields_(fields) {}

RequestPipeline& RequestPipeline::orderRate() {
  if (going() && !sh_->admitOrder()) refuseWith(FAST_RATE_ORD, kNoSessionID);
  return *this;
}

RequestPipeline& RequestPipeline::queryRate() {
  if (going() && !sh_->admitQuery()) refuseWith(FAST_RATE_QRY, kNoSessionID);
  return *this;
}

RequestPipeline& RequestPipeline::fillAccount() { return fillAccount(fields_.instrument); }

RequestPipeline& RequestPipeline::fillAccount(LineText instrument) {
  if (going() && AccountDisposs2(sh_, account_, sizeof(KORVASTRADOAPI::KORVAAccountIDType), requestId_, ids_.answerId,
                                 instrument) == 0) {
    result_ = LONG_ACCNTID.code();
  }
  return *this;
}

RequestPipeline& RequestPipeline::noSeparator(const char* name, char member, LineText instrument) {
  if (going() && member == '|') refuseField(name, instrument);
  return *this;
}

RequestPipeline& RequestPipeline::price(const char* name, double value) {
  if (going() && !IsAcceptablePrice(value)) refusePrice(name);
  return *this;
}

RequestPipeline& RequestPipeline::encodablePrice(const char* name, double value) {
  if (going() && !IsEncodablePrice(value)) refusePrice(name);
  return *this;
}

RequestPipeline& RequestPipeline::loggedIn() { return loggedIn(fields_); }

RequestPipeline& RequestPipeline::loggedIn(const LineFields& lineFields) {
  if (going() && IsLogined(sh_, account(), requestId_, lineFields.localOrderId, lineFields.qdoOrderId,
                           lineFields.instrument, ids_.answerId) == 0) {
    result_ = NOT_LOGIN.code();
  }
  return *this;
}

void RequestPipeline::refuseField(const char* name, const SeparatorLine& line) {
  DoErrorRsp(sh_, ids_.answerId, line.localOrderId, requestId_, name, line.account, line.instrument);
  result_ = INVAL_FEILD.code();
}

void RequestPipeline::refusePrice(const char* name) {
  DoErrorRsp2(sh_, ids_.answerId, fields_.localOrderId, requestId_, name, account(), fields_.instrument);
  result_ = INVAL_PRICE.code();
}

void RequestPipeline::refuseWith(const CodeMsgPair& refusal, long sessionId) {
  PushErrorLine(sh_, ids_.answerId, requestId_, sessionId, account(), refusal, fields_.localOrderId,
                fields_.qdoOrderId, fields_.instrument);
  result_ = refusal.code();
}

}  // namespace requests
