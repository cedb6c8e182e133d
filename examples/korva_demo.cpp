// The demo client: starts a simulated front on 127.0.0.1, connects to it through the
// English library and prints every callback it receives.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "KORVATraderApi.h"
#include "sim/sim_front.h"

using namespace KORVASTRADOAPI;
using namespace std::chrono_literals;

namespace {

class PrintingSpi : public KORVATraderSpi {
 public:
  void OnFrontConnected() override { std::printf("<- OnFrontConnected\n"); }
  void OnFrontDisconnected(int nReason) override { std::printf("<- OnFrontDisconnected reason=%d\n", nReason); }
  void OnRtnErrorMsg(KORVAErrorRtnField* error) override {
    std::printf("<- OnRtnErrorMsg request=%ld account=%s error=%d \"%s\" instrument=%s\n", error->requestID,
                error->accountID, error->nErrorID, error->errorMsg, error->instrumentID);
  }
};

void step(const char* what) { std::printf("\n-- %s\n", what); }

}  // namespace

int main() {
  korva_sim::SimFront front;
  if (!front.start()) {
    std::fprintf(stderr, "cannot start the simulated front on 127.0.0.1\n");
    return 1;
  }
  int major = 0;
  int minor = 0;
  const char* version = KORVATraderApi::GetVersion(major, minor);
  std::printf("KORVA trader API %s (%d.%d), simulated front at %s\n", version, major, minor,
              front.frontAddress().c_str());

  PrintingSpi spi;
  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  std::string address = front.frontAddress();

  step("Init: connect and run the check-connect exchange");
  const int rc = api->Init(&address[0], &spi);
  std::printf("   Init returned %d\n", rc);
  if (auto line = front.waitForLine("1002|", 1s)) std::printf("   front received: %s\n", line->text.c_str());

  step("the front reports an error for request 42");
  front.send("1028|42|7|000000000001|-11|0|-00000001|Query frequency is too fast|cu2401|err");
  std::this_thread::sleep_for(100ms);

  step("the front closes the connection; the library reconnects on its own");
  front.closeConnection();
  std::this_thread::sleep_for(4s);

  step("Release");
  api->Release();
  front.stop();
  return rc == 0 ? 0 : 1;
}
