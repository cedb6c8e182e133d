/*
 * Tests SessionLog by opening a temporary file, writing through `write` or `writeText`, closing,
 * and reading the raw bytes back. Each line must begin with a 16-byte time stamp and end in
 * "\r\n". Lines are cut to a fixed size, control bytes from arguments are escaped, and an already
 * open log is never replaced. Lines written from many threads must stay whole. Files planted by
 * hostile_files must be refused, while plain files that others made are appended to.
 */
#include "session/session_log.h"
#include "support/hostile_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kStampLength = 16;  // "HH:MM:SS.uuuuuu "

// Checks the first 16 bytes against a shape in which '9' stands for any digit and every other byte
// must match exactly; shorter lines fail. For example, "12:00:00.000000 x" passes and
// "1:00:00.000000 x" does not.
bool hasStamp(const std::string& line) {
  static const char kShape[] = "99:99:99.999999 ";
  if (line.size() < kStampLength) return false;
  for (std::size_t i = 0; i < kStampLength; ++i) {
    const bool digit = line[i] >= '0' && line[i] <= '9';
    if (kShape[i] == '9' ? !digit : line[i] != kShape[i]) return false;
  }
  return true;
}

// mkstemp makes an empty file under a unique name; the descriptor is closed at once, so the log
// opens a file that already exists and belongs to this process.
std::string tempPath() {
  char pattern[] = "/tmp/korva_session_log_XXXXXX";
  const int fd = mkstemp(pattern);
  close(fd);
  return pattern;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each plant the machine allows is set at the log's path, aimed at a victim outside the log's
// directory. The `write` after the refused `open` must leave both the watched name and the victim
// unchanged. The whole scratch tree is removed after each plant.
TEST(SessionLog, PlantedFilesAreNeitherFollowedNorWritten) {
  for (const hostile_files::Plant& plant : hostile_files::kPlants) {
    if (!hostile_files::MayPlant(plant)) continue;
    char pattern[] = "/tmp/korva_log_plant_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string scratch = pattern;
    ASSERT_EQ(mkdir((scratch + "/outside").c_str(), 0700), 0);
    const std::string victim = scratch + "/outside/victim";
    hostile_files::WritePrecious(victim);
    const std::string path = scratch + "/trade_api_v1_20260101.log";
    const std::string watched = plant.plant(path, victim);

    SessionLog log;
    EXPECT_FALSE(log.open(path.c_str())) << plant.name;
    log.write(9, "must not arrive");
    EXPECT_TRUE(hostile_files::Untouched(watched, victim)) << plant.name;
    std::system(("rm -rf " + scratch).c_str());
  }
}

// Whoever made the file, and under however many names: it cannot redirect a line.
TEST(SessionLog, PlainFilesOfOthersAreAppendedTo) {
  // Holds the names of the files that could not be made here; the files that could are still
  // checked, and the test reports a skip at the end only if any were left out.
  std::string skipped;
  for (const hostile_files::PlainFile& file : hostile_files::kPlainFiles) {
    if (!hostile_files::MayMake(file)) {
      skipped += std::string(" [") + file.name + "]";
      continue;
    }
    const korva_test::TempDir dir;
    const std::string path = dir.path() + "/trade_api_v1_20260101.log";
    ASSERT_EQ(file.make(path, "first\n"), "") << file.name;
    {
      SessionLog log;
      EXPECT_TRUE(log.open(path.c_str())) << file.name;
      log.write(9, "second");
    }
    const std::string text = fileText(path);
    EXPECT_EQ(text.substr(0, 6), "first\n") << file.name;
    EXPECT_NE(text.find("second\r\n"), std::string::npos) << file.name;
  }
  if (!skipped.empty()) GTEST_SKIP() << "needs root, not checked:" << skipped;
}

TEST(SessionLog, NewFileIsCreatedAndAnOwnFileAppendedTo) {
  const std::string path = tempPath();
  // The second opening finds the file from the first, so both lines must be there: appended, not
  // truncated.
  for (int opening = 0; opening < 2; ++opening) {
    SessionLog log;
    ASSERT_TRUE(log.open(path.c_str()));
    log.write(9, "line %d", opening);
  }
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("line 0\r\n"), std::string::npos);
  EXPECT_NE(text.find("line 1\r\n"), std::string::npos);
  std::remove(path.c_str());
}

