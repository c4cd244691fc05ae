// Opening files and the size of a regular file on Windows; see read_file.h. Names are UTF-8 in the
// program and UTF-16 at the system's interface.
#include "io/read_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "io/windows/wide_text.h"

namespace tagloom {

size_t regularFileSize(int fd) {
  struct _stat64 info {};
  return _fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG && info.st_size > 0
             ? static_cast<size_t>(info.st_size)
             : 0;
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
