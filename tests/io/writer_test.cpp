// Buffered output and how write failures are kept.
#include "io/writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace tagloom {
namespace {

// Accepts `limit` bytes, then fails like a full disk.
class FullAfter : public OutputSink {
 public:
  explicit FullAfter(size_t limit) : limit_(limit) {}
  bool write(const char* data, size_t size) override {
    // A block that would pass the limit is refused whole, so accepted holds complete blocks only.
    if (accepted.size() + size > limit_) {
      errno = ENOSPC;
      return false;
    }
    accepted.append(data, size);
    return true;
  }
  std::string accepted;

 private:
  size_t limit_;
};

// One write of 7 bytes is larger than the 4 given to the writer, yet order and content hold. A
// negative repeat count writes nothing.
TEST(Writer, GathersAndFlushes) {
  std::string out;
  StringSink sink(out);
  Writer w(sink, 4);
  w.put('a');
  w.write("bcdefgh", 7);
  w.repeat(' ', 5);
  w.repeat('x', -3);
  w.put('\n');
  EXPECT_TRUE(w.flush());
  EXPECT_EQ(out, "abcdefgh     \n");
}

// The failure stays: later puts and flushes neither clear it nor report success, so checking once
// at the end is enough.
TEST(Writer, KeepsTheFirstFailure) {
  FullAfter sink(8);
  Writer w(sink, 4);
  w.write("0123456789abcdef", 16);
  w.put('z');
  EXPECT_FALSE(w.flush());
  EXPECT_TRUE(w.failed());
  EXPECT_EQ(w.error(), ENOSPC);
  w.put('y');
  EXPECT_FALSE(w.flush());
}

}  // namespace
}  // namespace tagloom
