// In-place replacement on POSIX systems; see atomic_replace.h. Everything
// happens relative to the descriptors of the file and of its folder, opened
// once, so that no name is looked up twice along a path that may change.
#include "io/atomic_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/posix/file_attributes.h"
#include "io/posix/no_follow.h"
#include "io/posix/temporary_file.h"
#include "io/read_file.h"

namespace tagloom {

struct InPlaceFile::State {
  int folder = -1;
  int file = -1;
  std::string name;     // the file's name in `folder`
  struct stat opened {};  // the file as it was when opened, before it was read

  ~State() {
    if (file >= 0) close(file);
    if (folder >= 0) close(folder);
  }
};

namespace {

ReplaceResult refused(std::string reason) {
  ReplaceResult result;
  result.reason = std::move(reason);
  return result;
}

ReplaceResult failure(const std::string& step, int error) {
  return refused(step.empty() ? std::strerror(error) : step + ": " + std::strerror(error));
}

const char* const kLink = "is a symbolic link; left as it is";
const char* const kLinkOnPath = "a folder on its path is a symbolic link; left as it is";
const char* const kChanged = "changed while formatting";

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool sameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the name still stands for the file that was read, and the file is
// as it was: same size, same modification and change times (a change of
// permissions or attributes counts too).
bool unchangedSinceOpened(const InPlaceFile::State& s) {
  struct stat now {};
  struct stat named {};
  if (fstat(s.file, &now) != 0 || fstatat(s.folder, s.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return sameFile(now, s.opened) && sameFile(named, s.opened) && now.st_size == s.opened.st_size &&
         sameTime(now.st_mtim, s.opened.st_mtim) && sameTime(now.st_ctim, s.opened.st_ctim);
}

// A file is replaced only if the user could write it: the rename would
// replace it whatever its permissions, and a file nobody may write (mode
// 0444) was made so on purpose. A file with other hard links is refused, as
// the new file would take this name only and split it from the others.
ReplaceResult mayReplace(const InPlaceFile::State& s) {
  const char* const noPermission = "no write permission; left as it is";
  if ((s.opened.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return refused(noPermission);
  if (faccessat(s.folder, s.name.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno == EACCES || errno == EPERM) return refused(noPermission);
    return failure("", errno);
  }
  if (s.opened.st_nlink > 1) {
    return refused("has " + std::to_string(s.opened.st_nlink) +
                   " hard links, which replacing it would split; left as it is");
  }
  return ReplaceResult{true, ""};
}

int faultAt(const ReplaceHooks& hooks, ReplaceStep step) { return hooks.fault ? hooks.fault(step) : 0; }

// Runs `call` (which returns 0 or an errno) unless a test fails the step in
// its place: the step and its system call are one, so neither goes alone.
template <typename Call>
int attempt(const ReplaceHooks& hooks, ReplaceStep step, Call call) {
  const int fault = faultAt(hooks, step);
  return fault != 0 ? fault : call();
}

int resultOf(int returned) { return returned == 0 ? 0 : errno; }

// The new file's content, owner, attributes and permissions, flushed to disk.
ReplaceResult fill(posix::TemporaryFile& temporary, const InPlaceFile::State& s, std::string_view content,
                   const ReplaceHooks& hooks) {
  errno = 0;
  if (!temporary.write(content, hooks.write)) return failure("writing the new file", errno == 0 ? EIO : errno);
  // Ownership first: changing the owner clears set-user-ID bits, which the
  // permissions set last restore.
  if (int error = temporary.takeOwner(s.opened.st_uid, s.opened.st_gid); error != 0) {
    return refused(std::string("its owner and group cannot be kept (") + std::strerror(error) + "); left as it is");
  }
  if (ReplaceResult copied = posix::copyAttributes(s.file, temporary.fd()); !copied.ok) return copied;
  if (fchmod(temporary.fd(), s.opened.st_mode & 07777) != 0) return failure("setting permissions", errno);
  const int error = attempt(hooks, ReplaceStep::SyncFile, [&] { return resultOf(fsync(temporary.fd())); });
  if (error != 0) return failure("flushing the new file to disk", error);
  return ReplaceResult{true, ""};
}

// Creates the temporary file: a nameless one where the file system has them,
// else one with a name the signal handlers remove.
int create(posix::TemporaryFile& temporary, bool named, const ReplaceHooks& hooks) {
  return attempt(hooks, ReplaceStep::CreateTemporary,
                 [&] { return named ? temporary.createNamed() : temporary.createNameless(); });
}

// The new file in the old one's place, if the old one did not change.
ReplaceResult swapIn(posix::TemporaryFile& temporary, const InPlaceFile::State& s, const ReplaceHooks& hooks) {
  if (int error = temporary.closeFile(); error != 0) return failure("closing the new file", error);
  if (!unchangedSinceOpened(s)) return refused(kChanged);
  int error = attempt(hooks, ReplaceStep::Rename, [&] { return temporary.renameOver(s.name); });
  if (error != 0) return failure("renaming the new file over the old one", error);
  // The rename happened; a folder that cannot be flushed (some file systems
  // do not support it) is no failure, but a flush that fails is.
  error = attempt(hooks, ReplaceStep::SyncFolder, [&] { return resultOf(fsync(s.folder)); });
  if (error != 0 && error != EINVAL && error != ENOTSUP) {
    return failure("replaced, but flushing its folder to disk failed", error);
  }
  return ReplaceResult{true, ""};
}

}  // namespace

InPlaceFile::InPlaceFile() = default;
InPlaceFile::~InPlaceFile() = default;

ReplaceResult InPlaceFile::open(const std::string& name, size_t walkedFrom, const FileIdentity& seen) {
  state_ = std::make_unique<State>();
  State& s = *state_;
  const std::string root = name.substr(0, std::min(walkedFrom, name.size()));
  const std::string_view below = std::string_view(name).substr(root.size());
  if (int error = posix::openFolderBelow(root, posix::folderPart(below), s.folder); error != 0) {
    return error == ELOOP ? refused(kLinkOnPath) : failure("", error);
  }
  s.name = posix::lastName(below);
  struct stat first {};
  if (fstatat(s.folder, s.name.empty() ? "." : s.name.c_str(), &first, AT_SYMLINK_NOFOLLOW) != 0) {
    return failure("", errno);
  }
  if (S_ISLNK(first.st_mode)) return refused(kLink);
  if (!S_ISREG(first.st_mode)) return refused("not a regular file");
  // Not blocking: a FIFO swapped in now is opened, then refused below.
  s.file = openat(s.folder, s.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (s.file < 0) return errno == ELOOP ? refused(kLink) : failure("", errno);
  if (fstat(s.file, &s.opened) != 0) return failure("", errno);
  const FileIdentity identity{static_cast<uint64_t>(s.opened.st_dev), static_cast<uint64_t>(s.opened.st_ino)};
  if (!S_ISREG(s.opened.st_mode) || !sameFile(first, s.opened) || (seen.known() && identity != seen)) {
    return refused(kChanged);
  }
  return ReplaceResult{true, ""};
}

int InPlaceFile::read(std::string& content) { return readWholeFd(state_->file, content); }

ReplaceResult InPlaceFile::replace(std::string_view content, const ReplaceHooks& hooks) {
  const State& s = *state_;
  if (ReplaceResult allowed = mayReplace(s); !allowed.ok) return allowed;
  const bool nameless = faultAt(hooks, ReplaceStep::NamelessTemporary) == 0;
  for (bool named : {!nameless, true}) {
    posix::TemporaryFile temporary(s.folder);
    if (int error = create(temporary, named, hooks); error != 0) {
      if (!named) continue;
      return failure("cannot create a temporary file", error);
    }
    if (ReplaceResult filled = fill(temporary, s, content, hooks); !filled.ok) return filled;
    // A nameless file gets its name only now, complete and on disk.
    if (int error = temporary.link(); error != 0) {
      if (!named) continue;
      return failure("cannot create a temporary file", error);
    }
    return swapIn(temporary, s, hooks);
  }
  return failure("cannot create a temporary file", EIO);
}

ReplaceResult replaceFile(const std::string& path, std::string_view content, const ReplaceHooks& hooks) {
  InPlaceFile file;
  if (ReplaceResult opened = file.open(path, path.rfind('/') + 1); !opened.ok) return opened;
  return file.replace(content, hooks);
}

}  // namespace tagloom
