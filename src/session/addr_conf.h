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
  int getMac(const char* ip);

  char macBuff[kTextSize];
  char ipBuff[kTextSize];
};

}  // namespace KORVAAPI
