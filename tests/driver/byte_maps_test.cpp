// The byte maps and the bit scan over them, against a plain reading of the
// bytes, at every length around the 64-byte words and the vector width.
#include "driver/byte_maps.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tagloom {
namespace {

const char* plainFind(const char* from, const char* end, char c) {
  for (; from < end; ++from) {
    if (*from == c) return from;
  }
  return nullptr;
}

TEST(ByteMaps, MarksEveryByteAndFindsLikeAPlainSearch) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pick(0, 7);
  const std::string alphabet = "<>\nx\0ab\xff";
  for (size_t size = 0; size <= 200; ++size) {
    std::string text(size, 'x');
    for (char& c : text) c = alphabet[static_cast<size_t>(pick(rng))];
    const size_t words = mapWords(size);
    // One word beyond, set, to show the maps never spill into it.
    std::vector<uint64_t> storage(3 * words + 1, ~uint64_t{0});
    markBytes(text.data(), size, storage.data(), storage.data() + words, storage.data() + 2 * words);
    ASSERT_EQ(storage.back(), ~uint64_t{0});
    const char* begin = text.data();
    const char* end = begin + size;
    const std::pair<const uint64_t*, char> maps[] = {
        {storage.data(), '\n'}, {storage.data() + words, '<'}, {storage.data() + 2 * words, '>'}};
    for (const auto& [map, c] : maps) {
      for (size_t from = 0; from <= size; ++from) {
        // Every start, and ends both at the end and short of it.
        for (const char* stop : {end, begin + (from + size) / 2}) {
          ASSERT_EQ(findMarked(begin, map, begin + from, stop), plainFind(begin + from, stop, c))
              << "size " << size << " from " << from << " byte " << int(c);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tagloom
