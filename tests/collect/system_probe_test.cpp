// The probes and the report on the real system: as root, as an unprivileged user, and in
// UTS and network namespaces of the test's own where the machine allows them.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "collect/probe_commands.h"
#include "report_fixture.h"

using namespace collect_test;

namespace {

// The collection time is written at UTC+8, whatever TZ says.
constexpr std::time_t kUtcPlusEight = 8 * 60 * 60;

// gmtime_r on a time shifted by eight hours gives the same text the report writes, independent of
// TZ. The fixed-width format puts the most significant part first, so string order is time order.
std::string collectionTime(std::time_t now) {
  const std::time_t shifted = now + kUtcPlusEight;
  std::tm fields{};
  gmtime_r(&shifted, &fields);
  char text[TIME_LEN + 1];
  std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &fields);
  return text;
}

// Mirrors the report's cut of the release. It keeps OS_VSN_LEN bytes, and when the release reaches
// that length the last one becomes '*'. With a length of 5, as "@@@@*" in the report test shows,
// "5.15.0" becomes "5.15*".
std::string expectedKernelVersion() {
  utsname info{};
  uname(&info);
  std::string release = std::string(info.release).substr(0, OS_VSN_LEN);
  if (release.size() == OS_VSN_LEN) release.back() = '*';
  return release;
}

// The sealed report of this process: result, sealed text, and the error text left behind.
std::string reportParts() {
  // The extra zeroed byte keeps the sealed text terminated for std::string.
  char out[kLoginReportRoom + 1] = {};
  int realSize = 0;
  const int result = KorvaGetSysInfo(out, kLoginReportRoom, &realSize);
  // The three parts travel back from a child process as one joined text.
  return joinParts({std::to_string(result), std::string(out), std::string(g_errMsg)});
}

std::string dropToNobody() {
  // A process that is not root is already unprivileged, so there is nothing to change.
  if (getuid() != 0) return "";
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) return std::string(kSkipPrefix) + "no user 'nobody' on this machine";
  // Order matters: once setuid gives up root, setgroups and setgid would be refused.
  if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
    return std::string(kSkipPrefix) + "cannot change to user 'nobody': " + std::strerror(errno);
  return "";
}

TEST_F(SealedReportTest, RealMachineReportKeepsTheZoneAndCarriesTheMachine) {
  setenv("TZ", "Europe/London", 1);
  const std::string before = collectionTime(std::time(nullptr));
  char out[kLoginReportRoom + 1] = {};
  int realSize = 0;
  const int result = KorvaGetSysInfo(out, kLoginReportRoom, &realSize);
  const std::string after = collectionTime(std::time(nullptr));
  EXPECT_STREQ(std::getenv("TZ"), "Europe/London");
  unsetenv("TZ");

  // The sealed text contains no NUL, so its length equals realSize.
  EXPECT_EQ(realSize, static_cast<int>(std::strlen(out)));
  const OpenedReport opened = openReport(out, SM4_D_KEY, privateKeyPem());
  ASSERT_TRUE(opened.recordOpened);
  EXPECT_EQ(countOf(opened.inner, '@'), 3u);
  const std::string flag = opened.flag();
  if (getuid() == 0) {
    // Machines without SMBIOS or a SCSI disk are ordinary: they give flag 3, not a failure.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(flag == "0" || flag == "3") << flag;
  } else {
    EXPECT_EQ(result, -2);
    EXPECT_EQ(flag, "4");
  }
  if (flag != "0") {
    // When the flag is not 0, the error part is exactly what g_errMsg holds after the call.
    EXPECT_EQ(opened.error(), std::string(g_errMsg));
  }
  ASSERT_EQ(opened.fields.size(), 10u);
  // The report's time lies between the two readings taken around the call.
  EXPECT_GE(opened.fields[0], before);
  EXPECT_LE(opened.fields[0], after);
  EXPECT_EQ(opened.fields[6], expectedKernelVersion());
}

