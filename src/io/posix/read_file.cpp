// Whole-file reads; see read_file.h.
#include "io/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tagloom {

int readWholeFd(int fd, std::string& content) {
  content.clear();
  // A regular file is read straight into the string, sized once; anything
  // else (a pipe, a terminal) grows it block by block.
  size_t expected = 0;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    expected = static_cast<size_t>(info.st_size);
  }
  size_t used = 0;
  for (;;) {
    if (content.size() - used < 4096) content.resize(std::max(content.size() * 2, expected + 4096));
    ssize_t n = read(fd, content.data() + used, content.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      content.clear();
      return error;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  content.resize(used);
  return 0;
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
