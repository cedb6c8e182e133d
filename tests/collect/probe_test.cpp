// Each probe against canned answers of the system: what it fills, what it leaves in
// g_errMsg and errno, and which commands it starts.
#include <gtest/gtest.h>
#include <linux/hdreg.h>
#include <net/if.h>
#include <scsi/sg.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "collect/korva_collect.h"
#include "collect/probe_errors.h"
#include "collect/terminal_info.h"
#include "fake_probe_system.h"

using collect_test::FakeInterface;
using collect_test::FakeProbeSystem;
using collect_test::interfaceControl;

namespace {

// Expected command lines word for word; canned answers are keyed by these exact strings, down to
// the doubled space before -n, so any change in a probe's command makes it look unstartable.
constexpr char kScsiList[] = "cat /proc/scsi/scsi";
constexpr char kCpuCommand[] = "dmidecode -t 4 | grep ID | head  -n 1 | awk -F ':' '{print $2}' | sed s/[[:space:]]//g";
constexpr char kBiosCommand[] =
    "dmidecode -t 1 | grep \"Serial Number\" | awk -F ':' '{print $2}' | sed s/[[:space:]]//g";
// What a probe writes after its name and a colon when the caller is not root; 13 is EACCES.
constexpr char kPermissionText[] = "[13][Permission denied]";

// g_errMsg is cleared before each test, so a probe that writes no text leaves it empty; after each
// test the shared machine must have no open handle.
class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override { std::memset(g_errMsg, 0, sizeof(g_errMsg)); }
  void TearDown() override { EXPECT_EQ(system.openHandles, 0) << "a probe left a pipe or handle open"; }

  FakeProbeSystem system;
};

// ---- time

struct TimeCase {
  std::time_t now;
  const char* text;
};

TEST_F(ProbeTest, TimeIsTakenInUtcPlusEight) {
  // Each expected text shows now eight hours ahead of UTC, whatever the TZ setting.
  const TimeCase cases[] = {
      {0, "1970-01-01 08:00:00"},
      {1709222400, "2024-03-01 00:00:00"},  // 2024-02-29 16:00 UTC: the next day, past a leap day
      {1735689599, "2025-01-01 07:59:59"},
  };
  for (const TimeCase& c : cases) {
    // TIME_LEN + 1 leaves room for the terminator after the fixed-width text.
    char field[TIME_LEN + 1] = {};
    system.now = c.now;
    EXPECT_EQ(get_time(field, system), 0);
    EXPECT_STREQ(field, c.text);
  }
}

TEST_F(ProbeTest, TimeLeavesTheZoneSettingAsItWas) {
  // TZ is tried unset, as UTC and as a zone behind UTC: the text must not move with it, and TZ
  // must come back exactly as set, including staying unset.
  const char* const settings[] = {nullptr, "UTC", "America/New_York"};
  for (const char* setting : settings) {
    if (setting == nullptr)
      unsetenv("TZ");
    else
      setenv("TZ", setting, 1);
    char field[TIME_LEN + 1] = {};
    system.now = 0;
    ASSERT_EQ(get_time(field, system), 0);
    EXPECT_STREQ(field, "1970-01-01 08:00:00") << (setting ? setting : "unset");
    const char* after = std::getenv("TZ");
    if (setting == nullptr)
      EXPECT_EQ(after, nullptr);
    else
      EXPECT_STREQ(after, setting);
  }
  // Leaves TZ unset so the last setting does not reach later tests.
  unsetenv("TZ");
}

TEST_F(ProbeTest, TimeFailuresUseTheSystemErrorForm) {
  char field[TIME_LEN + 1] = {};
  // Failures use the form name:[errno][system error text].
  system.timeError = EPERM;
  EXPECT_EQ(get_time(field, system), -1);
  EXPECT_EQ(errno, EPERM);
  EXPECT_STREQ(g_errMsg, "get_time:[1][Operation not permitted]");

  // A time beyond what the field can show is refused, never written past it.
  system.timeError = 0;
  // The largest time_t has no place in the field, so get_time gives EOVERFLOW and leaves the field
  // empty.
  system.now = std::numeric_limits<std::time_t>::max();
  EXPECT_EQ(get_time(field, system), -1);
  EXPECT_EQ(errno, EOVERFLOW);
  EXPECT_STREQ(field, "");
  // A null field is refused.
  EXPECT_EQ(get_time(nullptr, system), -1);
}

