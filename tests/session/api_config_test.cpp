// Configuration file, daily log, OpenApiLog, SubscribePrivateTopic and GetVersion,
// each run in a scratch working directory of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KORVATraderApi.h"
#include "requests/api_ex.h"
#include "session/session_handle.h"
#include "support/hostile_files.h"

using KORVASTRADOAPI::KORVATraderApi;

namespace {

// Each test runs inside a fresh directory made by mkdtemp, so the relative names korva_api.conf,
// the daily log and the test's own files all resolve there; SetUp records the old working
// directory so TearDown can go back to it.
class ApiConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather than a
    // string literal.
    char pattern[] = "/tmp/korva_config_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    // Going back before the rm keeps the next test from starting inside a directory that no longer
    // exists.
    ASSERT_EQ(chdir(previous_), 0);
    std::system(("rm -rf " + dir_).c_str());
  }

  // The temporary stream is closed at the end of this statement, so the whole text is on disk
  // before the factory reads it.
  static void writeConfig(const std::string& text) { std::ofstream("korva_api.conf") << text; }
  static unsigned levelOf(KORVATraderApi* api) { return session(api)->log_.level(); }
  // Treats the object the factory returned as a CKORVATraderApiEx to reach its session handle.
  static CSessionHandle* session(KORVATraderApi* api) { return static_cast<CKORVATraderApiEx*>(api)->m_sh; }
  static std::string dailyLogName() {
    const std::time_t now = std::time(nullptr);
    char name[64];
    // The date fields come from local time, the same clock the daily file name is checked against.
    std::strftime(name, sizeof name, "trade_api_v1_%Y%m%d.log", std::localtime(&now));
    return name;
  }
  static std::string readFile(const std::string& name) {
    std::ostringstream text;
    text << std::ifstream(name).rdbuf();
    return text.str();
  }

  std::string dir_;
  char previous_[4096] = {};
};

TEST_F(ApiConfig, LogLevelLines) {
  struct Case {
    const char* config;
    unsigned level;
  };
  // Matching is case-insensitive, a line starting with # is skipped, the last match wins, the key
  // may sit mid-line, and -1 read into an unsigned level wraps to 4294967295.
  const Case cases[] = {
      {"", 0},
      {"LogLevel= 3\n", 3},
      {"#loglevel=5\n", 0},
      {"loglevel=1\nsome other line\nLOGLEVEL=4\n", 4},
      {"x loglevel=2 y\n", 2},
      {"loglevel=-1\n", 4294967295u},
  };
  for (const Case& c : cases) {
    writeConfig(c.config);
    KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
    EXPECT_EQ(levelOf(api), c.level) << c.config;
    // Level 0 is the only level that leaves the log closed.
    EXPECT_EQ(session(api)->log_.isOpen(), c.level != 0) << c.config;
    api->Release();
  }
}

