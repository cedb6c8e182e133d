#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace korva_test {

// What the simulated front program at `program` prints on its standard output when run
// with `arguments` (which may redirect its standard error there too); `exitCode` gets
// the code it ended with, or -1 when it did not end by itself.
inline std::string SimFrontOutput(const char* program, const std::string& arguments, int& exitCode) {
  const std::string command = std::string(program) + " " + arguments;
  exitCode = -1;
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return {};
  std::string text;
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, out) != nullptr) text += chunk;
  const int status = pclose(out);
  if (status != -1 && WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  return text;
}

// What the program prints for --help; a failed run fails the calling test.
inline std::string SimFrontHelp(const char* program) {
  int exitCode = -1;
  const std::string text = SimFrontOutput(program, "--help", exitCode);
  EXPECT_EQ(exitCode, 0) << program << " --help";
  return text;
}

}  // namespace korva_test
