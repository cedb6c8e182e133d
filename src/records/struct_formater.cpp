#include "records/struct_formater.h"

#include <cstring>

#include "records/record_layouts.h"
#include "runtime/log_escape.h"

using namespace KORVASTRADOAPI;
using records::LogPlan;
using records::RecordLayout;
using records::RepeatedMember;

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kBannerEdge[] = "#####";
constexpr char kTopicLabel[] = "iTopicID";
constexpr char kFlagLabel[] = "Flag";
constexpr char kResultLabel[] = "rv";
constexpr char kScalarLabel[] = "val";

bool Named(const char* name, const char* wanted) { return wanted != nullptr && std::strcmp(name, wanted) == 0; }

bool Listed(const char* name, records::TableRef<const char*> names) {
  for (const char* listed : names) {
    if (Named(name, listed)) return true;
  }
  return false;
}

template <class Record>
const records::LoggedMember<Record>* FindMember(const char* name) {
  for (const auto& member : RecordLayout<Record>::kMembers) {
    if (Named(member.name, name)) return &member;
  }
  return nullptr;
}

}  // namespace

// A member name from the declaration-order list of the record aliased R in scope.
#define KORVA_NAME(member) records::MemberName<&R::member>(#member)

template <class Value>
void StructFormater::Line(const char* name, const Value& value) {
  ss << name << "=[";
  records::WriteLogValue(ss, value);
  ss << "]" << kLineEnd;
}

template <class Record>
void StructFormater::Begin() {
  ss << kLineEnd << kBannerEdge << ' ' << RecordLayout<Record>::kTypeName << " begin " << kBannerEdge << kLineEnd;
}

template <class Record>
void StructFormater::End() {
  ss << kBannerEdge << ' ' << RecordLayout<Record>::kTypeName << " end   " << kBannerEdge << kLineEnd;
}

template <class Record>
void StructFormater::Members(const Record& record, const LogPlan& plan) {
  for (const auto& member : RecordLayout<Record>::kMembers) {
    if (!Listed(member.name, plan.omitted)) {
      ss << member.name << "=[";
      member.write(ss, record);
      ss << "]" << kLineEnd;
    }
    for (const RepeatedMember& repeat : plan.repeats) {
      const auto* again = Named(member.name, repeat.after) ? FindMember<Record>(repeat.again) : nullptr;
      if (again == nullptr) continue;
      ss << again->name << "=[";
      again->write(ss, record);
      ss << "]" << kLineEnd;
    }
    if (Named(member.name, plan.lastLogged)) break;
  }
}

template <class Record>
void StructFormater::Block(const Record& record, const LogPlan& plan) {
  Begin<Record>();
  Members(record, plan);
  End<Record>();
}

template <class Record, class Extra>
void StructFormater::Block(const Record& record, const char* label, Extra extra, const LogPlan& plan) {
  Begin<Record>();
  Members(record, plan);
  Line(label, extra);
  End<Record>();
}

void StructFormater::Format(const KORVARspAutoExecAbandField* p) { Block(*p); }
void StructFormater::Format(const KORVARspAutoExecAbandField* p, bool endFlag) { Block(*p, kFlagLabel, endFlag); }
void StructFormater::Format(const KORVARtnAutoExecAbandField* p) { Block(*p); }
void StructFormater::Format(const KORVARspOptOffsetField* p) { Block(*p); }
void StructFormater::Format(const KORVARspOptOffsetField* p, bool endFlag) { Block(*p, kFlagLabel, endFlag); }
void StructFormater::Format(const KORVARtnOptOffsetField* p) { Block(*p); }
void StructFormater::Format(const KORVARspPerformOffsetField* p) { Block(*p); }
void StructFormater::Format(const KORVARspPerformOffsetField* p, bool endFlag) { Block(*p, kFlagLabel, endFlag); }
void StructFormater::Format(const KORVARtnPerformOffsetField* p) { Block(*p); }
void StructFormater::Format(const KORVARtnCombPosiField* p) { Block(*p); }
void StructFormater::Format(const KORVARspCombPosiField* p) { Block(*p); }

