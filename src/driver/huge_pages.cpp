// Aligned anonymous regions; see huge_pages.h.
#include "driver/huge_pages.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstdint>

#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(MREMAP_MAYMOVE) && defined(MREMAP_FIXED)
#define TAGLOOM_HUGE_PAGES 1
#endif

namespace tagloom::hugepages {

#if defined(TAGLOOM_HUGE_PAGES)

namespace {

// Maps `bytes` plus one huge page and gives back the slack on both sides,
// which leaves an aligned region of exactly `bytes`.
char* reserveAligned(size_t bytes) {
  const size_t padded = bytes + kHugePage;
  void* raw = ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  auto* low = static_cast<char*>(raw);
  auto address = reinterpret_cast<uintptr_t>(low);
  auto* start = low + ((kHugePage - address % kHugePage) % kHugePage);
  if (start > low) ::munmap(low, static_cast<size_t>(start - low));
  char* high = low + padded;
  if (high > start + bytes) ::munmap(start + bytes, static_cast<size_t>(high - (start + bytes)));
  // Only a hint: without it (or with huge pages switched off) the region
  // still works with small pages.
  ::madvise(start, bytes, MADV_HUGEPAGE);
  return start;
}

}  // namespace

bool available() { return true; }

void* map(size_t bytes) { return reserveAligned(bytes); }

void* grow(void* old, size_t oldBytes, size_t bytes) {
  // Where the address space after the region is free it simply extends,
  // keeping its alignment and its advice.
  void* same = ::mremap(old, oldBytes, bytes, 0);
  if (same != MAP_FAILED) return same;
  // Otherwise it moves onto a fresh aligned region: both ends being on huge
  // page boundaries, whole page tables and huge pages move as they are.
  char* target = reserveAligned(bytes);
  if (target == nullptr) return nullptr;
  void* moved = ::mremap(old, oldBytes, oldBytes, MREMAP_MAYMOVE | MREMAP_FIXED, target);
  if (moved == MAP_FAILED) {
    ::munmap(target, bytes);
    return nullptr;
  }
  return moved;
}

void unmap(void* region, size_t bytes) { ::munmap(region, bytes); }

#else

bool available() { return false; }
void* map(size_t) { return nullptr; }
void* grow(void*, size_t, size_t) { return nullptr; }
void unmap(void*, size_t) {}

#endif

void prefault(void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  auto first = (reinterpret_cast<uintptr_t>(data) + kSmallPage - 1) & ~uintptr_t{kSmallPage - 1};
  auto last = (reinterpret_cast<uintptr_t>(data) + bytes) & ~uintptr_t{kSmallPage - 1};
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace tagloom::hugepages
