// Whole-file reads; see read_file.h.
#include "driver/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tagloom {

// Replaces `content` with everything from the descriptor's current position to the end of input.
// Returns 0 or the errno of the failed read, in which case the bytes read before it stay in
// `content`.
int readWholeFd(int fd, std::string& content) {
  content.clear();
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    // Only a capacity hint: the loop reads until `read` returns 0, whatever size was reported.
    content.reserve(static_cast<size_t>(info.st_size));
  }
  char block[1 << 16];
  for (;;) {
    ssize_t n = read(fd, block, sizeof block);
    if (n < 0) {
      // Interrupted before any byte arrived, so repeating the read loses nothing.
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    content.append(block, static_cast<size_t>(n));
  }
}

int readWholeFile(const std::string& path, std::string& content) {
  content.clear();
  int fd = -1;
  if (int error = openForReading(path, fd); error != 0) return error;
  int error = readWholeFd(fd, content);
  closeFile(fd);
  return error;
}

int openForReading(const std::string& path, int& fd) {
  fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd < 0 ? errno : 0;
}

void closeFile(int fd) { close(fd); }

}  // namespace tagloom
