// The input line buffer: what it holds survives every growth, from the first
// heap block to regions of many megabytes, and a growth that cannot be had
// leaves it as it was.
#include "driver/growing_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tagloom {
namespace {

char patternAt(size_t i) { return static_cast<char>(i * 7 + i / 4093); }

// Fills [from, to) and checks [0, to) afterwards.
void fillAndCheck(GrowingBuffer& buffer, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) buffer.data()[i] = patternAt(i);
  for (size_t i = 0; i < to; ++i) {
    if (buffer.data()[i] != patternAt(i)) FAIL() << "byte " << i << " lost at capacity " << buffer.capacity();
  }
}

TEST(GrowingBuffer, KeepsItsContentsWhileGrowing) {
  GrowingBuffer buffer;
  ASSERT_TRUE(buffer.reserve(1000, 0));
  ASSERT_GE(buffer.capacity(), 1000u);
  size_t filled = 0;
  // Steps as a reader takes them: a quarter more each time, up to 12 MiB.
  for (size_t want = 1000; want < (size_t{12} << 20); want += want / 4 + 1) {
    ASSERT_TRUE(buffer.reserve(want, filled));
    ASSERT_GE(buffer.capacity(), want);
    fillAndCheck(buffer, filled, want);
    filled = want;
    if (HasFailure()) return;
  }
  // The room past the filled part is there to be written, up to its end.
  buffer.data()[buffer.capacity() - 1] = 'z';
  EXPECT_EQ(buffer.data()[buffer.capacity() - 1], 'z');
  EXPECT_TRUE(buffer.reserve(1, filled));
  fillAndCheck(buffer, filled, filled);
}

TEST(GrowingBuffer, AGrowthThatCannotBeHadChangesNothing) {
  GrowingBuffer buffer;
  const size_t filled = size_t{5} << 20;
  ASSERT_TRUE(buffer.reserve(1000, 0));
  ASSERT_TRUE(buffer.reserve(filled, 0));
  fillAndCheck(buffer, 0, filled);
  char* before = buffer.data();
  const size_t capacity = buffer.capacity();
  EXPECT_FALSE(buffer.reserve(size_t{1} << 62, filled));
  EXPECT_EQ(buffer.data(), before);
  EXPECT_EQ(buffer.capacity(), capacity);
  fillAndCheck(buffer, filled, filled);
}

}  // namespace
}  // namespace tagloom
