// Remembered marker searches within one line. A scanner asks for the first
// occurrence of a marker at or after a position; as long as its positions
// only move forward, each marker's bytes are searched once per line.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "driver/byte_maps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tagloom {

// The first `c` in [from, end), or nullptr. The markers of a line mostly lie
// a few dozen bytes apart: an inline loop over sixteen bytes at a time costs
// less there than a call to memchr, whose set-up outweighs its wider steps.
inline const char* findByte(const char* from, const char* end, char c) {
  const char* p = from;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)));
    if (mask != 0) return p + __builtin_ctz(mask);
  }
#endif
  for (; p < end; ++p) {
    if (*p == c) return p;
  }
  return nullptr;
}

// Calls visit(x) for every `c` in [from, end), in order. For walks over a
// whole long line: each 64 bytes are compared once and their hits taken from
// a bit mask, instead of a search set up again after every hit.
template <class Visit>
inline void forEachByte(const char* from, const char* end, char c, Visit visit) {
  const char* p = from;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  for (; end - p >= 64; p += 64) {
    uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      bits |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted))))
              << (16 * k);
    }
    for (; bits != 0; bits &= bits - 1) visit(p + __builtin_ctzll(bits));
  }
#endif
  for (; p < end; ++p) {
    if (*p == c) visit(p);
  }
}

// Plain search for `marker` in [from, end); returns nullptr when absent.
inline const char* findIn(const char* from, const char* end, std::string_view marker) {
  if (from >= end || marker.empty() || static_cast<size_t>(end - from) < marker.size()) {
    return nullptr;
  }
  // Markers are short and most lines are too: finding the first byte with
  // memchr and comparing the rest beats a general substring search, whose
  // set-up costs more than the search itself on such lines.
  const char first = marker[0];
  const char* last = end - marker.size();  // last position where the marker fits
  const char* p = from;
  while (p <= last) {
    p = static_cast<const char*>(std::memchr(p, first, static_cast<size_t>(last - p) + 1));
    if (p == nullptr) return nullptr;
    // The second byte rules out most candidates without a call.
    if (marker.size() == 1 ||
        (p[1] == marker[1] && std::memcmp(p + 2, marker.data() + 2, marker.size() - 2) == 0)) {
      return p;
    }
    ++p;
  }
  return nullptr;
}

// The next occurrence of one fixed marker. Valid for one line: call reset()
// when a new line starts. A query from a position before the one the last
// search started at searches again, so results are always exact.
class MarkerCache {
 public:
  // The positions are read only while valid_ is set, so they are left as
  // they are.
  void reset() { valid_ = false; }

  const char* find(const char* pos, const char* end, std::string_view marker) {
    return find(pos, end, marker, nullptr, nullptr);
  }

  // The same for a one-byte marker, from the line's map of that byte when
  // `map` is set (see ByteMaps).
  const char* find(const char* pos, const char* end, std::string_view marker, const char* base,
                   const uint64_t* map) {
    if (valid_ && pos >= from_ && (found_ == nullptr || pos <= found_)) {
      return found_;
    }
    from_ = pos;
    found_ = map != nullptr ? findMarked(base, map, pos, end) : findIn(pos, end, marker);
    valid_ = true;
    return found_;
  }

 private:
  const char* from_ = nullptr;
  const char* found_ = nullptr;
  bool valid_ = false;
};

}  // namespace tagloom
