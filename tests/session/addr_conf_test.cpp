// The local address probe: the MAC of the interface that holds an address, and the
// state of the interface it last read.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session/addr_conf.h"
#include "support/temp_dir.h"

namespace {

struct Interface {
  std::string name;
  std::string ip;
};

// The IPv4 addresses of the machine's interfaces other than loopback.
std::vector<Interface> OtherInterfaces() {
  std::vector<Interface> found;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
    if (std::string(text).rfind("127.", 0) == 0) continue;
    found.push_back({entry->ifa_name, text});
  }
  freeifaddrs(list);
  return found;
}

// The kernel's own text of an interface's hardware address, as the probe writes it.
std::string SysfsMac(const std::string& name) {
  std::ifstream in("/sys/class/net/" + name + "/address");
  std::string text;
  std::getline(in, text);
  text.erase(std::remove(text.begin(), text.end(), ':'), text.end());
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

TEST(AddrConf, MacOfTheInterfaceThatHoldsTheAddress) {
  struct Case {
    std::string ip;
    std::string mac;
  };
  std::vector<Case> cases = {
      {"127.0.0.1", "000000000000"},    // loopback has an all-zero hardware address
      {"203.0.113.9", "000000000000"},  // held by no interface
  };
  for (const Interface& other : OtherInterfaces()) cases.push_back({other.ip, SysfsMac(other.name)});
  for (const Case& c : cases) {
    KORVAAPI::CAddrConf conf;
    EXPECT_EQ(conf.getMac(c.ip.c_str()), 0);
    EXPECT_STREQ(conf.macBuff, c.mac.c_str()) << c.ip;
  }
}

TEST(AddrConf, StartsWithEmptyTextsAndItsFlagSet) {
  KORVAAPI::CAddrConf conf;
  EXPECT_STREQ(conf.macBuff, "");
  EXPECT_STREQ(conf.ipBuff, "");
  EXPECT_STREQ(conf.shellCom, "");
  EXPECT_TRUE(conf.errFlag);
}

TEST(AddrConf, RecordsTheTestOfTheInterfaceThatHoldsTheAddress) {
  KORVAAPI::CAddrConf conf;
  ASSERT_EQ(conf.getMac("127.0.0.1"), 0);
  EXPECT_STREQ(conf.shellCom, "ifconfig lo | grep RUNNING");
  EXPECT_TRUE(conf.getNetworkState());
}

// The kernel's own view of an interface: up, and its operational state up or unknown.
bool SysfsRunning(const std::string& name) {
  std::ifstream flagsFile("/sys/class/net/" + name + "/flags");
  std::ifstream operFile("/sys/class/net/" + name + "/operstate");
  unsigned long flags = 0;
  std::string oper;
  flagsFile >> std::hex >> flags;
  operFile >> oper;
  return (flags & IFF_UP) != 0 && (oper == "up" || oper == "unknown");
}

// Changes into a scratch directory, so that a command run by mistake leaves its trace there.
class ScratchCwd {
 public:
  ScratchCwd() {
    if (getcwd(previous_, sizeof previous_) == nullptr || chdir(dir_.path().c_str()) != 0) previous_[0] = '\0';
  }
  ~ScratchCwd() {
    if (previous_[0] != '\0' && chdir(previous_) != 0) std::abort();
  }
  bool ready() const { return previous_[0] != '\0'; }
  bool empty() const { return std::filesystem::is_empty(dir_.path()); }

 private:
  korva_test::TempDir dir_;
  char previous_[PATH_MAX];
};

TEST(AddrConf, NetworkStateComesFromTheKernelAndNoTextIsRun) {
  struct Case {
    std::string shellCom;
    bool running;
  };
  std::vector<Case> cases = {
      {"ifconfig lo | grep RUNNING", true},
      {"ifconfig korvanone0 | grep RUNNING", false},  // no such interface
      {"", false},
      {"ifconfig lo;touch${IFS}r | grep RUNNING", false},
      {"ifconfig `touch${IFS}r` | grep RUNNING", false},
      {"ifconfig $(touch r) | grep RUNNING", false},
      {"ifconfig lo | grep RUNNING; touch r", false},
      {"touch r", false},
      {"ifconfig  | grep RUNNING", false},
      {"ifconfig korvanamelongerthan15 | grep RUNNING", false},
  };
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/sys/class/net")) {
    const std::string name = entry.path().filename().string();
    cases.push_back({"ifconfig " + name + " | grep RUNNING", SysfsRunning(name)});
  }
  ScratchCwd scratch;
  ASSERT_TRUE(scratch.ready());
  for (const Case& c : cases) {
    KORVAAPI::CAddrConf conf;
    std::snprintf(conf.shellCom, sizeof conf.shellCom, "%s", c.shellCom.c_str());
    EXPECT_EQ(conf.getNetworkState(), c.running) << c.shellCom;
  }
  EXPECT_TRUE(scratch.empty()) << "a command ran";
}

// Exits 0 when the probe reports a running interface with no file descriptor to spare.
void ExitWithStateWithoutSockets() {
  KORVAAPI::CAddrConf conf;
  std::snprintf(conf.shellCom, sizeof conf.shellCom, "ifconfig korvanone0 | grep RUNNING");
  rlimit noFiles{};  // zero: no socket can be opened
  setrlimit(RLIMIT_NOFILE, &noFiles);
  std::_Exit(conf.getNetworkState() ? 0 : 1);
}

TEST(AddrConfDeathTest, NetworkStateIsRunningWhenTheKernelCannotBeAsked) {
  EXPECT_EXIT(ExitWithStateWithoutSockets(), ::testing::ExitedWithCode(0), "");
}

// Deletes through the base, so that the object's own destructor runs.
class CountedConf : public KORVAAPI::CAddrConf {
 public:
  explicit CountedConf(int& destroyed) : destroyed_(destroyed) {}
  ~CountedConf() override { ++destroyed_; }

 private:
  int& destroyed_;
};

TEST(AddrConf, FreeDeletesTheObjectAndAcceptsNull) {
  int destroyed = 0;
  KORVAAPI::c_addr_conf_free(new CountedConf(destroyed));
  EXPECT_EQ(destroyed, 1);
  KORVAAPI::c_addr_conf_free(nullptr);
}

}  // namespace
