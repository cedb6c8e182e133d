#pragma once

// The record log: a readable block per record, one "name=[value]" line per member between
// a begin and an end banner, collected in a line buffer and then handed to the session log.

#include <string>
#include <string_view>

#include "KORVAApiStruct.h"
#include "records/log_text.h"

// Collects one block of text.
class Formater {
 public:
  std::string ToString() const { return std::string(text_.view()); }
  // The block so far, NUL-terminated; valid until the block changes.
  const char* Text() const { return text_.c_str(); }
  std::string_view View() const { return text_.view(); }
  void Clear() { text_.clear(); }
  // The text, then "\r\n".
  void FormatDesc(const char* text) {
    AppendDesc(text);
    text_.append("\r\n");
  }
  void AppendDesc(const char* text) {
    if (text != nullptr) text_.append(text);
  }

 protected:
  records::LogText text_;
};

// One block per call of a record overload; build it on the stack, call one overload and
// pass Text() to the session log. Text members are read up to their size only.
class StructFormater : public Formater {
 public:
  void Format(const KORVASTRADOAPI::KORVARspAutoExecAbandField* p);
  void Format(const KORVASTRADOAPI::KORVARspAutoExecAbandField* p, bool endFlag);
  void Format(const KORVASTRADOAPI::KORVARtnAutoExecAbandField* p);
  void Format(const KORVASTRADOAPI::KORVARspOptOffsetField* p);
  void Format(const KORVASTRADOAPI::KORVARspOptOffsetField* p, bool endFlag);
  void Format(const KORVASTRADOAPI::KORVARtnOptOffsetField* p);
  void Format(const KORVASTRADOAPI::KORVARspPerformOffsetField* p);
  void Format(const KORVASTRADOAPI::KORVARspPerformOffsetField* p, bool endFlag);
  void Format(const KORVASTRADOAPI::KORVARtnPerformOffsetField* p);
  void Format(const KORVASTRADOAPI::KORVARtnCombPosiField* p);
  void Format(const KORVASTRADOAPI::KORVARspCombPosiField* p);
  void Format(const KORVASTRADOAPI::KORVARspCombInstrumentField* p);
  void Format(const KORVASTRADOAPI::KORVARspCombPositionField* p);
  void Format(const KORVASTRADOAPI::KORVAUserLoginInfoRtnField* p);
  // The tag (the handler's name) runs straight into the first member line.
  void Format(const KORVASTRADOAPI::KORVAErrorRtnField* p, const char* tag);
  // Never logs the password, the app id or the authentication code.
  void Format(const KORVASTRADOAPI::KORVAUserLoginField* p, int rv, int topic);
  void Format(const KORVASTRADOAPI::KORVACancelOrderField* p, int rv);
  void Format(const KORVASTRADOAPI::KORVAInsertOrderField* p, int rv);
  void Format(const KORVASTRADOAPI::KORVAQuoteInsertField* p, int rv);
  void Format(const KORVASTRADOAPI::KORVAPricesTriggerField* p, int rv);
  void Format(const KORVASTRADOAPI::KORVAPricesTriggerRtnField* p);
  void Format(const KORVASTRADOAPI::KORVAExtOrderRspDataField* p);
  void Format(const KORVASTRADOAPI::KORVADepthMarketDataField* p);
  void Format(const KORVASTRADOAPI::KORVAExchangeStatusRtnField* p);
  void Format(const KORVASTRADOAPI::KORVAInstrumentRtnField* p);
  void Format(const KORVASTRADOAPI::KORVACapitalInfoRtnField* p);
  void Format(const KORVASTRADOAPI::KORVAQuoteRspField* p);
  void Format(const KORVASTRADOAPI::KORVAOrderRspDataRtnField* p);
  void Format(const KORVASTRADOAPI::KORVAQuoteMatchRtnField* p, int topic);
  void Format(const KORVASTRADOAPI::KORVAQuoteCanceledRtnField* p, int topic);
  void Format(const KORVASTRADOAPI::KORVAQuoteRtnField* p, int topic);
  void Format(const KORVASTRADOAPI::KORVAMatchRtnField* p, int topic);
  void Format(const KORVASTRADOAPI::KORVAOrderCanceledRtnField* p, int topic);
  void Format(const KORVASTRADOAPI::KORVAOrderRtnField* p, int topic);
  void Format(const KORVASTRADOAPI::KORVAQuoteOrderRtnField* p, bool endFlag);
  void Format(const KORVASTRADOAPI::KORVAExchangeInstrumentRtnField* p, bool endFlag);
  void Format(const KORVASTRADOAPI::KORVAAbiInstrumentRtnField* p, bool endFlag);
  void Format(const KORVASTRADOAPI::KORVAMatchedRtnField* p, bool endFlag);
  void Format(const KORVASTRADOAPI::KORVAPositionInfoRtnField* p, bool endFlag);
  void Format(const KORVASTRADOAPI::KORVAOrderCommRtnField* p, bool endFlag);

  // One line labelled val each, for blocks built by hand with FormatDesc.
  void Format(int value);
  void Format(long value);
  void Format(const char* value);
  void Format(double value);
  void Format(char value);
};