// ---- network devices

const unsigned char kMacA[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
// MAC bytes for the fake interfaces; the tests expect them back as lowercase hex without
// separators.
const unsigned char kMacB[6] = {0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54};
const unsigned char kMacC[6] = {0x02, 0x00, 0x00, 0x00, 0x00, 0x03};

// The array member cannot be brace-initialized from another array, so the MAC is copied in after
// construction; addressError stays 0.
FakeInterface interface(const char* name, short flags, const char* address, const unsigned char (&mac)[6]) {
  FakeInterface i{name, flags, address, {}};
  std::memcpy(i.mac, mac, sizeof(i.mac));
  return i;
}

// One get_netdev outcome copied into strings so cases compare by value.
struct NetdevResult {
  int result;
  std::string ip[NETDEVICE_COUNT];
  std::string mac[NETDEVICE_COUNT];
};

NetdevResult probeNetdev(FakeProbeSystem& system) {
  char ip[NETDEVICE_COUNT][IP_LEN + 1] = {};
  char mac[NETDEVICE_COUNT][MAC_LEN + 1] = {};
  // Only the first two slots are read, so NETDEVICE_COUNT must be at least two for the
  // initializers to compile.
  NetdevResult r{get_netdev(ip, mac, system), {ip[0], ip[1]}, {mac[0], mac[1]}};
  return r;
}

TEST_F(ProbeTest, NetdevRecordsTheFirstTwoInterfacesThatAreUpAndNotLoopback) {
  // lo is skipped as loopback and eth9 because IFF_UP is clear; eth0 and eth1 fill both slots in
  // list order, and eth2, though up, finds no slot left.
  system.control_ = interfaceControl(
      {interface("lo", IFF_UP | IFF_LOOPBACK, "127.0.0.1", kMacC), interface("eth9", 0, "10.9.9.9", kMacC),
       interface("eth0", IFF_UP, "192.0.2.10", kMacA), interface("eth1", IFF_UP | IFF_RUNNING, "198.51.100.255", kMacB),
       interface("eth2", IFF_UP, "203.0.113.1", kMacC)});
  const NetdevResult r = probeNetdev(system);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.ip[0], "192.0.2.10");
  EXPECT_EQ(r.mac[0], "001a2b3c4d5e");
  EXPECT_EQ(r.ip[1], "198.51.100.255");
  EXPECT_EQ(r.mac[1], "fedcba987654");
}

TEST_F(ProbeTest, NetdevWithOnlyLoopbackSucceedsWithEmptySlots) {
  // A list with only loopback is not an error: all four texts stay empty.
  system.control_ = interfaceControl({interface("lo", IFF_UP | IFF_LOOPBACK, "127.0.0.1", kMacC)});
  const NetdevResult r = probeNetdev(system);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.ip[0] + r.ip[1] + r.mac[0] + r.mac[1], "");
}

TEST_F(ProbeTest, NetdevNeverReadsPastTheListItGave) {
  // A kernel that claims a longer list than the room given must not be believed.
  system.control_ = interfaceControl({interface("lo", IFF_UP | IFF_LOOPBACK, "127.0.0.1", kMacC)}, 0, 1 << 20);
  EXPECT_EQ(probeNetdev(system).result, 0);
  system.control_ = interfaceControl({}, 0, -40);
  EXPECT_EQ(probeNetdev(system).result, 0);
}

