// The single output path of the formatter: bytes are gathered in one buffer
// and handed to a sink in large pieces. The sink is a file in the program and
// a string in tests, so a whole run can be checked in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace tagloom {

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Writes all of [data, data + size); returns false and sets errno on failure.
  virtual bool write(const char* data, size_t size) = 0;
};

// Appends to a string owned by the caller.
class StringSink : public OutputSink {
 public:
  explicit StringSink(std::string& target) : target_(target) {}
  bool write(const char* data, size_t size) override {
    target_.append(data, size);
    return true;
  }

 private:
  std::string& target_;
};

class Writer {
 public:
  static constexpr size_t kDefaultCapacity = size_t{1} << 16;

  explicit Writer(OutputSink& sink, size_t capacity = kDefaultCapacity);

  void put(char c) {
    if (used_ == capacity_) drain();
    buffer_[used_++] = c;
  }
  // The common cases, a piece or a run of indentation that fits the
  // buffer, stay inline: they run for every segment and token.
  void write(const char* data, size_t size) {
    if (size <= capacity_ - used_) {
      std::memcpy(buffer_.get() + used_, data, size);
      used_ += size;
      return;
    }
    writeLarge(data, size);
  }
  void write(const char* begin, const char* end) { write(begin, static_cast<size_t>(end - begin)); }
  void write(std::string_view text) { write(text.data(), text.size()); }
  // Writes `count` copies of `c`; a count of 0 or less writes nothing.
  void repeat(char c, int64_t count) {
    if (count <= 0) return;
    if (static_cast<uint64_t>(count) <= capacity_ - used_) {
      std::memset(buffer_.get() + used_, c, static_cast<size_t>(count));
      used_ += static_cast<size_t>(count);
      return;
    }
    repeatLarge(c, count);
  }

  // Hands everything gathered so far to the sink. Returns false once any
  // write has failed; later output is then dropped.
  bool flush();

  // How many bytes have been written through this writer so far.
  uint64_t position() const { return handedOver_ + used_; }

  bool failed() const { return failed_; }
  int error() const { return error_; }  // errno of the first failed write

 private:
  void drain();
  void writeLarge(const char* data, size_t size);
  void repeatLarge(char c, int64_t count);

  OutputSink& sink_;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_;
  size_t used_ = 0;
  uint64_t handedOver_ = 0;  // bytes that left the buffer for the sink
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace tagloom
