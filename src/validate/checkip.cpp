/*
 * Checks the text and number forms of dates, times, ports, IPv4 and IPv6 addresses and date-time
 * texts. Text checks first limit the characters allowed, then cut the text with Split and check
 * each piece, turning pieces into ints with ReadNumber. IsValidIP tries the plain IPv4 form, then
 * IPv6, then IPv6 ending in a dotted IPv4 part. The checks share no state.
 */
#include "validate/checkip.h"

#include <climits>
#include <cstddef>

namespace QUON_UTIL_SPACE {

namespace {

constexpr int kLastMonth = 12;
constexpr int kLongestMonth = 31;
constexpr int kShortMonth = 30;
constexpr int kLeapFebruary = 29;
constexpr int kFebruary = 28;
constexpr int kFebruaryNumber = 2;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLastSecond = 59;
constexpr int kLastPort = 65535;
constexpr int kIPv4Groups = 4;
constexpr int kHighestIPv4Group = 255;
constexpr int kIPv6Groups = 8;
constexpr std::size_t kIPv6GroupChars = 4;
constexpr long long kLongestPrefix = 128;
constexpr int kDateTimeParts = 2;
constexpr int kDateParts = 3;
constexpr int kTimeParts = 3;
// A value outside every range that a check accepts.
constexpr int kOutOfRange = INT_MIN;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// An empty text passes; with digits true every decimal digit passes besides the characters of
// allowed.
bool OnlyOf(const std::string& text, const char* allowed, bool digits) {
  for (char c : text) {
    if (!(digits && IsDigit(c)) && std::string(allowed).find(c) == std::string::npos) return false;
  }
  return true;
}

// An optional '-' and the leading digit run; no digits read 0, and a run that does not
// fit an int reads a value that no range accepts.
int ReadNumber(const std::string& piece) {
  std::size_t at = 0;
  const bool negative = !piece.empty() && piece[0] == '-';
  if (negative) at = 1;
  long long value = 0;
  for (; at < piece.size() && IsDigit(piece[at]); ++at) {
    value = value * 10 + (piece[at] - '0');
    // Checked before the sign is applied, so "-2147483648" reads kOutOfRange: its 2147483648
    // exceeds INT_MAX.
    if (value > INT_MAX) return kOutOfRange;
  }
  return static_cast<int>(negative ? -value : value);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return kShortMonth;
    case kFebruaryNumber:
      return IsLeapYear(year) ? kLeapFebruary : kFebruary;
    default:
      return kLongestMonth;
  }
}

bool IsIPv4Group(const std::string& group) {
  // Refuses "01" and "00" but keeps "0"; IsValidIPv4 has already limited the group to digits.
  if (group.empty() || (group.size() > 1 && group[0] == '0')) return false;
  const int value = ReadNumber(group);
  return value >= 0 && value <= kHighestIPv4Group;
}

bool IsIPv6Group(const std::string& group) {
  if (group.size() > kIPv6GroupChars) return false;
  for (char c : group) {
    if (!IsHexDigit(c)) return false;
  }
  return true;
}

// The prefix length after '/': digits only (none passes) and at most 128.
bool IsPrefixLength(const std::string& prefix) {
  long long value = 0;
  for (char c : prefix) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
    // Stops at the first value past 128, so a long digit run cannot overflow; "129" fails at its
    // third digit.
    if (value > kLongestPrefix) return false;
  }
  return true;
}

// Three numbers separated by `sep`, checked by `valid`.
bool IsTriple(const std::string& text, const char* sep, int parts, bool (*valid)(int, int, int)) {
  std::vector<std::string> pieces;
  // The count must match exactly, so "1-2-3-4" gives four pieces and fails; an empty piece reads
  // 0.
  if (Split(text, sep, pieces) != parts) return false;
  return valid(ReadNumber(pieces[0]), ReadNumber(pieces[1]), ReadNumber(pieces[2]));
}

}  // namespace

bool IsValidDate(int nYear, int nMonth, int nDay) {
  // The day is bounded by 31 first so that DaysIn is only asked about months 1 to 12.
  if (nYear <= 0 || nMonth < 1 || nMonth > kLastMonth || nDay < 1 || nDay > kLongestMonth) return false;
  // Year 1900, month 2: divisible by 100 and not by 400, so 28 days and day 29 fails.
  return nDay <= DaysIn(nYear, nMonth);
}

