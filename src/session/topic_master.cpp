#include "session/topic_master.h"

#include <apr_errno.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kCurrentDir[] = "./";
constexpr mode_t kFlowDirMode = 0775;
constexpr char kValidMark = 1;
constexpr std::size_t kKeySize = sizeof(TopicIDKey);
constexpr std::size_t kMaxAccountLength = stTopicInfo::kAccountSize - 1;
constexpr std::size_t kAprErrorTextSize = 256;

// A fresh file: valid mark, number 0.
constexpr unsigned char kFreshContent[kKeySize] = {1, 0, 0, 0, 0, 0};

int WriteFreshFile(const char* path) {
  FILE* file = std::fopen(path, "wb+");
  if (file == nullptr) return -1;
  const bool written = std::fwrite(kFreshContent, 1, kKeySize, file) == kKeySize;
  const bool closed = std::fclose(file) == 0;
  return written && closed ? 0 : -1;
}

struct AprErrorText {
  explicit AprErrorText(apr_status_t status) { apr_strerror(status, text, sizeof text); }
  char text[kAprErrorTextSize];
};

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

KORVATopicMaster::KORVATopicMaster(const char* flowDir, Access access) : m_access(access) {
  m_tpInfos.reserve(kReservedAccounts);
  // Without a directory the files go to the working directory, never to the root.
  m_flowDir = flowDir == nullptr || flowDir[0] == '\0' ? kCurrentDir : flowDir;
}

KORVATopicMaster::~KORVATopicMaster() {
  for (stTopicInfo& info : m_tpInfos) ReleaseEntry(info);
}

bool KORVATopicMaster::IsFileSafeAccount(const char* accountID) {
  if (accountID == nullptr) return false;
  const std::size_t length = strnlen(accountID, kMaxAccountLength + 1);
  if (length == 0 || length > kMaxAccountLength) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (!IsAsciiAlnum(accountID[i])) return false;
  }
  return true;
}

void KORVATopicMaster::SetPriTopicID(int nTopicID, const char* accountID) {
  if (accountID == nullptr || accountID[0] == '\0') return;
  if (!IsFileSafeAccount(accountID)) {
    std::printf("@korva account unfit for a flow file name, number %d not stored\n", nTopicID);
    return;
  }
  KORVAAPI::MutexLockGuard guard(m_tpLock);
  if (stTopicInfo* known = FindEntry(accountID)) {
    WriteTopic(*known, TT_PRIVATE, nTopicID);
    return;
  }
  if (m_tpInfos.size() >= kMaxAccounts) {
    std::printf("@korva flow files of %zu accounts open already, number %d not stored\n", kMaxAccounts, nTopicID);
    return;
  }
  // Kept even when its file could not be opened: the next number tries again.
  stTopicInfo info = NewEntry(accountID);
  WriteTopic(info, TT_PRIVATE, nTopicID);
  m_tpInfos.push_back(info);
}

bool KORVATopicMaster::GetPriTopicID(int& nTopicID, const char* accountID) {
  if (accountID == nullptr || accountID[0] == '\0') return false;
  if (!IsFileSafeAccount(accountID)) {
    std::printf("@korva account unfit for a flow file name, no number read\n");
    return false;
  }
  KORVAAPI::MutexLockGuard guard(m_tpLock);
  if (stTopicInfo* known = FindEntry(accountID)) return ReadTopic(*known, TT_PRIVATE, nTopicID);
  if (m_tpInfos.size() >= kMaxAccounts) {
    std::printf("@korva flow files of %zu accounts open already, no number read\n", kMaxAccounts);
    return false;
  }
  stTopicInfo info = NewEntry(accountID);
  const bool read = ReadTopic(info, TT_PRIVATE, nTopicID);
  if (info.fp != nullptr) {
    m_tpInfos.push_back(info);
  } else {
    ReleaseEntry(info);
  }
  return read;
}

stTopicInfo KORVATopicMaster::NewEntry(const char* accountID) {
  stTopicInfo info{};
  std::memcpy(info.accountID, accountID, strnlen(accountID, kMaxAccountLength));
  return info;
}

stTopicInfo* KORVATopicMaster::FindEntry(const char* accountID) {
  for (stTopicInfo& info : m_tpInfos) {
    if (std::strcmp(info.accountID, accountID) == 0) return &info;
  }
  return nullptr;
}

int KORVATopicMaster::MakeDirIf(const char* dir) {
  if (DIR* opened = opendir(dir)) {
    closedir(opened);
    return 0;
  }
  return mkdir(dir, kFlowDirMode) == 0 ? 0 : -1;
}

// Leaves a valid file of at least 6 bytes at path: a missing, short or unmarked file is
// rewritten with number 0, a valid one is left as it is.
int KORVATopicMaster::CheckFlowFile(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return WriteFreshFile(path);
  unsigned char head[kKeySize] = {};
  const std::size_t got = std::fread(head, 1, kKeySize, file);
  std::fclose(file);
  if (got == kKeySize && head[0] == kValidMark) return 0;
  return WriteFreshFile(path);
}

