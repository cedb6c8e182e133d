#pragma once

#include "collect/probe_system.h"

// Runs a fixed command line and reads the first line of its output into field (at most
// capacity - 1 bytes, without its line break). -1 (errno set), with the field empty, when
// the command could not be started or read, or had not ended within its time (ETIME; it
// is then killed with everything it started).
int read_command_line(CProbeSystem& system, const char* command, char* field, int capacity);

// Root-only probes: false, with EACCES in errno and in g_errMsg, for any other user.
bool require_root(CProbeSystem& system, const char* function);
