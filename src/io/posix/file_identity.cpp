// Which file a name or a descriptor stands for, on POSIX: device and inode
// from stat; see path_info.h.
#include <sys/stat.h>

#include "io/path_info.h"

namespace tagloom {

namespace {

FileIdentity identityOf(const struct stat& info) {
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace

FileIdentity identityOfPath(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? identityOf(info) : FileIdentity{};
}

FileIdentity regularFileIdentity(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? identityOf(info) : FileIdentity{};
}

}  // namespace tagloom