TEST_F(ProbeTest, NetdevFailures) {
  // The socket is opened first; 24 is EMFILE.
  system.socketError = EMFILE;
  EXPECT_EQ(probeNetdev(system).result, -1);
  EXPECT_STREQ(g_errMsg, "get_netdev:[24][Too many open files]");

  system.socketError = 0;
  // listError makes SIOCGIFCONF itself fail.
  system.control_ = interfaceControl({}, EINVAL);
  EXPECT_EQ(probeNetdev(system).result, -1);
  EXPECT_STREQ(g_errMsg, "get_netdev:[22][Invalid argument]");

  // The first slot stays filled when the second interface fails.
  FakeInterface broken = interface("eth1", IFF_UP, "192.0.2.2", kMacB);
  broken.addressError = EADDRNOTAVAIL;
  system.control_ = interfaceControl({interface("eth0", IFF_UP, "192.0.2.1", kMacA), broken});
  const NetdevResult r = probeNetdev(system);
  EXPECT_EQ(r.result, -1);
  EXPECT_EQ(errno, EADDRNOTAVAIL);
  EXPECT_EQ(r.ip[0], "192.0.2.1");
  EXPECT_EQ(r.ip[1], "");
  // Only the prefix is checked; the text after [99][ is left to the C library's error string.
  EXPECT_EQ(std::string(g_errMsg).rfind("get_netdev:[99][", 0), 0u) << g_errMsg;

  char ip[NETDEVICE_COUNT][IP_LEN + 1] = {};
  // A null MAC array is refused.
  EXPECT_EQ(get_netdev(ip, nullptr, system), -1);
}

// ---- host name

struct HostCase {
  const char* name;
  const char* lang;
  const char* host;
};

TEST_F(ProbeTest, HostNameIsCutToNineBytesWithoutSplittingACharacter) {
  // HOST_LEN bytes are kept, nine in these cases; a three-byte UTF-8 character that would be split
  // is dropped whole, a name in a non-UTF-8 LANG charset comes back as UTF-8, a LANG without a
  // charset leaves the bytes as they are, and '@' and '|' pass through.
  const HostCase cases[] = {
      {"abcdefghijk", "C.UTF-8", "abcdefghi"},
      {"trader", "en_US.utf8", "trader"},
      {"abcdefg\xe4\xb8\xad", "C.UTF-8", "abcdefg"},                      // a 3-byte character from the eighth byte
      {"abcdef\xe4\xb8\xad", "C.UTF-8", "abcdef\xe4\xb8\xad"},            // one that ends on the ninth
      {"\xd6\xd0\xce\xc4pc", "zh_CN.GBK", "\xe4\xb8\xad\xe6\x96\x87pc"},  // GBK name in UTF-8
      {"plainname", "C", "plainname"},                                    // no such character set: as it is
      {"a@b|c", "C.UTF-8", "a@b|c"},
  };
  for (const HostCase& c : cases) {
    char host[HOST_LEN + 1] = {};
    system.hostname = c.name;
    system.lang = c.lang;
    EXPECT_EQ(get_hostname(host, system), 0) << c.name;
    EXPECT_STREQ(host, c.host) << c.name;
  }
}

TEST_F(ProbeTest, HostNameLongerThanTheBufferIsUsed) {
  char host[HOST_LEN + 1] = {};
  system.hostname = std::string(80, 'h');
  // ENAMETOOLONG is not treated as a failure: the cut name already in the buffer is used.
  system.hostnameError = ENAMETOOLONG;
  EXPECT_EQ(get_hostname(host, system), 0);
  EXPECT_STREQ(host, "hhhhhhhhh");
}

TEST_F(ProbeTest, HostNameFailures) {
  char host[HOST_LEN + 1] = {};
  // 14 is EFAULT.
  system.hostnameError = EFAULT;
  EXPECT_EQ(get_hostname(host, system), -1);
  EXPECT_STREQ(g_errMsg, "get_hostname:[14][Bad address]");

  system.hostnameError = 0;
  // With LANG unset the probe fails, leaves the field empty and reports something other than
  // EACCES.
  system.lang = nullptr;
  EXPECT_EQ(get_hostname(host, system), -1);
  EXPECT_STREQ(host, "");
  EXPECT_NE(errno, EACCES);
  EXPECT_EQ(std::string(g_errMsg).rfind("get_hostname:[", 0), 0u);
}

