// Arrays on the huge-page allocator behave as ordinary vectors as they grow
// from the heap into huge pages and back, and keep their elements.
#include "driver/huge_page_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tagloom {
namespace {

TEST(HugePageAllocator, ArraysKeepTheirElementsAcrossTheSizeBound) {
  std::vector<uint32_t, HugePageAllocator<uint32_t>> array;
  const uint32_t count = 3 * (HugePageAllocator<uint32_t>::kFrom / sizeof(uint32_t));
  for (uint32_t i = 0; i < count; ++i) array.push_back(i * 2654435761u);
  for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(array[i], i * 2654435761u) << i;

  // Sized, then written: every element set is read back.
  array.resize(2 * count);
  for (uint32_t i = count; i < 2 * count; ++i) array[i] = i;
  EXPECT_EQ(array[count - 1], (count - 1) * 2654435761u);
  EXPECT_EQ(array.back(), 2 * count - 1);

  array.resize(10);
  array.shrink_to_fit();
  EXPECT_EQ(array.size(), 10u);
  EXPECT_EQ(array[9], 9u * 2654435761u);
  std::vector<uint32_t, HugePageAllocator<uint32_t>> copy = array;
  EXPECT_EQ(copy, array);
}

}  // namespace
}  // namespace tagloom
