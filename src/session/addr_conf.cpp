#include "session/addr_conf.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/net_helpers.h"

namespace KORVAAPI {

namespace {

constexpr char kNoMac[] = "000000000000";
constexpr int kListedInterfaces = 16;
constexpr int kMacBytes = 6;
// The one form of interface test that shellCom holds.
constexpr char kTestHead[] = "ifconfig ";
constexpr char kTestTail[] = " | grep RUNNING";

// Closes the probe socket on every way out.
class ProbeSocket {
 public:
  ProbeSocket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
  ~ProbeSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  ProbeSocket(const ProbeSocket&) = delete;
  ProbeSocket& operator=(const ProbeSocket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The hardware address of one interface as 12 upper-case hex digits; empty, and false,
// when the interface has none that can be read.
bool readMac(int fd, const ifreq& listed, char (&out)[CAddrConf::kTextSize]) {
  out[0] = '\0';
  ifreq request = listed;
  if (::ioctl(fd, SIOCGIFHWADDR, &request) != 0) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(request.ifr_hwaddr.sa_data);
  char* cursor = out;
  for (int i = 0; i < kMacBytes; ++i) cursor += std::snprintf(cursor, 3, "%02X", bytes[i]);
  return true;
}

bool hasAddress(int fd, const ifreq& listed, const char* ip) {
  ifreq request = listed;
  if (::ioctl(fd, SIOCGIFADDR, &request) != 0) return false;
  const auto* address = reinterpret_cast<const sockaddr_in*>(&request.ifr_addr);
  char text[INET_ADDRSTRLEN] = {};
  if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr) return false;
  return std::strcmp(text, ip) == 0;
}

// The interface named by an interface test of the form getMac writes; empty for any
// other text, and for a name the kernel could not hold.
std::string testedInterface(const char* test) {
  const std::string text(test, ::strnlen(test, CAddrConf::kTextSize));
  const std::size_t head = sizeof kTestHead - 1;
  const std::size_t tail = sizeof kTestTail - 1;
  if (text.size() <= head + tail || text.compare(0, head, kTestHead) != 0 ||
      text.compare(text.size() - tail, tail, kTestTail) != 0) {
    return std::string();
  }
  std::string name = text.substr(head, text.size() - head - tail);
  for (unsigned char c : name) {
    if (std::isspace(c) != 0) return std::string();
  }
  return name.size() < IFNAMSIZ ? name : std::string();
}

}  // namespace

CAddrConf::CAddrConf() : errFlag(true) {
  std::memset(macBuff, 0, sizeof macBuff);
  std::memset(ipBuff, 0, sizeof ipBuff);
  std::memset(shellCom, 0, sizeof shellCom);
}

void CAddrConf::getIP(apr_socket_t* socket) {
  get_local_ip(socket, ipBuff, sizeof ipBuff, nullptr);
  getMac(ipBuff);
}

int CAddrConf::getMac(const char* ip) {
  std::snprintf(macBuff, sizeof macBuff, "%s", kNoMac);
  ProbeSocket probe;
  if (probe.fd() < 0) return -1;
  ifreq interfaces[kListedInterfaces] = {};
  ifconf list{};
  list.ifc_len = sizeof interfaces;
  list.ifc_req = interfaces;
  if (::ioctl(probe.fd(), SIOCGIFCONF, &list) != 0) return -1;
  // The last listed interface that holds the address wins.
  for (int i = list.ifc_len / static_cast<int>(sizeof(ifreq)) - 1; i >= 0; --i) {
    char mac[kTextSize];
    if (readMac(probe.fd(), interfaces[i], mac)) {
      std::snprintf(shellCom, sizeof shellCom, "%s%.*s%s", kTestHead, IFNAMSIZ, interfaces[i].ifr_name, kTestTail);
    }
    if (ip != nullptr && hasAddress(probe.fd(), interfaces[i], ip)) {
      std::snprintf(macBuff, sizeof macBuff, "%s", mac);
      return 0;
    }
  }
  return 0;
}

bool CAddrConf::getNetworkState() {
  const std::string name = testedInterface(shellCom);
  if (name.empty()) return false;
  ProbeSocket probe;
  // As when the test cannot be run at all: the state is unknown, not down.
  if (probe.fd() < 0) return true;
  ifreq request{};
  std::memcpy(request.ifr_name, name.c_str(), name.size() + 1);
  if (::ioctl(probe.fd(), SIOCGIFFLAGS, &request) != 0) return false;
  return (request.ifr_flags & IFF_RUNNING) != 0;
}

void c_addr_conf_free(CAddrConf* conf) { delete conf; }

}  // namespace KORVAAPI
