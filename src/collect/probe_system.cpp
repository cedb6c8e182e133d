#include "collect/probe_system.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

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
constexpr pid_t kOwnProcessGroup = 0;
// Checks for a command's end start often, for the usual command that ends at once, and
// grow rarer.
constexpr std::chrono::milliseconds kFirstEndCheck{1};
constexpr std::chrono::milliseconds kLongestEndCheckGap{16};

// Runs command under the shell with its output into outputEnd; 0 or the error.
int spawnShell(const char* command, int outputEnd, pid_t* shell) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Nothing is read from a probe; in a process group of its own, touching the
  // application's terminal would stop it.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, kNullDevice, O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outputEnd, STDOUT_FILENO);
  // Only the output is read; a probe's complaints must not land on the application's stderr.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, kNullDevice, O_WRONLY, 0);
  // A command runs as root: it gets no descriptor of the application, close-on-exec or not.
  posix_spawn_file_actions_addclosefrom_np(&actions, kFirstNonStandardFd);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own group, so that ending the command ends every process of its pipeline too.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, kOwnProcessGroup);
  std::string text = command;
  char* const argv[] = {kShellName, kShellCommandFlag, &text[0], nullptr};
  const int spawned = posix_spawn(shell, kShell, &actions, &attributes, argv, kFixedEnvironment);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return spawned;
}

int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  return left.count() > INT_MAX ? INT_MAX : static_cast<int>(left.count());
}

enum class ShellEnd { kEnded, kRunning, kReapedElsewhere };

// Whether the shell has ended by the deadline. It is not reaped here: until it is, its
// id, which is also that of the command's process group, cannot be given to another.
ShellEnd awaitShellEnd(pid_t shell, std::chrono::steady_clock::time_point deadline) {
  std::chrono::milliseconds gap = kFirstEndCheck;
  for (;;) {
    siginfo_t ended{};
    if (waitid(P_PID, static_cast<id_t>(shell), &ended, WEXITED | WNOHANG | WNOWAIT) != 0) {
      if (errno == EINTR) continue;
      return ShellEnd::kReapedElsewhere;  // an application that ignores or reaps its children
    }
    if (ended.si_pid == shell) return ShellEnd::kEnded;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return ShellEnd::kRunning;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(gap, deadline - now));
    gap = std::min(gap * 2, kLongestEndCheckGap);
  }
}

void reap(pid_t shell) {
  while (waitpid(shell, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::chrono::steady_clock::time_point CProbeSystem::commandDeadline() const {
  return std::chrono::steady_clock::now() + commandTimeLimit_;
}

CProbeCommand CProbeSystem::openCommand(const char* command) {
  CProbeCommand started;
  started.deadline = commandDeadline();
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return started;
  pid_t shell = -1;
  const int spawned = spawnShell(command, ends[1], &shell);
  close(ends[1]);
  if (spawned != 0) {
    close(ends[0]);
    errno = spawned;  // the probes report errno: posix_spawn returns its error rather than setting it
    return started;
  }
  started.output = ends[0];
  started.shell = shell;
  return started;
}

ssize_t CProbeSystem::readCommand(const CProbeCommand& command, char* buffer, std::size_t size) {
  for (;;) {
    pollfd output{command.output, POLLIN, 0};
    const int ready = poll(&output, 1, millisecondsUntil(command.deadline));
    if (ready == 0) {
      errno = ETIME;
      return -1;
    }
    if (ready < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    const ssize_t got = read(command.output, buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool CProbeSystem::closeCommand(const CProbeCommand& command) {
  close(command.output);
  if (command.shell <= 0) return true;
  const ShellEnd end = awaitShellEnd(command.shell, command.deadline);
  // The whole group, whatever became of the shell: after a shell that ended, only what the
  // command left behind; after one that did not, the command itself. Until the shell is
  // reaped its id stays its own, and so the group's. Reaped by the application (SIGCHLD
  // ignored, or a handler of its own), the id is still the group's while any member
  // lives; with none left, it could be given again only once the system's process ids
  // had come all the way round since the shell's end a moment ago.
  kill(-command.shell, SIGKILL);
  if (end == ShellEnd::kReapedElsewhere) return true;
  reap(command.shell);
  if (end == ShellEnd::kEnded) return true;
  errno = ETIME;
  return false;
}

bool CProbeSystem::canRead(const char* path) { return access(path, R_OK) == 0; }

int CProbeSystem::openDevice(const char* path) { return open(path, O_RDONLY | O_CLOEXEC); }

int CProbeSystem::openSocket() { return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); }

int CProbeSystem::control(int fd, unsigned long request, void* argument) { return ioctl(fd, request, argument); }

void CProbeSystem::closeHandle(int fd) { close(fd); }

int CProbeSystem::hostName(char* name, std::size_t size) { return gethostname(name, size); }

const char* CProbeSystem::environment(const char* name) { return std::getenv(name); }

int CProbeSystem::systemName(utsname* info) { return uname(info); }