TEST(SessionLog, LevelRuleAndCut) {
  const std::string path = tempPath();
  SessionLog log;
  ASSERT_TRUE(log.open(path.c_str()));
  EXPECT_FALSE(log.open(path.c_str()));  // never replaces an open file
  // Level 5 drops the write at level 5 and keeps the one at 6, so "higher level" is the first
  // line.
  log.setLevel(5);
  log.write(5, "equal level");
  log.write(6, "higher level");
  // 5000 bytes cannot fit in one line; the line is cut and still ends in "\r", because getline
  // drops the '\n'.
  log.write(9, "%s", std::string(5000, 'x').c_str());
  log.close();
  std::ifstream in(path);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_TRUE(hasStamp(first));
  EXPECT_EQ(first.substr(kStampLength), "higher level\r");
  EXPECT_EQ(second.size(), 4096u - 2u);  // stamp and text cut so that "\r\n" fits the 4096 bytes
  EXPECT_EQ(second.back(), '\r');
  std::remove(path.c_str());
}

// Text of the front or the application cannot end a line early or reach a terminal raw;
// the line breaks a format opens or ends with are the line's own.
TEST(SessionLog, ControlBytesOfTheMessageAreEscaped) {
  struct Case {
    const char* fmt;
    std::string argument;
    std::string written;  // behind the time stamp
  };
  const std::string longBreaks(5000, '\n');
  // Each escaped newline takes 4 bytes; (4096 - 16 - 3) / 4 = 1019 whole escapes fit, so the cut
  // falls between escapes.
  const std::size_t escapesThatFit = (4096 - kStampLength - 3) / 4;  // never a cut escape
  std::string cutEscapes;
  for (std::size_t i = 0; i < escapesThatFit; ++i) cutEscapes += "\\x0a";
  // Breaks in the format stay raw, while those in the argument become "\x0a". Bytes above 0x7f
  // pass unchanged, and DEL and tab are escaped. For example, "end %s\n" with "x\n" gives "end
  // x\x0a\n" followed by the line's own "\r\n".
  const Case cases[] = {
      {"recv %s", "1028|a\r\n12:00:00.000000 forged", "recv 1028|a\\x0d\\x0a12:00:00.000000 forged\r\n"},
      {"%s", "\x1b]0;title\x07\x1b[2J\x7f\t\x01", "\\x1b]0;title\\x07\\x1b[2J\\x7f\\x09\\x01\r\n"},
      {"%s", "plain \xc4\xe3 text", "plain \xc4\xe3 text\r\n"},
      {"end %s\n", "x\n", "end x\\x0a\n\r\n"},
      {"\n== %s", "\nx", "\n== \\x0ax\r\n"},
      {"%s\n", "\n", "\\x0a\n\r\n"},
      {"\n%s", "", "\n\r\n"},
      {"%s", longBreaks, cutEscapes + "\r\n"},
  };
  for (const Case& c : cases) {
    const std::string path = tempPath();
    SessionLog log;
    ASSERT_TRUE(log.open(path.c_str()));
    log.write(9, c.fmt, c.argument.c_str());
    log.close();
    const std::string text = fileText(path);
    std::remove(path.c_str());
    ASSERT_TRUE(hasStamp(text)) << c.fmt;
    EXPECT_EQ(text.substr(kStampLength), c.written) << c.fmt;
  }
}

TEST(SessionLog, LinesFromManyThreadsNeverMix) {
  const std::string path = tempPath();
  SessionLog log;
  ASSERT_TRUE(log.open(path.c_str()));
  constexpr int kThreads = 8;
  constexpr int kLines = 2000;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread pads with its own letter and length (100 + 37t), so any mix of two lines fails
    // the exact compare. Odd lines already end in "\r\n", and they must still come out as a single
    // line.
    writers.emplace_back([&log, t] {
      const std::string padding(100 + 37 * t, 'a' + static_cast<char>(t));
      for (int i = 0; i < kLines; ++i) {
        if (i % 2 == 0) {
          log.write(4, "t%d n%d %s", t, i, padding.c_str());
        } else {
          log.writeText(4, ("t" + std::to_string(t) + " n" + std::to_string(i) + " " + padding + "\r\n").c_str());
        }
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  log.close();
  std::ifstream in(path);
  std::vector<int> next(kThreads, 0);
  std::string line;
  int total = 0;
  // `next` holds each thread's expected line number, so lines must appear in the order their
  // thread wrote them; `total` shows that none were lost.
  while (std::getline(in, line)) {
    ASSERT_TRUE(hasStamp(line) && line.back() == '\r') << line.substr(0, 80);
    int t = -1;
    int n = -1;
    ASSERT_EQ(std::sscanf(line.c_str() + kStampLength, "t%d n%d ", &t, &n), 2) << line.substr(0, 80);
    ASSERT_TRUE(t >= 0 && t < kThreads);
    EXPECT_EQ(n, next[static_cast<std::size_t>(t)]++);
    const std::string padding(static_cast<std::size_t>(100 + 37 * t), static_cast<char>('a' + t));
    EXPECT_EQ(line.substr(kStampLength), "t" + std::to_string(t) + " n" + std::to_string(n) + " " + padding + "\r");
    ++total;
  }
  EXPECT_EQ(total, kThreads * kLines);
  std::remove(path.c_str());
}

}  // namespace
