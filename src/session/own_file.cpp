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

// The open of an existing file does not wait (a planted fifo would block it); once the
// file is known to be regular, the flag has no more use.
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

Result Open(int dirFd, const char* name, int extraFlags) {
  const int flags = kBaseFlags | extraFlags;
  const int created = openat(dirFd, name, flags | O_CREAT | O_EXCL, kNewFileMode);
  if (created != -1) return {created, Opened::kCreated};
  if (errno != EEXIST) return {};
  return OpenExisting(dirFd, name, flags);
}

}  // namespace own_file
