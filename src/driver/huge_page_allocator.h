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

  // From this size on an array gets whole huge pages of its own, of which
  // less than half is left unused; smaller arrays stay on the heap.
  static constexpr size_t kFrom = size_t{1} << 20;

  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) {}  // NOLINT: rebinding

  // Keeps the rounding up to whole huge pages clear of overflow.
  size_t max_size() const { return (SIZE_MAX >> 1) / sizeof(T); }

  static bool mapped(size_t n) { return n * sizeof(T) >= kFrom && hugepages::available(); }

  T* allocate(size_t n) {
    if (!mapped(n)) return static_cast<T*>(::operator new(n * sizeof(T)));
    void* region = hugepages::map(hugepages::roundUp(n * sizeof(T)));
    if (region == nullptr) throw std::bad_alloc();
    return static_cast<T*>(region);
  }

  void deallocate(T* p, size_t n) {
    if (mapped(n)) {
      hugepages::unmap(p, hugepages::roundUp(n * sizeof(T)));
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
