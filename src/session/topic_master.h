#pragma once

#include <apr_file_io.h>
#include <apr_mmap.h>
#include <apr_pools.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/lock.h"
#include "session/use_order.h"
#include "wire/byte_array.h"

// The content of a flow file: a validity mark and the last private-topic number of one
// account, 6 bytes without padding, so that files written by any build read alike.
#pragma pack(push, 1)
struct TopicIDKey {
  char szType[2];         // byte 0 is 1 in a valid file; byte 1 is kept as read
  std::int32_t nTopicID;  // host byte order
};
#pragma pack(pop)
static_assert(sizeof(TopicIDKey) == 6, "a flow file holds exactly 6 bytes");

enum ETopicType { TT_PRIVATE = 0, TT_PUBLIC = 1, TT_RESPONSE = 2 };

// One account's flow file: where it lives, the open file, its mapping and its pool, and
// which failures it has reported already. The mapping may outlive the open file: closing
// a file does not undo its mapping.
struct stTopicInfo {
  static constexpr std::size_t kAccountSize = 13;
  static constexpr std::size_t kPathSize = 280;  // a 255-character directory and a 12-character account

  char accountID[kAccountSize];
  char flowPath[kPathSize];
  apr_file_t* fp;
  apr_mmap_t* mmap;
  apr_pool_t* mpool;
  TopicIDKey priKey;
  unsigned reported;  // one bit per FlowFailure
};

// Keeps, per account, the last private-topic number in "<dir>/KTRADE_<account>.dat", so
// that a login in resume mode can ask the front to continue after it. The report
// handlers store numbers on the callback thread while a login may read one on an
// application thread; one mutex covers the account list and every file operation.
// Account ids come from the front, which may name any number of them: an account is found
// through a hashed index beside the list, so that finding it costs the same at the
// forty-thousandth account as at the first. Open files and mappings are bounded apart:
// few files stay open, but a mapping stays usable after its file is closed, so that up to
// kMaxMappings accounts are stored into with no system call; beyond either bound the least
// recently used one is closed to make room, and opened again when it is needed. Only a
// file that nobody but its owner, the process's user, can write is mapped: another user
// could cut it to 0 bytes, and the next store into the mapping would kill the process
// (SIGBUS). Any other file, also one that its group may write (as a umask of 002 makes
// it), is read and written through its descriptor, a system call per number, and a cut
// one is written again. A failure is printed once per file and kind, never once per
// report.
class KORVATopicMaster {
 public:
  // kMapped maps the files that only the process's own user can write, so that storing a
  // number costs no system call; other files, and every file under kFileOnly, are read and
  // written through their descriptor.
  enum class Access { kMapped, kFileOnly };

  static constexpr std::size_t kFlowDirCapacity = 255;
  static constexpr std::size_t kReservedAccounts = 8;
  static constexpr std::size_t kMaxOpenFiles = 64;
  // Well above kMaxOpenFiles and above the accounts of a large client, not more: the
  // process's count of mappings (vm.max_map_count, 65530 by default) is shared with the
  // application and other API objects. Each kept mapping (one page) also keeps its entry's
  // pool, an 8 kB mapping of its own, so that kMaxMappings accounts take about 4,100 of
  // that count and about 17 MB resident, half of it the files' pages (25 MB of address
  // space).
  static constexpr std::size_t kMaxMappings = 2048;

  explicit KORVATopicMaster(const char* flowDir, Access access = Access::kMapped);
  ~KORVATopicMaster();
  KORVATopicMaster(const KORVATopicMaster&) = delete;
  KORVATopicMaster& operator=(const KORVATopicMaster&) = delete;

  void SetPriTopicID(int nTopicID, const char* accountID);
  // Leaves nTopicID unchanged when nothing can be read; true while the account's file is
  // open or mapped (or could be opened).
  bool GetPriTopicID(int& nTopicID, const char* accountID);

  // Only ids made of letters and digits name a file: an id that arrives from the front
  // could otherwise point the file name outside the flow directory.
  static bool IsFileSafeAccount(const char* accountID);

  std::size_t OpenFileCount() const;
  std::size_t MappingCount() const;

 private:
  enum FlowFailure : unsigned {
    kCheckFailed = 1U << 0,
    kOpenFailed = 1U << 1,
    kMapFailed = 1U << 2,
    kWriteOpenFailed = 1U << 3,
    kDirFailed = 1U << 4,  // reported once for the directory, in dirReported_
  };

  static int MakeDirIf(const char* dir);
  static int CheckFlowFile(int dirFd, const char* name);
  void OpenFlowFile(stTopicInfo& info);
  bool ReadTopic(stTopicInfo& info, ETopicType type, int& nTopicID);
  bool WriteTopic(stTopicInfo& info, ETopicType type, int nTopicID);
  void CloseFlowFile(stTopicInfo& info, bool bDestroyMemPool);

  static stTopicInfo NewEntry(const char* accountID);
  void ReleaseEntry(stTopicInfo& info);
  stTopicInfo* FindEntry(const char* accountID);
  stTopicInfo& AddEntry(const char* accountID);
  void DropLastEntry();
  std::size_t PositionOf(const stTopicInfo& info) const;
  static bool IsOpen(const stTopicInfo& info);
  void MarkUsed(const stTopicInfo& info);
  void MakeRoomForAFile();
  void MakeRoomForAMapping();
  void CloseFileOnly(stTopicInfo& info);
  void MapIfOnlyOwnUserCanChange(stTopicInfo& info, int fd);
  void MapFile(stTopicInfo& info, off_t size);
  static int DescriptorOf(const stTopicInfo& info);
  static bool ReadThroughFile(stTopicInfo& info, int& nTopicID);
  static bool WriteThroughFile(const stTopicInfo& info);
  static void PrintOnce(unsigned& reported, unsigned failure, const char* format, ...)
      __attribute__((format(printf, 3, 4)));

  KORVAAPI::MutexLock m_tpLock;
  std::vector<stTopicInfo> m_tpInfos;
  BYTEARRAYEx<kFlowDirCapacity> m_flowDir;
  Access access_;
  // Account id to its position in m_tpInfos; entries are never removed but the last one
  // of a login read whose file could not be opened.
  std::unordered_map<std::string, std::size_t> index_;
  // Positions of the entries whose file is open (at most kMaxOpenFiles) and of those that
  // are mapped (at most kMaxMappings), least recently used first.
  UseOrder openEntries_;
  UseOrder mappedEntries_;
  unsigned dirReported_ = 0;
};
