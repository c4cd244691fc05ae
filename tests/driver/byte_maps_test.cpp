// The byte maps, the bit scans over them and the 64-byte walk over the bytes,
// against a plain reading of the bytes, at every length around the 64-byte
// words and the vector width.
#include "driver/byte_maps.h"
#include "driver/line_search.h"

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
  const std::string alphabet("<>\nx\0ab\xff \t\r", 11);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (size_t size = 0; size <= 200; ++size) {
    std::string text(size, 'x');
    for (char& c : text) c = alphabet[pick(rng)];
    // One word beyond, set, to show the maps never spill into it.
    std::vector<uint64_t> storage(kMapCount * mapWords(size) + 1, ~uint64_t{0});
    const ByteMaps maps = mapBytes(text.data(), size, storage.data());
    ASSERT_EQ(storage.back(), ~uint64_t{0});
    const char* begin = text.data();
    const char* end = begin + size;
    for (size_t from = 0; from <= size; ++from) {
      // Every start, and ends both at the end and short of it.
      for (const char* stop : {end, begin + (from + size) / 2}) {
        const char* p = begin + from;
        ASSERT_EQ(findMarked(begin, maps.newline, p, stop), plainFind(p, stop, '\n')) << size << " " << from;
        ASSERT_EQ(findMarked(begin, maps.less, p, stop), plainFind(p, stop, '<')) << size << " " << from;
        ASSERT_EQ(findMarked(begin, maps.greater, p, stop), plainFind(p, stop, '>')) << size << " " << from;
        MarkWalk walk(begin, maps.less, p, stop);
        for (const char* x = plainFind(p, stop, '<'); x != nullptr; x = plainFind(x + 1, stop, '<')) {
          ASSERT_EQ(walk.next(), x) << size << " " << from;
        }
        ASSERT_EQ(walk.next(), nullptr) << size << " " << from;
        // The same walk over the bytes themselves, 64 at a time.
        std::vector<const char*> seen;
        forEachByte(p, stop, '<', [&](const char* x) { seen.push_back(x); });
        std::vector<const char*> expected;
        for (const char* x = plainFind(p, stop, '<'); x != nullptr; x = plainFind(x + 1, stop, '<')) {
          expected.push_back(x);
        }
        ASSERT_EQ(seen, expected) << size << " " << from;
      }
    }
  }
}

}  // namespace
}  // namespace tagloom
