#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "collect/probe_errors.h"
#include "collect/terminal_info.h"

namespace {

// Room for the first 12 interface entries; later ones are not needed for two slots.
constexpr std::size_t kInterfaceListBytes = 512;
constexpr int kInterfaceEntries = static_cast<int>(kInterfaceListBytes / sizeof(ifreq));
constexpr int kHardwareAddressBytes = 6;

// A query about the listed interface, its name always terminated.
ifreq requestFor(const ifreq& entry) {
  ifreq request{};
  std::memcpy(request.ifr_name, entry.ifr_name, sizeof(request.ifr_name));
  request.ifr_name[IFNAMSIZ - 1] = '\0';
  return request;
}

bool eligible(CProbeSystem& system, int fd, const ifreq& entry) {
  ifreq request = requestFor(entry);
  if (system.control(fd, SIOCGIFFLAGS, &request) < 0) return false;
  return (request.ifr_flags & IFF_UP) != 0 && (request.ifr_flags & IFF_LOOPBACK) == 0;
}

// Fills one ip and mac slot from the interface; false (errno set) when a query fails.
bool recordInterface(CProbeSystem& system, int fd, const ifreq& entry, char* ip, char* mac) {
  ifreq request = requestFor(entry);
  if (system.control(fd, SIOCGIFADDR, &request) < 0) return false;
  sockaddr_in address{};
  std::memcpy(&address, &request.ifr_addr, sizeof(address));
  inet_ntop(AF_INET, &address.sin_addr, ip, IP_LEN + 1);
  if (system.control(fd, SIOCGIFHWADDR, &request) < 0) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(request.ifr_hwaddr.sa_data);
  for (int i = 0; i < kHardwareAddressBytes; ++i) std::snprintf(mac + 2 * i, MAC_LEN + 1 - 2 * i, "%02x", bytes[i]);
  return true;
}

}  // namespace

int get_netdev(char (*ip)[IP_LEN + 1], char (*mac)[MAC_LEN + 1]) { return get_netdev(ip, mac, CProbeSystem::real()); }

int get_netdev(char (*ip)[IP_LEN + 1], char (*mac)[MAC_LEN + 1], CProbeSystem& system) {
  if (ip == nullptr || mac == nullptr) return probe_failure(EINVAL);
  const int fd = system.openSocket();
  if (fd < 0) {
    SET_ERR_C(__func__, errno);
    return -1;
  }
  CReleaseOnExit closer([&] { system.closeHandle(fd); });
  ifreq entries[kInterfaceEntries]{};
  ifconf list{};
  list.ifc_len = sizeof(entries);
  list.ifc_req = entries;
  if (system.control(fd, SIOCGIFCONF, &list) < 0) {
    SET_ERR_C(__func__, errno);
    return -1;
  }
  // Never trust the reported length beyond the room that was given.
  const int listed = list.ifc_len < 0 ? 0 : std::min<int>(list.ifc_len / sizeof(ifreq), kInterfaceEntries);
  int recorded = 0;
  for (int i = 0; i < listed && recorded < NETDEVICE_COUNT; ++i) {
    if (!eligible(system, fd, entries[i])) continue;
    if (!recordInterface(system, fd, entries[i], ip[recorded], mac[recorded])) {
      SET_ERR_C(__func__, errno);
      return -1;
    }
    ++recorded;
  }
  return 0;
}
