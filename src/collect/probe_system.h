#pragma once

#include <sys/utsname.h>

#include <cstddef>
#include <cstdio>
#include <ctime>

// Everything the terminal probes ask of the operating system, in one place, so tests can
// stand in canned answers (a failing call, an empty or odd output) for any of them. The
// base class is the real system; a test overrides only what it fakes. Every call keeps
// the system's convention: a failure returns -1 (or null) and leaves errno set.
class CProbeSystem {
 public:
  virtual ~CProbeSystem() = default;

  // The process-wide real system.
  static CProbeSystem& real();

  virtual bool realUserIsRoot();
  virtual std::time_t currentTime();

  // Starts a fixed command line (never built from probed text) with its output readable
  // from the returned stream; closeCommand reaps it.
  virtual std::FILE* openCommand(const char* command);
  virtual void closeCommand(std::FILE* output);

  virtual bool canRead(const char* path);
  virtual int openDevice(const char* path);  // read-only
  virtual int openSocket();                  // IPv4 datagram socket for interface queries
  virtual int control(int fd, unsigned long request, void* argument);  // ioctl
  virtual void closeHandle(int fd);

  virtual int hostName(char* name, std::size_t size);
  virtual const char* environment(const char* name);
  virtual int systemName(utsname* info);
};
