// The record, the inner text and the sealed report, opened as the trading system opens them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "report_fixture.h"

using namespace collect_test;

namespace {

// Ten fields as the healthy machine's record opens, in record order: time, two addresses, two
// MACs, host, cut kernel release, then disk, processor and BIOS serials.
const std::vector<std::string> kHealthyFields = {"2024-03-01 00:00:00", "192.0.2.10", "198.51.100.7", "001a2b3c4d5e",
                                                 "fedcba987654",        "trader01",   "5.15*",        "S3Z9NB0K123456",
                                                 "BFEBFBFF000906EA",    "VMW-77A1"};

// Base64 of 256 bytes with padding: 4 * ceil(256 / 3) = 4 * 86 = 344 characters.
constexpr int kOneBlockBase64Length = 344;
// Base64 of 512 bytes: 4 * ceil(512 / 3) = 4 * 171 = 684 characters.
constexpr int kTwoBlockBase64Length = 684;

// ---- record

template <std::size_t N>
void fill(char (&field)[N], const std::string& text) {
  // Zeroing first means a text shorter than the field leaves NULs after it.
  std::memset(field, 0, N);
  // A text of N bytes or more fills the whole field with no NUL, which serial_terminal has to
  // handle by reading no further than the field's length.
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

// Fields are written in the order time, ip[0], ip[1], mac[0], mac[1], host, release, disk,
// processor, BIOS. An empty field still gets its '@', so an all-zero record is "2" followed by ten
// separators, 11 characters in all.
TEST(SerialTerminal, WritesTheTypeAndTenSeparatedFields) {
  terminal_info info{};
  // One extra byte for the terminator after the longest possible record.
  char out[SERIAL_TERMINAL_MAX_LEN + 1];
  EXPECT_EQ(serial_terminal(&info, out), 11);
  EXPECT_STREQ(out, "2@@@@@@@@@@");

  fill(info.time, "2024-03-01 00:00:00");
  fill(info.ip[1], "192.0.2.1");
  fill(info.mac[0], "001a2b3c4d5e");
  fill(info.host, "a@b");
  fill(info.bios_sn, "@");
  // The empty ip[0] shows as "@@" before 192.0.2.1. Host "a@b" becomes "a&atb" and the lone BIOS
  // "@" becomes "&at", so '@' remains only as a separator.
  const std::string expected = "2@2024-03-01 00:00:00@@192.0.2.1@001a2b3c4d5e@@a&atb@@@@&at";
  EXPECT_EQ(serial_terminal(&info, out), static_cast<int>(expected.size()));
  EXPECT_EQ(out, expected);
  EXPECT_EQ(serial_terminal(nullptr, out), -1);
  EXPECT_EQ(serial_terminal(&info, nullptr), -1);
}

TEST(SerialTerminal, StaysWithinItsBoundWhateverTheFieldsHold) {
  // Every byte of every member set, none of them a NUL, most of them "@".
  terminal_info info;
  // Filling every byte with '@' leaves no terminator anywhere, and every data byte then grows to
  // three bytes when escaped.
  std::memset(&info, '@', sizeof(info));
  char out[SERIAL_TERMINAL_MAX_LEN + 2];
  // The slot for the terminator is at index SERIAL_TERMINAL_MAX_LEN, so the 'X' one place later
  // catches any write past the bound.
  out[SERIAL_TERMINAL_MAX_LEN + 1] = 'X';
  const int length = serial_terminal(&info, out);
  // Fully filled and fully escaped fields reach SERIAL_TERMINAL_MAX_LEN exactly.
  EXPECT_EQ(length, SERIAL_TERMINAL_MAX_LEN);
  EXPECT_EQ(out[SERIAL_TERMINAL_MAX_LEN + 1], 'X');
  // Only the ten separators stay as raw '@'; every data '@' has become "&at".
  EXPECT_EQ(countOf(std::string(out, static_cast<std::size_t>(length)), '@'), 10u);
  // Each field is read no further than its longest text.
  EXPECT_EQ(
      std::string(out, 1 + 1 + 3 * TIME_LEN + 1), "2@" + [] {
        std::string escaped;
        for (int i = 0; i < TIME_LEN; ++i) escaped += "&at";
        return escaped;
      }() + "@");
}

// One escaping example: the raw text and what it must become.
struct EscapeCase {
  std::string text;
  std::string escaped;
};

TEST(Prepocessing, WritesEachSeparatorAsTransference) {
  const EscapeCase cases[] = {{"abc", "abc"}, {"a@b", "a&atb"}, {"@@", "&at&at"}, {"@x@", "&atx&at"}, {"", ""}};
  for (const EscapeCase& c : cases) {
    // Each '@' grows by two bytes, so the room after the text is twice its length. An all-'@' text
    // triples and still fits.
    std::string buffer = c.text + std::string(2 * c.text.size(), '#');
    // Escaping is done in place and returns the number of bytes added. For example, "@@" becomes
    // "&at&at" and returns 4.
    const int added = prepocessing(&buffer[0], static_cast<int>(c.text.size()));
    EXPECT_EQ(added, static_cast<int>(c.escaped.size() - c.text.size())) << c.text;
    // Only the escaped prefix is checked; the filler after it is not.
    EXPECT_EQ(buffer.substr(0, c.escaped.size()), c.escaped);
  }
  // A null buffer adds nothing, whatever length is passed.
  EXPECT_EQ(prepocessing(nullptr, 4), 0);
}

TEST(Empty, HoldsOnlyWhenEveryFieldIsEmpty) {
  terminal_info info{};
  // A null record counts as empty, and so does an all-zero one.
  EXPECT_TRUE(empty(nullptr));
  EXPECT_TRUE(empty(&info));
  fill(info.bios_sn, "x");
  EXPECT_FALSE(empty(&info));
  // Clearing bios_sn again leaves ip[1], the second address slot, as the only non-empty field.
  fill(info.bios_sn, "");
  fill(info.ip[1], "1");
  EXPECT_FALSE(empty(&info));
}

// ---- the report

TEST(BuiltInKeys, ComeFromTheBuildSettings) {
  // The public key is the PEM body of the file named in the build settings.
  EXPECT_EQ(built_in_report_keys().rsaPublicKey, pemBody(readFile(KORVA_TERMINAL_RSA_PUBLIC_KEY_FILE)));
  std::string hex;
  char digits[3];
  // The key bytes are written as lowercase hex and compared with the build setting, which is
  // lowercased first so the setting may use either case.
  for (unsigned char byte : SM4_D_KEY) {
    std::snprintf(digits, sizeof(digits), "%02x", byte);
    hex += digits;
  }
  std::string setting = KORVA_SM4_D_KEY_HEX;
  std::transform(setting.begin(), setting.end(), setting.begin(), ::tolower);
  EXPECT_EQ(hex, setting);
  EXPECT_EQ(built_in_report_keys().sm4Key, SM4_D_KEY);
  EXPECT_STREQ(GetKorvaVersion(), "1.0.0");
}

TEST_F(SealedReportTest, HealthyMachineGivesFlagZeroAndItsTenFields) {
  FakeProbeSystem machine = healthyMachine();
  const Report report = collect(machine);
  EXPECT_EQ(report.result, 0);
  // The sealed report is 472 characters, and realSize reports that same length.
  EXPECT_EQ(report.realSize, 472);
  EXPECT_EQ(report.sealed.size(), 472u);
  const OpenedReport opened = open(report);
  ASSERT_TRUE(opened.opened);
  // The inner text has four parts: type "1", the sealed record, the flag and the error text.
  EXPECT_EQ(countOf(opened.inner, '@'), 3u);
  EXPECT_EQ(opened.inner.rfind("1@", 0), 0u);
  // The healthy record fits one RSA block, so its Base64 is 344 characters.
  EXPECT_EQ(opened.sealedRecord().size(), static_cast<std::size_t>(kOneBlockBase64Length));
  EXPECT_EQ(opened.flag(), "0");
  EXPECT_EQ(opened.error(), "");
  ASSERT_TRUE(opened.recordOpened);
  EXPECT_EQ(opened.record.substr(0, 2), "2@");
  EXPECT_EQ(opened.fields, kHealthyFields);
}

// needed is 0 where the case does not check the report's size.
struct FlagCase {
  const char* name;
  std::function<void(FakeProbeSystem&)> change;
  const char* flag;
  int result;
  const char* error;
  int needed;
};

// The expected flags per case are 0 for healthy, 4 for refused permission (result -2), 3 for a
// probe that fails and 1 when nothing answers.
const FlagCase kFlagCases[] = {
    {"healthy", [](FakeProbeSystem&) {}, "0", 0, "", 472},
    {"not root", [](FakeProbeSystem& m) { m.root = false; }, "4", -2, "get_biossn:[13][Permission denied]", 512},
    {"processor unread", [](FakeProbeSystem& m) { m.commands[kCpuCommand].output = ""; }, "3", 0,
     "get_cpusn:[-1][can't read cpusn from pipe]", 0},
    {"nothing answers",
     [](FakeProbeSystem& m) {
       // Replaces the healthy machine outright with a default one, then also fails the clock,
       // removes LANG and fails uname.
       m = FakeProbeSystem{};
       m.timeError = EPERM;
       m.lang = nullptr;
       m.unameError = EFAULT;
     },
     "1", 0, "get_biossn:[24][Too many open files]", 0},
    {"permission, then another failure",
     [](FakeProbeSystem& m) {
       // With nothing readable and device opens refused with EACCES, permission fails first. The
       // later processor failure then replaces the error text, but flag 4 and result -2 remain.
       m.readable.clear();
       m.deviceError = EACCES;
       m.commands[kCpuCommand].output = "";
     },
     "4", -2, "get_cpusn:[-1][can't read cpusn from pipe]", 0},
};

TEST_F(SealedReportTest, StatusFlagAndResultFollowTheProbes) {
  for (const FlagCase& c : kFlagCases) {
    FakeProbeSystem machine = healthyMachine();
    c.change(machine);
    // g_errMsg carries from one collection into the next report's error part, so each case starts
    // with it cleared.
    std::memset(g_errMsg, 0, sizeof(g_errMsg));
    const Report report = collect(machine);
    EXPECT_EQ(report.result, c.result) << c.name;
    if (c.needed != 0) {
      EXPECT_EQ(report.realSize, c.needed) << c.name;
    }
    const OpenedReport opened = open(report);
    ASSERT_TRUE(opened.recordOpened) << c.name;
    EXPECT_EQ(opened.flag(), c.flag) << c.name;
    EXPECT_EQ(opened.error(), c.error) << c.name;
    EXPECT_EQ(opened.fields.size(), 10u) << c.name;
    // Every handle the probes opened is closed again, on failure paths as well.
    EXPECT_EQ(machine.openHandles, 0) << c.name;
  }
}

TEST_F(SealedReportTest, OtherUsersGetACompleteReportWithoutAnyCommand) {
  FakeProbeSystem machine = healthyMachine();
  machine.root = false;
  const Report report = collect(machine);
  // Without root no probe command is started at all.
  EXPECT_TRUE(machine.started.empty());
  const OpenedReport opened = open(report);
  ASSERT_TRUE(opened.recordOpened);
  std::vector<std::string> expected = kHealthyFields;
  // The disk, processor and BIOS serials come only from commands, so only those three stay empty.
  expected[7] = expected[8] = expected[9] = "";
  EXPECT_EQ(opened.fields, expected);
}

TEST_F(SealedReportTest, TooSmallRoomGetsTheSizeNeededAndNothingWritten) {
  struct SizeCase {
    bool root;
    int innerLength;
    int needed;
  };
  // When root the inner text is 349 bytes and the report needs 472. Otherwise the inner text is
  // 383 bytes, 34 more for "get_biossn:[13][Permission denied]", and the report needs 512.
  for (const SizeCase& c : {SizeCase{true, 349, 472}, SizeCase{false, 383, 512}}) {
    FakeProbeSystem machine = healthyMachine();
    machine.root = c.root;
    std::memset(g_errMsg, 0, sizeof(g_errMsg));
    std::string out(static_cast<std::size_t>(c.needed), 'X');
    int realSize = -7;
    // A room one byte short returns the needed size. realSize then holds the unsealed inner
    // length, not the report's.
    EXPECT_EQ(collect_sys_info(&out[0], c.needed - 1, &realSize, machine, built_in_report_keys()), c.needed);
    EXPECT_EQ(realSize, c.innerLength);
    // Nothing is written into a room that is too small.
    EXPECT_EQ(out, std::string(static_cast<std::size_t>(c.needed), 'X'));

    std::memset(g_errMsg, 0, sizeof(g_errMsg));
    // A room of exactly the needed size is enough: the report's length equals the room, with no
    // byte for a terminator.
    const Report exact = collect(machine, c.needed);
    EXPECT_EQ(exact.result, c.root ? 0 : -2);
    EXPECT_EQ(exact.realSize, c.needed);
    EXPECT_EQ(exact.sealed.size(), static_cast<std::size_t>(c.needed));
    EXPECT_TRUE(open(exact).recordOpened);
  }
}

TEST_F(SealedReportTest, BadArgumentsCollectNothing) {
  FakeProbeSystem machine = healthyMachine();
  char out[kLoginReportRoom];
  int realSize = 0;
  const CReportKeys& keys = built_in_report_keys();
  // Each bad argument returns -1 before any probe runs: a null output, a room of zero or less, or
  // a null realSize.
  EXPECT_EQ(collect_sys_info(nullptr, kLoginReportRoom, &realSize, machine, keys), -1);
  EXPECT_EQ(collect_sys_info(out, 0, &realSize, machine, keys), -1);
  EXPECT_EQ(collect_sys_info(out, -5, &realSize, machine, keys), -1);
  EXPECT_EQ(collect_sys_info(out, kLoginReportRoom, nullptr, machine, keys), -1);
  EXPECT_TRUE(machine.started.empty());
  EXPECT_EQ(KorvaGetSysInfo(nullptr, kLoginReportRoom, &realSize), -1);
}

TEST_F(SealedReportTest, SeparatorsInsideFieldsTravelEscaped) {
  FakeProbeSystem machine = healthyMachine();
  machine.hostname = "a@b";
  // The newline is the only byte dropped. The '@', '|', CR, control byte and 0xff are all kept as
  // they are.
  machine.commands[kCpuCommand].output = "x@|\r\x01\xff@\n";
  const OpenedReport opened = open(collect(machine));
  ASSERT_TRUE(opened.recordOpened);
  // Ten '@' means the separators inside fields were escaped.
  EXPECT_EQ(countOf(opened.record, '@'), 10u);
  EXPECT_NE(opened.record.find("@a&atb@"), std::string::npos);
  EXPECT_EQ(opened.fields[5], "a@b");
  EXPECT_EQ(opened.fields[8], "x@|\r\x01\xff@");
}

TEST_F(SealedReportTest, ErrorTextCannotBreakTheInnerTextOrTheLoginLine) {
  struct ErrorCase {
    std::string earlier;
    std::string carried;
  };
  const ErrorCase cases[] = {
      {"get_hdsn_by_luck:[-1][p\x05@|\r\nS]", "get_hdsn_by_luck:[-1][p?????S]"},
      {std::string(sizeof(g_errMsg), 'e'), std::string(50, 'e')},  // not even terminated
  };
  for (const ErrorCase& c : cases) {
    FakeProbeSystem machine = healthyMachine();
    // At most sizeof(g_errMsg) bytes are copied, so the second case fills the buffer with no NUL.
    std::memcpy(g_errMsg, c.earlier.data(), std::min(c.earlier.size(), sizeof(g_errMsg)));
    const Report report = collect(machine);
    EXPECT_EQ(report.result, 0);
    const OpenedReport opened = open(report);
    ASSERT_TRUE(opened.opened);
    EXPECT_EQ(countOf(opened.inner, '@'), 3u);
    EXPECT_EQ(opened.inner.find_first_of("|\r\n"), std::string::npos);
    EXPECT_EQ(opened.error(), c.carried);
    // Clearing it here keeps this case's error text out of later tests.
    std::memset(g_errMsg, 0, sizeof(g_errMsg));
  }
}

TEST_F(SealedReportTest, RecordOfTwoBlocksStillFitsTheLoginLine) {
  FakeProbeSystem machine = healthyMachine();
  FakeInterface a{"eth0", IFF_UP, "255.255.255.201", {1, 2, 3, 4, 5, 6}};
  FakeInterface b{"eth1", IFF_UP, "255.255.255.202", {1, 2, 3, 4, 5, 7}};
  machine.control_ = interfaceControl({a, b});
  // Every '@' triples when escaped, which pushes the record past one RSA block while the report
  // still fits kLoginReportRoom.
  machine.hostname = std::string(20, '@');
  machine.release = "@@@@@@@";
  machine.commands[kSdaSmartctl].output = std::string(30, '@');
  machine.commands[kCpuCommand].output = std::string(30, '@');
  machine.commands[kBiosCommand].output = std::string(30, '@');
  std::memset(g_errMsg, 'e', 50);
  const Report report = collect(machine);
  EXPECT_EQ(report.result, 0);
  EXPECT_LE(report.realSize, kLoginReportRoom);
  const OpenedReport opened = open(report);
  ASSERT_TRUE(opened.recordOpened);
  EXPECT_EQ(opened.sealedRecord().size(), static_cast<std::size_t>(kTwoBlockBase64Length));
  // The host is cut to HOST_LEN bytes before escaping.
  EXPECT_EQ(opened.fields[5], std::string(HOST_LEN, '@'));
  // A release too long for its field keeps its first bytes, with the last kept byte replaced by
  // '*'.
  EXPECT_EQ(opened.fields[6], "@@@@*");
  EXPECT_EQ(opened.fields[9], std::string(BIOS_SN_LEN, '@'));
}

// A key that fails on the first block leaves no cipher text, so the Base64 step fails
// too and its flag is the one reported.
TEST_F(SealedReportTest, RsaFailureLeavesTheRecordOutAndSaysSo) {
  FakeProbeSystem machine = healthyMachine();
  machine.root = false;
  // The public key text here cannot be used, while the SM4 key is the real one.
  const CReportKeys wrongKey{"bm90IGEga2V5", SM4_D_KEY};
  const Report report = collect(machine, kLoginReportRoom, wrongKey);
  EXPECT_EQ(report.result, -2);
  const OpenedReport opened = open(report);
  ASSERT_TRUE(opened.opened);
  // Type 1, an empty record, flag 6, and the permission error kept from the non-root run.
  EXPECT_EQ(opened.inner, "1@@6@get_biossn:[13][Permission denied]");
}

}  // namespace