TEST_F(SealedReportTest, UnprivilegedUserGetsThePermissionFlagAndAFullReport) {
  // Run in a child so that dropping to 'nobody' does not affect the rest of the test run.
  const ChildResult child = runInChild([] {
    const std::string problem = dropToNobody();
    return problem.empty() ? reportParts() : problem;
  });
  ASSERT_TRUE(child.exitedCleanly);
  if (child.skipped()) GTEST_SKIP() << child.output;
  const std::vector<std::string> parts = child.parts();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], "-2");
  EXPECT_EQ(parts[2], "get_biossn:[13][Permission denied]");
  const OpenedReport opened = openReport(parts[1], SM4_D_KEY, privateKeyPem());
  ASSERT_TRUE(opened.recordOpened);
  EXPECT_EQ(opened.flag(), "4");
  EXPECT_EQ(opened.error(), "get_biossn:[13][Permission denied]");
  EXPECT_EQ(parts[1].size(), 512u);  // the usual 17-character message for error 13
  ASSERT_EQ(opened.fields.size(), 10u);
  // No command runs without root, so all three serials from commands are empty.
  EXPECT_EQ(opened.fields[7] + opened.fields[8] + opened.fields[9], "");
}

// Returns "" once the namespace is made; otherwise returns the skip text with the system's reason.
std::string unshareOrSkip(int kind, const char* what) {
  if (unshare(kind) == 0) return "";
  return std::string(kSkipPrefix) + "cannot make a " + what + " namespace here (" + std::strerror(errno) +
         "); run as root on a machine that allows it";
}

// One host name to set, the LANG to use (null unsets it), and the expected result and host text.
struct HostCase {
  std::string name;
  const char* lang;
  std::string result;
  std::string host;
};

TEST(RealCommands, RunWithAFixedPathAndLocale) {
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  char line[256] = {};
  const int result = read_command_line(CProbeSystem::real(), "echo \"$PATH|$LC_ALL|$LANG\"", line, sizeof line);
  // The environment is restored before the checks, so a failing check cannot leave it changed.
  setenv("PATH", path.c_str(), 1);
  unsetenv("LC_ALL");
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(line, "/usr/sbin:/usr/bin:/sbin:/bin|C|");
}

// The shell lists its own descriptors from a child, so the listing opens none of its own
// (on one line, as a probe reads only the first).
TEST(RealCommands, HoldOnlyTheStandardDescriptors) {
  // Opened without O_CLOEXEC, so any command that inherited it would show a fourth descriptor.
  const int inherited = open("/dev/null", O_RDONLY);  // an application's descriptor, not close-on-exec
  ASSERT_GE(inherited, 0);
  char held[64] = {};
  const int result = read_command_line(CProbeSystem::real(), "ls -m /proc/$$/fd; :", held, sizeof held);
  close(inherited);
  EXPECT_EQ(result, 0);
  // Only standard input, standard output and standard error remain; the descriptor opened above is
  // gone.
  EXPECT_STREQ(held, "0, 1, 2");
}

// ---- probe commands that do not end

// Far below the stand-ins' sleep: started or not by then, none of them has ended.
constexpr std::chrono::milliseconds kShortCommandTimeLimit{200};
// Seconds; well under the 30-second sleeps, so passing it means the commands were ended rather
// than waited out.
constexpr double kWellBeforeTheSleepEnds = 20.0;  // seconds
// How long a process group's members get to end after a probe.
constexpr std::chrono::seconds kMemberEndWait{10};
// Microseconds, so ten milliseconds between checks of the group.
constexpr useconds_t kMemberCheckGap = 10000;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Members of a process group that still run (a killed one may stay a zombie of whoever
// adopted it).
int liveMembersOf(pid_t group) {
  // Every /proc entry is tried. Entries that are not processes have no stat file and are skipped.
  int live = 0;
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return -1;
  while (const dirent* entry = readdir(processes)) {
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    // The fields are read after the last ')', because the command name before it may itself hold
    // spaces or ')'.
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
    char state = 0;
    long parent = 0;
    long memberOf = 0;
    // After the name the fields are state, parent ID and process group ID, in that order.
    if (std::sscanf(line.c_str() + line.rfind(')') + 1, " %c %ld %ld", &state, &parent, &memberOf) != 3) continue;
    // Zombie 'Z' and dead 'X' processes no longer run, so they are not counted.
    if (memberOf == group && state != 'Z' && state != 'X') ++live;
  }
  closedir(processes);
  return live;
}

// Polls until no live member remains. A -1 from an unreadable /proc never equals 0, so it ends in
// false after kMemberEndWait.
bool groupEnds(pid_t group) {
  const auto giveUp = std::chrono::steady_clock::now() + kMemberEndWait;
  while (liveMembersOf(group) != 0) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    usleep(kMemberCheckGap);
  }
  return true;
}

