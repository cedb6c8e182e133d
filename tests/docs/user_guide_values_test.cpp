// docs/USER_GUIDE.md lists the values it states in a table under "## Values". Each row
// is held to the library: the constant it names, or what the library does (the flow
// file it writes, the ring it fills, the version it reports, the error answer of a
// refused request). A value that the guide's text states must be one of the table's. The
// simulated front's values that the guide lists must be those its --help lists.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KORVATraderApi.h"
#include "collect/probe_system.h"
#include "errors/error_table.h"
#include "port/command_ids.h"
#include "responses/port_handlers.h"
#include "responses/recv_task.h"
#include "session/api_log.h"
#include "session/connection.h"
#include "session/data_node.h"
#include "session/monitor_policy.h"
#include "session/receive_loop.h"
#include "session/session_handle.h"
#include "session/topic_master.h"
#include "support/orders.h"
#include "support/port_api.h"
#include "support/recording_spi.h"
#include "support/sim_front_help.h"
#include "support/temp_dir.h"

namespace {

using KORVASTRADOAPI::KORVATraderApi;
using Rows = std::map<std::string, std::string>;

constexpr char kValuesHeading[] = "## Values";

std::string readGuide() {
  std::ifstream file(KORVA_USER_GUIDE);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The guide before its value table, and the table's rows (first cell: what, second: value).
void splitGuide(const std::string& guide, std::string& prose, Rows& rows) {
  const std::size_t section = guide.find(std::string("\n") + kValuesHeading + "\n");
  ASSERT_NE(section, std::string::npos) << "the guide has no \"" << kValuesHeading << "\" section";
  prose = guide.substr(0, section);
  std::istringstream lines(guide.substr(section + 1));
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line) && line.rfind("## ", 0) != 0) {
    if (line.rfind("| ", 0) != 0 || line.rfind("| ---", 0) == 0 || line.rfind("| value ", 0) == 0) continue;
    const std::size_t middle = line.find(" | ");
    ASSERT_NE(middle, std::string::npos) << line;
    const std::string what = trimmed(line.substr(2, middle - 2));
    const std::string value = trimmed(line.substr(middle + 3, line.rfind(" |") - middle - 3));
    EXPECT_TRUE(rows.emplace(what, value).second) << "a second row for \"" << what << "\"";
  }
}

std::string seconds(long us) {
  EXPECT_EQ(us % 1000000, 0) << us << " us is no whole number of seconds";
  return std::to_string(us / 1000000) + " s";
}

std::string millis(long us) {
  EXPECT_EQ(us % 1000, 0) << us << " us is no whole number of milliseconds";
  return std::to_string(us / 1000) + " ms";
}

std::string code(const std::string& text) { return "`" + text + "`"; }

// How many values a ring of `slots` takes before it refuses one.
std::size_t ringHolds(unsigned slots) {
  CSessionHandle::DataQueue ring(slots);
  data_node node;
  std::size_t held = 0;
  while (ring.push(&node)) ++held;
  return held;
}

// The daily log's name with its date written as YYYYMMDD.
std::string dailyLogName() {
  const char sampleDate[] = "20240105";
  char name[64];
  std::snprintf(name, sizeof name, api_log::kDailyLogNameFormat, api_log::kDailyLogNumber, 2024, 1, 5);
  std::string text = name;
  const std::size_t date = text.find(sampleDate);
  EXPECT_NE(date, std::string::npos) << text;
  return date == std::string::npos ? text : text.replace(date, sizeof sampleDate - 1, "YYYYMMDD");
}

// The file that a report's number for one account makes in a flow directory, named as
// the guide names it, and its size.
void flowFile(std::string& name, std::string& size) {
  const std::string account = "12345";
  korva_test::TempDir dir;
  const std::filesystem::path flowDir = std::filesystem::path(dir.path()) / "flow";
  {
    KORVATopicMaster master(flowDir.c_str());
    master.SetPriTopicID(5, account.c_str());
  }
  for (const auto& entry : std::filesystem::directory_iterator(flowDir)) {
    std::string file = entry.path().filename().string();
    file.replace(file.find(account), account.size(), "<account>");
    name = code("<flow directory>/" + file);
    size = std::to_string(std::filesystem::file_size(entry.path())) + " bytes";
  }
}

