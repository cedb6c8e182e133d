// write_dispatch_seeds DIR: empties DIR and writes into it the fuzzer's seed of every
// command id of the dispatch table, one file per id ("id_<id>"). A fuzz build runs it
// with every build of the fuzzer, so the seeds follow the table.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz/dispatch_seeds.h"

namespace fs = std::filesystem;

namespace {

bool writeSeed(const fs::path& dir, const korva_fuzz::DispatchSeed& seed) {
  std::ofstream out(dir / ("id_" + std::to_string(seed.id)), std::ios::binary | std::ios::trunc);
  out.write(seed.input.data(), static_cast<std::streamsize>(seed.input.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const fs::path dir = argv[1];
  std::error_code error;
  fs::remove_all(dir, error);  // no seed of an id that the table no longer has
  fs::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "cannot make %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  for (const korva_fuzz::DispatchSeed& seed : korva_fuzz::DispatchSeeds()) {
    if (!writeSeed(dir, seed)) {
      std::fprintf(stderr, "cannot write the seed of %d into %s\n", seed.id, argv[1]);
      return 1;
    }
  }
  return 0;
}