void StructFormater::Format(const KORVARspCombInstrumentField* p) {
  using R = KORVARspCombInstrumentField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(comSpeculator)};
  Block(*p, LogPlan{kOmitted, {}});
}

void StructFormater::Format(const KORVARspCombPositionField* p) { Block(*p); }

void StructFormater::Format(const KORVAUserLoginInfoRtnField* p) {
  using R = KORVAUserLoginInfoRtnField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(tradingDay)};
  Block(*p, LogPlan{kOmitted, {}});
}

void StructFormater::Format(const KORVAErrorRtnField* p, const char* tag) {
  Begin<KORVAErrorRtnField>();
  if (tag != nullptr) ss << tag;
  Members(*p, LogPlan{});
  End<KORVAErrorRtnField>();
}

void StructFormater::Format(const KORVAUserLoginField* p, int rv, int topic) {
  using R = KORVAUserLoginField;
  static constexpr const char* kSecrets[] = {KORVA_NAME(passwd), KORVA_NAME(appID), KORVA_NAME(authCode)};
  Begin<R>();
  Members(*p, LogPlan{kSecrets, {}});
  Line(kTopicLabel, topic);
  Line(kResultLabel, rv);
  End<R>();
}

void StructFormater::Format(const KORVACancelOrderField* p, int rv) {
  using R = KORVACancelOrderField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(buySellType)};
  Block(*p, kResultLabel, rv, LogPlan{kOmitted, {}});
}

void StructFormater::Format(const KORVAInsertOrderField* p, int rv) { Block(*p, kResultLabel, rv); }
void StructFormater::Format(const KORVAQuoteInsertField* p, int rv) { Block(*p, kResultLabel, rv); }
void StructFormater::Format(const KORVAPricesTriggerField* p, int rv) { Block(*p, kResultLabel, rv); }

void StructFormater::Format(const KORVAPricesTriggerRtnField* p) {
  using R = KORVAPricesTriggerRtnField;
  Block(*p, LogPlan{{}, {}, KORVA_NAME(breakDownTimes)});
}

void StructFormater::Format(const KORVAExtOrderRspDataField* p) { Block(*p); }

void StructFormater::Format(const KORVADepthMarketDataField* p) {
  using R = KORVADepthMarketDataField;
  static constexpr const char* kOmitted[] = {
      KORVA_NAME(exchangeInstID), KORVA_NAME(BidPrice2),   KORVA_NAME(BidVolume2), KORVA_NAME(AskPrice2),
      KORVA_NAME(AskVolume2),     KORVA_NAME(BidPrice3),   KORVA_NAME(BidVolume3), KORVA_NAME(AskPrice3),
      KORVA_NAME(AskVolume3),     KORVA_NAME(BidPrice4),   KORVA_NAME(BidVolume4), KORVA_NAME(AskPrice4),
      KORVA_NAME(AskVolume4),     KORVA_NAME(BidPrice5),   KORVA_NAME(BidVolume5), KORVA_NAME(AskPrice5),
      KORVA_NAME(AskVolume5),     KORVA_NAME(AveragePrice)};
  Block(*p, LogPlan{kOmitted, {}});
}

void StructFormater::Format(const KORVAExchangeStatusRtnField* p) { Block(*p); }

void StructFormater::Format(const KORVAInstrumentRtnField* p) {
  using R = KORVAInstrumentRtnField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(orderTopLimit), KORVA_NAME(instrumentType),
                                             KORVA_NAME(computeMode), KORVA_NAME(atMoneyNorm),
                                             KORVA_NAME(settlementPrice)};
  Block(*p, LogPlan{kOmitted, {}});
}

