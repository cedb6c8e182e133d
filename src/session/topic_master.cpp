#include "session/topic_master.h"

#include <apr_errno.h>
#include <apr_portable.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "session/own_file.h"

namespace {

constexpr char kCurrentDir[] = "./";
constexpr mode_t kFlowDirMode = 0775;
constexpr char kValidMark = 1;
constexpr std::size_t kKeySize = sizeof(TopicIDKey);
constexpr std::size_t kMaxAccountLength = stTopicInfo::kAccountSize - 1;
constexpr std::size_t kAprErrorTextSize = 256;

// A fresh file: valid mark, number 0.
constexpr unsigned char kFreshContent[kKeySize] = {1, 0, 0, 0, 0, 0};

bool WriteFreshContent(int fd) {
  return ftruncate(fd, 0) == 0 && pwrite(fd, kFreshContent, kKeySize, 0) == static_cast<ssize_t>(kKeySize);
}

bool HoldsValidContent(int fd) {
  unsigned char head[kKeySize] = {};
  return pread(fd, head, kKeySize, 0) == static_cast<ssize_t>(kKeySize) && head[0] == kValidMark;
}

struct AprErrorText {
  explicit AprErrorText(apr_status_t status) { apr_strerror(status, text, sizeof text); }
  char text[kAprErrorTextSize];
};

// Owned by the process's user, and neither its group nor others may write it. A group
// that may write is not trusted to be the user's alone: other users may share it. With an
// ACL the group bits are the ACL's mask, so they cover every named user and group too.
// Another user could cut any other file while it is mapped, and the next copy into the
// mapping would then kill the process (SIGBUS).
bool OnlyOwnUserCanChange(const struct stat& file) {
  constexpr mode_t kWriteByOthers = S_IWGRP | S_IWOTH;
  return file.st_uid == geteuid() && (file.st_mode & kWriteByOthers) == 0;
}

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The flow directory, opened for the files to be opened relative to it.
class DirHandle {
 public:
  explicit DirHandle(const char* dir) : fd_(open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~DirHandle() {
    if (fd_ != -1) close(fd_);
  }
  DirHandle(const DirHandle&) = delete;
  DirHandle& operator=(const DirHandle&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

KORVATopicMaster::KORVATopicMaster(const char* flowDir, Access access) : access_(access) {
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

std::size_t KORVATopicMaster::OpenFileCount() const {
  KORVAAPI::MutexLockGuard guard(m_tpLock);
  return openEntries_.Size();
}

std::size_t KORVATopicMaster::MappingCount() const {
  KORVAAPI::MutexLockGuard guard(m_tpLock);
  return mappedEntries_.Size();
}

void KORVATopicMaster::SetPriTopicID(int nTopicID, const char* accountID) {
  if (!IsFileSafeAccount(accountID)) return;
  KORVAAPI::MutexLockGuard guard(m_tpLock);
  stTopicInfo* info = FindEntry(accountID);
  // A new entry is kept even when its file could not be opened: the next number tries again.
  if (info == nullptr) info = &AddEntry(accountID);
  WriteTopic(*info, TT_PRIVATE, nTopicID);
}

bool KORVATopicMaster::GetPriTopicID(int& nTopicID, const char* accountID) {
  if (!IsFileSafeAccount(accountID)) return false;
  KORVAAPI::MutexLockGuard guard(m_tpLock);
  if (stTopicInfo* known = FindEntry(accountID)) return ReadTopic(*known, TT_PRIVATE, nTopicID);
  stTopicInfo& info = AddEntry(accountID);
  const bool read = ReadTopic(info, TT_PRIVATE, nTopicID);
  // A login read keeps the entry only with its file open.
  if (!IsOpen(info)) DropLastEntry();
  return read;
}

stTopicInfo KORVATopicMaster::NewEntry(const char* accountID) {
  stTopicInfo info{};
  std::memcpy(info.accountID, accountID, strnlen(accountID, kMaxAccountLength));
  return info;
}

stTopicInfo* KORVATopicMaster::FindEntry(const char* accountID) {
  const auto found = index_.find(accountID);
  return found == index_.end() ? nullptr : &m_tpInfos[found->second];
}

// Appended in first-seen order; the reference holds until the next entry is added.
stTopicInfo& KORVATopicMaster::AddEntry(const char* accountID) {
  m_tpInfos.push_back(NewEntry(accountID));
  index_.emplace(m_tpInfos.back().accountID, m_tpInfos.size() - 1);
  return m_tpInfos.back();
}

void KORVATopicMaster::DropLastEntry() {
  ReleaseEntry(m_tpInfos.back());
  index_.erase(m_tpInfos.back().accountID);
  m_tpInfos.pop_back();
}

std::size_t KORVATopicMaster::PositionOf(const stTopicInfo& info) const {
  return static_cast<std::size_t>(&info - m_tpInfos.data());
}

void KORVATopicMaster::PrintOnce(unsigned& reported, unsigned failure, const char* format, ...) {
  if ((reported & failure) != 0) return;
  reported |= failure;
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
}

int KORVATopicMaster::MakeDirIf(const char* dir) {
  if (DIR* opened = opendir(dir)) {
    closedir(opened);
    return 0;
  }
  return mkdir(dir, kFlowDirMode) == 0 ? 0 : -1;
}

// Returns the file's descriptor, holding a valid file of at least 6 bytes: a missing,
// short or unmarked file is (re)written with number 0, a valid one is left as it is.
// Anything but a plain file (a link, fifo, directory or device) is refused (-1) before it
// is changed.
int KORVATopicMaster::CheckFlowFile(int dirFd, const char* name) {
  const own_file::Result file = own_file::Open(dirFd, name, 0);
  if (file.how == own_file::Opened::kFailed) return -1;
  const bool valid = file.how == own_file::Opened::kExisting && HoldsValidContent(file.fd);
  if (!valid && !WriteFreshContent(file.fd)) {
    close(file.fd);
    return -1;
  }
  return file.fd;
}

// An entry is usable through its mapping, or else through its open file.
bool KORVATopicMaster::IsOpen(const stTopicInfo& info) { return info.fp != nullptr || info.mmap != nullptr; }

void KORVATopicMaster::MarkUsed(const stTopicInfo& info) {
  openEntries_.Use(PositionOf(info));
  mappedEntries_.Use(PositionOf(info));
}

// Closes the least recently used open file when the bound is reached. A mapped entry
// keeps its mapping, and with it its pool, and is still stored into without its file.
void KORVATopicMaster::MakeRoomForAFile() {
  if (openEntries_.Size() < kMaxOpenFiles) return;
  stTopicInfo& oldest = m_tpInfos[openEntries_.Oldest()];
  if (oldest.mmap != nullptr) {
    CloseFileOnly(oldest);
  } else {
    CloseFlowFile(oldest, true);
  }
}

// Beyond the bound, the least recently used mapping goes with its file and its pool: the
// entry is opened again when it is needed.
void KORVATopicMaster::MakeRoomForAMapping() {
  if (mappedEntries_.Size() < kMaxMappings) return;
  CloseFlowFile(m_tpInfos[mappedEntries_.Oldest()], true);
}

void KORVATopicMaster::OpenFlowFile(stTopicInfo& info) {
  if (MakeDirIf(m_flowDir.c_str()) != 0) {
    PrintOnce(dirReported_, kDirFailed, "@korva create flow file dir failed: %s\n", m_flowDir.c_str());
    return;
  }
  std::snprintf(info.flowPath, sizeof info.flowPath, "%s/KTRADE_%s.dat", m_flowDir.c_str(), info.accountID);
  // The name within the directory: the file is opened relative to the directory.
  const char* name = info.flowPath + std::strlen(m_flowDir.c_str()) + 1;
  info.priKey.szType[0] = kValidMark;
  MakeRoomForAFile();
  const DirHandle dir(m_flowDir.c_str());
  apr_os_file_t fd = dir.fd() == -1 ? -1 : CheckFlowFile(dir.fd(), name);
  if (fd == -1) {
    PrintOnce(info.reported, kCheckFailed, "@korva check file [%s] failed\n", info.flowPath);
    return;
  }
  if (info.mpool == nullptr && apr_pool_create(&info.mpool, nullptr) != APR_SUCCESS) {
    info.mpool = nullptr;
    close(fd);
    PrintOnce(info.reported, kOpenFailed, "@korva open file [%s][%s] failed\n", info.flowPath, "no memory pool");
    return;
  }
  const apr_status_t opened = apr_os_file_put(&info.fp, &fd, APR_FOPEN_READ | APR_FOPEN_WRITE, info.mpool);
  if (opened != APR_SUCCESS) {
    info.fp = nullptr;
    close(fd);
    PrintOnce(info.reported, kOpenFailed, "@korva open file [%s][%s] failed\n", info.flowPath,
              AprErrorText(opened).text);
    return;
  }
  openEntries_.Add(PositionOf(info));
  if (access_ == Access::kMapped) MapIfOnlyOwnUserCanChange(info, fd);
}

// Any other file is read and written through its descriptor. The open descriptor is
// asked, not the name, so that the file judged is the file mapped.
void KORVATopicMaster::MapIfOnlyOwnUserCanChange(stTopicInfo& info, int fd) {
  struct stat file {};
  if (fstat(fd, &file) != 0) {
    PrintOnce(info.reported, kMapFailed, "@korva map file [%s][%s]\n", info.flowPath,
              AprErrorText(APR_FROM_OS_ERROR(errno)).text);
    return;
  }
  if (OnlyOwnUserCanChange(file)) MapFile(info, file.st_size);
}

// A file too short to hold the 6 bytes (cut since the check) is not mapped: the copy
// would run past the mapping.
void KORVATopicMaster::MapFile(stTopicInfo& info, off_t size) {
  apr_status_t status = size < static_cast<off_t>(kKeySize) ? APR_EINVAL : APR_SUCCESS;
  if (status == APR_SUCCESS) {
    MakeRoomForAMapping();
    status = apr_mmap_create(&info.mmap, info.fp, 0, static_cast<apr_size_t>(size), APR_MMAP_READ | APR_MMAP_WRITE,
                             info.mpool);
  }
  if (status != APR_SUCCESS) {
    info.mmap = nullptr;
    PrintOnce(info.reported, kMapFailed, "@korva map file [%s][%s]\n", info.flowPath, AprErrorText(status).text);
    return;
  }
  mappedEntries_.Add(PositionOf(info));
}

bool KORVATopicMaster::ReadTopic(stTopicInfo& info, ETopicType, int& nTopicID) {
  if (!IsOpen(info)) OpenFlowFile(info);
  if (!IsOpen(info)) return false;
  MarkUsed(info);
  if (info.mmap == nullptr) return ReadThroughFile(info, nTopicID);
  std::memcpy(&info.priKey, info.mmap->mm, kKeySize);
  nTopicID = info.priKey.nTopicID;
  return true;
}

int KORVATopicMaster::DescriptorOf(const stTopicInfo& info) {
  apr_os_file_t fd = -1;
  apr_os_file_get(&fd, info.fp);
  return fd;
}

// The 6 bytes at offset 0, one system call. A file cut short since it was opened holds
// nothing to read: the number is left as it was, and the next write restores the file.
bool KORVATopicMaster::ReadThroughFile(stTopicInfo& info, int& nTopicID) {
  TopicIDKey key{};
  if (pread(DescriptorOf(info), &key, kKeySize, 0) != static_cast<ssize_t>(kKeySize)) return true;
  info.priKey = key;
  nTopicID = info.priKey.nTopicID;
  return true;
}

bool KORVATopicMaster::WriteTopic(stTopicInfo& info, ETopicType, int nTopicID) {
  if (!IsOpen(info)) OpenFlowFile(info);
  if (!IsOpen(info)) {
    PrintOnce(info.reported, kWriteOpenFailed, "@korva open write file failed: %d,%s\n", errno, info.flowPath);
    return false;
  }
  MarkUsed(info);
  info.priKey.nTopicID = nTopicID;
  if (info.mmap == nullptr) return WriteThroughFile(info);
  // The system writes the shared mapping back; no sync on the callback thread's path.
  std::memcpy(info.mmap->mm, &info.priKey, kKeySize);
  return true;
}

// The 6 bytes at offset 0, one system call; a file cut since it was opened is written
// again in full.
bool KORVATopicMaster::WriteThroughFile(const stTopicInfo& info) {
  return pwrite(DescriptorOf(info), &info.priKey, kKeySize, 0) == static_cast<ssize_t>(kKeySize);
}

// Closes the file and deletes the mapping, whichever of the two the entry holds.
void KORVATopicMaster::CloseFlowFile(stTopicInfo& info, bool bDestroyMemPool) {
  if (!IsOpen(info)) return;
  CloseFileOnly(info);
  if (info.mmap != nullptr) {
    apr_mmap_delete(info.mmap);
    info.mmap = nullptr;
    mappedEntries_.Remove(PositionOf(info));
  }
  if (bDestroyMemPool && info.mpool != nullptr) {
    apr_pool_destroy(info.mpool);
    info.mpool = nullptr;
  }
  info.flowPath[0] = '\0';
}

// The mapping, if any, stays valid: it does not hold on to the file's descriptor.
void KORVATopicMaster::CloseFileOnly(stTopicInfo& info) {
  if (info.fp == nullptr) return;
  apr_file_close(info.fp);
  info.fp = nullptr;
  openEntries_.Remove(PositionOf(info));
}

// Closes the file and frees the pool, also the pool of an entry whose open failed.
void KORVATopicMaster::ReleaseEntry(stTopicInfo& info) {
  CloseFlowFile(info, true);
  if (info.mpool != nullptr) {
    apr_pool_destroy(info.mpool);
    info.mpool = nullptr;
  }
}
