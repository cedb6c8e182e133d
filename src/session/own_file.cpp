#include "session/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace own_file {

namespace {

// What fopen gives a new file, before the umask.
constexpr mode_t kNewFileMode = 0666;
constexpr int kBaseFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;

bool IsPlainFile(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// An open that must not wait (a fifo would block it) is made non-blocking; once the open
// is done, the flag has no more use.
bool ClearNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

Result OpenExisting(int dirFd, const char* name, int flags) {
  const int fd = openat(dirFd, name, flags | O_NONBLOCK);
  if (fd == -1) return {};
  if (!IsPlainFile(fd) || !ClearNonBlocking(fd)) {
    close(fd);
    errno = EPERM;
    return {};
  }
  return {fd, Opened::kExisting};
}

}  // namespace

int OpenNamedForAppending(const char* path) {
  // Write-only: opened for reading too, a fifo would never fail the open (the library
  // would be its reader) and would block every logging thread once full.
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, kNewFileMode);
  if (fd == -1) return -1;
  if (!ClearNonBlocking(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

Result Open(int dirFd, const char* name, int extraFlags) {
  const int flags = kBaseFlags | extraFlags;
  const int created = openat(dirFd, name, flags | O_CREAT | O_EXCL, kNewFileMode);
  if (created != -1) return {created, Opened::kCreated};
  if (errno != EEXIST) return {};
  return OpenExisting(dirFd, name, flags);
}

}  // namespace own_file