struct HalfCharCase {
  const char* text;
  int len;
  const char* kept;
};

TEST(DeleteHalfChn, CutsOnlyAThreeByteCharacterThatRunsPastTheEnd) {
  // delete_halfchn(buffer, len) drops a three-byte lead and what follows only when the character
  // would end beyond len bytes; in the fourth case two whole characters fill six bytes, the third
  // starts at the seventh and is cut, leaving six.
  const HalfCharCase cases[] = {
      {"abcdefghi", 9, "abcdefghi"},
      {"abcdefg\xe4\xb8", 9, "abcdefg"},
      {"abcdef\xe4\xb8\xad", 9, "abcdef\xe4\xb8\xad"},
      {"\xe4\xb8\xad\xe6\x96\x87\xe5\x9b", 8, "\xe4\xb8\xad\xe6\x96\x87"},
      {"ab\xc3\xa9", 4, "ab\xc3\xa9"},  // two-byte characters are left alone
      {"", 9, ""},
  };
  for (const HalfCharCase& c : cases) {
    char buffer[16] = {};
    std::strncpy(buffer, c.text, sizeof(buffer) - 1);
    delete_halfchn(buffer, c.len);
    EXPECT_STREQ(buffer, c.kept) << c.text;
  }
}

// ---- kernel release

TEST_F(ProbeTest, KernelReleaseKeepsFiveCharactersAndMarksACut) {
  // A release of five characters or more keeps its first four and adds '*' (so '6.1.0' becomes
  // '6.1.*'); a shorter one such as '5.4' stays whole, and an empty one stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"4.18.0-305.el8.x86_64", "4.18*"}, {"3.10.0-1160", "3.10*"}, {"5.4", "5.4"}, {"6.1.0", "6.1.*"}, {"", ""}};
  for (const auto& c : cases) {
    char field[OS_VSN_LEN + 1] = {};
    system.release = c.first;
    EXPECT_EQ(get_osvsn(field, system), 0);
    EXPECT_STREQ(field, c.second) << c.first;
  }
  char field[OS_VSN_LEN + 1] = {};
  system.unameError = EFAULT;
  EXPECT_EQ(get_osvsn(field, system), -1);
  EXPECT_STREQ(g_errMsg, "get_osvsn:[14][Bad address]");
}

// ---- root-only probes

using FieldProbe = int (*)(char*, CProbeSystem&);

// One root-only probe with the name expected at the start of its g_errMsg text.
struct RootOnlyProbe {
  const char* name;
  FieldProbe probe;
};

const RootOnlyProbe kRootOnlyProbes[] = {{"get_hdsn", get_hdsn}, {"get_cpusn", get_cpusn}, {"get_biossn", get_biossn}};

TEST_F(ProbeTest, RootOnlyProbesRefuseOtherUsersWithoutStartingAnything) {
  // deviceError 0 lets the disk open, so a refusal here comes from the root check and not from a
  // missing device.
  system.root = false;
  system.deviceError = 0;
  for (const RootOnlyProbe& p : kRootOnlyProbes) {
    char field[HD_SN_LEN + 1] = {};
    errno = 0;
    EXPECT_EQ(p.probe(field, system), -1) << p.name;
    EXPECT_EQ(errno, EACCES) << p.name;
    EXPECT_EQ(std::string(g_errMsg), std::string(p.name) + ":" + kPermissionText);
  }
  // Nothing was started, which shows the root check comes before any command.
  EXPECT_TRUE(system.started.empty());
}

struct DmiCase {
  const char* output;
  int result;
  const char* cpu;
  const char* bios;
};

