/*
 * Shared setup for tests that run the whole collection and then open its sealed output.
 * healthyMachine scripts a root FakeProbeSystem on which every probe succeeds, collect runs
 * collect_sys_info into a buffer of a chosen room, and open hands the sealed text to openReport
 * with the test SM4 key and the private key read from the configured file. SealedReportTest clears
 * g_errMsg and skips itself unless that private key pairs with the public key built into the
 * library.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "collect/korva_collect.h"
#include "collect/terminal_report.h"
#include "fake_probe_system.h"
#include "report_opener.h"

namespace collect_test {

constexpr char kScsiList[] = "cat /proc/scsi/scsi";
constexpr char kSdaSmartctl[] = "smartctl -a /dev/sda | grep Serial | awk -F ' ' '{print $3}'";
constexpr char kCpuCommand[] = "dmidecode -t 4 | grep ID | head  -n 1 | awk -F ':' '{print $2}' | sed s/[[:space:]]//g";
constexpr char kBiosCommand[] =
    "dmidecode -t 1 | grep \"Serial Number\" | awk -F ':' '{print $2}' | sed s/[[:space:]]//g";
// Default room for collect; one more byte is allocated for the terminator.
constexpr int kLoginReportRoom = 1023;

inline std::size_t countOf(const std::string& text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

inline std::string privateKeyPem() { return readFile(KORVA_TERMINAL_RSA_PRIVATE_KEY_FILE); }

// A root machine on which every probe answers.
inline FakeProbeSystem healthyMachine(std::chrono::milliseconds commandTimeLimit = CProbeSystem::kCommandTimeLimit) {
  FakeProbeSystem machine(commandTimeLimit);
  machine.now = 1709222400;  // 2024-03-01 00:00:00 in UTC+8
  FakeInterface eth0{"eth0", IFF_UP, "192.0.2.10", {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}};
  FakeInterface eth1{"eth1", IFF_UP, "198.51.100.7", {0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54}};
  machine.control_ = interfaceControl({eth0, eth1});
  machine.hostname = "trader01";
  machine.release = "5.15.0-91-generic";
  // An empty SCSI list and a readable /dev/sda pick the plain smartctl form, so kSdaSmartctl is
  // the command get_hdsn runs.
  machine.commands[kScsiList] = {true, ""};
  machine.readable = {"/dev/sda"};
  machine.commands[kSdaSmartctl] = {true, "S3Z9NB0K123456\n"};
  machine.commands[kCpuCommand] = {true, "BFEBFBFF000906EA\n"};
  machine.commands[kBiosCommand] = {true, "VMW-77A1\n"};
  return machine;
}

struct Report {
  int result = 0;
  int realSize = 0;
  std::string sealed;
};

inline Report collect(CProbeSystem& machine, int room = kLoginReportRoom,
                      const CReportKeys& keys = built_in_report_keys()) {
  // room + 1 bytes, clamped so a zero or negative room still gets a one-byte buffer.
  std::string buffer(static_cast<std::size_t>(room > 0 ? room : 0) + 1, '\0');
  Report report;
  report.result = collect_sys_info(&buffer[0], room, &report.realSize, machine, keys);
  // sealed is taken only for results of zero or below; a positive result leaves it empty.
  if (report.result <= 0) report.sealed = buffer.c_str();
  return report;
}

inline OpenedReport open(const Report& report) { return openReport(report.sealed, SM4_D_KEY, privateKeyPem()); }

inline std::string pemBody(const std::string& pem) {
  std::string body;
  std::istringstream lines(pem);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("-----", 0) != 0) body += line;
  return body;
}

// Whether the private key setting is the other half of the public key the library was
// built with; a production build keeps the server's private key elsewhere.
inline bool privateKeyMatchesBuiltInKey() {
  const std::string pem = privateKeyPem();
  // The BIO and the key are freed by their deleters on every return path.
  std::unique_ptr<BIO, decltype(&BIO_free)> source(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PrivateKey(source.get(), nullptr, nullptr, nullptr));
  if (!key) return false;
  unsigned char* der = nullptr;
  const int length = i2d_PUBKEY(key.get(), &der);
  if (length <= 0) return false;
  // Base64 needs four characters per three bytes, rounded up, plus the NUL EVP_EncodeBlock writes:
  // 294 DER bytes give 392 characters and a 393-byte buffer.
  std::string encoded(static_cast<std::size_t>(4 * ((length + 2) / 3)) + 1, '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&encoded[0]), der, length);
  OPENSSL_free(der);
  // The one-line Base64 of the DER public key, read up to its NUL, must equal the built-in key
  // text exactly.
  return encoded.c_str() == std::string(built_in_report_keys().rsaPublicKey);
}

// Reports opened as the trading system opens them; each starts with no earlier error text.
class SealedReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(g_errMsg, 0, sizeof(g_errMsg));
    if (!privateKeyMatchesBuiltInKey())
      GTEST_SKIP() << "KORVA_TERMINAL_RSA_PRIVATE_KEY_FILE is not the private half of the built-in public key, "
                      "so records cannot be opened in this build";
  }
};

}  // namespace collect_test
