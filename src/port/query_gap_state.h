#pragma once

// The minimum-gap state of one API object: for each kind of query, the time of the last
// query of that kind that passed its gap check and, for most kinds, the key of the last
// one that reached the line building. A query whose key equals the remembered one must
// keep the gap; one with another key replaces the key.

#include <cstdint>
#include <mutex>

#include "runtime/rate_control.h"
#include "wire/byte_array.h"

namespace port {

struct QryGapState {
  using Clock = KORVAAPI::CRateControl::Clock;

  // Times are monotonic microseconds, 0 while no query of the kind passed: a stepped
  // wall clock neither refuses queries for the length of the step nor lets them through.
  double m_dOrdLastQryTime = 0;
  BYTEARRAYEx<63> m_ordLastInstrument;
  int m_iLastInstrType = 0;
  double m_dOrdLastQryTimeCJ = 0;
  BYTEARRAYEx<63> m_ordLastInstrumentCJ;
  int m_iLastInstrTypeCJ = 0;
  double m_dPosLastQryTime = 0;
  BYTEARRAYEx<63> m_posLastInstrument;
  double m_dCapitaLastQryTime = 0;
  BYTEARRAYEx<13> m_capitaLastAccountID;
  double m_dExchgLastQryTime = 0;
  BYTEARRAYEx<15> m_lastExchange;
  double m_dInstrLastQryTime = 0;
  BYTEARRAYEx<63> m_lastInstrument;
  double m_dOtherLastQryTime = 0;
  BYTEARRAYEx<13> m_otherLastAccountID;
  double m_dQuoteLastQryTime = 0;
  double m_dBankLastQryTime = 0;
  double m_dExtLastQryTime = 0;
  double m_dRestPwdQryTime = 0;
  double m_dEquityComputModeQryTime = 0;
  double m_dExchangeRateQryTime = 0;
  BYTEARRAYEx<31> m_sFromCurrencyID;
  BYTEARRAYEx<31> m_sToCurrencyID;
  double m_dPerformOffsetLastQryTime = 0;
  BYTEARRAYEx<12> m_performOffsetLastAccount;
  double m_dOpeOffsetLastQryTime = 0;
  BYTEARRAYEx<63> m_optOffsetLastInstrument;
  double m_dAutoExecAbandQryTime = 0;
  BYTEARRAYEx<63> m_autoExecAbandInstrument;
  double m_dCombPosiLastQryTime = 0;
  BYTEARRAYEx<63> m_CombPosiLastInstrument;
  double m_dCombExchgLastQryTime = 0;
  BYTEARRAYEx<15> m_lastCombExchange;

  // Makes a query's gap check, the update of its time and the update of its key one
  // step with respect to the other requests of the API object.
  std::mutex lock;
  // Tests set a clock of their own.
  Clock clock = &KORVAAPI::CRateControl::monotonicMicros;
};

}  // namespace port