// Delivers the one error answer that an order made on `on` queued (a line as the callback
// thread cuts it, without its end), as the callback thread would; `spi` records it.
void deliverOrderAnswer(korva_test::PortApi& on, korva_test::RecordingSpi& spi) {
  const std::string line = on.takeLine();
  for (int i = 0; i < kCommandHandlerCount; ++i) {
    if (kCommandHandlers[i].id != command::kInsertOrderAnswer) continue;
    responses_test::PortHandlers handlers(on.port, spi);
    (handlers.*kCommandHandlers[i].handler)(line.c_str(), static_cast<int>(line.size()));
  }
}

// The local order numbers that an order refused for its 13-character account gets back,
// in the error record and in the answer record: one value when all agree.
std::string overlongAccountOrderNumbers() {
  korva_test::PortApi on;
  KORVASTRADOAPI::KORVAInsertOrderField order = korva_test::ValidOrder();
  std::strcpy(order.accountID, "1234567890123");
  EXPECT_EQ(on.api.ReqInsertOrder(&order), LONG_ACCNTID.code());
  korva_test::RecordingSpi spi;
  deliverOrderAnswer(on, spi);
  const auto error = spi.error("OnRspInsertOrder");
  const auto answer = spi.record<KORVASTRADOAPI::KORVAOrderRspDataRtnField>("OnRspInsertOrder");
  if (!error || !answer) return "no answer";
  const std::vector<long> numbers = {error->localOrderID, error->qdoOrderID, answer->localOrderID};
  for (long number : numbers) {
    if (number != numbers.front()) return "not one value";
  }
  return std::to_string(numbers.front());
}

// The session id that the error record of an order refused by the rate limit carries.
std::string rateRefusalSessionId() {
  korva_test::PortApi on;
  on.port.ordersLeft = 0;
  KORVASTRADOAPI::KORVAInsertOrderField order = korva_test::ValidOrder();
  EXPECT_EQ(on.api.ReqInsertOrder(&order), FAST_RATE_ORD.code());
  korva_test::RecordingSpi spi;
  deliverOrderAnswer(on, spi);
  const auto error = spi.error("OnRspInsertOrder");
  return error ? std::to_string(error->sessionID) : "no answer";
}

std::string resumeModeName(int mode) {
  switch (mode) {
    case KORVASTRADOAPI::KORVA_TERT_RESTART:
      return code("KORVA_TERT_RESTART") + " (0)";
    case KORVASTRADOAPI::KORVA_TERT_RESUME:
      return code("KORVA_TERT_RESUME") + " (1)";
    default:
      return code("KORVA_TERT_QUICK") + " (" + std::to_string(mode) + ")";
  }
}

Rows libraryValues() {
  const SessionTiming timing;
  int major = 0;
  int minor = 0;
  const char* version = KORVATraderApi::GetVersion(major, minor);
  std::string flowName;
  std::string flowSize;
  flowFile(flowName, flowSize);
  return {
      {"TCP connect time-out of one front entry", seconds(kConnectTimeoutUs)},
      {"Wait for the check-connect answer", seconds(timing.checkConnectWaitUs)},
      {"Monitor's wait while connected", seconds(timing.connectedWaitUs)},
      {"Heartbeat interval on a quiet connection",
       seconds(timing.connectedWaitUs * MonitorPolicy::kQuietWaitsPerHeartbeat)},
      {"Reconnect interval", seconds(timing.reconnectWaitUs)},
      {"First attempt after a check-connect time-out, after the first TCP connect", seconds(timing.connectedWaitUs)},
      {"Attempts on a front that connects but never answers, every",
       seconds(timing.checkConnectWaitUs + timing.reconnectWaitUs)},
      {"`OnFrontDisconnected` reason of a lost connection", std::to_string(receive_loop::kDisconnectReason)},
      {"Received bytes per queue node, at most", std::to_string(data_node::kReadSize) + " bytes"},
      {"Ready queue nodes", std::to_string(ringHolds(CSessionHandle::kNodePoolSlots)) + " nodes"},
      {"Waiting nodes above which reading slows", std::to_string(receive_loop::kBackPressureDepth) + " nodes"},
      {"Pause after each read while reading is slowed", millis(receive_loop::kBackPressurePauseUs)},
      {"Nodes the data queue holds", std::to_string(ringHolds(CSessionHandle::kDataQueueSlots)) + " nodes"},
      {"Time limit of each terminal-report command",
       seconds(std::chrono::microseconds(CProbeSystem::kCommandTimeLimit).count())},
      {"Account length after the fill",
       std::to_string(sizeof(KORVASTRADOAPI::KORVAUserLoginField::accountID) - 1) + " characters"},
      {"Order numbers of an order refused for an account of more than 12 characters, in both records",
       overlongAccountOrderNumbers()},
      {"Session id of a refusal by the rate limit", rateRefusalSessionId()},
      {"Minimum query gap until the front names one", millis(CSessionHandle::kStartMinQryGapMs * 1000L)},
      {"Resume mode of a new API object", resumeModeName(CSessionHandle::kStartResumeType)},
      {"Log level that `OpenApiLog` sets", std::to_string(api_log::kRecordLogLevel)},
      {"Daily log", code(dailyLogName())},
      {"Flow file", flowName},
      {"Flow file size", flowSize},
      {"Flow files open per API object, at most", std::to_string(KORVATopicMaster::kMaxOpenFiles) + " files"},
      {"Flow files mapped per API object, at most", std::to_string(KORVATopicMaster::kMaxMappings) + " files"},
      {"`GetVersion` numbers", std::to_string(major) + " and " + std::to_string(minor)},
      {"`GetVersion` text", code(version)},
  };
}

