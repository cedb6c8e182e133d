#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace korva_test {

// What the simulated front program at `program` prints for --help; a failed run fails
// the calling test.
inline std::string SimFrontHelp(const char* program) {
  const std::string command = std::string(program) + " --help";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return {};
  std::string text;
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, out) != nullptr) text += chunk;
  EXPECT_EQ(pclose(out), 0) << command;
  return text;
}

}  // namespace korva_test
