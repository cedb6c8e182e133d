#include "collect/probe_commands.h"

#include <cerrno>
#include <cstring>

#include "collect/probe_errors.h"

namespace {

// Reads up to the first line break (kept), capacity - 1 bytes or the end of the output;
// 0, or the errno of the read that failed.
int readFirstLine(CProbeSystem& system, const CProbeCommand& command, char* line, int capacity) {
  const std::size_t room = static_cast<std::size_t>(capacity) - 1;
  std::size_t length = 0;
  bool lineEnded = false;
  while (length < room && !lineEnded) {
    const ssize_t got = system.readCommand(command, line + length, room - length);
    if (got < 0) return errno;
    if (got == 0) break;
    const auto* lineBreak = static_cast<const char*>(std::memchr(line + length, '\n', static_cast<std::size_t>(got)));
    lineEnded = lineBreak != nullptr;
    length = lineEnded ? static_cast<std::size_t>(lineBreak - line) + 1 : length + static_cast<std::size_t>(got);
  }
  line[length] = '\0';
  return 0;
}

}  // namespace

int read_command_line(CProbeSystem& system, const char* command, char* field, int capacity) {
  field[0] = '\0';
  const CProbeCommand started = system.openCommand(command);
  if (started.output < 0) return -1;
  const int readError = readFirstLine(system, started, field, capacity);
  // What is bounded is the command's run: one that outlives its time fails even when a
  // line came before it hung.
  const bool ended = system.closeCommand(started);
  if (readError != 0 || !ended) {
    field[0] = '\0';
    return probe_failure(readError != 0 ? readError : ETIME);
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
