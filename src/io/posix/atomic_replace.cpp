// Atomic file replacement; see atomic_replace.h.
#include "io/atomic_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "io/descriptor.h"

namespace tagloom {

namespace {

ReplaceResult failure(const std::string& step, int error) {
  ReplaceResult result;
  result.reason = step.empty() ? std::strerror(error) : step + ": " + std::strerror(error);
  return result;
}

// Makes the rename itself durable; a folder that cannot be synced (some file
// systems refuse) does not undo a replacement that has already happened.
void syncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (fsync(fd) != 0) {
    // Nothing to undo; see above.
  }
  close(fd);
}

}  // namespace

ReplaceResult replaceFile(const std::string& path, std::string_view content, const WriteHook& write) {
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return failure("", errno);
  const std::string target = resolved.get();
  struct stat original {};
  if (stat(target.c_str(), &original) != 0) return failure("", errno);
  if (!S_ISREG(original.st_mode)) {
    ReplaceResult result;
    result.reason = "not a regular file";
    return result;
  }
  // The rename below would replace a file whatever its permissions: a file
  // that nobody may write was made so on purpose, and is left alone.
  if ((original.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    ReplaceResult result;
    result.reason = "no write permission; left as it is";
    return result;
  }

  // realpath gives an absolute path, so there is always a "/" to cut at.
  const std::string folder = target.substr(0, target.rfind('/') + 1);
  std::string temporary = folder + ".tagloom-XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return failure("cannot create a temporary file", errno);

  auto abandon = [&](const std::string& step) {
    int error = errno;
    if (fd >= 0) close(fd);
    unlink(temporary.c_str());
    return failure(step, error);
  };

  errno = 0;
  bool written = write ? write(fd, content.data(), content.size())
                       : FdSink(fd).write(content.data(), content.size());
  if (!written) {
    if (errno == 0) errno = EIO;
    return abandon("writing the new file");
  }
  // Ownership first: changing the owner can clear set-user-ID bits, which the
  // mode set next restores. Only a privileged user may give a file away, so a
  // refusal leaves the new file owned by whoever runs the formatter.
  if (fchown(fd, original.st_uid, original.st_gid) != 0) {
    // Keep going with the current owner.
  }
  if (fchmod(fd, original.st_mode & 07777) != 0) return abandon("setting permissions");
  if (fsync(fd) != 0) return abandon("flushing the new file to disk");
  int closing = close(fd);
  fd = -1;
  if (closing != 0) return abandon("closing the new file");
  if (rename(temporary.c_str(), target.c_str()) != 0) return abandon("renaming the new file over the old one");
  syncFolder(folder);
  return ReplaceResult{true, ""};
}

}  // namespace tagloom
