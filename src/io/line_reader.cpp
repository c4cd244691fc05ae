// Line-by-line reading; see line_reader.h.
#include "io/line_reader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "io/descriptor.h"

namespace tagloom {

LineReader::LineReader(int fd, Writer* flushBeforeRead) : fd_(fd), flush_(flushBeforeRead) {}

LineReader::~LineReader() { std::free(buffer_); }

bool LineReader::next(std::string_view& line) {
  for (;;) {
    const void* newline = end_ > scanned_ ? std::memchr(buffer_ + scanned_, '\n', end_ - scanned_) : nullptr;
    if (newline != nullptr) {
      const size_t after = static_cast<size_t>(static_cast<const char*>(newline) - buffer_) + 1;
      line = std::string_view(buffer_ + begin_, after - begin_);
      begin_ = scanned_ = after;
      return true;
    }
    scanned_ = end_;
    if (ended_) {
      if (begin_ == end_ || error_ != 0) return false;
      line = std::string_view(buffer_ + begin_, end_ - begin_);
      begin_ = scanned_ = end_;
      return true;
    }
    if (!readMore()) ended_ = true;
  }
}

// Reads the next block behind the unfinished line, first moving that line to
// the front of the buffer, and growing the buffer when the line fills it.
// realloc keeps the growth of a very long line cheap: large blocks are moved
// by remapping, and the room not yet read into is never touched.
bool LineReader::readMore() {
  if (begin_ > 0) {
    std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
    end_ -= begin_;
    scanned_ -= begin_;
    begin_ = 0;
  }
  if (capacity_ - end_ < kBlockSize / 2) {
    const size_t grown = capacity_ == 0 ? kBlockSize : capacity_ * 2;
    void* larger = std::realloc(buffer_, grown);
    if (larger == nullptr) throw std::bad_alloc();
    buffer_ = static_cast<char*>(larger);
    capacity_ = grown;
  }
  if (flush_ != nullptr) flush_->flush();
  const long n = readSome(fd_, buffer_ + end_, capacity_ - end_);
  if (n <= 0) {
    if (n < 0) error_ = errno != 0 ? errno : EIO;
    return false;
  }
  end_ += static_cast<size_t>(n);
  return true;
}

}  // namespace tagloom
