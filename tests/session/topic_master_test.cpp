// Flow files: creation, repair, sharing, refusal of unsafe names, the file-only path, files
// that other users can change, and the bounds of open files and mappings.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "session/session_handle.h"
#include "session/topic_master.h"
#include "session/use_order.h"
#include "support/hostile_files.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

const Bytes kFresh = {1, 0, 0, 0, 0, 0};

using korva_test::TempDir;

Bytes readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

fs::path flowFile(const std::string& dir, const std::string& account) {
  return fs::path(dir) / ("KTRADE_" + account + ".dat");
}

std::size_t openDescriptors() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

mode_t currentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Sets the process's umask for the life of the object.
class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : before_(umask(mask)) {}
  ~UmaskScope() { umask(before_); }
  UmaskScope(const UmaskScope&) = delete;
  UmaskScope& operator=(const UmaskScope&) = delete;

 private:
  mode_t before_;
};

// Whether the process maps the file, as the system lists the process's mappings.
bool mappedInProcess(const fs::path& path) {
  const std::string name = fs::canonical(path).string();
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.size() > name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0) return true;
  }
  return false;
}

// Lets other users reach the files of a directory (a fresh one is the creator's alone).
constexpr fs::perms kReachableByAll = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec;

// Counts the opens of files in one directory (of the directory itself too), as the system
// reports them: nothing that the library could leave out of a count of its own.
class OpenCounter {
 public:
  explicit OpenCounter(const std::string& dir) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    watching_ = fd_ != -1 && inotify_add_watch(fd_, dir.c_str(), IN_OPEN) != -1;
  }
  ~OpenCounter() {
    if (fd_ != -1) close(fd_);
  }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  bool watching() const { return watching_; }

  // The opens since the last call; an overflow of the system's queue counts as one more.
  std::size_t take() {
    alignas(inotify_event) char buffer[4096];
    std::size_t events = 0;
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got; at += static_cast<ssize_t>(sizeof(inotify_event) + eventAt(buffer, at).len)) {
        ++events;
      }
    }
    return events;
  }

 private:
  static const inotify_event& eventAt(const char* buffer, ssize_t at) {
    return *reinterpret_cast<const inotify_event*>(buffer + at);
  }

  int fd_;
  bool watching_ = false;
};

struct Access {
  const char* name;
  KORVATopicMaster::Access access;
};
const Access kAccesses[] = {{"mapped", KORVATopicMaster::Access::kMapped},
                            {"file_only", KORVATopicMaster::Access::kFileOnly}};

class FlowFiles : public ::testing::TestWithParam<Access> {
 protected:
  TempDir dir;
};

}  // namespace

