// Reading and writing open files by descriptor: where the filter's input and
// output streams meet the operating system (files named on the command line
// are read and replaced through read_file.h and atomic_replace.h).
#pragma once

#include <cstddef>

#include "io/writer.h"

namespace tagloom {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Reads at most `size` bytes into `buffer`, resuming after interruptions.
// Returns the count read, 0 at the end of input, or -1 with errno set.
long readSome(int fd, char* buffer, size_t size);

// Writes to a file descriptor, resuming after interrupted and partial writes.
class FdSink : public OutputSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  bool write(const char* data, size_t size) override;

 private:
  int fd_;
};

}  // namespace tagloom