TEST_F(ProbeTest, DmiProbesReadTheFirstLineOfTheirFixedPipeline) {
  // Both pipelines get the same output; only the first line counts, the CPU field keeps up to
  // CPU_SN_LEN bytes and the BIOS field up to BIOS_SN_LEN (sixteen and ten here), other bytes are
  // kept as they are, and an empty first line fails with a fixed text carrying -1 in place of an
  // errno.
  const DmiCase cases[] = {
      {"BFEBFBFF000906EA\n", 0, "BFEBFBFF000906EA", "BFEBFBFF00"},
      {"ABC123\n", 0, "ABC123", "ABC123"},
      {"0123456789ABCDEFGHIJ", 0, "0123456789ABCDEF", "0123456789"},
      {"line1\nline2\n", 0, "line1", "line1"},
      {"a@b|c\r\x01\xff\n", 0, "a@b|c\r\x01\xff", "a@b|c\r\x01\xff"},
      {"", -1, "", ""},
      {"\n", -1, "", ""},
  };
  for (const DmiCase& c : cases) {
    system.commands[kCpuCommand] = {true, c.output};
    system.commands[kBiosCommand] = {true, c.output};
    char cpu[CPU_SN_LEN + 1] = {};
    char bios[BIOS_SN_LEN + 1] = {};
    EXPECT_EQ(get_cpusn(cpu, system), c.result) << c.output;
    if (c.result != 0) {
      EXPECT_STREQ(g_errMsg, "get_cpusn:[-1][can't read cpusn from pipe]");
      EXPECT_NE(errno, EACCES);
    }
    EXPECT_EQ(get_biossn(bios, system), c.result) << c.output;
    if (c.result != 0) {
      EXPECT_STREQ(g_errMsg, "get_biossn:[-1][can't read biossn from pipe]");
    }
    EXPECT_STREQ(cpu, c.cpu);
    EXPECT_STREQ(bios, c.bios);
  }
  // Each case starts the CPU pipeline and then the BIOS one, so started alternates between them.
  ASSERT_EQ(system.started.size(), 2 * std::size(cases));
  for (std::size_t i = 0; i < system.started.size(); ++i)
    EXPECT_EQ(system.started[i], i % 2 == 0 ? kCpuCommand : kBiosCommand);
}

TEST_F(ProbeTest, DmiProbeThatCannotStartItsPipelineReportsTheSystemError) {
  char cpu[CPU_SN_LEN + 1] = {};
  // No canned command is set, so openCommand fails with EMFILE and the probe reports it in the
  // system error form.
  EXPECT_EQ(get_cpusn(cpu, system), -1);
  EXPECT_STREQ(g_errMsg, "get_cpusn:[24][Too many open files]");
}

// ---- disk serial number through smartctl

struct SmartctlCase {
  const char* scsiList;
  std::vector<std::string> readable;
  const char* command;
};

// The disk is the first readable of sda or hda before nvme0, and a SCSI list with any text beyond
// a lone newline adds '-d megaraid,0', giving three disks times two forms.
TEST_F(ProbeTest, SmartctlRunsOneOfSixFixedCommands) {
  const SmartctlCase cases[] = {
      {"", {"/dev/sda", "/dev/nvme0"}, "smartctl -a /dev/sda | grep Serial | awk -F ' ' '{print $3}'"},
      {"Attached devices:\n",
       {"/dev/sda"},
       "smartctl -a /dev/sda -d megaraid,0 | grep Serial | awk -F ' ' '{print $3}'"},
      {"", {"/dev/hda", "/dev/nvme0"}, "smartctl -a /dev/hda | grep Serial | awk -F ' ' '{print $3}'"},
      {"x\n", {"/dev/hda"}, "smartctl -a /dev/hda -d megaraid,0 | grep Serial | awk -F ' ' '{print $3}'"},
      {"\n", {"/dev/nvme0"}, "smartctl -a /dev/nvme0 | grep Serial | awk -F ' ' '{print $3}'"},
      {"Host: scsi0\n", {"/dev/nvme0"}, "smartctl -a /dev/nvme0 -d megaraid,0 | grep Serial | awk -F ' ' '{print $3}'"},
  };
  for (const SmartctlCase& c : cases) {
    // A fresh machine per case, so started holds just the SCSI list and the one smartctl command.
    FakeProbeSystem machine;
    machine.commands[kScsiList] = {true, c.scsiList};
    machine.commands[c.command] = {true, "S3Z9NB0K123456\n"};
    machine.readable.insert(c.readable.begin(), c.readable.end());
    char field[HD_SN_LEN + 1] = {};
    EXPECT_EQ(get_hdsn(field, machine), 0) << c.command;
    EXPECT_STREQ(field, "S3Z9NB0K123456");
    EXPECT_EQ(machine.started, (std::vector<std::string>{kScsiList, c.command}));
    EXPECT_EQ(machine.openHandles, 0);
  }
}

