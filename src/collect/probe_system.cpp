#include "collect/probe_system.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

CProbeSystem& CProbeSystem::real() {
  static CProbeSystem system;
  return system;
}

bool CProbeSystem::realUserIsRoot() { return getuid() == 0; }

std::time_t CProbeSystem::currentTime() { return std::time(nullptr); }

namespace {

// Commands run as root with this environment alone, so neither the caller's PATH nor
// its locale can change which program runs or what it prints.
char kFixedPath[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
char kFixedLocale[] = "LC_ALL=C";
char* const kFixedEnvironment[] = {kFixedPath, kFixedLocale, nullptr};
char kShell[] = "/bin/sh";
char kShellName[] = "sh";
char kShellCommandFlag[] = "-c";
constexpr char kNullDevice[] = "/dev/null";
constexpr int kFirstNonStandardFd = STDERR_FILENO + 1;

std::mutex g_commandsLock;
std::map<std::FILE*, pid_t> g_commands;  // running commands by their output stream

}  // namespace

std::FILE* CProbeSystem::openCommand(const char* command) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  // Only the output is read; a probe's complaints must not land on the application's stderr.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, kNullDevice, O_WRONLY, 0);
  // A command runs as root: it gets no descriptor of the application, close-on-exec or not.
  posix_spawn_file_actions_addclosefrom_np(&actions, kFirstNonStandardFd);
  std::string text = command;
  char* const argv[] = {kShellName, kShellCommandFlag, &text[0], nullptr};
  pid_t child = -1;
  const int spawned = posix_spawn(&child, kShell, &actions, nullptr, argv, kFixedEnvironment);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  std::FILE* output = spawned == 0 ? fdopen(ends[0], "r") : nullptr;
  if (output == nullptr) {
    // The probes report errno: posix_spawn returns its error rather than setting it.
    const int failure = spawned != 0 ? spawned : errno;
    close(ends[0]);
    if (spawned == 0) waitpid(child, nullptr, 0);
    errno = failure;
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(g_commandsLock);
  g_commands[output] = child;
  return output;
}

void CProbeSystem::closeCommand(std::FILE* output) {
  pid_t child = -1;
  {
    std::lock_guard<std::mutex> guard(g_commandsLock);
    auto found = g_commands.find(output);
    if (found != g_commands.end()) {
      child = found->second;
      g_commands.erase(found);
    }
  }
  std::fclose(output);
  if (child > 0) waitpid(child, nullptr, 0);
}

bool CProbeSystem::canRead(const char* path) { return access(path, R_OK) == 0; }

int CProbeSystem::openDevice(const char* path) { return open(path, O_RDONLY | O_CLOEXEC); }

int CProbeSystem::openSocket() { return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); }

int CProbeSystem::control(int fd, unsigned long request, void* argument) { return ioctl(fd, request, argument); }

void CProbeSystem::closeHandle(int fd) { close(fd); }

int CProbeSystem::hostName(char* name, std::size_t size) { return gethostname(name, size); }

const char* CProbeSystem::environment(const char* name) { return std::getenv(name); }

int CProbeSystem::systemName(utsname* info) { return uname(info); }
