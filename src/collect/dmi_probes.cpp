/*
 * Fills the CPU ID and the BIOS system serial number from fixed dmidecode pipelines, for the root
 * user only, through the shared runDmiProbe. The caller's field must hold length + 1 bytes. The
 * result is -1 with errno set when the command fails or times out, and ENODATA when its output is
 * empty.
 */
#include <cerrno>

#include "collect/probe_commands.h"
#include "collect/probe_errors.h"
#include "collect/terminal_info.h"

namespace {

// Fixed pipelines: nothing probed ever becomes part of a command line.
constexpr char kCpuCommand[] = "dmidecode -t 4 | grep ID | head  -n 1 | awk -F ':' '{print $2}' | sed s/[[:space:]]//g";
constexpr char kBiosCommand[] =
    "dmidecode -t 1 | grep \"Serial Number\" | awk -F ':' '{print $2}' | sed s/[[:space:]]//g";

struct DmiProbe {
  const char* function;
  const char* command;
  int length;
  const char* emptyText;
};

constexpr DmiProbe kCpuProbe{"get_cpusn", kCpuCommand, CPU_SN_LEN, "can't read cpusn from pipe"};
constexpr DmiProbe kBiosProbe{"get_biossn", kBiosCommand, BIOS_SN_LEN, "can't read biossn from pipe"};

int runDmiProbe(const DmiProbe& probe, char* field, CProbeSystem& system) {
  if (field == nullptr) return probe_failure(EINVAL);
  if (!require_root(system, probe.function)) return -1;
  // The capacity is length + 1 so that a full-length value still fits with its NUL; a longer line
  // is cut to length characters.
  if (read_command_line(system, probe.command, field, probe.length + 1) != 0) {
    SET_ERR_C(probe.function, errno);
    return -1;
  }
  if (field[0] == '\0') {
    SET_ERR_USR(probe.function, probe.emptyText);
    return probe_failure(ENODATA);
  }
  return 0;
}

}  // namespace

int get_cpusn(char* cpusn) { return get_cpusn(cpusn, CProbeSystem::real()); }

int get_cpusn(char* cpusn, CProbeSystem& system) { return runDmiProbe(kCpuProbe, cpusn, system); }

int get_biossn(char* biossn) { return get_biossn(biossn, CProbeSystem::real()); }

int get_biossn(char* biossn, CProbeSystem& system) { return runDmiProbe(kBiosProbe, biossn, system); }
