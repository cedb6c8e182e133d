// The probes and the report on the real system: as root, as an unprivileged user, and in
// UTS and network namespaces of the test's own where the machine allows them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <net/if.h>
#include <pwd.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "child_process.h"
#include "report_fixture.h"

using namespace collect_test;

namespace {

constexpr std::time_t kUtcPlusEight = 8 * 60 * 60;

std::string collectionTime(std::time_t now) {
  const std::time_t shifted = now + kUtcPlusEight;
  std::tm fields{};
  gmtime_r(&shifted, &fields);
  char text[TIME_LEN + 1];
  std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &fields);
  return text;
}

std::string expectedKernelVersion() {
  utsname info{};
  uname(&info);
  std::string release = std::string(info.release).substr(0, OS_VSN_LEN);
  if (release.size() == OS_VSN_LEN) release.back() = '*';
  return release;
}

// The sealed report of this process: result, sealed text, and the error text left behind.
std::string reportParts() {
  char out[kLoginReportRoom + 1] = {};
  int realSize = 0;
  const int result = KorvaGetSysInfo(out, kLoginReportRoom, &realSize);
  return joinParts({std::to_string(result), std::string(out), std::string(g_errMsg)});
}

std::string dropToNobody() {
  if (getuid() != 0) return "";
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) return std::string(kSkipPrefix) + "no user 'nobody' on this machine";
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
    EXPECT_EQ(opened.error(), std::string(g_errMsg));
  }
  ASSERT_EQ(opened.fields.size(), 10u);
  EXPECT_GE(opened.fields[0], before);
  EXPECT_LE(opened.fields[0], after);
  EXPECT_EQ(opened.fields[6], expectedKernelVersion());
}

TEST_F(SealedReportTest, UnprivilegedUserGetsThePermissionFlagAndAFullReport) {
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
  EXPECT_EQ(opened.fields[7] + opened.fields[8] + opened.fields[9], "");
}

std::string unshareOrSkip(int kind, const char* what) {
  if (unshare(kind) == 0) return "";
  return std::string(kSkipPrefix) + "cannot make a " + what + " namespace here (" + std::strerror(errno) +
         "); run as root on a machine that allows it";
}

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
  std::FILE* output = CProbeSystem::real().openCommand("echo \"$PATH|$LC_ALL|$LANG\"");
  ASSERT_NE(output, nullptr);
  char line[256] = {};
  ASSERT_NE(std::fgets(line, sizeof line, output), nullptr);
  CProbeSystem::real().closeCommand(output);
  setenv("PATH", path.c_str(), 1);
  unsetenv("LC_ALL");
  EXPECT_STREQ(line, "/usr/sbin:/usr/bin:/sbin:/bin|C|\n");
}

// The shell lists its own descriptors from a child, so the listing opens none of its own.
TEST(RealCommands, HoldOnlyTheStandardDescriptors) {
  const int inherited = open("/dev/null", O_RDONLY);  // an application's descriptor, not close-on-exec
  ASSERT_GE(inherited, 0);
  std::FILE* output = CProbeSystem::real().openCommand("ls /proc/$$/fd; :");
  ASSERT_NE(output, nullptr);
  std::vector<std::string> held;
  char line[64];
  while (std::fgets(line, sizeof line, output) != nullptr) held.emplace_back(line);
  CProbeSystem::real().closeCommand(output);
  close(inherited);
  EXPECT_EQ(held, (std::vector<std::string>{"0\n", "1\n", "2\n"}));
}

TEST(RealHostName, ProbeInAUtsNamespaceOfItsOwn) {
  const std::vector<HostCase> cases = {
      {"abcdefghijk", "C.UTF-8", "0", "abcdefghi"},
      {"abcdefg\xe4\xb8\xad", "C.UTF-8", "0", "abcdefg"},
      {"node-7", "en_US.UTF-8", "0", "node-7"},
      {"abcdefghijk", nullptr, "-1", ""},
  };
  const ChildResult child = runInChild([&] {
    const std::string problem = unshareOrSkip(CLONE_NEWUTS, "UTS");
    if (!problem.empty()) return problem;
    std::vector<std::string> results;
    for (const HostCase& c : cases) {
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
  const bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags |= IFF_UP, true) &&
                  ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  close(fd);
  return up;
}

// Three bridges without ports carry no traffic; their addresses stay in the loopback range.
constexpr char kMakeInterfaces[] =
    "for i in 1 2 3; do ip link add kb$i type bridge && ip link set kb$i address 02:00:00:00:00:0$i && "
    "ip addr add 127.20.0.$i/32 dev kb$i && ip link set kb$i up || exit 1; done 2>/dev/null";

TEST(RealNetdev, ProbeInANetworkNamespaceOfItsOwn) {
  const ChildResult child = runInChild([] {
    const std::string problem = unshareOrSkip(CLONE_NEWNET, "network");
    if (!problem.empty()) return problem;
    const std::string loopbackDown = netdevParts();
    if (!bringLoopbackUp()) return std::string(kSkipPrefix) + "cannot bring the loopback interface up";
    const std::string loopbackUp = netdevParts();
    if (std::system(kMakeInterfaces) != 0)
      return std::string(kSkipPrefix) + "cannot add bridge interfaces with ip(8) in the namespace";
    return joinParts({loopbackDown, loopbackUp, netdevParts()});
  });
  ASSERT_TRUE(child.exitedCleanly);
  if (child.skipped()) GTEST_SKIP() << child.output;
  const std::vector<std::string> parts = child.parts();
  const std::vector<std::string> expected = {"0", "", "", "", "",  // nothing up
                                             "0", "", "", "", "",  // only the loopback interface
                                             "0", "127.20.0.1", "020000000001", "127.20.0.2", "020000000002"};
  EXPECT_EQ(parts, expected);
}

}  // namespace
