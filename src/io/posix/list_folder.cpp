// Listing a folder through descriptors, without following links below the
// folder the user named; see path_info.h.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/path_info.h"
#include "io/posix/no_follow.h"

namespace tagloom {

namespace {

PathKind kindOf(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::File;
  if (S_ISDIR(mode)) return PathKind::Folder;
  if (S_ISLNK(mode)) return PathKind::Link;
  return PathKind::Other;
}

// An entry that fstatat cannot look at, for instance one removed since readdir returned it, is
// still listed, as Other with an unknown identity.
FolderEntry entryOf(int folder, const char* name) {
  FolderEntry entry{name, PathKind::Other, {}};
  struct stat info {};
  if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
    entry.kind = kindOf(info.st_mode);
    entry.identity = FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  }
  return entry;
}

}  // namespace

int listFolder(const std::string& root, const std::string& below, std::vector<FolderEntry>& entries) {
  entries.clear();
  int fd = -1;
  if (int error = posix::openFolderBelow(root, below, fd); error != 0) return error;
  // On success the stream owns fd, so closedir closes it; only the failure branch closes it by
  // hand, saving errno first.
  DIR* folder = fdopendir(fd);
  if (folder == nullptr) {
    const int error = errno;
    close(fd);
    return error;
  }
  for (;;) {
    // readdir returns null both at the end and on failure, and only errno tells them apart; a
    // failed fstatat in entryOf may have left it set.
    errno = 0;
    const dirent* entry = readdir(folder);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back(entryOf(fd, entry->d_name));
  }
  // Taken before closedir can change it; after a failure, entries keeps what was read so far.
  const int error = errno;
  closedir(folder);
  return error;
}

}  // namespace tagloom
