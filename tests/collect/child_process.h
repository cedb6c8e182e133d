#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace collect_test {

constexpr char kSkipPrefix[] = "SKIP:";
constexpr char kPartSeparator = '\x1f';

struct ChildResult {
  bool exitedCleanly = false;
  std::string output;

  bool skipped() const { return output.rfind(kSkipPrefix, 0) == 0; }
  std::vector<std::string> parts() const {
    std::vector<std::string> parts(1);
    for (char c : output) {
      if (c == kPartSeparator)
        parts.emplace_back();
      else
        parts.back() += c;
    }
    return parts;
  }
};

inline std::string joinParts(const std::vector<std::string>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) joined += (i == 0 ? "" : std::string(1, kPartSeparator)) + parts[i];
  return joined;
}

// Runs body in a child process, whose changes (user, namespaces, environment) never reach
// the test process, and returns what the body returned. A body that cannot set up its
// conditions returns kSkipPrefix and the reason.
inline ChildResult runInChild(const std::function<std::string()>& body) {
  ChildResult result;
  int channel[2];
  if (pipe(channel) != 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const std::string output = body();
    for (std::size_t done = 0; done < output.size();) {
      const ssize_t written = write(channel[1], output.data() + done, output.size() - done);
      if (written <= 0) _exit(1);
      done += static_cast<std::size_t>(written);
    }
    _exit(0);
  }
  close(channel[1]);
  char buffer[4096];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof(buffer))) > 0;)
    result.output.append(buffer, static_cast<std::size_t>(got));
  close(channel[0]);
  int status = 0;
  result.exitedCleanly =
      child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

}  // namespace collect_test