// True only when the child was already waited for. A running child gives 0, and a zombie would be
// reaped here and return its pid.
bool reaped(pid_t child) { return waitpid(child, nullptr, WNOHANG) == -1 && errno == ECHILD; }

// Stand-ins for a hanging dmidecode pipeline: silent, a few bytes without a line end, a whole
// line before hanging in a pipeline, and a shell gone while something it started holds the output.
const char* const kHangingCommands[] = {"sleep 30", "printf 12; sleep 30", "echo BFEBFBFF000906EA; sleep 30 | sleep 30",
                                        "sleep 30 & printf 12"};

// For each hanging command the processor probe returns -1 with ETIME, leaves the serial empty and
// closes its handles. It also reaps the shell and ends every process of the shell's group,
// including ones the shell left behind.
TEST(RealCommands, ThatDoNotEndInTimeAreEndedAndFailTheirProbe) {
  for (const char* standIn : kHangingCommands) {
    std::memset(g_errMsg, 0, sizeof(g_errMsg));
    FakeProbeSystem machine(kShortCommandTimeLimit);
    machine.standIns[kCpuCommand] = standIn;
    char cpu[CPU_SN_LEN + 1] = {};
    const auto started = std::chrono::steady_clock::now();
    const int result = get_cpusn(cpu, machine);
    // errno is saved at once, since the checks below may change it.
    const int error = errno;
    EXPECT_EQ(result, -1) << standIn;
    EXPECT_EQ(error, ETIME) << standIn;
    EXPECT_LT(secondsSince(started), kWellBeforeTheSleepEnds) << standIn;
    EXPECT_STREQ(g_errMsg, "get_cpusn:[62][Timer expired]") << standIn;
    EXPECT_STREQ(cpu, "") << standIn;
    EXPECT_EQ(machine.openHandles, 0) << standIn;
    ASSERT_EQ(machine.standInShells.size(), 1u) << standIn;
    EXPECT_TRUE(reaped(machine.standInShells[0])) << standIn;
    // The shell's pid is used as the group ID, so the shell heads a process group of its own.
    EXPECT_TRUE(groupEnds(machine.standInShells[0])) << standIn;
  }
}

// How an application may have set SIGCHLD: either way the library cannot wait for its
// own probe commands, since the system or the application takes their end first.
enum class ChildEnds { kIgnored, kReapedByTheApplication };

void reapEveryChild(int) {
  // errno is saved and restored because the interrupted code may be reading it.
  const int saved = errno;
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  errno = saved;
}

bool setChildEnds(ChildEnds how) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // Without SA_RESTART, a blocking call interrupted by SIGCHLD fails with EINTR rather than
  // resuming.
  action.sa_handler = how == ChildEnds::kIgnored ? SIG_IGN : reapEveryChild;  // no SA_RESTART
  return sigaction(SIGCHLD, &action, nullptr) == 0;
}

