// The address, port and date-time validators, one table each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "validate/checkip.h"

using namespace QUON_UTIL_SPACE;

namespace {

// One input text and whether the validator under test should accept it.
struct TextCase {
  std::string text;
  bool valid;
};

template <class Check>
void ExpectTexts(const std::vector<TextCase>& cases, Check check) {
  // The failure message quotes the text, so an empty input or a trailing space shows up in the
  // output.
  for (const TextCase& c : cases) EXPECT_EQ(check(c.text), c.valid) << '"' << c.text << '"';
}

TEST(Validators, Dates) {
  struct Case {
    int year, month, day;
    bool valid;
  };
  // 2000 is a leap year because it divides by 400, 1900 is not because it divides by 100, and 2024
  // is because it divides by 4. Year 0 and negative years are rejected, and so is day 31 in 30-day
  // months.
  const Case cases[] = {
      {2000, 2, 29, true},  {2024, 2, 29, true},  {1900, 2, 29, false}, {2023, 2, 29, false}, {2023, 2, 28, true},
      {2023, 4, 31, false}, {2023, 4, 30, true},  {2023, 12, 31, true}, {0, 1, 1, false},     {-1, 1, 1, false},
      {2023, 0, 1, false},  {2023, 13, 1, false}, {2023, 1, 0, false},  {2023, 1, 32, false}, {2023, 11, 31, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidDate(c.year, c.month, c.day), c.valid) << c.year << '-' << c.month << '-' << c.day;
  }
}

TEST(Validators, Times) {
  struct Case {
    int hour, minute, second;
    bool valid;
  };
  // Hours run from 0 to 23, and minutes and seconds from 0 to 59. A second of 60 is rejected.
  const Case cases[] = {
      {23, 59, 59, true}, {0, 0, 0, true},   {24, 0, 0, false}, {12, 60, 0, false},
      {12, 0, 60, false}, {-1, 0, 0, false}, {0, -1, 0, false}, {0, 0, -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidTime(c.hour, c.minute, c.second), c.valid) << c.hour << ':' << c.minute << ':' << c.second;
  }
}

TEST(Validators, Ports) {
  // The accepted range is 1 to 65535 inclusive.
  const std::pair<int, bool> cases[] = {{1, true}, {65535, true}, {80, true}, {0, false}, {65536, false}, {-1, false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidPort(c.first), c.second) << c.first;
}

TEST(Validators, SplitKeepsEmptyPieces) {
  struct Case {
    std::string text;
    std::string sep;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a::b", ":", {"a", "", "b"}},
      {"", ":", {""}},
      {"abc", ":", {"abc"}},
      {":a:", ":", {"", "a", ""}},
      {"2024-1-5", "-", {"2024", "1", "5"}},
      {"a  b", " ", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    // pieces starts with an entry, so the test shows that Split replaces the vector's contents
    // instead of appending. The return value is the piece count. n separators always give n + 1
    // pieces, even for an empty text.
    std::vector<std::string> pieces = {"left over"};
    EXPECT_EQ(Split(c.text, c.sep, pieces), static_cast<int>(c.pieces.size())) << c.text;
    EXPECT_EQ(pieces, c.pieces) << c.text;
  }
}

TEST(Validators, IPv4) {
  // Rejected forms include a leading zero ("00"), an octet above 255, the wrong octet count, an
  // empty octet, a trailing space, and octets of 2^32 or 2^31 that would wrap in a 32-bit int.
  ExpectTexts({{"192.168.0.1", true},
               {"0.0.0.0", true},
               {"255.255.255.255", true},
               {"192.168.00.1", false},
               {"256.1.1.1", false},
               {"1.2.3", false},
               {"1.2.3.4.5", false},
               {"1..2.3", false},
               {"4294967296.1.1.1", false},
               {"2147483648.1.1.1", false},
               {"-1.1.1.1", false},
               {"1.2.3.a", false},
               {"", false},
               {"1.2.3.4 ", false}},
              [](const std::string& ip) { return IsValidIPv4(ip); });
}

TEST(Validators, IPv6) {
  // The table also records loose forms that the validator accepts: "1:", ":1", ":", "/64" and an
  // empty prefix length. A prefix above 128, a group of more than four hex digits, and more than
  // one "::" are rejected.
  ExpectTexts({{"1:2:3:4:5:6:7:8", true},
               {"::1", true},
               {"::", true},
               {"fe80::1/64", true},
               {"fe80::1/", true},
               {"FE80::abcd", true},
               {"1:", true},
               {":1", true},
               {":", true},
               {"/64", true},
               {"1:2:3", false},
               {"1::2::3", false},
               {":::", false},
               {"12345::1", false},
               {"1:2:3:4:5:6:7:8:9", false},
               {"fe80::1/129", false},
               {"fe80::1/6a", false},
               {"fe80::g", false},
               {"", false}},
              [](const std::string& ip) { return IsValidIPv6(ip); });
}

TEST(Validators, IPv4InIPv6) {
  // A plain dotted quad is not accepted here. The embedded quad must itself be valid, and a prefix
  // length may follow.
  ExpectTexts({{"::ffff:192.168.0.1", true},
               {"::ffff:192.168.0.1/96", true},
               {"::ffff:999.1.1.1", false},
               {"1.2.3.4", false},
               {"1::2::3:1.2.3.4", false},
               {"", false}},
              [](const std::string& ip) { return IsValidIPv4InIPv6(ip); });
}

TEST(Validators, AnyIP) {
  // Either address family is accepted, while host names and trailing text are rejected.
  ExpectTexts({{"", false},
               {"10.0.0.1", true},
               {"::1", true},
               {"::ffff:10.0.0.1", true},
               {"10.0.0.1|x", false},
               {"example.org", false}},
              [](const std::string& ip) { return IsValidIP(ip); });
}

TEST(Validators, DateTimes) {
  // Date and time must be split by exactly one space, with no 'T' and no fraction of a second, and
  // all three time parts are needed. The accepted "2024-02-29 ::" shows that empty time parts
  // pass. 4294967297 and 4294967296 would wrap to 1 and 0 in 32 bits, and both are rejected.
  ExpectTexts({{"2024-02-29 10:20:30", true},
               {"2024-1-5 9:3:7", true},
               {"2024-02-29 ::", true},
               {"2023-02-29 10:20:30", false},
               {"2024-02-29T10:20:30", false},
               {"2024-02-29  10:20:30", false},
               {"2024-02-29 10:20", false},
               {"2024-02-29 10:20:30.5", false},
               {"2024-13-01 10:20:30", false},
               {"2024-02-29 24:00:00", false},
               {"4294967297-01-01 00:00:00", false},
               {"2024-01-01 4294967296:00:00", false},
               {"", false}},
              [](const std::string& s) { return IsValidDateTime(s); });
}

}  // namespace
