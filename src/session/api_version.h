#pragma once

// The library version that GetVersion returns and the named log's banner shows.

namespace api_version {

constexpr int kMajor = 1;
constexpr int kMinor = 10;
constexpr char kText[] = "v1.16.16.10";

}  // namespace api_version
