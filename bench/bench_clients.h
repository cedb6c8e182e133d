#pragma once

// The two clients the benchmarks compare: the library connected to a simulated front,
// and a plain blocking socket connected to the same front.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "KORVATraderApi.h"
#include "sim/sim_front.h"

// An API object connected to `front` for the life of the scope.
class ConnectedApi {
 public:
  ConnectedApi(korva_sim::SimFront& front, KORVASTRADOAPI::KORVATraderSpi& spi)
      : api_(KORVASTRADOAPI::KORVATraderApi::CreateKORVATraderApi(nullptr)) {
    std::string address = front.frontAddress();
    api_->Init(&address[0], &spi);
  }
  ~ConnectedApi() { api_->Release(); }
  ConnectedApi(const ConnectedApi&) = delete;
  ConnectedApi& operator=(const ConnectedApi&) = delete;

  KORVASTRADOAPI::KORVATraderApi* operator->() const { return api_; }
  KORVASTRADOAPI::KORVATraderApi* get() const { return api_; }

 private:
  KORVASTRADOAPI::KORVATraderApi* api_;
};

// A blocking TCP socket connected to `front`; the caller closes it.
inline int ConnectPlain(korva_sim::SimFront& front) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(front.port());
  peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
  front.waitForConnection(std::chrono::seconds(5));
  return fd;
}
