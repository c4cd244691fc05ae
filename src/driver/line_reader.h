// Reads a file descriptor in large blocks and hands out whole lines, each up
// to and including its newline, however long they are. Output is flushed
// before every read, so an interactive user sees each line once it is done.
// Memory stays near the longest line: reads never ask for more than one
// block, and the buffer grows without copying where it can.
#pragma once

#include <cstddef>

#include "driver/growing_buffer.h"
#include "driver/writer.h"

namespace tagloom {

class LineReader {
 public:
  static constexpr size_t kBlockSize = size_t{1} << 18;

  // `flushBeforeRead` may be null.
  LineReader(int fd, Writer* flushBeforeRead);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line as [begin, end), valid until the next call. Returns false at
  // the end of input or on a read error (see error()).
  bool next(const char*& begin, const char*& end);

  // errno of a failed read, 0 when the input simply ended.
  int error() const { return error_; }

 private:
  bool fill();
  bool grow();

  int fd_;
  Writer* flush_;
  // Left uninitialised: only the bytes read become resident. buffer_ and
  // capacity_ mirror storage_ after every growth.
  GrowingBuffer storage_;
  char* buffer_ = nullptr;
  size_t capacity_ = 0;
  size_t start_ = 0;     // first byte not yet handed out
  size_t filled_ = 0;    // bytes of buffer_ holding input
  size_t scanned_ = 0;   // bytes after start_ known to hold no newline
  bool eof_ = false;
  int error_ = 0;
};

}  // namespace tagloom
