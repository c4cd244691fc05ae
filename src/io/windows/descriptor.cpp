// Descriptor reads and writes on Windows, through the C runtime's descriptors
// in binary mode (errno on failure, as on POSIX); see io/descriptor.h.
#include "io/descriptor.h"

#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace tagloom {

namespace {
// _read and _write take an unsigned int count.
constexpr size_t kLargestTransfer = size_t{1} << 30;
}  // namespace

long readSome(int fd, char* buffer, size_t size) {
  for (;;) {
    int n = _read(fd, buffer, static_cast<unsigned>(std::min(size, kLargestTransfer)));
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool FdSink::write(const char* data, size_t size) {
  while (size > 0) {
    int n = _write(fd_, data, static_cast<unsigned>(std::min(size, kLargestTransfer)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace tagloom
