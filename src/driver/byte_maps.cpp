// The vector pass that makes the byte maps; see byte_maps.h.
#include "driver/byte_maps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tagloom {

// Builds three bitmaps in one pass over the bytes, placed one after another in `storage`. Full
// blocks of 64 bytes go through SSE2 where it is available, and the plain loop takes whatever is
// left, or everything without SSE2. For 70 bytes the vector loop fills word 0 and the plain loop
// puts the last 6 bytes in word 1.
ByteMaps mapBytes(const char* data, size_t size, uint64_t* storage) {
  const size_t words = mapWords(size);
  uint64_t* newline = storage;
  uint64_t* less = storage + words;
  uint64_t* greater = storage + 2 * words;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i nl = _mm_set1_epi8('\n');
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i gt = _mm_set1_epi8('>');
  for (; size - i >= 64; i += 64) {
    uint64_t n = 0;
    uint64_t l = 0;
    uint64_t g = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16 * k));
      const int shift = 16 * k;
      // Each compare yields 16 bits, which the shift moves to their quarter of the word.
      n |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, nl)))) << shift;
      l |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lt)))) << shift;
      g |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, gt)))) << shift;
    }
    newline[i / 64] = n;
    less[i / 64] = l;
    greater[i / 64] = g;
  }
#endif
  for (; i < size; i += 64) {
    uint64_t n = 0;
    uint64_t l = 0;
    uint64_t g = 0;
    // Stops at the end of the data, leaving the higher bits of the last word zero.
    const size_t count = size - i < 64 ? size - i : 64;
    for (size_t k = 0; k < count; ++k) {
      const char c = data[i + k];
      n |= static_cast<uint64_t>(c == '\n') << k;
      l |= static_cast<uint64_t>(c == '<') << k;
      g |= static_cast<uint64_t>(c == '>') << k;
    }
    newline[i / 64] = n;
    less[i / 64] = l;
    greater[i / 64] = g;
  }
  return ByteMaps{data, newline, less, greater};
}

}  // namespace tagloom
