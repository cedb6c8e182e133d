#pragma once

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "collect/probe_system.h"

namespace collect_test {

// A machine made of canned answers. Commands without an answer cannot be started;
// ioctl requests without a handler fail with ENOTTY. A command with a stand-in runs that
// real command line in its place, within the time limit given.
class FakeProbeSystem : public CProbeSystem {
 public:
  // Canned answer for one command line: starts false makes openCommand fail with EMFILE as if
  // nothing could be launched; output is the text the probe reads back from the pipe.
  struct Command {
    bool starts;
    std::string output;
  };
  using Control = std::function<int(int fd, unsigned long request, void* argument)>;

  // The limit goes to the base class; cannedOutput takes each pipe's deadline from
  // commandDeadline(), so canned answers get the same deadline a real command would.
  explicit FakeProbeSystem(std::chrono::milliseconds commandTimeLimit = kCommandTimeLimit)
      : CProbeSystem(commandTimeLimit) {}

  bool root = true;
  std::time_t now = 0;
  // Non-zero makes currentTime set errno to this value and return -1 instead of now.
  int timeError = 0;
  std::map<std::string, Command> commands;
  std::map<std::string, std::string> standIns;
  std::vector<std::string> started;
  std::vector<pid_t> standInShells;
  std::set<std::string> readable;
  int deviceError = ENOENT;  // 0 lets /dev/sda open
  int socketError = 0;
  // Handler behind control(); when empty, every ioctl fails with ENOTTY.
  Control control_;
  std::string hostname = "fakehost";
  int hostnameError = 0;
  const char* lang = "C.UTF-8";
  std::string release = "5.15.0-91-generic";
  int unameError = 0;
  // Raised by countOpened and openHandle, lowered by closeCommand and closeHandle; zero after a
  // probe means it closed everything it opened.
  int openHandles = 0;

  bool realUserIsRoot() override { return root; }

  std::time_t currentTime() override {
    if (timeError == 0) return now;
    errno = timeError;
    return static_cast<std::time_t>(-1);
  }

  CProbeCommand openCommand(const char* command) override {
    // The line is logged before any lookup, so started also holds commands that then fail to
    // start.
    started.push_back(command);
    const auto standIn = standIns.find(command);
    if (standIn != standIns.end()) return countOpened(CProbeSystem::openCommand(standIn->second.c_str()));
    const auto found = commands.find(command);
    if (found == commands.end() || !found->second.starts) {
      errno = EMFILE;
      return {};
    }
    return countOpened(cannedOutput(found->second.output));
  }

  bool closeCommand(const CProbeCommand& command) override {
    // The count drops whether or not the base close succeeds.
    --openHandles;
    return CProbeSystem::closeCommand(command);
  }

  // Only paths put into readable count; every other path is reported unreadable.
  bool canRead(const char* path) override { return readable.count(path) != 0; }

  // The path is ignored, so with deviceError 0 every device opens and gets the same fake handle.
  int openDevice(const char*) override { return openHandle(deviceError); }
  int openSocket() override { return openHandle(socketError); }

  int control(int fd, unsigned long request, void* argument) override {
    if (control_) return control_(fd, request, argument);
    errno = ENOTTY;
    return -1;
  }

  // Fake handles are plain numbers, not descriptors, so only the count changes.
  void closeHandle(int) override { --openHandles; }

  int hostName(char* name, std::size_t size) override {
    // The name is copied before the error check, so even a failing call leaves up to size bytes of
    // hostname in the buffer.
    std::strncpy(name, hostname.c_str(), size);
    if (hostnameError == 0) return 0;
    errno = hostnameError;
    return -1;
  }

  // Only LANG has a value; setting lang to nullptr makes it look unset.
  const char* environment(const char* name) override { return std::strcmp(name, "LANG") == 0 ? lang : nullptr; }

  int systemName(utsname* info) override {
    if (unameError != 0) {
      errno = unameError;
      return -1;
    }
    // Only release is filled, stopping one byte short of the field; the other utsname fields keep
    // whatever the caller had.
    std::strncpy(info->release, release.c_str(), sizeof(info->release) - 1);
    return 0;
  }

 private:
  // Returned by every successful openDevice and openSocket; the handlers in this file receive it
  // as fd but ignore it.
  static constexpr int kFakeHandle = 100;