TEST_F(ProbeTest, SmartctlSerialIsBoundedByTheField) {
  // The serial is kept to HD_SN_LEN bytes, sixteen here; the trailing newline goes, and a serial
  // without one is kept whole.
  const std::pair<const char*, const char*> cases[] = {
      {"ABCDEFGHIJKLMNOPQRST\n", "ABCDEFGHIJKLMNOP"}, {"WD-WCC4N1234567\n", "WD-WCC4N1234567"}, {"SN@|x", "SN@|x"}};
  for (const auto& c : cases) {
    system.commands[kScsiList] = {true, ""};
    system.commands["smartctl -a /dev/sda | grep Serial | awk -F ' ' '{print $3}'"] = {true, c.first};
    system.readable = {"/dev/sda"};
    char field[HD_SN_LEN + 1] = {};
    EXPECT_EQ(get_hdsn_from_smartctl(field, system), 0);
    EXPECT_STREQ(field, c.second);
  }
}

TEST_F(ProbeTest, SmartctlFailures) {
  char field[HD_SN_LEN + 1] = {};
  // The SCSI list cannot be read: system error form.
  EXPECT_EQ(get_hdsn_from_smartctl(field, system), -1);
  EXPECT_STREQ(g_errMsg, "get_hdsn_from_smartctl:[24][Too many open files");  // cut to 47
  // No readable disk, or nothing printed: -1 without a text.
  std::strcpy(g_errMsg, "earlier");
  system.commands[kScsiList] = {true, ""};
  // The SCSI list reads but no disk path is readable.
  EXPECT_EQ(get_hdsn_from_smartctl(field, system), -1);
  system.readable = {"/dev/sda"};
  system.commands["smartctl -a /dev/sda | grep Serial | awk -F ' ' '{print $3}'"] = {true, "\n"};
  // smartctl runs but prints only a newline.
  EXPECT_EQ(get_hdsn_from_smartctl(field, system), -1);
  EXPECT_STREQ(g_errMsg, "earlier");
  EXPECT_NE(errno, EACCES);
}

// ---- disk serial number from the kernel

std::string identitySerial(const char* serial) {
  // Pads with spaces to the 20 bytes of serial_no; the serial must be at most 20 bytes long.
  return std::string(serial) + std::string(20 - std::strlen(serial), ' ');
}

FakeProbeSystem::Control identityControl(const std::string& serial) {
  return [serial](int, unsigned long request, void* argument) {
    if (request != HDIO_GET_IDENTITY) {
      errno = ENOTTY;
      return -1;
    }
    auto* identity = static_cast<hd_driveid*>(argument);
    // Exactly sizeof(serial_no) bytes are copied, so callers pass a string of at least that
    // length.
    std::memcpy(identity->serial_no, serial.data(), sizeof(identity->serial_no));
    return 0;
  };
}

// HDIO_GET_IDENTITY is refused; SG_IO answers with this INQUIRY data, or this SCSI status and sense.
FakeProbeSystem::Control inquiryControl(const std::string& product, unsigned char status = 0,
                                        const std::string& sense = "", int ioctlError = 0) {
  // Anything but SG_IO fails with EINVAL, which sends the probe on to its INQUIRY path; the checks
  // require a six-byte INQUIRY asking for 255 bytes from the device.
  return [=](int, unsigned long request, void* argument) {
    if (request != SG_IO) {
      errno = EINVAL;
      return -1;
    }
    if (ioctlError != 0) {
      errno = ioctlError;
      return -1;
    }
    auto* io = static_cast<sg_io_hdr_t*>(argument);
    EXPECT_EQ(io->cmd_len, 6);
    EXPECT_EQ(io->cmdp[0], 0x12);
    EXPECT_EQ(io->cmdp[4], 255);
    EXPECT_EQ(io->dxfer_direction, SG_DXFER_FROM_DEV);
    EXPECT_EQ(io->flags, static_cast<unsigned>(SG_FLAG_LUN_INHIBIT));
    // The product text goes at byte 16 of the response, where INQUIRY data carries the product
    // identification.
    std::memcpy(static_cast<unsigned char*>(io->dxferp) + 16, product.data(), product.size());
    io->status = status;
    std::memcpy(io->sbp, sense.data(), sense.size());
    // sb_len_wr tells the probe how many sense bytes were written.
    io->sb_len_wr = static_cast<unsigned char>(sense.size());
    return 0;
  };
}

