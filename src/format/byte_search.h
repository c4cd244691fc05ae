// A search for the first of a few bytes, sixteen bytes at a time in the
// compiler's portable vector type (plain loads and compares on any target).
// Used where a scan looks for several bytes at once (memchr looks for one)
// over the inside of a tag, a script literal or a parenthesis group: it
// replaced loops over each byte whose exits the processor mispredicted
// (figures in bench/README.md).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace tagloom {

using Bytes16 = unsigned char __attribute__((vector_size(16)));

inline Bytes16 load16(const char* p) {
  Bytes16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The index of the first nonzero byte of a compare's result, or 16.
template <class Mask>
inline int firstSet(Mask hit) {
  static_assert(sizeof(Mask) == 16);
  uint64_t half[2];
  std::memcpy(half, &hit, sizeof half);
  for (int i = 0; i < 2; ++i) {
    if (half[i] != 0) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(half[i]) : std::countl_zero(half[i]);
      return 8 * i + bit / 8;
    }
  }
  return 16;
}

// Per byte: whether it is one of `Wanted`.
template <char... Wanted>
struct WantedBytes {
  bool is[256] = {};
  constexpr WantedBytes() { ((is[static_cast<unsigned char>(Wanted)] = true), ...); }
};
template <char... Wanted>
inline constexpr WantedBytes<Wanted...> kWantedBytes{};

// The first of the bytes `Wanted` in [p, end), or `end` when there is none.
// The last bytes, fewer than sixteen, are read one at a time through a
// table: script lines are short, and a compare for each wanted byte there
// cost more than the blocks before them (figures in bench/README.md).
template <char... Wanted>
inline const char* skipToAny(const char* p, const char* end) {
  for (; end - p >= 16; p += 16) {
    const int at = firstSet(((load16(p) == static_cast<unsigned char>(Wanted)) | ...));
    if (at < 16) return p + at;
  }
  while (p < end && !kWantedBytes<Wanted...>.is[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

}  // namespace tagloom
