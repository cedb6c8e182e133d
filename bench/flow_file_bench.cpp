// Storing a private-topic number in a flow file, as the callback thread does after every
// private-flow report (KORVATopicMaster::SetPriTopicID), while the reports cycle over N
// accounts: into mapped files, and through the descriptor as files that another user may
// write are stored into, beside a plain 6-byte copy into one mapped page per account: the
// floor of a flow file that is mapped, with no lock and no search for the account. Every
// account's file is created and stored into once before the timed loop, so the loop
// measures the common path, not the creation of files. Time per iteration: one stored
// number.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "session/topic_master.h"

namespace {

constexpr int kMinAccounts = 32;
constexpr int kMaxAccounts = 1000;
constexpr int kAccountDigits = 12;
constexpr std::size_t kKeySize = sizeof(TopicIDKey);
constexpr mode_t kFileMode = 0600;
// The files that the library makes under this umask are mapped: neither their group nor
// others may write them.
constexpr mode_t kOwnerOnlyWritesMask = 022;

// A fresh directory under the system's temporary directory, removed with all it holds.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korva_flow_bench_XXXXXX").string();
    if (mkdtemp(&pattern[0]) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Twelve-digit account ids, as the front sends them.
std::vector<std::string> Accounts(int count) {
  std::vector<std::string> accounts;
  for (int n = 1; n <= count; ++n) {
    char account[kAccountDigits + 1];
    std::snprintf(account, sizeof account, "%0*d", kAccountDigits, n);
    accounts.emplace_back(account);
  }
  return accounts;
}

void BM_FlowFileStore(benchmark::State& state, KORVATopicMaster::Access access) {
  ScratchDir dir;
  const std::vector<std::string> accounts = Accounts(static_cast<int>(state.range(0)));
  KORVATopicMaster topics(dir.path().c_str(), access);
  int number = 1;
  const mode_t callerMask = umask(kOwnerOnlyWritesMask);
  for (const std::string& account : accounts) topics.SetPriTopicID(number, account.c_str());
  umask(callerMask);
  if (access == KORVATopicMaster::Access::kMapped && topics.MappingCount() != accounts.size()) {
    state.SkipWithError("the files are not mapped (a default ACL of the temporary directory?)");
    return;
  }
  std::size_t next = 0;
  std::size_t last = 0;
  for (auto _ : state) {
    topics.SetPriTopicID(++number, accounts[next].c_str());
    last = next;
    if (++next == accounts.size()) next = 0;
  }
  int stored = 0;
  if (!topics.GetPriTopicID(stored, accounts[last].c_str()) || stored != number) {
    state.SkipWithError("the last number was not stored");
  }
}

// One 6-byte file per account, each mapped shared for reading and writing.
class MappedFiles {
 public:
  MappedFiles(const std::string& dir, const std::vector<std::string>& accounts) {
    for (const std::string& account : accounts) {
      const std::string path = dir + "/KTRADE_" + account + ".dat";
      const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kFileMode);
      if (fd == -1) continue;
      void* page = ftruncate(fd, kKeySize) == 0 ? mmap(nullptr, kKeySize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                                                : MAP_FAILED;
      close(fd);
      if (page != MAP_FAILED) pages_.push_back(static_cast<char*>(page));
    }
  }
  ~MappedFiles() {
    for (char* page : pages_) munmap(page, kKeySize);
  }
  MappedFiles(const MappedFiles&) = delete;
  MappedFiles& operator=(const MappedFiles&) = delete;

  std::vector<char*>& pages() { return pages_; }

 private:
  std::vector<char*> pages_;
};

void BM_PlainMappedStore(benchmark::State& state) {
  ScratchDir dir;
  const std::vector<std::string> accounts = Accounts(static_cast<int>(state.range(0)));
  MappedFiles files(dir.path(), accounts);
  std::vector<char*>& pages = files.pages();
  if (pages.size() != accounts.size()) {
    state.SkipWithError("the files could not be mapped");
    return;
  }
  TopicIDKey key{{1, 0}, 1};
  std::size_t next = 0;
  for (auto _ : state) {
    ++key.nTopicID;
    std::memcpy(pages[next], &key, kKeySize);
    benchmark::ClobberMemory();
    if (++next == pages.size()) next = 0;
  }
}

void AccountCounts(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("accounts");
  for (const int accounts : {kMinAccounts, 65, 200, kMaxAccounts}) benchmark->Arg(accounts);
}

BENCHMARK_CAPTURE(BM_FlowFileStore, mapped, KORVATopicMaster::Access::kMapped)->Apply(AccountCounts);
BENCHMARK_CAPTURE(BM_FlowFileStore, descriptor, KORVATopicMaster::Access::kFileOnly)->Apply(AccountCounts);
BENCHMARK(BM_PlainMappedStore)->Apply(AccountCounts);

}  // namespace
