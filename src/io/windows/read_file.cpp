// Whole-file reads on Windows; see read_file.h. Names are UTF-8 in the
// program and UTF-16 at the system's interface.
#include "io/read_file.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "io/descriptor.h"
#include "io/windows/wide_text.h"

namespace tagloom {

int readWholeFd(int fd, std::string& content) {
  content.clear();
  size_t expected = 0;
  struct _stat64 info {};
  if (_fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG && info.st_size > 0) {
    expected = static_cast<size_t>(info.st_size);
  }
  size_t used = 0;
  for (;;) {
    if (content.size() - used < 4096) content.resize(std::max(content.size() * 2, expected + 4096));
    long n = readSome(fd, content.data() + used, content.size() - used);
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

int openForReading(const std::string& path, int& fd) {
  const std::wstring name = windows::widen(path);
  // Windows refuses to open a folder with "access denied"; say what it is.
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    fd = -1;
    return EISDIR;
  }
  fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  return fd < 0 ? errno : 0;
}

void closeFile(int fd) { _close(fd); }

}  // namespace tagloom
