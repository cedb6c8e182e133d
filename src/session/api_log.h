#pragma once

// The session log as the API object sets it up: the level from the configuration file,
// the daily log that a configured level opens, and the banner of a newly opened log.

class CSessionHandle;

namespace api_log {

// The level below which nothing but banners is written; OpenApiLog raises the level
// to kRecordLogLevel, where the record blocks are written too.
constexpr unsigned kHighestPlainLevel = 2;
constexpr unsigned kRecordLogLevel = 3;

// The daily log's name: the number, then the local year, month and day of its creation.
constexpr char kDailyLogNameFormat[] = "trade_api_v%d_%04d%02d%02d.log";
constexpr int kDailyLogNumber = 1;

// Sets the log level from "loglevel=" in korva_api.conf of the working directory, if that
// is a plain file (or a link to one).
void ReadConfig(CSessionHandle& session);
// Opens "trade_api_v1_<yyyymmdd>.log" in the working directory.
void OpenDailyLog(CSessionHandle& session);
// The banner of a log opened by name: the rule, then the library version and the time.
void WriteNamedLogBanner(CSessionHandle& session);

}  // namespace api_log
