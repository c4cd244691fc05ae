// A byte buffer that grows and keeps what it holds, for input lines that may
// run to many megabytes. Small, it is ordinary heap memory; once it grows it
// moves to a region backed by huge pages, which then grows by moving its
// page tables rather than copying bytes. Room past what a caller has filled
// is left untouched, so only the bytes written become resident.
#pragma once

#include <cstddef>

namespace tagloom {

class GrowingBuffer {
 public:
  // Below this size the heap is used and the first growth moves to huge
  // pages; the region is made at least kFirstRegion large, so that most of a
  // long line lands in huge pages rather than in small pages moved there.
  static constexpr size_t kFirstRegion = size_t{4} << 20;

  GrowingBuffer() = default;
  ~GrowingBuffer();
  GrowingBuffer(const GrowingBuffer&) = delete;
  GrowingBuffer& operator=(const GrowingBuffer&) = delete;

  char* data() const { return data_; }
  size_t capacity() const { return capacity_; }

  // Room for at least `capacity` bytes, keeping the first `keep`; the buffer
  // may give more room than asked. Returns false when memory is short, and
  // the buffer is then as it was.
  bool reserve(size_t capacity, size_t keep);

 private:
  bool reserveHeap(size_t capacity);
  bool reserveMapped(size_t capacity, size_t keep);

  char* data_ = nullptr;
  size_t capacity_ = 0;
  bool mapped_ = false;
};

}  // namespace tagloom
