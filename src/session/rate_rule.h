#pragma once

#include "runtime/rate_control.h"

// The session's rate limiter; its refusal report goes to the application as an error.
class CRateRule : public KORVAAPI::CRateControl {
 public:
  using CRateControl::CRateControl;
  void RateError(const char* account, KORVASTRADOAPI::KORVATraderSpi* spi, int type) override;
};
