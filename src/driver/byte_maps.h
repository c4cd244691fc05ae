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

// Words a map of `size` bytes takes, and the number of maps.
inline size_t mapWords(size_t size) { return (size + 63) / 64; }
inline constexpr size_t kMapCount = 3;

// Makes the maps of [data, data + size) in `storage`, which holds
// kMapCount * mapWords(size) words; bits past the end are clear.
ByteMaps mapBytes(const char* data, size_t size, uint64_t* storage);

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

// The marked bytes of [from, end) one after another, each found from the
// bits left of the word in hand: a walk over many of them costs a few
// instructions a byte found, with no search set up again for each.
class MarkWalk {
 public:
  MarkWalk(const char* base, const uint64_t* map, const char* from, const char* end)
      : base_(base), map_(map) {
    if (from >= end) return;
    const auto first = static_cast<size_t>(from - base);
    stop_ = static_cast<size_t>(end - base);
    word_ = first / 64;
    lastWord_ = (stop_ - 1) / 64;
    bits_ = map[word_] & (~uint64_t{0} << (first % 64));
  }

  // The next marked byte, or nullptr when the walk is over.
  const char* next() {
    while (bits_ == 0) {
      if (word_ >= lastWord_) return nullptr;
      bits_ = map_[++word_];
    }
    const size_t at = word_ * 64 + static_cast<size_t>(__builtin_ctzll(bits_));
    bits_ &= bits_ - 1;
    if (at >= stop_) {
      bits_ = 0;
      lastWord_ = 0;
      return nullptr;
    }
    return base_ + at;
  }

 private:
  const char* base_;
  const uint64_t* map_;
  size_t stop_ = 0;
  size_t word_ = 0;
  size_t lastWord_ = 0;
  uint64_t bits_ = 0;  // bits of word_ not yet walked
};

}  // namespace tagloom
