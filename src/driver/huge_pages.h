// Anonymous memory in 2 MiB-aligned regions that the kernel may back with
// huge pages. A fresh small page costs a fault on its first touch; a huge
// page costs one fault for 2 MiB, which matters for buffers of megabytes
// that are written once. Where the system has no such pages the calls fail
// and callers keep to the ordinary allocator.
#pragma once

#include <cstddef>

namespace tagloom::hugepages {

inline constexpr size_t kHugePage = size_t{1} << 21;

// Whether the functions below can work at all on this system.
bool available();

inline constexpr size_t kSmallPage = size_t{1} << 12;

// `bytes` rounded up to a whole number of huge pages.
inline size_t roundUp(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

// `bytes` rounded up to a whole number of small pages.
inline size_t roundUpToPage(size_t bytes) { return (bytes + kSmallPage - 1) & ~(kSmallPage - 1); }

// A fresh region of `bytes` (a multiple of kSmallPage) starting on a
// huge-page boundary, or nullptr. Only the pages touched become resident;
// the part past the last whole huge page is made of small pages.
void* map(size_t bytes);

// The region [old, old + oldBytes) enlarged to `bytes` with its contents,
// in place or moved without copying (the page tables move), or nullptr with
// the old region left as it was. Sizes are multiples of kHugePage.
void* grow(void* old, size_t oldBytes, size_t bytes);

void unmap(void* region, size_t bytes);

// Makes the whole small pages of [data, data + bytes) resident in one call,
// for memory about to be written from end to end: the kernel then fills
// them without a fault per page. Only a hint; nothing happens where the
// system cannot do it.
void prefault(void* data, size_t bytes);

}  // namespace tagloom::hugepages
