// Writing to the pipes and sockets that stand in for standard input in the
// tests of the reader and the stream runs.
#pragma once

#include <unistd.h>

#include <string>

namespace tagloom::test {

// Writes all of `text` to `fd`, resuming after partial writes; stops at the
// first failure.
inline void writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace tagloom::test
