// A descriptor named as a template argument (the handlers' form, its tables unrolled when
// compiling) delivers exactly what the same descriptor walked at run time by the reference
// delivers: the same callbacks, record bytes, error records, last-line flags, private-topic
// numbers and record log, for whole lines, cut lines, error lines and garbled lines of every
// handling mode.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "responses/line_delivery.h"
#include "responses/reference_line_delivery.h"
#include "support/fake_port.h"
#include "support/recording_spi.h"

using namespace KORVASTRADOAPI;
using namespace responses;
using korva_test::RecordingSpi;

namespace {

using E = KORVAErrorRtnField;
using Answer = KORVAOrderRspDataRtnField;

// Wire layout of an order answer after the command id. skipped consumes one field and
// skippedFields two without storing them. In
// "1023|71|9000000001|3|12.75|gone|000000001001|F|a|b|cu2407", 71 becomes localOrderID, "gone",
// "a" and "b" are dropped, and cu2407 becomes instrumentID.
constexpr WireField<Answer> kAnswerLine[] = {
    field<&Answer::localOrderID>,
    field<&Answer::qdoOrderID>,
    field<&Answer::orderStatus>,
    field<&Answer::fee>,
    skipped<Answer>,
    field<&Answer::accountID>,
    field<&Answer::orderProperty>,
    skippedFields<Answer, 2>,
    field<&Answer::instrumentID>,
};
// Fixed values the descriptor writes into orderProperty and orderType. Both forms must put them in
// the same place in the record bytes.
constexpr Preset<Answer> kAnswerPresets[] = {preset<&Answer::orderProperty, '0'>, preset<&Answer::orderType, 3>};
// On an error line, these three error-record fields are copied into the answer's request id,
// account and instrument, so the answer record is not left all zero.
constexpr ErrorCopy<Answer> kAnswerCopies[] = {
    fromError<&E::requestID, &Answer::lRequestID>,
    fromError<&E::accountID, &Answer::accountID>,
    fromError<&E::instrumentID, &Answer::instrumentID>,
};
constexpr auto kAnswer = describeLine(&KORVATraderSpi::OnRspInsertOrder, kAnswerLine)
                             .presetting(kAnswerPresets)
                             .copyingOnError(kAnswerCopies)
                             .logged("RspInsertOrder");

using Query = KORVAOrderCommRtnField;

// Runs over the whole instrumentID array, bytes after the terminator included. Only the letters a
// to z change, so the terminator and any digits stay as they are.
void UpperCaseInstrument(Query& record) {
  for (char& c : record.instrumentID) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

// The flag stands third, between the price and the instrument, so lines cut before it exercise the
// cut-line rules.
constexpr WireField<Query> kQueryLine[] = {
    field<&Query::lRequestID>,   field<&Query::insertPrice>, lastLineFlag<Query>,
    field<&Query::instrumentID>, field<&Query::orderStatus>,
};
constexpr auto kQuery = describeLine(&KORVATraderSpi::OnRspQryOrderInfo, kQueryLine)
                            .fixingDecoded(&UpperCaseInstrument)
                            .loggedWithFlag("RspQryOrderInfo");
// Same layout, but a line that ends before its flag reports false. For example, "1032|1|2" is last
// under kQuery and not last here.
constexpr auto kQueryFalseWhenCut = kQuery.flagFalseWhenCut();

using Report = KORVAOrderRtnField;

// privateTopic reads the private-topic number, and storingTopic keeps it in the port. The topics
// map in the outcome compares that number.
constexpr WireField<Report> kReportLine[] = {
    field<&Report::localOrderID>,  field<&Report::insertPrice>, field<&Report::accountID>,
    field<&Report::orderProperty>, privateTopic<Report>,
};
constexpr Preset<Report> kReportPresets[] = {preset<&Report::orderProperty, '0'>};
constexpr auto kReport =
    describeLine(&KORVATraderSpi::OnRtnOrder, kReportLine).presetting(kReportPresets).storingTopic().loggedWithTopic();

using Transfer = KORVATransferRspField;

// Error lines of a transfer have their own field list, separate from the answer list below.
constexpr WireField<E> kTransferError[] = {
    field<&E::requestID>, field<&E::sessionID>, field<&E::accountID>,
    transferType<E>,      field<&E::nErrorID>,  field<&E::errorMsg>,
};
constexpr WireField<Transfer> kTransferLine[] = {
    field<&Transfer::lRequestID>, field<&Transfer::accountID>, field<&Transfer::tradeAmount>,
    transferType<Transfer>,       field<&Transfer::bankID>,
};
constexpr auto kTransfer =
    describeTransferLine(TransferCallbacks<Transfer>{&KORVATraderSpi::OnRspFromBankToFutureByFuture,
                                                     &KORVATraderSpi::OnRspFromFutureToBankByFuture},
                         kTransferLine, kTransferError);

// What one delivery left behind: the calls, the stored topics and the log.
struct Outcome {
  // Calls in delivery order, each with its record bytes, error record and flag.
  std::vector<korva_test::RecordedCall> calls;
  // Private-topic numbers the port stored.
  std::map<std::string, long> topics;
  // Lines the port wrote to its record log.
  std::vector<std::string> logged;
};

// ASSERT on the sizes stops before indexing past the shorter list. memcmp compares the whole error
// record, padding included, so both forms must write identical bytes, not only equal fields. The
// line goes to every message so a failure names its input.
void ExpectSame(const Outcome& compiled, const Outcome& walked, const std::string& line) {
  ASSERT_EQ(compiled.calls.size(), walked.calls.size()) << line;
  for (std::size_t i = 0; i < compiled.calls.size(); ++i) {
    const korva_test::RecordedCall& a = compiled.calls[i];
    const korva_test::RecordedCall& b = walked.calls[i];
    EXPECT_EQ(a.name, b.name) << line;
    EXPECT_EQ(a.recordBytes, b.recordBytes) << line;
    EXPECT_EQ(a.hasError, b.hasError) << line;
    EXPECT_EQ(std::memcmp(&a.error, &b.error, sizeof a.error), 0) << line;
    EXPECT_EQ(a.endFlag, b.endFlag) << line;
  }
  EXPECT_EQ(compiled.topics, walked.topics) << line;
  EXPECT_EQ(compiled.logged, walked.logged) << line;
}

// Delivers `line` through both forms of one descriptor, each to a fresh spi and port that
// write the record log.
template <const auto& Descriptor>
void ExpectSameDelivery(const std::string& line) {
  // Level 3 is the level at which records are logged, so the logged lines are compared too.
  constexpr unsigned kRecordLogLevel = 3;
  Outcome outcomes[2];
  // Form 0 is the compiled template and form 1 the run-time walk. Each form gets a new spi and
  // port, so nothing from one form carries into the other.
  for (int form = 0; form < 2; ++form) {
    RecordingSpi spi;
    korva_test::FakePort port;
    port.level = kRecordLogLevel;
    if (form == 0) {
      deliverLine<Descriptor>(spi, port, line.data(), static_cast<int>(line.size()));
    } else {
      reference_delivery::deliverLine(Descriptor, spi, port, line.data(), static_cast<int>(line.size()));
    }
    outcomes[form].calls = spi.calls();
    outcomes[form].topics = port.topics;
    outcomes[form].logged = port.logged;
  }
  ExpectSame(outcomes[0], outcomes[1], line);
}

// The line, every prefix of it, and random mutations of its fields.
std::vector<std::string> Variants(const std::string& line, unsigned seed) {
  std::vector<std::string> lines;
  // Lengths run from 0 to size inclusive, so the empty line and the whole line are both tested. A
  // 6-byte line gives 7 prefixes.
  for (std::size_t length = 0; length <= line.size(); ++length) lines.push_back(line.substr(0, length));
  // The seed is fixed, so the 200 mutations are the same on every run and a failing line can be
  // reproduced.
  std::mt19937 rng(seed);
  // Inserts include an empty string, a stray separator, a sign, a hex literal, an exponent, a
  // leading blank and a 20-digit number past any long range.
  const std::vector<std::string> odd = {"", "err", "-", "x", "1e3", " 7", "0x10", "99999999999999999999", "|", "-0"};
  for (int round = 0; round < 200; ++round) {
    std::string mutated = line;
    // The modulus is taken over size + 1, so an insert can also land after the last byte, for
    // example after a trailing "err".
    const std::size_t at = rng() % (mutated.size() + 1);
    mutated.insert(at, odd[rng() % odd.size()]);
    lines.push_back(mutated);
  }
  return lines;
}

TEST(CompiledDelivery, AnswerLinesAndErrorLines) {
  // One whole answer line and one error line ending in "err". Each is expanded into its prefixes
  // and mutations.
  for (const std::string& line : Variants("1023|71|9000000001|3|12.75|gone|000000001001|F|a|b|cu2407", 1)) {
    ExpectSameDelivery<kAnswer>(line);
  }
  for (const std::string& line : Variants("1023|5|3|000000001001|-31|7|-00000001|Not login|IF2301|err", 2)) {
    ExpectSameDelivery<kAnswer>(line);
  }
}

TEST(CompiledDelivery, QueryLinesWithFlagAndFixup) {
  for (const std::string& line : Variants("1032|8|3650.5|1|rb2410|2", 3)) {
    ExpectSameDelivery<kQuery>(line);
    ExpectSameDelivery<kQueryFalseWhenCut>(line);
  }
  // An error line in query form, delivered once through the flagged descriptor.
  ExpectSameDelivery<kQuery>("1032|7|3|000000001001|-5|1|2|no such order|IF2301|err");
}

TEST(CompiledDelivery, ReportLinesWithTopic) {
  for (const std::string& line : Variants("25|4000000000101|71230.5|000000001001|F|1234", 4)) {
    ExpectSameDelivery<kReport>(line);
  }
  // A report whose last field is "err" is still delivered as a report.
  ExpectSameDelivery<kReport>("25|1|2|000000001001|F|err");
}

TEST(CompiledDelivery, TransferLinesOfBothForms) {
  // The transfer descriptor is tested once with answer lines and once with its error-line layout.
  for (const std::string& line : Variants("1063|9|000000001001|100.5|2|B01", 5)) {
    ExpectSameDelivery<kTransfer>(line);
  }
  for (const std::string& line : Variants("1063|9|77|000000001001|1|-4|transAmount is invalid price value|err", 6)) {
    ExpectSameDelivery<kTransfer>(line);
  }
}

}  // namespace
