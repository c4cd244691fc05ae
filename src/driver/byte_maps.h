// Maps of where the newlines, "<" and ">" of a stretch of input lie, one bit
// per byte. They are made in one vector pass as the input is read, so that
// finding the next line end or the next "<" or ">" becomes a bit scan.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tagloom {

struct ByteMaps {
  // Bit i % 64 of word i / 64 stands for base[i]. All null when the bytes
  // have no maps; a search then reads the bytes themselves.
  const char* base = nullptr;
  const uint64_t* newline = nullptr;
  const uint64_t* less = nullptr;
  const uint64_t* greater = nullptr;
};

// Words a map of `size` bytes takes.
inline size_t mapWords(size_t size) { return (size + 63) / 64; }

// Fills the three maps of [data, data + size); bits past the end are clear.
void markBytes(const char* data, size_t size, uint64_t* newline, uint64_t* less, uint64_t* greater);

// The first marked byte in [from, end), or nullptr. [from, end) lies in the
// mapped stretch that begins at `base`.
inline const char* findMarked(const char* base, const uint64_t* map, const char* from, const char* end) {
  if (from >= end) return nullptr;
  const auto first = static_cast<size_t>(from - base);
  const auto stop = static_cast<size_t>(end - base);
  size_t word = first / 64;
  const size_t lastWord = (stop - 1) / 64;
  uint64_t bits = map[word] & (~uint64_t{0} << (first % 64));
  while (bits == 0) {
    if (++word > lastWord) return nullptr;
    bits = map[word];
  }
  const size_t at = word * 64 + static_cast<size_t>(__builtin_ctzll(bits));
  return at < stop ? base + at : nullptr;
}

}  // namespace tagloom