void KORVATopicMaster::OpenFlowFile(stTopicInfo& info) {
  if (MakeDirIf(m_flowDir.c_str()) != 0) {
    std::printf("@korva create flow file dir failed: %s\n", m_flowDir.c_str());
    return;
  }
  std::snprintf(info.flowPath, sizeof info.flowPath, "%s/KTRADE_%s.dat", m_flowDir.c_str(), info.accountID);
  info.priKey.szType[0] = kValidMark;
  if (CheckFlowFile(info.flowPath) != 0) {
    std::printf("@korva check file [%s] failed\n", info.flowPath);
    return;
  }
  if (info.mpool == nullptr && apr_pool_create(&info.mpool, nullptr) != APR_SUCCESS) {
    info.mpool = nullptr;
    std::printf("@korva open file [%s][%s] failed\n", info.flowPath, "no memory pool");
    return;
  }
  const apr_status_t opened =
      apr_file_open(&info.fp, info.flowPath, APR_FOPEN_READ | APR_FOPEN_WRITE, APR_FPROT_OS_DEFAULT, info.mpool);
  if (opened != APR_SUCCESS) {
    info.fp = nullptr;
    std::printf("@korva open file [%s][%s] failed\n", info.flowPath, AprErrorText(opened).text);
    return;
  }
  if (m_access == Access::kMapped) MapFile(info);
}

// A file too short to hold the 6 bytes (cut by someone else since the check) is not
// mapped: the copy would run past the mapping.
void KORVATopicMaster::MapFile(stTopicInfo& info) {
  apr_finfo_t finfo{};
  apr_status_t status = apr_file_info_get(&finfo, APR_FINFO_SIZE, info.fp);
  if (status == APR_SUCCESS && finfo.size < static_cast<apr_off_t>(kKeySize)) status = APR_EINVAL;
  if (status == APR_SUCCESS) {
    status = apr_mmap_create(&info.mmap, info.fp, 0, static_cast<apr_size_t>(finfo.size),
                             APR_MMAP_READ | APR_MMAP_WRITE, info.mpool);
  }
  if (status != APR_SUCCESS) {
    info.mmap = nullptr;
    std::printf("@korva map file [%s][%s]\n", info.flowPath, AprErrorText(status).text);
  }
}

bool KORVATopicMaster::ReadTopic(stTopicInfo& info, ETopicType, int& nTopicID) {
  if (info.fp == nullptr) OpenFlowFile(info);
  if (info.fp == nullptr) return false;
  if (info.mmap == nullptr) return ReadThroughFile(info, nTopicID);
  std::memcpy(&info.priKey, info.mmap->mm, kKeySize);
  nTopicID = info.priKey.nTopicID;
  return true;
}

// Always from the start of the file: the position is wherever the last read or write
// left it, and reading from there would miss the stored number.
bool KORVATopicMaster::ReadThroughFile(stTopicInfo& info, int& nTopicID) {
  apr_off_t start = 0;
  apr_status_t status = apr_file_seek(info.fp, APR_SET, &start);
  TopicIDKey key{};
  apr_size_t got = 0;
  if (status == APR_SUCCESS) status = apr_file_read_full(info.fp, &key, kKeySize, &got);
  if (got != kKeySize) return status != APR_SUCCESS;
  info.priKey = key;
  nTopicID = info.priKey.nTopicID;
  return true;
}

bool KORVATopicMaster::WriteTopic(stTopicInfo& info, ETopicType, int nTopicID) {
  if (info.fp == nullptr) OpenFlowFile(info);
  if (info.fp == nullptr) {
    std::printf("@korva open write file failed: %d,%s\n", errno, info.flowPath);
    return false;
  }
  info.priKey.nTopicID = nTopicID;
  if (info.mmap == nullptr) return WriteThroughFile(info);
  // The system writes the shared mapping back; no sync on the callback thread's path.
  std::memcpy(info.mmap->mm, &info.priKey, kKeySize);
  return true;
}

bool KORVATopicMaster::WriteThroughFile(stTopicInfo& info) {
  apr_off_t start = 0;
  apr_file_seek(info.fp, APR_SET, &start);
  apr_size_t written = 0;
  apr_file_write_full(info.fp, &info.priKey, kKeySize, &written);
  apr_file_flush(info.fp);
  return true;
}

void KORVATopicMaster::CloseFlowFile(stTopicInfo& info, bool bDestroyMemPool) {
  if (info.fp == nullptr) return;
  apr_file_close(info.fp);
  info.fp = nullptr;
  if (info.mmap != nullptr) {
    apr_mmap_delete(info.mmap);
    info.mmap = nullptr;
  }
  if (bDestroyMemPool && info.mpool != nullptr) {
    apr_pool_destroy(info.mpool);
    info.mpool = nullptr;
  }
  info.flowPath[0] = '\0';
}

// Closes the file and frees the pool, also the pool of an entry whose open failed.
void KORVATopicMaster::ReleaseEntry(stTopicInfo& info) {
  CloseFlowFile(info, true);
  if (info.mpool != nullptr) {
    apr_pool_destroy(info.mpool);
    info.mpool = nullptr;
  }
}
