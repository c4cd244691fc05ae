// Reads a file descriptor in large blocks and hands out whole lines, each up
// to and including its newline, however long they are. Lines are handed out
// where they were read; the buffer grows only for a line longer than itself.
// Output is flushed before every read, so an interactive user sees each line
// as soon as it is done.
#pragma once

#include <cstddef>
#include <string_view>

#include "io/writer.h"

namespace tagloom {

class LineReader {
 public:
  static constexpr size_t kBlockSize = size_t{1} << 17;

  // `flushBeforeRead` may be null.
  LineReader(int fd, Writer* flushBeforeRead);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line, valid until the next call. Returns false at the end of
  // input or after a read error (see error()); the unfinished line before a
  // read error is dropped.
  bool next(std::string_view& line);

  // errno of a failed read, 0 when the input simply ended.
  int error() const { return error_; }

 private:
  bool readMore();

  int fd_;
  Writer* flush_;
  // [begin_, end_) of buffer_ holds bytes read and not yet handed out;
  // [begin_, scanned_) is known to hold no newline.
  char* buffer_ = nullptr;
  size_t capacity_ = 0;
  size_t begin_ = 0;
  size_t scanned_ = 0;
  size_t end_ = 0;
  bool ended_ = false;
  int error_ = 0;
};

}  // namespace tagloom
