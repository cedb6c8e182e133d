/*
 * Checks the logging runtime: which levels get written, how an over-long line is cut, output to
 * standard output and to a file, and the SIGPIPE report. LogCapture sets the minimum level and
 * collects the written lines, and isStamped checks that a line is the stamp followed by the given
 * text. The file tests show that an existing log file is first moved aside under a stamped backup
 * name before logging goes into a fresh one.
 */
#include "runtime/log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using runtime_test::isStamped;
using runtime_test::LogCapture;
using runtime_test::matchesShape;

constexpr std::size_t kMaxLineChars = 4095;

struct LevelCase {
  int level;
  bool written;
};

class LogLevelRule : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevelRule, WritesOnlyAboveTheMinimum) {
  LogCapture capture(7);
  LOG(GetParam().level, "msg %d", 42);
  const std::vector<std::string> lines = capture.lines();
  ASSERT_EQ(lines.size(), GetParam().written ? 1u : 0u);
  if (GetParam().written) {
    EXPECT_TRUE(isStamped(lines[0], "msg 42")) << lines[0];
  }
}

// With minimum 7, levels 8 and 9 are written while 0, 6 and 7 are not, so only levels strictly
// above the minimum pass.
INSTANTIATE_TEST_SUITE_P(Levels, LogLevelRule,
                         ::testing::Values(LevelCase{0, false}, LevelCase{6, false}, LevelCase{7, false},
                                           LevelCase{8, true}, LevelCase{9, true}));

TEST(Log, CutsALongMessageToTheLineLimit) {
  LogCapture capture(0);
  const std::string longText(5000, 'x');
  LOG(9, "%s", longText.c_str());
  const std::vector<std::string> lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  const std::string stamp(runtime_test::kStampShape);
  // Stamp and message together fill 4095 characters, so of the 5000 x characters only 4095 minus
  // the stamp length remain.
  EXPECT_TRUE(isStamped(lines[0], std::string(kMaxLineChars - stamp.size(), 'x')));
}

TEST(Log, StandardOutputEndsEachLineWithCrLf) {
  // Selects standard output with minimum 7, so the LOG(7) below is dropped and the capture holds a
  // single line.
  ASSERT_TRUE(set_log_out_conf(7, __printf));
  ::testing::internal::CaptureStdout();
  LOG(8, "to stdout");
  LOG(7, "dropped");
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Restores the default output so that later tests do not write to standard output.
  set_log_out_func(0, nullptr);
  EXPECT_TRUE(isStamped(out, "to stdout\r\n")) << out;
}

TEST(Log, UnknownSelectorSetsTheLevelButKeepsTheOutput) {
  LogCapture capture(0);
  // Selector 4 names no output, so the call returns false. The minimum still becomes 5, which
  // drops LOG(5) while LOG(6) reaches the capture.
  EXPECT_FALSE(set_log_out_conf(5, 4));
  LOG(5, "at five");
  LOG(6, "at six");
  const std::vector<std::string> lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(isStamped(lines[0], "at six"));
}

// Runs in a fresh directory that is the working directory meanwhile, so that short
// relative names can be used.
class Out2File : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the new directory's name.
    char pattern[] = "/tmp/korva_out2_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Closes the log file and resets the output before the directory is removed, so a failing test
    // leaves nothing open for the next one.
    out2_destroy();
    set_log_out_func(0, nullptr);
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  // Names in the directory other than `name`.
  std::vector<std::string> othersThan(const std::string& name) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename() != name) {
        names.push_back(entry.path().filename().string());
      }
    }
    return names;
  }

  fs::path dir_;
  fs::path previous_;
};

struct RenameCase {
  const char* name;
  const char* backupShape;  // '9' for any digit
};

class Out2Rename : public Out2File, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(Out2Rename, MovesAnExistingFileAsideAndStartsAnEmptyOne) {
  const std::string name = GetParam().name;
  write(name, "old\n");
  ASSERT_TRUE(out2_create(name.c_str()));
  ASSERT_TRUE(set_log_out_conf(0, __write_file));
  LOG(1, "fresh");
  out2_destroy();

  EXPECT_TRUE(isStamped(read(name), "fresh\r\n"));
  const std::vector<std::string> others = othersThan(name);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_TRUE(matchesShape(others[0], GetParam().backupShape)) << others[0];
  EXPECT_EQ(read(others[0]), "old\n");
}

// The backup name is the part before .log, a dash, eight digits, an underscore, six digits and
// .log. Names without .log, such as abcd and abc, get .log added.
INSTANTIATE_TEST_SUITE_P(Names, Out2Rename,
                         ::testing::Values(RenameCase{"trade.log", "trade-99999999_999999.log"},
                                           RenameCase{"abcd", "abcd-99999999_999999.log"},
                                           RenameCase{"abc", "abc-99999999_999999.log"}));

TEST_F(Out2File, CreatesWithoutRenamingWhenNothingExists) {
  ASSERT_TRUE(out2_create("new.log"));
  EXPECT_TRUE(fs::exists("new.log"));
  EXPECT_TRUE(othersThan("new.log").empty());
}

TEST_F(Out2File, RefusesAPathOf512CharactersAndStaysClosed) {
  ASSERT_TRUE(out2_create("first.log"));
  // The 512-character path fails, and the file opened before is closed as well, so the LOG below
  // writes nothing into first.log.
  EXPECT_FALSE(out2_create(std::string(512, 'p').c_str()));
  ASSERT_TRUE(set_log_out_conf(0, __write_file));
  LOG(1, "nowhere");
  EXPECT_EQ(read("first.log"), "");
}

struct SigpipeCase {
  void (*before)(int);
  const char* outcome;
};

void customHandler(int) {}

class SigpipeReport : public ::testing::TestWithParam<SigpipeCase> {};

TEST_P(SigpipeReport, IgnoresSigpipeAndNamesThePreviousDisposition) {
  // Sets the disposition the report should name before the call under test replaces it with
  // SIG_IGN.
  signal(SIGPIPE, GetParam().before);
  LogCapture capture(0);
  ignore_sigpipe_and_log(42);
  struct sigaction now = {};
  sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  const std::vector<std::string> lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(isStamped(lines[0], std::string("L42 apr_signal SIGPIPE ") + GetParam().outcome + "\n")) << lines[0];
}

// The default and the ignore dispositions are each named in the message, while any other handler
// is reported as error; in every case SIGPIPE ends up ignored.
INSTANTIATE_TEST_SUITE_P(Dispositions, SigpipeReport,
                         ::testing::Values(SigpipeCase{SIG_DFL, "done,org action is defaut"},
                                           SigpipeCase{SIG_IGN, "done,org action is ignore"},
                                           SigpipeCase{customHandler, "error"}));

}  // namespace
