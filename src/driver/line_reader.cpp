// Block reads split into lines; see line_reader.h.
#include "driver/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tagloom {

LineReader::LineReader(int fd, Writer* flushBeforeRead) : fd_(fd), flush_(flushBeforeRead) {
  if (!storage_.reserve(kBlockSize, 0)) throw std::bad_alloc();
  buffer_ = storage_.data();
  capacity_ = storage_.capacity();
}

LineReader::~LineReader() = default;

bool LineReader::grow() {
  // At least a quarter more each time; the storage may give more room,
  // which costs nothing until it is read into.
  size_t grown = capacity_ + std::max(capacity_ / 4, kBlockSize);
  if (!storage_.reserve(grown, filled_)) return false;
  buffer_ = storage_.data();
  capacity_ = storage_.capacity();
  return true;
}

bool LineReader::fill() {
  // Keep the unfinished line, move it to the front and make room for a block.
  if (start_ > 0) {
    std::memmove(buffer_, buffer_ + start_, filled_ - start_);
    filled_ -= start_;
    start_ = 0;
  }
  if (capacity_ - filled_ < kBlockSize / 2 && !grow()) throw std::bad_alloc();
  if (flush_ != nullptr) flush_->flush();
  // At most one block per read, so that the room the buffer has grown by
  // is touched only as the line fills it.
  const size_t room = std::min(capacity_ - filled_, kBlockSize);
  for (;;) {
    ssize_t n = ::read(fd_, buffer_ + filled_, room);
    if (n > 0) {
      filled_ += static_cast<size_t>(n);
      return true;
    }
    if (n == 0) {
      eof_ = true;
      return false;
    }
    if (errno == EINTR) continue;
    error_ = errno;
    eof_ = true;
    return false;
  }
}

bool LineReader::next(const char*& begin, const char*& end) {
  for (;;) {
    const char* base = buffer_;
    size_t from = start_ + scanned_;
    if (from < filled_) {
      const void* nl = std::memchr(base + from, '\n', filled_ - from);
      if (nl != nullptr) {
        begin = base + start_;
        end = static_cast<const char*>(nl) + 1;
        start_ = static_cast<size_t>(end - base);
        scanned_ = 0;
        return true;
      }
      scanned_ = filled_ - start_;
    }
    if (eof_ || !fill()) {
      if (error_ != 0 || start_ == filled_) return false;
      // The last line has no newline.
      begin = buffer_ + start_;
      end = buffer_ + filled_;
      start_ = filled_;
      scanned_ = 0;
      return true;
    }
  }
}

}  // namespace tagloom
