#pragma once

#include <sys/types.h>
#include <sys/utsname.h>

#include <chrono>
#include <cstddef>
#include <ctime>

// A started probe command: where its output is read, the shell that runs it (leader of
// the command's own process group; -1 when no process stands behind the output), and the
// time by which it must have ended.
struct CProbeCommand {
  int output = -1;
  pid_t shell = -1;
  std::chrono::steady_clock::time_point deadline;
};

// Everything the terminal probes ask of the operating system, in one place, so tests can
// stand in canned answers (a failing call, an empty or odd output) for any of them. The
// base class is the real system; a test overrides only what it fakes. Every call keeps
// the system's convention: a failure returns -1 (for a command, an output of -1) and
// leaves errno set.
class CProbeSystem {
 public:
  // How long a probe command may run. Reports are collected one at a time for the whole
  // process, so a command that hangs (a firmware or disk query that never answers) would
  // otherwise hold every login; with the limit each such command costs a report at most
  // this much.
  static constexpr std::chrono::milliseconds kCommandTimeLimit{5000};

  explicit CProbeSystem(std::chrono::milliseconds commandTimeLimit = kCommandTimeLimit)
      : commandTimeLimit_(commandTimeLimit) {}
  virtual ~CProbeSystem() = default;

  // The process-wide real system.
  static CProbeSystem& real();

  virtual bool realUserIsRoot();
  virtual std::time_t currentTime();

  // Starts a fixed command line (never built from probed text) in a process group of its
  // own; output is -1 (errno set) when it cannot be started. Every started command is
  // given to closeCommand.
  virtual CProbeCommand openCommand(const char* command);
  // Reads what the command has written, waiting for it no later than the deadline: the
  // number of bytes, 0 at the end of the output, -1 with errno set (ETIME at the deadline).
  virtual ssize_t readCommand(const CProbeCommand& command, char* buffer, std::size_t size);
  // Closes the output and reaps the command, waiting for it no later than the deadline.
  // Nothing the command started outlives this call: false, with errno ETIME, when the
  // command had not ended by its deadline and was killed.
  virtual bool closeCommand(const CProbeCommand& command);

  virtual bool canRead(const char* path);
  virtual int openDevice(const char* path);                            // read-only
  virtual int openSocket();                                            // IPv4 datagram socket for interface queries
  virtual int control(int fd, unsigned long request, void* argument);  // ioctl
  virtual void closeHandle(int fd);

  virtual int hostName(char* name, std::size_t size);
  virtual const char* environment(const char* name);
  virtual int systemName(utsname* info);

 protected:
  std::chrono::steady_clock::time_point commandDeadline() const;

 private:
  std::chrono::milliseconds commandTimeLimit_;
};
