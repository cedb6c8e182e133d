// An application with a LOG of its own, of the same C++ signature as the library's export,
// as trading applications often have. The library's diagnostic lines must reach the output
// that the application chose for them, never the application's LOG. Exits 0 when they do.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "KORVAApiLog.h"
#include "KORVATraderApi.h"

namespace {

const int kEveryLevel = -1;
// Both of the library's lines for a refused connect start with it.
const char kConnectLineMark[] = "#td";

std::atomic<int> ownLogCalls{0};
std::mutex linesMutex;
std::vector<std::string> libraryLines;

void collect(char* line) {
  std::lock_guard<std::mutex> lock(linesMutex);
  libraryLines.emplace_back(line);
}

class QuietSpi : public KORVASTRADOAPI::KORVATraderSpi {};

// Binds a socket to a free port of 127.0.0.1 and leaves it not listening, so that a
// connect to that port is refused for as long as the socket stays open. -1 on failure.
int bindRefusingPort(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool anyConnectLine() {
  std::lock_guard<std::mutex> lock(linesMutex);
  for (const std::string& line : libraryLines)
    if (line.find(kConnectLineMark) != std::string::npos) return true;
  return false;
}

}  // namespace

void LOG(int, const char*, ...) { ownLogCalls.fetch_add(1); }

int main() {
  int port = 0;
  const int refusing = bindRefusingPort(port);
  if (refusing < 0) {
    std::perror("binding a port of 127.0.0.1");
    return 1;
  }
  set_log_out_func(kEveryLevel, collect);
  char front[64];
  std::snprintf(front, sizeof front, "tcp://127.0.0.1:%d", port);
  QuietSpi spi;
  KORVASTRADOAPI::KORVATraderApi* api = KORVASTRADOAPI::KORVATraderApi::CreateKORVATraderApi(nullptr);
  const int connected = api->Init(front, &spi);
  api->Release();
  set_log_out_func(kEveryLevel, nullptr);
  close(refusing);

  const bool logged = anyConnectLine();
  std::printf("Init: %d, the library's lines: %zu (a refused connect among them: %s), calls of the own LOG: %d\n",
              connected, libraryLines.size(), logged ? "yes" : "no", ownLogCalls.load());
  return connected != 0 && logged && ownLogCalls.load() == 0 ? 0 : 1;
}
