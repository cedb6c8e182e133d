#pragma once

#include "collect/probe_system.h"

// The machine identity that a terminal report carries, one bounded text per field.
// Every text ends in NUL within its member; the caller zero-fills the record first.
constexpr int TIME_LEN = 19;
constexpr int IP_LEN = 39;
constexpr int NETDEVICE_COUNT = 2;
constexpr int MAC_LEN = 12;
constexpr int HOST_LEN = 9;
constexpr int OS_VSN_LEN = 5;
constexpr int HD_SN_LEN = 16;
constexpr int CPU_SN_LEN = 16;
constexpr int BIOS_SN_LEN = 10;

struct terminal_info {
  char time[TIME_LEN + 1];
  char ip[NETDEVICE_COUNT][IP_LEN + 1];
  char mac[NETDEVICE_COUNT][MAC_LEN + 1];
  char host[HOST_LEN + 1];
  char os_vsn[OS_VSN_LEN + 1];
  char hd_sn[HD_SN_LEN + 1];
  char cpu_sn[CPU_SN_LEN + 1];
  char bios_sn[BIOS_SN_LEN + 1];
};

// Probes: each fills its field(s) and returns 0, or -1 with errno telling why (EACCES for
// a root-only probe in another user's process) and, for most failures, a text in
// g_errMsg. The forms without a CProbeSystem use the real system.
int get_time(char* t);
int get_netdev(char (*ip)[IP_LEN + 1], char (*mac)[MAC_LEN + 1]);
int get_hostname(char* h);
int get_osvsn(char* ossn);
int get_hdsn(char* hdsn);
int get_cpusn(char* cpusn);
int get_biossn(char* biossn);

int get_time(char* t, CProbeSystem& system);
int get_netdev(char (*ip)[IP_LEN + 1], char (*mac)[MAC_LEN + 1], CProbeSystem& system);
int get_hostname(char* h, CProbeSystem& system);
int get_osvsn(char* ossn, CProbeSystem& system);
int get_hdsn(char* hdsn, CProbeSystem& system);
int get_hdsn_from_smartctl(char* hdsn, CProbeSystem& system);
int get_hdsn_by_luck(char* hdsn, CProbeSystem& system);
int get_cpusn(char* cpusn, CProbeSystem& system);
int get_biossn(char* biossn, CProbeSystem& system);

// Cuts a 3-byte character that the end of a len-byte text split, by a NUL at its lead byte.
void delete_halfchn(char* buf, int len);