// A command that leaves a process of its own running (the shell ends at once, its
// background sleep holds the output) ends with its whole group.
TEST(RealCommands, LeaveNothingRunningWhateverTheApplicationDoesWithSigchld) {
  // Long enough for the shell to print and end, and far shorter than the 30-second sleep.
  static constexpr std::chrono::milliseconds kLimit{300};
  for (const ChildEnds how : {ChildEnds::kIgnored, ChildEnds::kReapedByTheApplication}) {
    SCOPED_TRACE(how == ChildEnds::kIgnored ? "SIGCHLD ignored" : "SIGCHLD reaped by the application");
    // In a child process: the disposition is the whole process's.
    const ChildResult child = runInChild([how] {
      if (!setChildEnds(how)) return std::string(kSkipPrefix) + "sigaction refused";
      FakeProbeSystem machine(kLimit);
      // The shell ends at once, and its background sleep keeps the output pipe open.
      machine.standIns[kCpuCommand] = "sleep 30 & printf 12";
      char cpu[CPU_SN_LEN + 1] = {};
      const int result = get_cpusn(cpu, machine);
      if (machine.standInShells.size() != 1) return std::string("no stand-in started");
      return joinParts({std::to_string(result), groupEnds(machine.standInShells[0]) ? "ended" : "left running"});
    });
    ASSERT_TRUE(child.exitedCleanly);
    if (child.skipped()) GTEST_SKIP() << child.output;
    // In both cases the probe fails and the whole group is ended.
    EXPECT_EQ(child.parts(), (std::vector<std::string>{"-1", "ended"}));
  }
}

TEST(RealCommands, ThatEndInTimeGiveTheirFirstLine) {
  FakeProbeSystem machine;
  // Only the first line is read; "second" is dropped.
  machine.standIns[kCpuCommand] = "echo BFEBFBFF000906EA; echo second";
  char cpu[CPU_SN_LEN + 1] = {};
  EXPECT_EQ(get_cpusn(cpu, machine), 0);
  EXPECT_STREQ(cpu, "BFEBFBFF000906EA");
  ASSERT_EQ(machine.standInShells.size(), 1u);
  EXPECT_TRUE(reaped(machine.standInShells[0]));
}

TEST_F(SealedReportTest, HangingCommandsGiveTheProbeFailureFlag) {
  FakeProbeSystem machine = healthyMachine(kShortCommandTimeLimit);
  machine.standIns[kCpuCommand] = "sleep 30";
  // The two commands hang one after the other, yet together they still end well before the sleeps
  // do.
  machine.standIns[kBiosCommand] = "sleep 30";
  const auto started = std::chrono::steady_clock::now();
  const Report report = collect(machine);
  EXPECT_LT(secondsSince(started), kWellBeforeTheSleepEnds);
  EXPECT_EQ(report.result, 0);
  const OpenedReport opened = open(report);
  ASSERT_TRUE(opened.recordOpened);
  // Flag 3 with result 0: failed probes still give a complete report. The error text is the BIOS
  // probe's, the later of the two failures.
  EXPECT_EQ(opened.flag(), "3");
  EXPECT_EQ(opened.error(), "get_biossn:[62][Timer expired]");
  ASSERT_EQ(opened.fields.size(), 10u);
  // The disk serial comes from its own command and is unaffected.
  EXPECT_EQ(opened.fields[7], "S3Z9NB0K123456");
  EXPECT_EQ(opened.fields[8] + opened.fields[9], "");
  for (pid_t shell : machine.standInShells) EXPECT_TRUE(reaped(shell) && groupEnds(shell));
}

TEST(RealHostName, ProbeInAUtsNamespaceOfItsOwn) {
  // An eleven-byte name keeps nine bytes. A three-byte UTF-8 character that would cross the ninth
  // byte is dropped whole. Without LANG the probe fails and writes nothing.
  const std::vector<HostCase> cases = {
      {"abcdefghijk", "C.UTF-8", "0", "abcdefghi"},
      {"abcdefg\xe4\xb8\xad", "C.UTF-8", "0", "abcdefg"},
      {"node-7", "en_US.UTF-8", "0", "node-7"},
      {"abcdefghijk", nullptr, "-1", ""},
  };
  // The new UTS namespace and the LANG changes stay in the child.
  const ChildResult child = runInChild([&] {
    const std::string problem = unshareOrSkip(CLONE_NEWUTS, "UTS");
    if (!problem.empty()) return problem;
    std::vector<std::string> results;
    for (const HostCase& c : cases) {
      // The name is set only inside the child's own namespace.
      if (sethostname(c.name.data(), c.name.size()) != 0) return std::string(kSkipPrefix) + "sethostname refused";
      if (c.lang != nullptr)
        setenv("LANG", c.lang, 1);
      else
        unsetenv("LANG");
      char host[HOST_LEN + 1] = {};
      results.push_back(std::to_string(get_hostname(host)));
      results.push_back(host);
    }
    return joinParts(results);
  });
  ASSERT_TRUE(child.exitedCleanly);
  if (child.skipped()) GTEST_SKIP() << child.output;
  const std::vector<std::string> parts = child.parts();
  ASSERT_EQ(parts.size(), 2 * cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(parts[2 * i], cases[i].result) << cases[i].name;
    EXPECT_EQ(parts[2 * i + 1], cases[i].host) << cases[i].name;
  }
}

