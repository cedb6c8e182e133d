#pragma once

// Opening the files that the library writes.
//
// Files that the library names itself (flow files, the daily log) lie in directories that
// other users may be able to write to: a planted link, fifo or device must never make the
// library truncate, map, append to or wait on something else. A plain file cannot redirect
// anything, so it is used whoever owns it and however many names it has (a backup tool's
// hard link, a file left by another user of the machine). Using is not mapping: a flow
// file that anyone but its owner may write (through its group, an ACL or its mode for
// others) is read and written through its descriptor, since another user may cut it at
// any time.
//
// A log that the application names is its own choice: links are followed and anything
// that takes appended lines will do.

namespace own_file {

enum class Opened { kFailed, kCreated, kExisting };

struct Result {
  int fd = -1;  // close-on-exec; -1 when Opened::kFailed
  Opened how = Opened::kFailed;
};

// Opens `name` relative to the directory `dirFd` (AT_FDCWD: the working directory) for
// reading and writing, plus `extraFlags` (for example O_APPEND), never through a symbolic
// link in its last component. A missing file is created exclusively with the permissions
// that the process's umask leaves; an existing one is used only when it is a regular file.
Result Open(int dirFd, const char* name, int extraFlags);

// Opens `path`, named by the application, for appending (created when missing, as "a+"
// creates it), close-on-exec; -1 when it cannot be a log. The open never waits: a fifo
// that nobody reads fails (ENXIO) instead of holding the caller for ever. A directory
// fails too. Writes then wait as they would on any log the application chose.
int OpenNamedForAppending(const char* path);

}  // namespace own_file