  // A pipe that holds the whole output (canned outputs are far below a pipe's room) and
  // then its end; no process stands behind it.
  CProbeCommand cannedOutput(const std::string& output) {
    // The deadline is set first, so even a command whose pipe could not be made carries one.
    CProbeCommand command;
    command.deadline = commandDeadline();
    int ends[2];
    if (pipe(ends) != 0) return command;
    const bool written = write(ends[1], output.data(), output.size()) == static_cast<ssize_t>(output.size());
    // Closing the write end here lets the reader reach end-of-file right after the canned text
    // instead of blocking.
    close(ends[1]);
    // On a short write the read end is closed too and EMFILE reported, so no half-filled pipe is
    // handed out.
    if (!written) {
      close(ends[0]);
      errno = EMFILE;
      return command;
    }
    command.output = ends[0];
    return command;
  }

  CProbeCommand countOpened(const CProbeCommand& command) {
    // Only commands that came back with an output descriptor are counted, which matches the one
    // closeCommand call a probe makes for them.
    if (command.output >= 0) ++openHandles;
    if (command.shell > 0) standInShells.push_back(command.shell);
    return command;
  }

  int openHandle(int error) {
    // Shared by openDevice and openSocket: a non-zero error fails with that errno, otherwise the
    // handle is counted and kFakeHandle returned.
    if (error != 0) {
      errno = error;
      return -1;
    }
    ++openHandles;
    return kFakeHandle;
  }
};

// One interface as the fake kernel reports it: flags answer SIOCGIFFLAGS, the dotted address
// answers SIOCGIFADDR, mac answers SIOCGIFHWADDR, and a non-zero addressError makes only the
// address query fail.
struct FakeInterface {
  std::string name;
  short flags;
  std::string address;
  unsigned char mac[6];
  int addressError = 0;
};

// Interface queries answered from a list, in list order. reportedLength, when not
// negative, is the list length the fake kernel claims.
inline FakeProbeSystem::Control interfaceControl(std::vector<FakeInterface> interfaces, int listError = 0,
                                                 int reportedLength = -1) {
  // The list and settings are captured by value, so the handler keeps its own copy after
  // interfaceControl returns.
  return [=](int, unsigned long request, void* argument) -> int {
    if (request == SIOCGIFCONF) {
      if (listError != 0) {
        errno = listError;
        return -1;
      }
      auto* list = static_cast<ifconf*>(argument);
      // room is how many ifreq entries fit in the caller's buffer, and only that many names are
      // written: an ifc_len of two entries with five interfaces fills the first two.
      const std::size_t room = static_cast<std::size_t>(list->ifc_len) / sizeof(ifreq);
      const std::size_t count = std::min(room, interfaces.size());
      for (std::size_t i = 0; i < count; ++i)
        std::strncpy(list->ifc_req[i].ifr_name, interfaces[i].name.c_str(), IFNAMSIZ - 1);
      // reportedLength replaces the honest length, so a test can claim more, or a negative, length
      // than was filled.
      list->ifc_len = reportedLength >= 0 ? reportedLength : static_cast<int>(count * sizeof(ifreq));
      return 0;
    }
    // Any other request is a per-interface query found by name; an unknown name fails with ENODEV
    // before the request kind is looked at.
    auto* query = static_cast<ifreq*>(argument);
    const auto found = std::find_if(interfaces.begin(), interfaces.end(),
                                    [&](const FakeInterface& i) { return i.name == query->ifr_name; });
    if (found == interfaces.end()) {
      errno = ENODEV;
      return -1;
    }
    if (request == SIOCGIFFLAGS) {
      query->ifr_flags = found->flags;
      return 0;
    }
    if (request == SIOCGIFADDR) {
      if (found->addressError != 0) {
        errno = found->addressError;
        return -1;
      }
      sockaddr_in address{};
      address.sin_family = AF_INET;
      inet_pton(AF_INET, found->address.c_str(), &address.sin_addr);
      // The address lands in ifr_addr laid out as a sockaddr_in, the form an IPv4 SIOCGIFADDR
      // answer takes.
      std::memcpy(&query->ifr_addr, &address, sizeof(address));
      return 0;
    }
    if (request == SIOCGIFHWADDR) {
      // Only the six MAC bytes are written; sa_family is left as the caller had it.
      std::memcpy(query->ifr_hwaddr.sa_data, found->mac, sizeof(found->mac));
      return 0;
    }
    errno = ENOTTY;
    return -1;
  };
}

}  // namespace collect_test
