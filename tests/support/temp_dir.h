#pragma once

// A fresh directory under the system's temporary directory, removed with all it holds.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace korva_test {

class TempDir {
 public:
  explicit TempDir(const char* prefix = "korva") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    path_ = mkdtemp(&pattern[0]) != nullptr ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace korva_test
