// An application built against an installed copy of the library: it must compile with the
// installed headers alone, link one deliverable and report the library's version.
#include <cstdio>
#include <cstring>

#include "KORVATraderApi.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s EXPECTED_VERSION\n", argv[0]);
    return 2;
  }
  int major = 0;
  int minor = 0;
  const char* version = KORVASTRADOAPI::KORVATraderApi::GetVersion(major, minor);
  std::printf("%s (%d.%d)\n", version, major, minor);
  return std::strcmp(version, argv[1]) == 0 ? 0 : 1;
}