TEST_F(SealedReportTest, HostNameWithSeparatorsInAUtsNamespace) {
  const ChildResult child = runInChild([] {
    const std::string problem = unshareOrSkip(CLONE_NEWUTS, "UTS");
    if (!problem.empty()) return problem;
    // Each '@' must travel as "&at" and open back to the name as set.
    const char name[] = "a@b@c";
    setenv("LANG", "C.UTF-8", 1);
    if (sethostname(name, sizeof(name) - 1) != 0) return std::string(kSkipPrefix) + "sethostname refused";
    return reportParts();
  });
  ASSERT_TRUE(child.exitedCleanly);
  if (child.skipped()) GTEST_SKIP() << child.output;
  const OpenedReport opened = openReport(child.parts().at(1), SM4_D_KEY, privateKeyPem());
  ASSERT_TRUE(opened.recordOpened);
  EXPECT_EQ(countOf(opened.record, '@'), 10u);
  EXPECT_NE(opened.record.find("@a&atb&atc@"), std::string::npos);
  EXPECT_EQ(opened.fields.at(5), "a@b@c");
}

// Only the first two address and MAC slots are compared.
std::string netdevParts() {
  char ip[NETDEVICE_COUNT][IP_LEN + 1] = {};
  char mac[NETDEVICE_COUNT][MAC_LEN + 1] = {};
  const int result = get_netdev(ip, mac);
  return joinParts({std::to_string(result), ip[0], mac[0], ip[1], mac[1]});
}

bool bringLoopbackUp() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  // The comma expression sets IFF_UP on the flags just read before writing them back.
  const bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags |= IFF_UP, true) &&
                  ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  close(fd);
  return up;
}

// Three bridges without ports carry no traffic; their addresses stay in the loopback range.
constexpr char kMakeInterfaces[] =
    "for i in 1 2 3; do ip link add kb$i type bridge && ip link set kb$i address 02:00:00:00:00:0$i && "
    "ip addr add 127.20.0.$i/32 dev kb$i && ip link set kb$i up || exit 1; done 2>/dev/null";

// A new network namespace holds only a loopback interface, and it is down. The loopback is never
// reported, down or up, and the result is 0 even with nothing found. Bridges kb1 and kb2 fill the
// two slots in the order they were made, with the MAC written as twelve hex digits without
// separators.
TEST(RealNetdev, ProbeInANetworkNamespaceOfItsOwn) {
  const ChildResult child = runInChild([] {
    const std::string problem = unshareOrSkip(CLONE_NEWNET, "network");
    if (!problem.empty()) return problem;
    const std::string loopbackDown = netdevParts();
    if (!bringLoopbackUp()) return std::string(kSkipPrefix) + "cannot bring the loopback interface up";
    const std::string loopbackUp = netdevParts();
    // Any failed ip(8) step makes the loop exit 1, so the test is skipped rather than failed.
    if (std::system(kMakeInterfaces) != 0)
      return std::string(kSkipPrefix) + "cannot add bridge interfaces with ip(8) in the namespace";
    return joinParts({loopbackDown, loopbackUp, netdevParts()});
  });
  ASSERT_TRUE(child.exitedCleanly);
  if (child.skipped()) GTEST_SKIP() << child.output;
  const std::vector<std::string> parts = child.parts();
  const std::vector<std::string> expected = {"0",
                                             "",
                                             "",
                                             "",
                                             "",  // nothing up
                                             "0",
                                             "",
                                             "",
                                             "",
                                             "",  // only the loopback interface
                                             "0",
                                             "127.20.0.1",
                                             "020000000001",
                                             "127.20.0.2",
                                             "020000000002"};
  EXPECT_EQ(parts, expected);
}

}  // namespace
