// The floor for any line filter on this machine: reads standard input in large
// blocks, drops the leading and trailing blanks of every line and writes the
// rest. The benchmark compares the formatter's throughput with this loop's.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kBlock = size_t{1} << 16;

bool isBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

void writeAll(const char* p, size_t n) {
  while (n > 0) {
    ssize_t done = ::write(1, p, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      std::exit(1);
    }
    p += done;
    n -= static_cast<size_t>(done);
  }
}

class Output {
 public:
  void append(const char* p, size_t n) {
    if (n > buffer_.size() - used_) {
      flush();
      if (n >= buffer_.size()) {  // a long line goes out without a copy
        writeAll(p, n);
        return;
      }
    }
    std::memcpy(buffer_.data() + used_, p, n);
    used_ += n;
  }
  void put(char c) {
    if (used_ == buffer_.size()) flush();
    buffer_[used_++] = c;
  }
  void flush() {
    writeAll(buffer_.data(), used_);
    used_ = 0;
  }

 private:
  std::vector<char> buffer_ = std::vector<char>(kBlock);
  size_t used_ = 0;
};

void trimLine(Output& out, const char* begin, const char* end) {
  while (begin < end && isBlankByte(*begin)) ++begin;
  while (end > begin && isBlankByte(end[-1])) --end;
  out.append(begin, static_cast<size_t>(end - begin));
  out.put('\n');
}

}  // namespace

int main() {
  Output out;
  std::vector<char> in(kBlock);
  size_t start = 0;    // first byte of the unfinished line
  size_t filled = 0;   // bytes of `in` holding input
  size_t scanned = 0;  // bytes after start known to hold no newline
  for (;;) {
    if (filled == in.size()) {
      if (start > 0) {  // move the unfinished line to the front
        std::memmove(in.data(), in.data() + start, filled - start);
        filled -= start;
        start = 0;
      } else {  // one line fills the block: make room for more of it
        in.resize(in.size() * 2);
      }
    }
    ssize_t n = ::read(0, in.data() + filled, in.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    filled += static_cast<size_t>(n);
    const char* base = in.data();
    for (;;) {
      const char* from = base + start + scanned;
      const void* nl = std::memchr(from, '\n', filled - start - scanned);
      if (nl == nullptr) {
        scanned = filled - start;
        break;
      }
      const char* lineEnd = static_cast<const char*>(nl);
      trimLine(out, base + start, lineEnd);
      start = static_cast<size_t>(lineEnd + 1 - base);
      scanned = 0;
    }
    if (start == filled) start = filled = 0;
  }
  if (filled > start) trimLine(out, in.data() + start, in.data() + filled);
  out.flush();
  return 0;
}
