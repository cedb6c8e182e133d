#pragma once

#include <apr_network_io.h>

namespace KORVAAPI {

// The local IPv4 address of the connected front socket and the MAC address of the
// interface that holds it; login sends both. Filled by Init after every connect.
class CAddrConf {
 public:
  static constexpr int kTextSize = 256;

  CAddrConf();
  virtual ~CAddrConf() = default;
  CAddrConf(const CAddrConf&) = delete;
  CAddrConf& operator=(const CAddrConf&) = delete;

  // Reads the socket's local address into ipBuff, then the MAC of its interface.
  void getIP(apr_socket_t* socket);
  // Fills macBuff with the 12 upper-case hex digits of the interface whose IPv4 address
  // is `ip` ("000000000000" when none is); 0 when the interfaces could be listed, else -1.
  // Records in shellCom the test of the last interface whose hardware address it read.
  int getMac(const char* ip);
  // Whether the interface that shellCom tests is running, asked of the kernel: true
  // when it is, and also when the kernel cannot be asked; false when it is not, when no
  // such interface exists, and when shellCom holds any other text. shellCom is never
  // handed to a shell.
  bool getNetworkState();

  char macBuff[kTextSize];
  char ipBuff[kTextSize];
  // "ifconfig <interface> | grep RUNNING": the interface whose state getNetworkState reports.
  char shellCom[kTextSize];
  bool errFlag;
};

// Deletes `conf` (nothing for null).
void c_addr_conf_free(CAddrConf* conf);

}  // namespace KORVAAPI
