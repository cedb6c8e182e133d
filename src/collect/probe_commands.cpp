#include "collect/probe_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "collect/probe_errors.h"

int read_command_line(CProbeSystem& system, const char* command, char* field, int capacity) {
  field[0] = '\0';
  std::FILE* output = system.openCommand(command);
  if (output == nullptr) return -1;
  CReleaseOnExit reaper([&] { system.closeCommand(output); });
  if (std::fgets(field, capacity, output) == nullptr) {
    field[0] = '\0';
    return 0;
  }
  const std::size_t length = std::strlen(field);
  if (length > 0 && field[length - 1] == '\n') field[length - 1] = '\0';
  return 0;
}

bool require_root(CProbeSystem& system, const char* function) {
  if (system.realUserIsRoot()) return true;
  SET_ERR_C(function, EACCES);
  errno = EACCES;
  return false;
}
