// The local address probe: the MAC of the interface that holds an address.
#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "session/addr_conf.h"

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
      {"127.0.0.1", "000000000000"},   // loopback has an all-zero hardware address
      {"203.0.113.9", "000000000000"}, // held by no interface
  };
  for (const Interface& other : OtherInterfaces()) cases.push_back({other.ip, SysfsMac(other.name)});
  for (const Case& c : cases) {
    KORVAAPI::CAddrConf conf;
    EXPECT_EQ(conf.getMac(c.ip.c_str()), 0);
    EXPECT_STREQ(conf.macBuff, c.mac.c_str()) << c.ip;
  }
}

}  // namespace
