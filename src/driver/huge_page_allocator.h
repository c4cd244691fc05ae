// A std::vector allocator for arrays that are filled right after they are
// sized. Large arrays go to huge pages: per-line tables of a megabyte line
// are written once into fresh memory, where small pages cost a fault each.
// Smaller arrays come from the ordinary heap. resize() leaves new elements
// uninitialised, so that sizing an array does not write it twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "driver/huge_pages.h"

namespace tagloom {

template <class T>
struct HugePageAllocator {
  using value_type = T;

  // Arrays of at least one huge page get a region of their own, aligned so
  // that each whole 2 MiB of it can be a huge page. The end that fills no
  // whole huge page stays in small pages: nothing is touched beyond the array.
  static constexpr size_t kFrom = hugepages::kHugePage;

  static size_t regionBytes(size_t n) { return hugepages::roundUpToPage(n * sizeof(T)); }

  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) {}  // NOLINT: rebinding

  // Keeps the size of a region, rounded up to whole pages, clear of overflow.
  size_t max_size() const { return (SIZE_MAX >> 1) / sizeof(T); }

  static bool mapped(size_t n) { return n * sizeof(T) >= kFrom && hugepages::available(); }

  // Smaller arrays from this size on are made resident at once.
  static constexpr size_t kPrefaultFrom = size_t{1} << 18;

  T* allocate(size_t n) {
    if (!mapped(n)) {
      void* p = ::operator new(n * sizeof(T));
      if (n * sizeof(T) >= kPrefaultFrom) hugepages::prefault(p, n * sizeof(T));
      return static_cast<T*>(p);
    }
    void* region = hugepages::map(regionBytes(n));
    if (region == nullptr) throw std::bad_alloc();
    return static_cast<T*>(region);
  }

  void deallocate(T* p, size_t n) {
    if (mapped(n)) {
      hugepages::unmap(p, regionBytes(n));
    } else {
      ::operator delete(p);
    }
  }

  // Default-initialises: plain numbers are left as they were.
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const HugePageAllocator<U>&) const { return true; }
};

}  // namespace tagloom