TEST_P(FlowFiles, FirstNumberCreatesTheDirectoryAndTheSixByteFile) {
  const std::string flowDir = dir.path() + "/flow";
  {
    KORVATopicMaster topics(flowDir.c_str(), GetParam().access);
    topics.SetPriTopicID(5, "12345");
  }
  struct stat info {};
  ASSERT_EQ(stat(flowDir.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0775 & ~currentUmask());
  EXPECT_EQ(readFile(flowFile(flowDir, "12345")), (Bytes{1, 0, 5, 0, 0, 0}));
}

TEST_P(FlowFiles, NumbersReadBackAfterEveryWrite) {
  KORVATopicMaster topics(dir.path().c_str(), GetParam().access);
  for (int number : {5, 6, 70000}) {
    topics.SetPriTopicID(number, "000000012345");
    for (int reading = 0; reading < 2; ++reading) {
      int got = 0;
      EXPECT_TRUE(topics.GetPriTopicID(got, "000000012345"));
      EXPECT_EQ(got, number);
    }
  }
  KORVATopicMaster later(dir.path().c_str(), GetParam().access);
  int got = 0;
  EXPECT_TRUE(later.GetPriTopicID(got, "000000012345"));
  EXPECT_EQ(got, 70000);
}

TEST_P(FlowFiles, DamagedFilesAreRewrittenAndReadAsZero) {
  const std::vector<Bytes> damaged = {{}, {1, 0, 9}, {2, 0, 9, 0, 0, 0}, {0, 0, 9, 0, 0, 0, 0}};
  for (const Bytes& content : damaged) {
    writeFile(flowFile(dir.path(), "77"), content);
    KORVATopicMaster topics(dir.path().c_str(), GetParam().access);
    int got = -5;
    EXPECT_TRUE(topics.GetPriTopicID(got, "77"));
    EXPECT_EQ(got, 0);
    EXPECT_EQ(readFile(flowFile(dir.path(), "77")), kFresh);
  }
}

TEST_P(FlowFiles, SecondByteSurvivesOnlyWhenReadBeforeTheWrite) {
  writeFile(flowFile(dir.path(), "7"), {1, 7, 9, 0, 0, 0});
  writeFile(flowFile(dir.path(), "8"), {1, 7, 9, 0, 0, 0});
  KORVATopicMaster topics(dir.path().c_str(), GetParam().access);
  int got = 0;
  EXPECT_TRUE(topics.GetPriTopicID(got, "7"));
  EXPECT_EQ(got, 9);
  topics.SetPriTopicID(10, "7");
  topics.SetPriTopicID(10, "8");
  EXPECT_EQ(readFile(flowFile(dir.path(), "7")), (Bytes{1, 7, 10, 0, 0, 0}));
  EXPECT_EQ(readFile(flowFile(dir.path(), "8")), (Bytes{1, 0, 10, 0, 0, 0}));
}

TEST_P(FlowFiles, TwoManagersOnOneDirectoryShareTheFile) {
  KORVATopicMaster first(dir.path().c_str(), GetParam().access);
  KORVATopicMaster second(dir.path().c_str(), GetParam().access);
  int got = 0;
  first.SetPriTopicID(7, "42");
  EXPECT_TRUE(second.GetPriTopicID(got, "42"));
  EXPECT_EQ(got, 7);
  second.SetPriTopicID(8, "42");
  EXPECT_TRUE(first.GetPriTopicID(got, "42"));
  EXPECT_EQ(got, 8);
}

TEST_P(FlowFiles, AccountsThatCouldLeaveTheDirectoryGetNoFile) {
  const std::string outside = dir.path() + "/outside";
  const std::string flowDir = dir.path() + "/flow";
  fs::create_directory(outside);
  fs::create_directory(flowDir);
  KORVATopicMaster topics(flowDir.c_str(), GetParam().access);
  const char overlong[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', '3'};  // no NUL
  const std::vector<std::string> accounts = {"../outside/x", "a/b", "ab.c", "..", "a b", "12\r\n", "\xe4\xb8\xad"};
  for (const std::string& account : accounts) {
    topics.SetPriTopicID(3, account.c_str());
    int got = -1;
    EXPECT_FALSE(topics.GetPriTopicID(got, account.c_str())) << account;
    EXPECT_EQ(got, -1);
  }
  std::string unterminated(overlong, sizeof overlong);
  unterminated += "4";  // 14 characters: longer than any account
  topics.SetPriTopicID(3, unterminated.c_str());
  EXPECT_TRUE(fs::is_empty(flowDir));
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_TRUE(KORVATopicMaster::IsFileSafeAccount("Ab0123456789"));
}

TEST_P(FlowFiles, EveryAccountKeepsItsNumberWhileOpenFilesStayBounded) {
  KORVATopicMaster topics(dir.path().c_str(), GetParam().access);
  const std::size_t fdsBefore = openDescriptors();
  constexpr int kAccounts = 200;
  for (int n = 1; n <= kAccounts; ++n) {
    topics.SetPriTopicID(n, std::to_string(n).c_str());
    ASSERT_LE(topics.OpenFileCount(), KORVATopicMaster::kMaxOpenFiles);
  }
  EXPECT_LE(openDescriptors(), fdsBefore + KORVATopicMaster::kMaxOpenFiles);
  EXPECT_EQ(topics.MappingCount(), GetParam().access == KORVATopicMaster::Access::kMapped ? std::size_t{kAccounts} : 0);
  for (int n = 1; n <= kAccounts; ++n) {
    int got = 0;
    EXPECT_TRUE(topics.GetPriTopicID(got, std::to_string(n).c_str())) << n;
    EXPECT_EQ(got, n);
  }
  topics.SetPriTopicID(1000, "1");  // closed long ago, opened again
  KORVATopicMaster later(dir.path().c_str(), GetParam().access);
  for (int n = 1; n <= kAccounts; ++n) {
    int got = 0;
    EXPECT_TRUE(later.GetPriTopicID(got, std::to_string(n).c_str())) << n;
    EXPECT_EQ(got, n == 1 ? 1000 : n);
  }
  EXPECT_LE(topics.OpenFileCount(), KORVATopicMaster::kMaxOpenFiles);
}

// Ids of letters and digits that the front chooses, some differing only in case: each keeps
// its own number, written and read in any order, through files closed and opened again.
TEST_P(FlowFiles, ManyChosenAccountsEachKeepTheirNumber) {
  constexpr int kPairs = 300;
  constexpr int kUpperOffset = 100000;
  const auto number = [](const std::string& account) {
    return std::stoi(account.substr(1)) + (account[0] == 'X' ? kUpperOffset : 0);
  };
  std::vector<std::string> accounts;
  for (int n = 1; n <= kPairs; ++n) {
    accounts.push_back("x" + std::to_string(n) + "Z");
    accounts.push_back("X" + std::to_string(n) + "Z");
  }
  KORVATopicMaster topics(dir.path().c_str(), GetParam().access);
  for (const std::string& account : accounts) topics.SetPriTopicID(number(account), account.c_str());
  for (auto it = accounts.rbegin(); it != accounts.rend(); ++it) {
    int got = 0;
    EXPECT_TRUE(topics.GetPriTopicID(got, it->c_str())) << *it;
    ASSERT_EQ(got, number(*it)) << *it;
  }
  constexpr std::size_t kRewriteStep = 7;
  constexpr int kRewritten = 1000000;
  for (std::size_t i = 0; i < accounts.size(); i += kRewriteStep) {
    topics.SetPriTopicID(kRewritten + number(accounts[i]), accounts[i].c_str());
  }
  KORVATopicMaster later(dir.path().c_str(), GetParam().access);
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    int got = 0;
    EXPECT_TRUE(later.GetPriTopicID(got, accounts[i].c_str())) << accounts[i];
    ASSERT_EQ(got, number(accounts[i]) + (i % kRewriteStep == 0 ? kRewritten : 0)) << accounts[i];
  }
  EXPECT_LE(topics.OpenFileCount(), KORVATopicMaster::kMaxOpenFiles);
  EXPECT_LE(later.OpenFileCount(), KORVATopicMaster::kMaxOpenFiles);
}

TEST_P(FlowFiles, AFloodOfReportsPrintsNothing) {
  KORVATopicMaster topics(dir.path().c_str(), GetParam().access);
  ::testing::internal::CaptureStdout();
  for (int n = 1; n <= 3000; ++n) {
    topics.SetPriTopicID(n, std::to_string(n).c_str());
    topics.SetPriTopicID(n, ("bad/" + std::to_string(n)).c_str());
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_P(FlowFiles, EachFailurePrintsOncePerFileAndKind) {
  struct Case {
    const char* name;
    std::string (*flowDir)(const std::string& scratch);
    std::vector<std::pair<std::string, std::size_t>> printed;  // text, lines
  };
  const Case cases[] = {
      {"directory cannot be made",
       [](const std::string& scratch) { return scratch + "/missing/flow"; },
       {{"@korva create flow file dir failed", 1}, {"@korva open write file failed", 3}}},
      {"file names taken by directories",
       [](const std::string& scratch) {
         for (const char* account : {"1", "2", "3"}) fs::create_directories(flowFile(scratch, account));
         return scratch;
       },
       {{"@korva check file [", 3}, {"@korva open write file failed", 3}}},
  };
  for (const Case& c : cases) {
    TempDir scratch;
    KORVATopicMaster topics(c.flowDir(scratch.path()).c_str(), GetParam().access);
    ::testing::internal::CaptureStdout();
    for (int report = 1; report <= 20; ++report) {
      for (const char* account : {"1", "2", "3"}) topics.SetPriTopicID(report, account);
    }
    const std::string printed = ::testing::internal::GetCapturedStdout();
    std::size_t lines = 0;
    for (const auto& [text, count] : c.printed) {
      EXPECT_EQ(countOf(printed, text), count) << c.name << ": " << text << "\n" << printed;
      lines += count;
    }
    EXPECT_EQ(countOf(printed, "\n"), lines) << c.name << "\n" << printed;
  }
}

TEST_P(FlowFiles, PlantedFilesAreNeitherFollowedNorChanged) {
  for (const hostile_files::Plant& plant : hostile_files::kPlants) {
    if (!hostile_files::MayPlant(plant)) continue;
    TempDir scratch;
    const std::string victim = scratch.path() + "/outside/victim";
    fs::create_directory(scratch.path() + "/outside");
    hostile_files::WritePrecious(victim);
    const std::string flowDir = scratch.path() + "/flow";
    fs::create_directory(flowDir);
    const std::string watched = plant.plant(flowFile(flowDir, "77").string(), victim);

    KORVATopicMaster topics(flowDir.c_str(), GetParam().access);
    ::testing::internal::CaptureStdout();
    int got = -5;
    EXPECT_FALSE(topics.GetPriTopicID(got, "77")) << plant.name;
    EXPECT_EQ(got, -5) << plant.name;
    topics.SetPriTopicID(9, "77");
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(hostile_files::Untouched(watched, victim)) << plant.name;
    EXPECT_EQ(topics.OpenFileCount(), 0u) << plant.name;
  }
}

// A flow file that someone else owns or that a backup linked elsewhere still holds the
// account's number: losing it would make the next resume login replay the whole flow.
TEST_P(FlowFiles, PlainFilesMadeByOthersKeepTheirNumber) {
  std::string skipped;
  for (const hostile_files::PlainFile& file : hostile_files::kPlainFiles) {
    if (!hostile_files::MayMake(file)) {
      skipped += std::string(" [") + file.name + "]";
      continue;
    }
    TempDir scratch;
    const fs::path path = flowFile(scratch.path(), "77");
    ASSERT_EQ(file.make(path.string(), std::string("\1\0\11\0\0\0", kFresh.size())), "") << file.name;
    KORVATopicMaster topics(scratch.path().c_str(), GetParam().access);
    ::testing::internal::CaptureStdout();
    int got = 0;
    EXPECT_TRUE(topics.GetPriTopicID(got, "77")) << file.name;
    EXPECT_EQ(got, 9) << file.name;
    topics.SetPriTopicID(10, "77");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << file.name;
    EXPECT_EQ(readFile(path), (Bytes{1, 0, 10, 0, 0, 0})) << file.name;
  }
  if (!skipped.empty()) GTEST_SKIP() << "needs root, not checked:" << skipped;
}

TEST_P(FlowFiles, UncreatableDirectoryIsReportedAndRetried) {
  const std::string parent = dir.path() + "/missing";
  const std::string flowDir = parent + "/flow";
  KORVATopicMaster topics(flowDir.c_str(), GetParam().access);
  ::testing::internal::CaptureStdout();
  topics.SetPriTopicID(4, "55");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("@korva create flow file dir failed: " + flowDir), std::string::npos) << printed;
  EXPECT_FALSE(fs::exists(flowDir));
  fs::create_directory(parent);
  topics.SetPriTopicID(6, "55");
  EXPECT_EQ(readFile(flowFile(flowDir, "55")), (Bytes{1, 0, 6, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Access, FlowFiles, ::testing::ValuesIn(kAccesses),
                         [](const ::testing::TestParamInfo<Access>& info) { return std::string(info.param.name); });

namespace {

constexpr char kCutAccount[] = "77";
constexpr int kNumberBeforeCut = 10;
constexpr int kNumberAfterCut = 11;
constexpr int kUnread = -5;
// Exit codes of a child that stores numbers around a cut.
enum CutOutcome { kSurvived = 0, kNotCut = 2, kWrongNumber = 3, kNotSwitched = 4 };
// An application's user, and its group, which another user (hostile_files::kOtherUser)
// shares; neither needs a name.
constexpr uid_t kApplicationUser = 61001;
constexpr gid_t kSharedGroup = 61001;
// The umask that lets the group write what the process makes.
constexpr mode_t kGroupWritesMask = 002;

const std::string kHoldsNine("\1\0\11\0\0\0", kFresh.size());

// Stores a number, has another user cut the file (`cut`), and stores the next one. Runs in
// a child of its own: were the file mapped, the second store would kill it (SIGBUS).
template <typename Cut>
void storeCutStore(const std::string& dir, const Cut& cut) {
  KORVATopicMaster topics(dir.c_str());
  topics.SetPriTopicID(kNumberBeforeCut, kCutAccount);
  if (!cut()) std::exit(kNotCut);
  topics.SetPriTopicID(kNumberAfterCut, kCutAccount);
  std::exit(kSurvived);
}

void reportCutReport(const std::string& dir, const fs::path& path) {
  storeCutStore(dir, [&path] { return hostile_files::CutAsOtherUser(path.string()); });
}

// As reportCutReport, from an application that runs as kApplicationUser under umask 002;
// the other user of kSharedGroup cuts the file.
void reportCutReportAsGroupMember(const std::string& dir, const fs::path& path) {
  hostile_files::StandingCutter groupMate(hostile_files::kOtherUser, kSharedGroup, path.string());
  if (!hostile_files::BecomeUser(kApplicationUser, kSharedGroup)) std::exit(kNotSwitched);
  umask(kGroupWritesMask);
  storeCutStore(dir, [&groupMate] { return groupMate.Cut(); });
}

// Flow folders where the files that the library makes come out writable by another user.
// Each returns "" or why it cannot be made here.
std::string withDefaultAclForOtherUser(const std::string& dir) {
  const int error = hostile_files::LetUserWriteNewFiles(dir, hostile_files::kOtherUser);
  if (error == EOPNOTSUPP) return "the file system refuses ACLs";
  EXPECT_EQ(error, 0) << std::strerror(error);
  return error == 0 ? "" : std::strerror(error);
}

std::string ownedByApplicationUser(const std::string& dir) {
  const bool handed = chown(dir.c_str(), kApplicationUser, kSharedGroup) == 0;
  EXPECT_TRUE(handed) << std::strerror(errno);
  return handed ? "" : "chown failed";
}

// As reportCutReport, with a login read of the cut file (nothing to read) before the next
// number, which is then read back.
void reportCutLoginRead(const std::string& dir, const fs::path& path) {
  KORVATopicMaster topics(dir.c_str());
  topics.SetPriTopicID(kNumberBeforeCut, kCutAccount);
  if (!hostile_files::CutAsOtherUser(path.string())) std::exit(kNotCut);
  int got = kUnread;
  topics.GetPriTopicID(got, kCutAccount);
  if (got != kUnread) std::exit(kWrongNumber);
  topics.SetPriTopicID(kNumberAfterCut, kCutAccount);
  const bool read = topics.GetPriTopicID(got, kCutAccount);
  std::exit(read && got == kNumberAfterCut ? kSurvived : kWrongNumber);
}

// Files that another user may change: making them, and cutting them as that user, needs root.
class FlowFileOfOthers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root: files of another user";
    fs::permissions(dir.path(), kReachableByAll);
  }

  // A fresh directory, holding the account's file as `file` makes it.
  fs::path makeFlowFile(const hostile_files::ChangeableFile& file) {
    const fs::path path = flowFile(dir.path(), kCutAccount);
    fs::remove(path);
    EXPECT_EQ(file.make(path.string(), kHoldsNine), "") << file.name;
    return path;
  }

  TempDir dir;
};
// The cuts run in children of their own, which die if the library maps the file.
using FlowFileOfOthersDeathTest = FlowFileOfOthers;

}  // namespace

TEST_F(FlowFileOfOthersDeathTest, CutBetweenTwoReportsIsWrittenAgain) {
  for (const hostile_files::ChangeableFile& file : hostile_files::kChangeableFiles) {
    const fs::path path = makeFlowFile(file);
    EXPECT_EXIT(reportCutReport(dir.path(), path), ::testing::ExitedWithCode(kSurvived), "") << file.name;
    EXPECT_EQ(readFile(path), (Bytes{1, 0, kNumberAfterCut, 0, 0, 0})) << file.name;
  }
}

// Files that the library makes itself but another user may write: through a default ACL
// of the flow folder, or through the application's group under umask 002 when another
// user shares that group. Cut between two reports, they are written again.
TEST_F(FlowFileOfOthersDeathTest, MadeWritableForAnotherUserCutBetweenTwoReportsIsWrittenAgain) {
  struct Case {
    const char* name;
    std::string (*prepare)(const std::string& dir);
    void (*report)(const std::string& dir, const fs::path& path);
  };
  const Case cases[] = {
      {"flow folder whose default ACL lets another user write", withDefaultAclForOtherUser, reportCutReport},
      {"application under umask 002 in a group that another user shares", ownedByApplicationUser,
       reportCutReportAsGroupMember},
  };
  std::string skipped;
  for (const Case& c : cases) {
    TempDir scratch;
    fs::permissions(scratch.path(), kReachableByAll);
    const std::string unavailable = c.prepare(scratch.path());
    if (!unavailable.empty()) {
      skipped += std::string(" [") + c.name + ": " + unavailable + "]";
      continue;
    }
    const fs::path path = flowFile(scratch.path(), kCutAccount);
    EXPECT_EXIT(c.report(scratch.path(), path), ::testing::ExitedWithCode(kSurvived), "") << c.name;
    EXPECT_EQ(readFile(path), (Bytes{1, 0, kNumberAfterCut, 0, 0, 0})) << c.name;
  }
  if (!skipped.empty()) GTEST_SKIP() << "not checked:" << skipped;
}

TEST_F(FlowFileOfOthersDeathTest, CutBeforeALoginReadIsWrittenAgain) {
  for (const hostile_files::ChangeableFile& file : hostile_files::kChangeableFiles) {
    const fs::path path = makeFlowFile(file);
    EXPECT_EXIT(reportCutLoginRead(dir.path(), path), ::testing::ExitedWithCode(kSurvived), "") << file.name;
    EXPECT_EQ(readFile(path), (Bytes{1, 0, kNumberAfterCut, 0, 0, 0})) << file.name;
  }
}

// Such files are never mapped, also after they were closed to make room and opened again.
TEST_F(FlowFileOfOthers, AreUsedWithoutAMappingAcrossReopens) {
  constexpr int kAccounts = static_cast<int>(KORVATopicMaster::kMaxOpenFiles) + 36;
  constexpr int kSecondRound = 1000;
  for (const hostile_files::ChangeableFile& file : hostile_files::kChangeableFiles) {
    TempDir scratch;
    for (int n = 1; n <= kAccounts; ++n) {
      ASSERT_EQ(file.make(flowFile(scratch.path(), std::to_string(n)).string(), kHoldsNine), "") << file.name;
    }
    KORVATopicMaster topics(scratch.path().c_str());
    for (int round : {0, kSecondRound}) {
      for (int n = 1; n <= kAccounts; ++n) topics.SetPriTopicID(round + n, std::to_string(n).c_str());
    }
    EXPECT_LE(topics.OpenFileCount(), KORVATopicMaster::kMaxOpenFiles) << file.name;
    EXPECT_EQ(topics.MappingCount(), 0u) << file.name;
    for (int n = 1; n <= kAccounts; ++n) {
      EXPECT_FALSE(mappedInProcess(flowFile(scratch.path(), std::to_string(n)))) << file.name << " " << n;
      int got = 0;
      EXPECT_TRUE(topics.GetPriTopicID(got, std::to_string(n).c_str())) << file.name << " " << n;
      ASSERT_EQ(got, kSecondRound + n) << file.name;
    }
  }
}

// Files that nobody but their owner, the process's user, can write stay mapped, so that
// storing a number costs no system call: the files the library makes under umask 022. A
// file that its group may write, even the process's own group, goes through its
// descriptor: other users may share that group.
TEST(FlowFileMappings, OnlyFilesNobodyButTheOwnerCanWriteAreMapped) {
  struct Case {
    const char* name;
    mode_t mask;
    bool madeBefore;
    bool mapped;
  };
  const Case cases[] = {{"made under umask 022", 022, false, true},
                        {"made under umask 002", 002, false, false},
                        {"own file that the process's group may write", 022, true, false}};
  for (const Case& c : cases) {
    TempDir scratch;
    const fs::path path = flowFile(scratch.path(), "77");
    if (c.madeBefore) {
      writeFile(path, kFresh);
      ASSERT_EQ(chown(path.c_str(), geteuid(), getegid()), 0) << c.name;
      ASSERT_EQ(chmod(path.c_str(), hostile_files::kWritableByGroup), 0) << c.name;
    }
    const UmaskScope mask(c.mask);
    KORVATopicMaster topics(scratch.path().c_str());
    topics.SetPriTopicID(5, "77");
    EXPECT_EQ(topics.MappingCount(), c.mapped ? 1u : 0u) << c.name;
    EXPECT_EQ(mappedInProcess(path), c.mapped) << c.name;
    EXPECT_EQ(readFile(path), (Bytes{1, 0, 5, 0, 0, 0})) << c.name;
  }
}

// A client with many accounts: once every file is mapped, storing a number opens nothing,
// however many accounts the reports cycle over, while few files stay open.
TEST(FlowFileMappings, ReportsCyclingOverManyAccountsOpenNoFileAfterTheFirstRound) {
  TempDir dir;
  KORVATopicMaster topics(dir.path().c_str());
  OpenCounter opens(dir.path());
  ASSERT_TRUE(opens.watching());
  constexpr int kAccounts = 1000;
  constexpr int kRounds = 3;
  for (int n = 1; n <= kAccounts; ++n) topics.SetPriTopicID(n, std::to_string(n).c_str());
  EXPECT_GE(opens.take(), std::size_t{kAccounts});
  for (int round = 1; round <= kRounds; ++round) {
    for (int n = 1; n <= kAccounts; ++n) topics.SetPriTopicID(round * kAccounts + n, std::to_string(n).c_str());
  }
  for (int n = 1; n <= kAccounts; ++n) {
    int got = 0;
    EXPECT_TRUE(topics.GetPriTopicID(got, std::to_string(n).c_str())) << n;
    ASSERT_EQ(got, kRounds * kAccounts + n) << n;
  }
  EXPECT_EQ(opens.take(), 0u);
  EXPECT_LE(topics.OpenFileCount(), KORVATopicMaster::kMaxOpenFiles);
  KORVATopicMaster later(dir.path().c_str());
  for (int n = 1; n <= kAccounts; ++n) {
    int got = 0;
    EXPECT_TRUE(later.GetPriTopicID(got, std::to_string(n).c_str())) << n;
    ASSERT_EQ(got, kRounds * kAccounts + n) << n;
  }
}

// More accounts than mappings, on two objects sharing the directory: each object's oldest
// mappings and files are closed to make room, and opened again when their account comes
// back, and every number read is the last one that either object stored.
TEST(FlowFileMappings, TwoObjectsKeepEveryNumberAcrossEvictions) {
  TempDir dir;
  KORVATopicMaster first(dir.path().c_str());
  KORVATopicMaster second(dir.path().c_str());
  const std::size_t fdsBefore = openDescriptors();
  constexpr int kAccounts = static_cast<int>(KORVATopicMaster::kMaxMappings) + 100;
  constexpr int kSecondOffset = 1000000;
  const auto withinBounds = [](const KORVATopicMaster& topics) {
    return topics.OpenFileCount() <= KORVATopicMaster::kMaxOpenFiles &&
           topics.MappingCount() <= KORVATopicMaster::kMaxMappings;
  };
  const auto expectNumbers = [&](KORVATopicMaster& topics, int offset, const char* what) {
    for (int n = kAccounts; n >= 1; --n) {
      int got = 0;
      EXPECT_TRUE(topics.GetPriTopicID(got, std::to_string(n).c_str())) << what << " " << n;
      ASSERT_EQ(got, n + offset) << what << " " << n;
      ASSERT_TRUE(withinBounds(topics)) << what << " " << n;
    }
  };
  for (int n = 1; n <= kAccounts; ++n) {
    first.SetPriTopicID(n, std::to_string(n).c_str());
    ASSERT_TRUE(withinBounds(first)) << n;
  }
  EXPECT_EQ(first.MappingCount(), KORVATopicMaster::kMaxMappings);
  EXPECT_NO_FATAL_FAILURE(expectNumbers(second, 0, "second reads the first's"));
  for (int n = 1; n <= kAccounts; ++n) {
    second.SetPriTopicID(n + kSecondOffset, std::to_string(n).c_str());
    ASSERT_TRUE(withinBounds(second)) << n;
  }
  // The first object's newest mappings still stand; its oldest accounts are opened again.
  EXPECT_NO_FATAL_FAILURE(expectNumbers(first, kSecondOffset, "first reads the second's"));
  for (int n = 1; n <= kAccounts; ++n) first.SetPriTopicID(n, std::to_string(n).c_str());
  EXPECT_NO_FATAL_FAILURE(expectNumbers(second, 0, "second reads the first's again"));
  EXPECT_LE(openDescriptors(), fdsBefore + 2 * KORVATopicMaster::kMaxOpenFiles);
  KORVATopicMaster later(dir.path().c_str());
  EXPECT_NO_FATAL_FAILURE(expectNumbers(later, 0, "a later object"));
}

// The least recently used position comes first, whatever was added, used and removed.
TEST(UseOrderTest, OldestIsTheLeastRecentlyUsed) {
  UseOrder order;
  for (std::size_t position : {4, 0, 9, 2}) order.Add(position);
  EXPECT_EQ(order.Oldest(), 4u);
  order.Use(4);
  order.Use(7);  // not in the order: left out
  EXPECT_FALSE(order.Contains(7));
  EXPECT_EQ(order.Oldest(), 0u);
  order.Remove(0);
  order.Remove(0);
  EXPECT_EQ(order.Oldest(), 9u);
  order.Remove(9);
  order.Use(2);
  EXPECT_EQ(order.Oldest(), 4u);
  EXPECT_EQ(order.Size(), 2u);
  order.Remove(4);
  order.Remove(2);
  EXPECT_EQ(order.Size(), 0u);
  order.Add(2);
  EXPECT_EQ(order.Oldest(), 2u);
  EXPECT_TRUE(order.Contains(2));
}

TEST(FlowDirectory, EmptyTextMeansTheWorkingDirectory) {
  TempDir dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  {
    KORVATopicMaster topics("");
    topics.SetPriTopicID(3, "9");
  }
  fs::current_path(before);
  EXPECT_EQ(readFile(flowFile(dir.path(), "9")), (Bytes{1, 0, 3, 0, 0, 0}));
}

TEST(SessionTopicStore, StoresOnlyPositiveNumbersAndOnlyWithFlowFiles) {
  TempDir dir;
  CSessionHandle session;
  session.WtTopicID("1", 5);  // no manager: nothing happens
  session.m_topicMaster = new KORVATopicMaster(dir.path().c_str());
  session.WtTopicID("2", 0);
  session.WtTopicID("3", -4);
  EXPECT_TRUE(fs::is_empty(dir.path()));
  session.WtTopicID("4", 9);
  session.WtTopicID("4", 0);
  EXPECT_EQ(readFile(flowFile(dir.path(), "4")), (Bytes{1, 0, 9, 0, 0, 0}));
  session.WtTopicID("5", 1L << 40);
  EXPECT_EQ(readFile(flowFile(dir.path(), "5")), (Bytes{1, 0, 0xff, 0xff, 0xff, 0x7f}));
}
