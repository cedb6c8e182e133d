#pragma once

// Opening the files that the library writes (flow files, session logs) in directories that
// other users may be able to write to: a planted link or a foreign file must never make
// the library truncate, map or append to something else.

namespace own_file {

enum class Opened { kFailed, kCreated, kExisting };

struct Result {
  int fd = -1;  // close-on-exec; -1 when Opened::kFailed
  Opened how = Opened::kFailed;
};

// Opens `name` relative to the directory `dirFd` (AT_FDCWD: the working directory) for
// reading and writing, plus `extraFlags` (for example O_APPEND), never through a symbolic
// link in its last component. A missing file is created exclusively with the permissions
// that the process's umask leaves; an existing one is used only when it is a regular file
// of the process's user with no other name.
Result Open(int dirFd, const char* name, int extraFlags);

}  // namespace own_file