struct KernelSerialCase {
  const char* name;
  FakeProbeSystem::Control control;
  int result;
  const char* serial;
  std::string error;
};

TEST_F(ProbeTest, KernelSerialFromIdentityOrInquiry) {
  // Sense of sixty-five bytes: 'p', a control byte, '@', '|', a newline, then sixty 'S'.
  const std::string sense = std::string("p\x05") + "@|\n" + std::string(60, 'S');
  // Identity serials lose leading and trailing spaces and are cut to HD_SN_LEN; INQUIRY text loses
  // trailing spaces; a blank result fails with a fixed text; a bad status puts the sense in
  // g_errMsg with the control byte, '@', '|' and newline each shown as '?', cut to MAX_ERROR_LEN -
  // 1; an ioctl failure uses the system error form.
  const KernelSerialCase cases[] = {
      {"identity", identityControl(identitySerial("   WD-WCC4N1234567")), 0, "WD-WCC4N1234567", ""},
      {"identity cut", identityControl("ABCDEFGHIJKLMNOPQRST"), 0, "ABCDEFGHIJKLMNOP", ""},
      {"identity trailing", identityControl(identitySerial("  ABC")), 0, "ABC", ""},
      {"identity blank", identityControl(identitySerial("")), -1, "",
       "get_hdsn_by_luck:[-1][can't read hdsn from kernel]"},
      {"inquiry", inquiryControl("Virtual disk    "), 0, "Virtual disk", ""},
      {"inquiry empty", inquiryControl(""), -1, "", "get_hdsn_by_luck:[-1][can't read hdsn from kernel]"},
      {"inquiry status", inquiryControl("x", 2, sense), -1, "",
       // raw sense bytes never reach g_errMsg as '@', '|' or control bytes
       ("get_hdsn_by_luck:[-1][p????" + std::string(60, 'S') + "]").substr(0, MAX_ERROR_LEN - 1)},
      {"inquiry ioctl", inquiryControl("x", 0, "", EIO), -1, "", "get_hdsn_by_luck:[5][Input/output error]"},
  };
  for (const KernelSerialCase& c : cases) {
    // A fresh machine per case keeps handle counts apart; deviceError 0 lets the disk open.
    FakeProbeSystem machine;
    machine.deviceError = 0;
    machine.control_ = c.control;
    std::strcpy(g_errMsg, "");
    char field[HD_SN_LEN + 1] = {};
    EXPECT_EQ(get_hdsn_by_luck(field, machine), c.result) << c.name;
    EXPECT_STREQ(field, c.serial) << c.name;
    EXPECT_EQ(g_errMsg, c.error) << c.name;
    EXPECT_EQ(machine.openHandles, 0) << c.name;
    if (c.result != 0) {
      EXPECT_NE(errno, EACCES) << c.name;
    }
  }
}

TEST_F(ProbeTest, KernelSerialWithoutTheDisk) {
  char field[HD_SN_LEN + 1] = {};
  // No disk path is readable, so get_hdsn moves on to the kernel path, where the default
  // deviceError ENOENT stops it and the text names get_hdsn_by_luck.
  system.commands[kScsiList] = {true, ""};
  EXPECT_EQ(get_hdsn(field, system), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_STREQ(g_errMsg, "get_hdsn_by_luck:[2][No such file or directory]");
}

}  // namespace