void StructFormater::Format(const KORVACapitalInfoRtnField* p) {
  using R = KORVACapitalInfoRtnField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(margin), KORVA_NAME(fundMortgageAvailable)};
  static constexpr RepeatedMember kRepeats[] = {{KORVA_NAME(fundMortgageOut), KORVA_NAME(fundMortgageOut)}};
  Block(*p, LogPlan{kOmitted, kRepeats});
}

void StructFormater::Format(const KORVAQuoteRspField* p) { Block(*p); }

void StructFormater::Format(const KORVAOrderRspDataRtnField* p) {
  using R = KORVAOrderRspDataRtnField;
  Block(*p, LogPlan{{}, {}, KORVA_NAME(sessionID)});
}

void StructFormater::Format(const KORVAQuoteMatchRtnField* p, int topic) { Block(*p, kTopicLabel, topic); }
void StructFormater::Format(const KORVAQuoteCanceledRtnField* p, int topic) { Block(*p, kTopicLabel, topic); }

void StructFormater::Format(const KORVAQuoteRtnField* p, int topic) {
  using R = KORVAQuoteRtnField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(bOrderSysID), KORVA_NAME(sOrderSysID),
                                             KORVA_NAME(speculator), KORVA_NAME(qdoOrderID)};
  static constexpr RepeatedMember kRepeats[] = {{KORVA_NAME(accountID), KORVA_NAME(entrusTeller)},
                                                {KORVA_NAME(accountID), KORVA_NAME(orderStatus)}};
  Block(*p, kTopicLabel, topic, LogPlan{kOmitted, kRepeats});
}

void StructFormater::Format(const KORVAMatchRtnField* p, int topic) {
  using R = KORVAMatchRtnField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(remainingAmount)};
  Block(*p, kTopicLabel, topic, LogPlan{kOmitted, {}});
}

void StructFormater::Format(const KORVAOrderCanceledRtnField* p, int topic) { Block(*p, kTopicLabel, topic); }
void StructFormater::Format(const KORVAOrderRtnField* p, int topic) { Block(*p, kTopicLabel, topic); }

void StructFormater::Format(const KORVAQuoteOrderRtnField* p, bool endFlag) {
  using R = KORVAQuoteOrderRtnField;
  static constexpr const char* kOmitted[] = {KORVA_NAME(localOrderID)};
  Block(*p, kFlagLabel, endFlag, LogPlan{kOmitted, {}});
}

void StructFormater::Format(const KORVAExchangeInstrumentRtnField* p, bool endFlag) {
  using R = KORVAExchangeInstrumentRtnField;
  static constexpr RepeatedMember kRepeats[] = {{KORVA_NAME(instrumentID), KORVA_NAME(exchangeID)},
                                                {KORVA_NAME(settlementPrice), KORVA_NAME(instrumentType)}};
  Block(*p, kFlagLabel, endFlag, LogPlan{{}, kRepeats});
}

void StructFormater::Format(const KORVAAbiInstrumentRtnField* p, bool endFlag) { Block(*p, kFlagLabel, endFlag); }
void StructFormater::Format(const KORVAMatchedRtnField* p, bool endFlag) { Block(*p, kFlagLabel, endFlag); }
void StructFormater::Format(const KORVAPositionInfoRtnField* p, bool endFlag) { Block(*p, kFlagLabel, endFlag); }
void StructFormater::Format(const KORVAOrderCommRtnField* p, bool endFlag) { Block(*p, kFlagLabel, endFlag); }

void StructFormater::Format(int value) { Line(kScalarLabel, value); }
void StructFormater::Format(long value) { Line(kScalarLabel, value); }
void StructFormater::Format(const char* value) {
  ss << kScalarLabel << "=[";
  if (value != nullptr) KORVAAPI::WriteEscapedForLog(ss, value, std::strlen(value));
  ss << "]" << kLineEnd;
}
void StructFormater::Format(double value) { Line(kScalarLabel, value); }
void StructFormater::Format(char value) { Line(kScalarLabel, value); }

#undef KORVA_NAME
