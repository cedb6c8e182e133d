// After a login and Release, the process holds no copy of the password, the
// authentication code or the session key: a core dump must not give them away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/crypto.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KORVATraderApi.h"
#include "sim/login_desk.h"
#include "sim/sim_front.h"
#include "support/recording_spi.h"

using namespace std::chrono_literals;
using korva_sim::CheckConnectAnswer;
using korva_sim::LoginDesk;
using korva_sim::SimFront;
using korva_test::RecordingSpi;
using KORVASTRADOAPI::KORVATraderApi;
using KORVASTRADOAPI::KORVAUserLoginField;

namespace {

// The secrets exist here only masked, so that finding one in memory means the library
// kept it. The mask is read at run time: the compiler cannot fold the clear text in.
volatile unsigned char g_mask = 0x5A;

template <std::size_t N>
struct Masked {
  const char* name;
  unsigned char bytes[N];
};

template <std::size_t N>
constexpr Masked<N - 1> mask(const char* name, const char (&text)[N]) {
  Masked<N - 1> masked{name, {}};
  for (std::size_t i = 0; i + 1 < N; ++i) masked.bytes[i] = static_cast<unsigned char>(text[i] ^ 0x5A);
  return masked;
}

// Shorter than a cipher block: the whole text passes through the cipher's partial-block buffer.
constexpr auto kPassword = mask("password", "Pw-7f3K9qZ2x");
constexpr auto kAuthCode = mask("auth code", "AC-h4Jd8Ws");
constexpr auto kSessionKey = mask("session key", "k5Ty9Ub2Lw7Zc3Ne");

template <std::size_t N, std::size_t M>
void unmaskInto(char (&to)[M], const Masked<N>& secret) {
  static_assert(N < M, "room for the NUL");
  for (std::size_t i = 0; i < N; ++i) to[i] = static_cast<char>(secret.bytes[i] ^ g_mask);
}

template <std::size_t N>
std::string unmasked(const Masked<N>& secret) {
  std::string text(N, '\0');
  for (std::size_t i = 0; i < N; ++i) text[i] = static_cast<char>(secret.bytes[i] ^ g_mask);
  return text;
}

// Larger regions are the address sanitizer's shadow, which holds no program data.
constexpr std::uint64_t kLargestScannedRegion = 1ull << 32;

struct Region {
  std::uint64_t begin;
  std::uint64_t end;
  std::string name;
};

std::vector<Region> readableRegions() {
  std::vector<Region> regions;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, name;
    fields >> range >> perms >> offset >> device >> inode;
    std::getline(fields >> std::ws, name);
    const Region region{std::stoull(range.substr(0, range.find('-')), nullptr, 16),
                        std::stoull(range.substr(range.find('-') + 1), nullptr, 16), name};
    if (perms[0] == 'r' && name != "[vvar]" && name != "[vsyscall]" &&
        region.end - region.begin <= kLargestScannedRegion)
      regions.push_back(region);
  }
  return regions;
}

template <std::size_t N>
bool holds(const std::vector<unsigned char>& bytes, const Masked<N>& secret) {
  const unsigned char mask = g_mask;
  for (std::size_t i = 0; i + N <= bytes.size(); ++i) {
    std::size_t j = 0;
    while (j < N && (bytes[i + j] ^ mask) == secret.bytes[j]) ++j;
    if (j == N) return true;
  }
  return false;
}

// Names each secret found and the region that holds it; empty when none is found.
std::string secretsInMemory() {
  const int mem = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  if (mem < 0) return "cannot read /proc/self/mem";
  std::string found;
  std::vector<unsigned char> bytes;
  for (const Region& region : readableRegions()) {
    bytes.resize(region.end - region.begin);
    const ssize_t got = pread(mem, bytes.data(), bytes.size(), static_cast<off_t>(region.begin));
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    const std::string where = " in " + (region.name.empty() ? std::string("an anonymous region") : region.name) + "; ";
    if (holds(bytes, kPassword)) found += kPassword.name + where;
    if (holds(bytes, kAuthCode)) found += kAuthCode.name + where;
    if (holds(bytes, kSessionKey)) found += kSessionKey.name + where;
  }
  close(mem);
  return found;
}

// The client's side, in the child: connect, log in, wipe the record as a careful
// application does, release, then search the whole memory.
std::string loginReleaseAndSearch(const std::string& front) {
  {
    RecordingSpi spi;
    KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
    std::string address = front;
    if (api->Init(&address[0], &spi) != 0 || !spi.waitFor("OnFrontConnected", 1, 10s)) return "no connection";
    KORVAUserLoginField login{};
    std::snprintf(login.accountID, sizeof login.accountID, "%s", "1001");
    std::snprintf(login.appID, sizeof login.appID, "%s", "memory_test");
    unmaskInto(login.passwd, kPassword);
    unmaskInto(login.authCode, kAuthCode);
    const int sent = api->ReqUserLogin(&login);
    OPENSSL_cleanse(&login, sizeof login);
    if (sent != 0 || !spi.waitFor("OnRspUserLogin", 1, 10s)) return "no login answer";
    if (spi.call("OnRspUserLogin")->hasError) return "login refused";
    api->Release();
  }
  return secretsInMemory();
}

std::string readAll(int fd) {
  std::string text;
  char chunk[256];
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
  return text;
}

}  // namespace

TEST(LoginMemory, NoSecretOutlivesLoginAndRelease) {
  int toChild[2];
  int fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  // The child is made before the front exists here, so it inherits none of its secrets.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(toChild[1]);
    close(fromChild[0]);
    const std::string report = loginReleaseAndSearch(readAll(toChild[0]));
    const bool written = write(fromChild[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    _exit(written ? 0 : 1);
  }
  close(toChild[0]);
  close(fromChild[1]);
  CheckConnectAnswer answer;
  answer.key = unmasked(kSessionKey);
  LoginDesk::Settings settings;
  settings.sessionKey = answer.key;
  LoginDesk desk(settings);
  SimFront front;
  front.setCheckConnectAnswer(answer);
  desk.attach(front);
  ASSERT_TRUE(front.start());
  const std::string address = front.frontAddress();
  EXPECT_EQ(write(toChild[1], address.data(), address.size()), static_cast<ssize_t>(address.size()));
  close(toChild[1]);
  const std::string report = readAll(fromChild[0]);
  close(fromChild[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(report, "");
}