// A writer of the configuration fifo: it lets a factory stuck on the fifo go on.
struct FifoWriter {
  int fd = -1;
  // Opening a fifo write-only and non-blocking succeeds only while a reader has it open, and it
  // lets a factory blocked opening the fifo for reading continue; closing at once then gives that
  // reader end of file.
  void unblock() {
    if (fd != -1) close(fd);
    fd = -1;
    const int waiting = open("korva_api.conf", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (waiting != -1) close(waiting);
  }
};

// Runs the factory on a thread of its own, so that a factory that never returns fails the
// test instead of holding it; null when it does not return even once unblocked.
KORVATraderApi* CreateWithin(std::chrono::seconds deadline, FifoWriter& writer) {
  // The promise is shared with the detached thread, so the thread can still set it after this
  // function has returned; detaching means a stuck factory never blocks a join.
  auto done = std::make_shared<std::promise<KORVATraderApi*>>();
  std::future<KORVATraderApi*> created = done->get_future();
  std::thread([done] { done->set_value(KORVATraderApi::CreateKORVATraderApi(nullptr)); }).detach();
  if (created.wait_for(deadline) == std::future_status::ready) return created.get();
  ADD_FAILURE() << "CreateKORVATraderApi waits on the configuration fifo";
  writer.unblock();
  // After unblocking, the factory gets one more deadline; if it still has not returned, the result
  // is null and its object is never released.
  return created.wait_for(deadline) == std::future_status::ready ? created.get() : nullptr;
}

// A fifo in place of the configuration file is not read: the factory would otherwise wait
// for ever, for a writer or for the end of what a writer keeps sending.
TEST_F(ApiConfig, ConfigurationFifoIsNotRead) {
  static constexpr char kLine[] = "loglevel=3\n";
  constexpr std::chrono::seconds kDeadline(20);
  ASSERT_EQ(mkfifo("korva_api.conf", 0666), 0);
  for (const bool written : {false, true}) {
    FifoWriter writer;
    if (written) {
      // On Linux, O_RDWR on a fifo opens without waiting for a reader, and the descriptor acts as
      // both ends, so the line sits in the pipe for the factory to ignore.
      writer.fd = open("korva_api.conf", O_RDWR | O_NONBLOCK | O_CLOEXEC);
      ASSERT_EQ(write(writer.fd, kLine, sizeof kLine - 1), static_cast<ssize_t>(sizeof kLine - 1));
    }
    KORVATraderApi* api = CreateWithin(kDeadline, writer);
    ASSERT_NE(api, nullptr) << written;
    EXPECT_EQ(levelOf(api), 0u) << written;
    api->Release();
    // A writer that unblock closed has fd -1, and then there is no pipe left to check.
    if (!written || writer.fd == -1) continue;
    char left[sizeof kLine] = {};
    // The full line is still in the pipe, which shows the factory read none of it.
    EXPECT_EQ(read(writer.fd, left, sizeof left), static_cast<ssize_t>(sizeof kLine - 1));
    EXPECT_STREQ(left, kLine);
    close(writer.fd);
  }
}

TEST_F(ApiConfig, WithoutConfigNoDailyLogUntilOpenApiLog) {
  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  EXPECT_FALSE(std::ifstream(dailyLogName()).good());
  // An empty name is refused; a real name then opens the log at level 3 even without a
  // configuration.
  EXPECT_EQ(api->OpenApiLog(""), -1);
  EXPECT_EQ(api->OpenApiLog("mine.log"), 0);
  EXPECT_EQ(levelOf(api), 3u);
  api->Release();
  const std::string text = readFile("mine.log");
  EXPECT_NE(text.find(" \n====================================\r\n"), std::string::npos);
  EXPECT_NE(text.find("trade api v1.16.16.10 log created at ["), std::string::npos);
  EXPECT_NE(text.find("Release TraderApi"), std::string::npos);
}

TEST_F(ApiConfig, OpenApiLogKeepsTheDailyFile) {
  struct Case {
    const char* config;
    const char* name;
    int result;
    unsigned levelAfter;
  };
  // With the daily log already open, a named log is never created (see the check after Release);
  // success raises the level to 3, and an empty name fails and leaves level 2.
  const Case cases[] = {
      {"loglevel=3\n", "other.log", 0, 3},
      {"loglevel=3\n", "", -1, 2},
      {"loglevel=1\n", "other.log", 0, 3},
  };
  for (const Case& c : cases) {
    writeConfig(c.config);
    KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
    EXPECT_EQ(api->OpenApiLog(c.name), c.result) << c.config << c.name;
    EXPECT_EQ(levelOf(api), c.levelAfter);
    api->Release();
    EXPECT_FALSE(std::ifstream("other.log").good());
  }
  // The daily banner carries no version text, unlike the banner from OpenApiLog.
  EXPECT_NE(readFile(dailyLogName()).find("trade api log created at ["), std::string::npos);
}

TEST_F(ApiConfig, DailyLogPlantedAsALinkIsNotFollowed) {
  hostile_files::WritePrecious("victim");
  // The daily log name is planted as a link to the victim; the log must stay closed and the victim
  // keep its contents.
  ASSERT_EQ(symlink("victim", dailyLogName().c_str()), 0);
  writeConfig("loglevel=1\n");
  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  EXPECT_FALSE(session(api)->log_.isOpen());
  api->Release();
  EXPECT_TRUE(hostile_files::HoldsPrecious("victim"));
}

// The application names its own log: links are followed and whatever takes appended lines
// is used; only what cannot be a log is refused, and at once (a fifo that nobody reads
// would otherwise hold the open for ever).
TEST_F(ApiConfig, OpenApiLogUsesWhatTheApplicationNames) {
  struct Case {
    std::string name;
    int result;
    std::string holdsBanner;  // the file that then holds the banner, if any
  };
  // The fixtures are a regular file with content, a link to it, a dangling link, a directory and a
  // fifo that has no reader.
  hostile_files::WriteContent("target.log", "first\n");
  ASSERT_EQ(symlink("target.log", "linked.log"), 0);
  ASSERT_EQ(symlink("created.log", "dangling.log"), 0);
  ASSERT_EQ(mkdir("directory.log", 0777), 0);
  ASSERT_EQ(mkfifo("unread.fifo", 0666), 0);
  std::vector<Case> cases = {
      {"/dev/null", 0, ""},
      {"/dev/stdout", 0, ""},
      {"linked.log", 0, "target.log"},
      {"dangling.log", 0, "created.log"},
      {"directory.log", -1, ""},
      {"unread.fifo", -1, ""},
  };
  std::string skipped;
  // Kinds that MayMake refuses are collected in skipped and reported after all other cases have
  // been checked.
  for (const hostile_files::PlainFile& file : hostile_files::kPlainFiles) {
    if (!hostile_files::MayMake(file)) {
      skipped += std::string(" [") + file.name + "]";
      continue;
    }
    // The index keeps names unique: with six fixed cases, the first plain file is plain6.log.
    const std::string name = "plain" + std::to_string(cases.size()) + ".log";
    ASSERT_EQ(file.make(name, "first\n"), "") << file.name;
    cases.push_back({name, 0, name});
  }
  for (const Case& c : cases) {
    KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
    EXPECT_EQ(api->OpenApiLog(c.name.c_str()), c.result) << c.name;
    // No configuration exists here, so a failed open leaves the level at 0.
    EXPECT_EQ(levelOf(api), c.result == 0 ? 3u : 0u) << c.name;
    api->Release();
    if (c.holdsBanner.empty()) continue;
    const std::string text = readFile(c.holdsBanner);
    EXPECT_NE(text.find("trade api v1.16.16.10 log created at ["), std::string::npos) << c.name;
    // The banner is appended after the existing first line, except in created.log, which the
    // dangling link makes new.
    EXPECT_EQ(text.rfind("first\n", 0) == 0, c.holdsBanner != "created.log") << c.name;
  }
  if (!skipped.empty()) GTEST_SKIP() << "needs root, not checked:" << skipped;
}

// A fifo that is read is a log like any other.
TEST_F(ApiConfig, OpenApiLogWritesToAFifoThatIsRead) {
  ASSERT_EQ(mkfifo("read.fifo", 0666), 0);
  // The reader is opened first and without blocking, so OpenApiLog finds a reader and its open for
  // writing can succeed.
  const int reader = open("read.fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_NE(reader, -1);
  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  EXPECT_EQ(api->OpenApiLog("read.fifo"), 0);
  api->Release();
  char text[4096] = {};
  // One byte is kept back so the buffer stays NUL-terminated for strstr.
  ASSERT_GT(read(reader, text, sizeof text - 1), 0);
  close(reader);
  EXPECT_NE(std::strstr(text, "trade api v1.16.16.10 log created at ["), nullptr) << text;
}

TEST_F(ApiConfig, ResumeModeAndVersion) {
  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  EXPECT_EQ(session(api)->m_nResumeType.load(), 2);
  for (int mode : {0, 1, 2, 7, -1}) {
    api->SubscribePrivateTopic(static_cast<KORVASTRADOAPI::KORVA_TE_RESUME_TYPE>(mode));
    // Because 2 is the last valid mode set before 7 and -1, the check cannot tell whether an
    // out-of-range mode is ignored or reset to 2.
    EXPECT_EQ(session(api)->m_nResumeType.load(), mode >= 0 && mode <= 2 ? mode : 2);
  }
  api->Release();
  int major = 0;
  int minor = 0;
  // major is the first field and minor the last field of the version text.
  EXPECT_STREQ(KORVATraderApi::GetVersion(major, minor), "v1.16.16.10");
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 10);
}

TEST_F(ApiConfig, FreshSessionStartsAsSpecifiedAndRepeatsCleanly) {
  // Twenty create and release rounds must each start from the same initial values.
  for (int round = 0; round < 20; ++round) {
    KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
    CSessionHandle* sh = session(api);
    EXPECT_EQ(sh->m_sessionID.load(), -1);
    EXPECT_EQ(sh->m_minQryGapTime.load(), 985);
    EXPECT_EQ(sh->m_tdObjectPool.size(), 1023u);
    EXPECT_EQ(sh->m_connectStatus.load(), EN_DISCONNECT);
    api->Release();
  }
}

}  // namespace
