// Temporary files of a replacement; see temporary_file.h.
#include "io/posix/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>

#include "io/descriptor.h"
#include "io/posix/temporary_slots.h"

namespace tagloom::posix {

namespace {

// Unpredictable, so that nobody can lay a file or link in the way.
std::string randomName() {
  std::random_device random;
  const uint64_t bits = (static_cast<uint64_t>(random()) << 32) ^ random();
  static const char kDigits[] = "0123456789abcdef";
  std::string name = ".tagloom-";
  for (int shift = 60; shift >= 0; shift -= 4) name += kDigits[(bits >> shift) & 15];
  return name;
}

constexpr int kAttempts = 100;

}  // namespace

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) close(fd_);
  if (linked_) unlinkat(folder_, name_.c_str(), 0);
  forgetTemporary(slot_);
}

int TemporaryFile::createNameless() {
#ifdef O_TMPFILE
  fd_ = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  return fd_ < 0 ? errno : 0;
#else
  return EOPNOTSUPP;
#endif
}

int TemporaryFile::createNamed() {
  return underFreshName([this] {
    fd_ = openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd_ >= 0;
  });
}

// Gives the file a random name by `create`, which says whether the name was
// taken; a name that exists already is tried again with another.
template <class Create>
int TemporaryFile::underFreshName(Create create) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    name_ = randomName();
    // Known to the handlers before it exists, so that no moment is missed.
    slot_ = rememberTemporary(folder_, name_);
    if (create()) {
      linked_ = true;
      return 0;
    }
    const int error = errno;
    forgetTemporary(slot_);
    slot_ = -1;
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

bool TemporaryFile::write(std::string_view content, const WriteHook& hook) {
  return hook ? hook(fd_, content.data(), content.size()) : FdSink(fd_).write(content.data(), content.size());
}

int TemporaryFile::takeOwner(uid_t owner, gid_t group) {
  struct stat now {};
  if (fstat(fd_, &now) != 0) return errno;
  if (now.st_uid == owner && now.st_gid == group) return 0;
  return fchown(fd_, owner, group) == 0 ? 0 : errno;
}

int TemporaryFile::link() {
  if (linked_) return 0;
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  // Through /proc, as linking the descriptor itself needs a privilege.
  return underFreshName([&] {
    return linkat(AT_FDCWD, self.c_str(), folder_, name_.c_str(), AT_SYMLINK_FOLLOW) == 0;
  });
}

int TemporaryFile::closeFile() {
  const int result = close(fd_);
  fd_ = -1;
  return result == 0 ? 0 : errno;
}

int TemporaryFile::renameOver(const std::string& name) {
  if (renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0) return errno;
  linked_ = false;
  forgetTemporary(slot_);
  slot_ = -1;
  return 0;
}

}  // namespace tagloom::posix
