#pragma once

// What another user of a shared directory could plant where the library is about to open
// a file of its own: each plant aims at a file that the library must leave untouched.

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Cuts the file at `path` to 0 bytes as kOtherUser does it (truncate -s 0), in a child
// process that becomes that user, so the caller stays who it is. Needs root; true when
// the file was cut.
inline bool CutAsOtherUser(const std::string& path) {
  const char* name = path.c_str();
  const pid_t child = fork();
  if (child == 0) {
    const bool cut =
        setgroups(0, nullptr) == 0 && setgid(kOtherGroup) == 0 && setuid(kOtherUser) == 0 && truncate(name, 0) == 0;
    _exit(cut ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The victim is untouched and no file was made at a link's missing target.
inline bool Untouched(const std::string& watched, const std::string& victim) {
  return HoldsPrecious(watched) && access((victim + ".new").c_str(), F_OK) != 0;
}

}  // namespace hostile_files
