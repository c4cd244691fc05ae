// Link-free opening below a named folder; see no_follow.h.
#include "io/posix/no_follow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tagloom::posix {

// Walks down holding one descriptor at a time: for "a/b/" it opens root, then a relative to root,
// then b relative to a. On failure fd is -1, so the caller has nothing to close.
int openFolderBelow(const std::string& root, std::string_view below, int& fd) {
  fd = open(root.empty() ? "." : root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  size_t at = 0;
  while (at < below.size()) {
    size_t end = below.find('/', at);
    if (end == std::string_view::npos) end = below.size();
    // Empty segments are skipped, so "a//b/" opens just a and b.
    if (end > at) {
      const std::string name(below.substr(at, end - at));
      const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      int error = errno;
      // O_DIRECTORY can win over O_NOFOLLOW: a link is then "not a folder".
      struct stat info {};
      if (next < 0 && error == ENOTDIR && fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(info.st_mode)) {
        error = ELOOP;
      }
      // The parent is closed only now because openat and the link check both resolve the name
      // against it.
      close(fd);
      fd = next;
      if (next < 0) return error;
    }
    at = end + 1;
  }
  return 0;
}

// The slash stays with the folder part, so folderPart followed by lastName gives back the whole
// path.
std::string_view folderPart(std::string_view below) {
  const size_t cut = below.rfind('/');
  return cut == std::string_view::npos ? std::string_view() : below.substr(0, cut + 1);
}

std::string_view lastName(std::string_view below) {
  const size_t cut = below.rfind('/');
  return cut == std::string_view::npos ? below : below.substr(cut + 1);
}

}  // namespace tagloom::posix
