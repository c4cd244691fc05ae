// Copying extended attributes; see file_attributes.h. A system without them
// has none to copy.
#include "io/posix/file_attributes.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace tagloom::posix {

#ifdef __linux__

namespace {

// The names of `fd`'s attributes; none where the file system has none.
int namesOf(int fd, std::vector<std::string>& names) {
  names.clear();
  std::string list;
  for (;;) {
    const ssize_t size = flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : errno;
    list.resize(static_cast<size_t>(size));
    const ssize_t got = size == 0 ? 0 : flistxattr(fd, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;  // it grew meanwhile
    if (got < 0) return errno;
    for (size_t at = 0; at < static_cast<size_t>(got); at = list.find('\0', at) + 1) names.emplace_back(list.c_str() + at);
    return 0;
  }
}

// The value of one attribute; ENODATA where `fd` has none of that name.
int valueOf(int fd, const std::string& name, std::string& value) {
  for (;;) {
    const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return errno;
    value.resize(static_cast<size_t>(size));
    const ssize_t got = size == 0 ? 0 : fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return errno;
    value.resize(static_cast<size_t>(got));
    return 0;
  }
}

ReplaceResult cannotKeep(const std::string& name, int error) {
  ReplaceResult result;
  result.reason = "its extended attribute " + name + " cannot be kept (" + std::strerror(error) + "); left as it is";
  return result;
}

}  // namespace

ReplaceResult copyAttributes(int from, int to) {
  std::vector<std::string> wanted;
  std::vector<std::string> present;
  if (int error = namesOf(from, wanted); error != 0) return cannotKeep("list", error);
  if (int error = namesOf(to, present); error != 0) return cannotKeep("list", error);
  std::string value;
  std::string current;
  for (const std::string& name : wanted) {
    if (int error = valueOf(from, name, value); error != 0) return cannotKeep(name, error);
    if (valueOf(to, name, current) == 0 && current == value) continue;
    if (fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return cannotKeep(name, errno);
  }
  // What the new file got from its folder (a default ACL) and the old one
  // did not have goes, apart from a security label the system gives itself.
  for (const std::string& name : present) {
    bool kept = false;
    for (const std::string& w : wanted) kept = kept || w == name;
    if (kept || name.starts_with("security.")) continue;
    if (fremovexattr(to, name.c_str()) != 0) return cannotKeep(name, errno);
  }
  return ReplaceResult{true, ""};
}

#else

ReplaceResult copyAttributes(int, int) { return ReplaceResult{true, ""}; }

#endif

}  // namespace tagloom::posix
