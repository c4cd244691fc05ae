// Heap first, then huge pages; see growing_buffer.h.
#include "driver/growing_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "driver/huge_pages.h"

namespace tagloom {

GrowingBuffer::~GrowingBuffer() {
  if (mapped_) {
    hugepages::unmap(data_, capacity_);
  } else {
    std::free(data_);
  }
}

bool GrowingBuffer::reserve(size_t capacity, size_t keep) {
  if (capacity <= capacity_) return true;
  // The first block stays on the heap: most inputs never need more.
  if (data_ == nullptr || !hugepages::available()) return reserveHeap(capacity);
  return reserveMapped(capacity, keep);
}

bool GrowingBuffer::reserveHeap(size_t capacity) {
  // For large blocks realloc moves pages rather than copying them.
  auto* bigger = static_cast<char*>(std::realloc(data_, capacity));
  if (bigger == nullptr) return false;
  data_ = bigger;
  capacity_ = capacity;
  return true;
}

bool GrowingBuffer::reserveMapped(size_t capacity, size_t keep) {
  // Doubling costs nothing resident: only the pages written count.
  const size_t size = hugepages::roundUp(std::max({capacity, 2 * capacity_, kFirstRegion}));
  if (mapped_) {
    void* grown = hugepages::grow(data_, capacity_, size);
    if (grown == nullptr) return false;
    data_ = static_cast<char*>(grown);
    capacity_ = size;
    return true;
  }
  auto* region = static_cast<char*>(hugepages::map(size));
  // Short of address space for the region, the heap may still have room
  // for the smaller step asked for.
  if (region == nullptr) return reserveHeap(capacity);
  std::memcpy(region, data_, std::min(keep, capacity_));
  std::free(data_);
  data_ = region;
  capacity_ = size;
  mapped_ = true;
  return true;
}

}  // namespace tagloom
