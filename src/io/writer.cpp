// Buffered output through a sink; see writer.h.
#include "io/writer.h"

#include <cerrno>
#include <cstring>

namespace tagloom {

Writer::Writer(OutputSink& sink, size_t capacity)
    : sink_(sink), buffer_(new char[capacity > 0 ? capacity : 1]), capacity_(capacity > 0 ? capacity : 1) {}

void Writer::drain() {
  handedOver_ += used_;
  if (used_ > 0 && !failed_) {
    errno = 0;
    if (!sink_.write(buffer_.get(), used_)) {
      failed_ = true;
      error_ = errno != 0 ? errno : EIO;
    }
  }
  used_ = 0;
}

void Writer::writeLarge(const char* data, size_t size) {
  drain();
  if (size < capacity_) {
    std::memcpy(buffer_.get(), data, size);
    used_ = size;
    return;
  }
  // Large pieces go straight to the sink instead of through the buffer.
  handedOver_ += size;
  if (!failed_) {
    errno = 0;
    if (!sink_.write(data, size)) {
      failed_ = true;
      error_ = errno != 0 ? errno : EIO;
    }
  }
}

void Writer::repeatLarge(char c, int64_t count) {
  // Once a write has failed nothing more can go out: stop instead of filling
  // the buffer again for a count that may be huge.
  while (count > 0 && !failed_) {
    if (used_ == capacity_) drain();
    size_t room = capacity_ - used_;
    size_t n = static_cast<uint64_t>(count) < room ? static_cast<size_t>(count) : room;
    std::memset(buffer_.get() + used_, c, n);
    used_ += n;
    count -= static_cast<int64_t>(n);
  }
}

bool Writer::flush() {
  drain();
  return !failed_;
}

}  // namespace tagloom
