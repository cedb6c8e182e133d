#include "collect/probe_system.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

CProbeSystem& CProbeSystem::real() {
  static CProbeSystem system;
  return system;
}

bool CProbeSystem::realUserIsRoot() { return getuid() == 0; }

std::time_t CProbeSystem::currentTime() { return std::time(nullptr); }

// "e": the pipe is not inherited by programs that other threads start meanwhile.
std::FILE* CProbeSystem::openCommand(const char* command) { return popen(command, "re"); }

void CProbeSystem::closeCommand(std::FILE* output) { pclose(output); }

bool CProbeSystem::canRead(const char* path) { return access(path, R_OK) == 0; }

int CProbeSystem::openDevice(const char* path) { return open(path, O_RDONLY | O_CLOEXEC); }

int CProbeSystem::openSocket() { return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); }

int CProbeSystem::control(int fd, unsigned long request, void* argument) { return ioctl(fd, request, argument); }

void CProbeSystem::closeHandle(int fd) { close(fd); }

int CProbeSystem::hostName(char* name, std::size_t size) { return gethostname(name, size); }

const char* CProbeSystem::environment(const char* name) { return std::getenv(name); }

int CProbeSystem::systemName(utsname* info) { return uname(info); }