bool IsValidTime(int nHour, int nMin, int nSec) {
  return nHour >= 0 && nHour <= kLastHour && nMin >= 0 && nMin <= kLastMinute && nSec >= 0 && nSec <= kLastSecond;
}

bool IsValidPort(int nPort) { return nPort >= 1 && nPort <= kLastPort; }

int Split(const std::string& s, const std::string& sep, std::vector<std::string>& vec) {
  vec.clear();
  std::size_t start = 0;
  // Each found separator closes a piece; the rest after the last one is pushed below, so the count
  // is the separators plus one and an empty s gives one empty piece.
  for (std::size_t found = s.find(sep); found != std::string::npos; found = s.find(sep, start)) {
    vec.push_back(s.substr(start, found - start));
    start = found + sep.size();
  }
  vec.push_back(s.substr(start));
  return static_cast<int>(vec.size());
}

bool IsValidIPv4(std::string sIp) {
  if (sIp.empty() || !OnlyOf(sIp, ".", true)) return false;
  std::vector<std::string> groups;
  // Three dots give four pieces; two adjacent dots leave an empty piece, which IsIPv4Group
  // refuses.
  if (Split(sIp, ".", groups) != kIPv4Groups) return false;
  for (const std::string& group : groups) {
    if (!IsIPv4Group(group)) return false;
  }
  return true;
}

bool IsValidIPv6(std::string sIp) {
  if (sIp.empty()) return false;
  const std::size_t slash = sIp.find('/');
  if (slash != std::string::npos) {
    if (!IsPrefixLength(sIp.substr(slash + 1))) return false;
    // The prefix is cut off so that it does not reach the group split.
    sIp.resize(slash);
  }
  const std::size_t compressed = sIp.find("::");
  // Searching again from one past the first "::" also catches ":::", whose second "::" starts at
  // index 1.
  if (compressed != std::string::npos && sIp.find("::", compressed + 1) != std::string::npos) return false;
  std::vector<std::string> groups;
  // "::1" splits into "", "" and "1", three pieces.
  if (Split(sIp, ":", groups) > kIPv6Groups) return false;
  bool anyEmpty = false;
  for (const std::string& group : groups) {
    if (!IsIPv6Group(group)) return false;
    anyEmpty = anyEmpty || group.empty();
  }
  // Without any empty piece exactly eight groups are needed; an empty piece lets fewer pass.
  return anyEmpty || static_cast<int>(groups.size()) == kIPv6Groups;
}

bool IsValidIPv4InIPv6(std::string sIp) {
  const std::size_t lastColon = sIp.rfind(':');
  if (sIp.empty() || lastColon == std::string::npos) return false;
  // The head, up to and including the last ':', is checked as IPv6 only when the text has a '.'.
  if (sIp.find('.') != std::string::npos && !IsValidIPv6(sIp.substr(0, lastColon + 1))) return false;
  std::string tail = sIp.substr(lastColon + 1);
  const std::size_t slash = tail.rfind('/');
  // A "/prefix" after the dotted part is cut off before the IPv4 check; its digits are not read
  // here.
  if (slash != std::string::npos) tail.resize(slash);
  return IsValidIPv4(tail);
}

bool IsValidIP(std::string sIp) {
  if (sIp.empty()) return false;
  return IsValidIPv4(sIp) || IsValidIPv6(sIp) || IsValidIPv4InIPv6(sIp);
}

bool IsValidDateTime(std::string s) {
  // Each '-' and ':' becomes a separator below, so ReadNumber never sees a sign here.
  if (!OnlyOf(s, "-: ", true)) return false;
  std::vector<std::string> parts;
  // Exactly one space is allowed, between the date and the time.
  if (Split(s, " ", parts) != kDateTimeParts) return false;
  return IsTriple(parts[0], "-", kDateParts, &IsValidDate) && IsTriple(parts[1], ":", kTimeParts, &IsValidTime);
}

}  // namespace QUON_UTIL_SPACE
