// Block reads split into lines; see line_reader.h.
#include "driver/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tagloom {

LineReader::LineReader(int fd, Writer* flushBeforeRead) : fd_(fd), flush_(flushBeforeRead) {
  buffer_.reset(new char[kBlockSize]);
  capacity_ = kBlockSize;
}

bool LineReader::fill() {
  // Keep the unfinished line, move it to the front and make room for a block.
  if (start_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + start_, filled_ - start_);
    filled_ -= start_;
    start_ = 0;
  }
  if (capacity_ - filled_ < kBlockSize / 2) {
    size_t grown = capacity_ * 2;
    std::unique_ptr<char[]> bigger(new char[grown]);
    std::memcpy(bigger.get(), buffer_.get(), filled_);
    buffer_ = std::move(bigger);
    capacity_ = grown;
  }
  if (flush_ != nullptr) flush_->flush();
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.get() + filled_, capacity_ - filled_);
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
    const char* base = buffer_.get();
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
      begin = buffer_.get() + start_;
      end = buffer_.get() + filled_;
      start_ = filled_;
      scanned_ = 0;
      return true;
    }
  }
}

}  // namespace tagloom
