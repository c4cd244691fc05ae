// Whole-file reads, the same on every system; see read_file.h. Opening,
// closing and the size of a regular file come from the system's folder.
#include "io/read_file.h"

#include <algorithm>
#include <cerrno>

#include "io/descriptor.h"

namespace tagloom {

int readWholeFd(int fd, std::string& content) {
  content.clear();
  // A regular file is read straight into the string, sized once; anything
  // else (a pipe, a terminal) grows it block by block.
  const size_t expected = regularFileSize(fd);
  size_t used = 0;
  for (;;) {
    if (content.size() - used < 4096) content.resize(std::max(content.size() * 2, expected + 4096));
    const long n = readSome(fd, content.data() + used, content.size() - used);
    if (n < 0) {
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

}  // namespace tagloom
