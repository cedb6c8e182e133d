#pragma once

// Forms of an IP address, a port and a date-time text, as a relay application reports
// them for a remote user. Pure functions: no state, no logging.

#include <string>
#include <vector>

namespace QUON_UTIL_SPACE {

// A real Gregorian date.
bool IsValidDate(int nYear, int nMonth, int nDay);
// A time of day; a second of 60 is refused.
bool IsValidTime(int nHour, int nMin, int nSec);
// 1 to 65535.
bool IsValidPort(int nPort);
// Cuts `s` at every `sep` (never empty) into `vec`, empty pieces kept; the piece count.
int Split(const std::string& s, const std::string& sep, std::vector<std::string>& vec);
// Four dotted decimal groups of at most 255, without leading zeros.
bool IsValidIPv4(std::string sIp);
// Hexadecimal groups separated by ':', "::" at most once, an optional "/prefix" of at most 128.
bool IsValidIPv6(std::string sIp);
// An IPv6 head ending in a dotted IPv4 address.
bool IsValidIPv4InIPv6(std::string sIp);
bool IsValidIP(std::string sIp);
// "year-month-day hour:minute:second", fields of any width.
bool IsValidDateTime(std::string s);

}  // namespace QUON_UTIL_SPACE
