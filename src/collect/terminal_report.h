#pragma once

#include "collect/probe_system.h"
#include "collect/terminal_info.h"

// The terminal record: "2" and then, per field of terminal_info in member order, "@" and
// the field's text with each "@" written as "&at". It never holds more than
// SERIAL_TERMINAL_MAX_LEN bytes, whatever the fields hold.
constexpr char TERMINAL_TYPE = '2';
constexpr char SEPERATOR = '@';
constexpr char TRANSFERENCE[] = "&at";
constexpr int TRANSFERENCE_LEN = 3;
constexpr int TERMINAL_FIELD_COUNT = 10;
constexpr int TERMINAL_TEXT_MAX_LEN =
    TIME_LEN + NETDEVICE_COUNT * (IP_LEN + MAC_LEN) + HOST_LEN + OS_VSN_LEN + HD_SN_LEN + CPU_SN_LEN + BIOS_SN_LEN;
constexpr int SERIAL_TERMINAL_MAX_LEN = 1 + TERMINAL_FIELD_COUNT + TRANSFERENCE_LEN * TERMINAL_TEXT_MAX_LEN;

// Status flags of a report.
constexpr char FLAG_ALL_PROBES_OK = '0';
constexpr char FLAG_ALL_FIELDS_EMPTY = '1';
constexpr char FLAG_PROBE_FAILED = '3';
constexpr char FLAG_NO_PERMISSION = '4';
constexpr char FLAG_RSA_FAILED = '5';
constexpr char FLAG_BASE64_FAILED = '6';

// Writes the record into out (room for SERIAL_TERMINAL_MAX_LEN bytes and a NUL, which is
// written but not counted); returns its length, or -1 for a null argument.
int serial_terminal(const terminal_info* pti, char* out);

// Writes every "@" among the len bytes at e as "&at", in place; the buffer has room for 2
// more bytes per "@". Returns the number of bytes added.
int prepocessing(char* e, int len);

// True for a null pti or when every field is empty.
bool empty(const terminal_info* pti);

// The keys of a report: the trading system's RSA public key (Base64 body of the PEM text)
// and the key of the local SM4 layer.
struct CReportKeys {
  const char* rsaPublicKey;
  const unsigned char* sm4Key;
};

// The keys chosen when the library was built.
const CReportKeys& built_in_report_keys();

// KorvaGetSysInfo with its system and keys named.
int collect_sys_info(char* out, int size, int* real_size, CProbeSystem& system, const CReportKeys& keys);
