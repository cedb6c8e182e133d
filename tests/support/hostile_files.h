#pragma once

// What another user of a shared directory could plant where the library is about to open
// a file of its own: each plant aims at a file that the library must leave untouched. And
// how that user changes a file that the library uses: cutting it, or being let to write
// the files made in a directory.

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace hostile_files {

constexpr const char* kPrecious = "precious\n";
// The user of the files that belong to someone else, and the group of that user.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;
// A file that its owner and everyone else may read and write.
constexpr mode_t kWritableByAll = 0666;
// A file that its owner and its group may write, the others only read.
constexpr mode_t kWritableByGroup = 0664;
// The extended attribute that holds a directory's default ACL.
constexpr const char* kDefaultAclAttribute = "system.posix_acl_default";
// The numbers of /dev/null.
constexpr unsigned kNullMajor = 1;
constexpr unsigned kNullMinor = 3;

inline void WritePrecious(const std::string& path) { std::ofstream(path, std::ios::trunc) << kPrecious; }

inline bool HoldsPrecious(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == kPrecious;
}

struct Plant {
  const char* name;
  bool needsRoot;
  // Plants at `path`, aiming at `victim` (a file holding kPrecious in a directory of its
  // own); returns the file that must keep kPrecious, or "" when none can be written.
  std::string (*plant)(const std::string& path, const std::string& victim);
};

inline std::string DirectoryOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

inline const Plant kPlants[] = {
    {"link to a file", false,
     [](const std::string& path, const std::string& victim) {
       return symlink(victim.c_str(), path.c_str()) == 0 ? victim : std::string("link failed");
     }},
    {"link to a directory", false,
     [](const std::string& path, const std::string& victim) {
       return symlink(DirectoryOf(victim).c_str(), path.c_str()) == 0 ? victim : std::string("link failed");
     }},
    {"link to a missing file", false,
     [](const std::string& path, const std::string& victim) {
       const std::string missing = victim + ".new";
       // The library must not create the link's target either.
       return symlink(missing.c_str(), path.c_str()) == 0 ? victim : std::string("link failed");
     }},
    {"fifo", false,
     [](const std::string& path, const std::string& victim) {
       return mkfifo(path.c_str(), 0666) == 0 ? victim : std::string("mkfifo failed");
     }},
    {"directory", false,
     [](const std::string& path, const std::string& victim) {
       return mkdir(path.c_str(), 0777) == 0 ? victim : std::string("mkdir failed");
     }},
    {"device (a null device)", true,
     [](const std::string& path, const std::string& victim) {
       return mknod(path.c_str(), S_IFCHR | 0666, makedev(kNullMajor, kNullMinor)) == 0 ? victim
                                                                                        : std::string("mknod failed");
     }},
};

inline bool MayPlant(const Plant& plant) { return !plant.needsRoot || geteuid() == 0; }

// Plain files that someone else made or named too: nothing is redirected through them, so
// the library uses them as they are.
struct PlainFile {
  const char* name;
  bool needsRoot;
  // Writes `content` to a plain file at `path`; returns "" or what failed.
  std::string (*make)(const std::string& path, const std::string& content);
};

inline bool WriteContent(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return out.good();
}

inline const PlainFile kPlainFiles[] = {
    {"second name of a file (a backup's hard link)", false,
     [](const std::string& path, const std::string& content) {
       const std::string backup = path + ".backup";
       return WriteContent(backup, content) && link(backup.c_str(), path.c_str()) == 0 ? std::string()
                                                                                       : std::string("link failed");
     }},
    {"file of another user", true,
     [](const std::string& path, const std::string& content) {
       return WriteContent(path, content) && chown(path.c_str(), kOtherUser, kOtherUser) == 0
                  ? std::string()
                  : std::string("chown failed");
     }},
};

inline bool MayMake(const PlainFile& file) { return !file.needsRoot || geteuid() == 0; }

// Plain files that another user (kOtherUser, in kOtherGroup) may change at any time, for
// example cut to 0 bytes. Making them needs root.
struct ChangeableFile {
  const char* name;
  // Writes `content` to a plain file at `path`; returns "" or what failed.
  std::string (*make)(const std::string& path, const std::string& content);
};

inline const ChangeableFile kChangeableFiles[] = {
    {"file of another user",
     [](const std::string& path, const std::string& content) {
       return WriteContent(path, content) && chown(path.c_str(), kOtherUser, kOtherGroup) == 0
                  ? std::string()
                  : std::string("chown failed");
     }},
    {"file of mode 0666",
     [](const std::string& path, const std::string& content) {
       return WriteContent(path, content) && chmod(path.c_str(), kWritableByAll) == 0 ? std::string()
                                                                                      : std::string("chmod failed");
     }},
    {"file that the group of another user may write",
     [](const std::string& path, const std::string& content) {
       return WriteContent(path, content) && chown(path.c_str(), geteuid(), kOtherGroup) == 0 &&
                      chmod(path.c_str(), kWritableByGroup) == 0
                  ? std::string()
                  : std::string("chown failed");
     }},
};

// Makes the process `user` in `group` alone, for good. Needs root.
inline bool BecomeUser(uid_t user, gid_t group) {
  return setgroups(0, nullptr) == 0 && setgid(group) == 0 && setuid(user) == 0;
}

// Another user (`user` in `group`) standing by, in a child process of its own, to cut the
// file at `path` to 0 bytes (truncate -s 0) when asked. Made while the caller is root, it
// still cuts after the caller has become an ordinary user; the caller stays who it is.
class StandingCutter {
 public:
  StandingCutter(uid_t user, gid_t group, const std::string& path) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(ends[1]);
      char asked = 0;
      // Asked first: a child that failed before reading would end the caller's write with SIGPIPE.
      const bool cut = read(ends[0], &asked, 1) == 1 && BecomeUser(user, group) && truncate(path.c_str(), 0) == 0;
      _exit(cut ? 0 : 1);
    }
    close(ends[0]);
    ask_ = ends[1];
  }
  ~StandingCutter() {
    if (ask_ != -1) close(ask_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
  }
  StandingCutter(const StandingCutter&) = delete;
  StandingCutter& operator=(const StandingCutter&) = delete;

  // True when the file was cut; a cutter cuts once.
  bool Cut() {
    if (child_ <= 0 || ask_ == -1) return false;
    const char go = 1;
    const bool asked = write(ask_, &go, 1) == 1;
    close(ask_);
    ask_ = -1;
    int status = 0;
    const bool ended = waitpid(child_, &status, 0) == child_;
    child_ = -1;
    return asked && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t child_ = -1;
  int ask_ = -1;  // the pipe's end that asks for the cut
};

// Cuts the file at `path` to 0 bytes as kOtherUser does it. Needs root; true when the file
// was cut.
inline bool CutAsOtherUser(const std::string& path) { return StandingCutter(kOtherUser, kOtherGroup, path).Cut(); }

// A default ACL for the directory `dir` that lets `user` write every file made in it
// afterwards, as `setfacl -d -m u:<user>:rw` does: the owner and `user` read and write, the
// group and others read. Written as the system's extended attribute (little-endian: the
// version, then one {tag, permissions, id} entry per line of the ACL, in the order of the
// tags). Returns 0, or the errno of the failure (EOPNOTSUPP: the file system takes no ACLs).
inline int LetUserWriteNewFiles(const std::string& dir, uid_t user) {
  constexpr std::uint32_t kAclVersion = 2;
  constexpr std::uint16_t kOwnerTag = 0x01, kNamedUserTag = 0x02, kGroupTag = 0x04, kMaskTag = 0x10, kOthersTag = 0x20;
  constexpr std::uint16_t kRead = 4, kReadWrite = 6;
  constexpr std::uint32_t kUnnamed = 0xffffffff;
  struct Entry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
  };
  const Entry entries[] = {{kOwnerTag, kReadWrite, kUnnamed},
                           {kNamedUserTag, kReadWrite, user},
                           {kGroupTag, kRead, kUnnamed},
                           {kMaskTag, kReadWrite, kUnnamed},
                           {kOthersTag, kRead, kUnnamed}};
  std::string value;
  const auto append = [&value](std::uint32_t number, std::size_t bytes) {
    for (std::size_t byte = 0; byte < bytes; ++byte) value += static_cast<char>((number >> (8 * byte)) & 0xff);
  };
  append(kAclVersion, sizeof kAclVersion);
  for (const Entry& entry : entries) {
    append(entry.tag, sizeof entry.tag);
    append(entry.permissions, sizeof entry.permissions);
    append(entry.id, sizeof entry.id);
  }
  return setxattr(dir.c_str(), kDefaultAclAttribute, value.data(), value.size(), 0) == 0 ? 0 : errno;
}

// The victim is untouched and no file was made at a link's missing target.
inline bool Untouched(const std::string& watched, const std::string& victim) {
  return HoldsPrecious(watched) && access((victim + ".new").c_str(), F_OK) != 0;
}

}  // namespace hostile_files