TEST(UserGuideValues, EveryRowHoldsTheLibrarysValue) {
  std::string prose;
  Rows stated;
  splitGuide(readGuide(), prose, stated);
  const Rows library = libraryValues();
  for (const auto& row : stated) {
    const auto known = library.find(row.first);
    if (known == library.end()) {
      ADD_FAILURE() << "the guide states \"" << row.first << "\", which this test does not check";
      continue;
    }
    EXPECT_EQ(row.second, known->second) << row.first;
  }
  for (const auto& value : library) {
    EXPECT_EQ(stated.count(value.first), 1U) << "the guide's table lacks \"" << value.first << "\"";
  }
}

// What the text states, in the form its table row gives it: the whole match, or its
// groups joined by " and ".
std::string statedValue(const std::smatch& match) {
  if (match.size() == 1) return match.str();
  std::string value = match.str(1);
  for (std::size_t group = 2; group < match.size(); ++group) value += " and " + match.str(group);
  return value;
}

TEST(UserGuideValues, EveryValueTheTextStatesIsInTheTable) {
  std::string prose;
  Rows stated;
  splitGuide(readGuide(), prose, stated);
  std::set<std::string> tabled;
  for (const auto& row : stated) {
    const std::string& value = row.second;
    const bool isCode = value.size() > 2 && value.front() == '`' && value.back() == '`';
    tabled.insert(isCode ? value.substr(1, value.size() - 2) : value);
  }
  const std::regex kinds[] = {
      std::regex(R"(\b\d+ (?:s|ms|bytes|characters|nodes|files)\b)"),
      std::regex(R"(\bv\d+\.\d+\.\d+\.\d+\b)"),
      std::regex(R"(trade_api_v\d+_YYYYMMDD\.log)"),
      std::regex(R"(<flow directory>/KTRADE_<account>\.\w+)"),
      std::regex(R"(OnFrontDisconnected\((\d+)\))"),
      std::regex(R"(the log level becomes (\d+))"),
      std::regex(R"(`major` to its first number \((\d+)\) and `minor` to its last \((\d+)\))"),
  };
  for (const std::regex& kind : kinds) {
    for (auto match = std::sregex_iterator(prose.begin(), prose.end(), kind); match != std::sregex_iterator();
         ++match) {
      const std::string value = statedValue(*match);
      EXPECT_EQ(tabled.count(value), 1U) << "the guide states " << value << ", which its table lacks";
    }
  }
}

// The lines "  kind: number meaning, ..." of a text, in order.
std::vector<std::string> valueLines(const std::string& text) {
  static const std::regex valueLine(R"(^  [a-z /]+: -?\d+ .*$)");
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (std::regex_match(line, valueLine)) lines.push_back(line);
  }
  return lines;
}

TEST(UserGuideValues, SimulatedFrontValuesAreThoseItsHelpLists) {
  const std::string guide = readGuide();
  const std::string begin = "<!-- simulated front values: begin -->";
  const std::size_t from = guide.find(begin);
  const std::size_t to = guide.find("<!-- simulated front values: end -->");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  const std::vector<std::string> listed = valueLines(guide.substr(from, to - from));
  EXPECT_FALSE(listed.empty());
  EXPECT_EQ(listed, valueLines(korva_test::SimFrontHelp(KORVA_SIM_FRONT_PROGRAM)));
}

}  // namespace
