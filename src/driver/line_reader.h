// Reads a file descriptor in large blocks and hands out whole lines, each up
// to and including its newline, however long they are. Output is flushed
// before the reader waits for input, so an interactive user sees each line
// once it is done. A line that lies within one block is handed out where it
// was read; only a line that spans blocks is gathered in a buffer of its own,
// so memory stays near the longest line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "driver/growing_buffer.h"
#include "driver/read_ahead.h"
#include "driver/writer.h"

namespace tagloom {

class LineReader {
 public:
  static constexpr size_t kBlockSize = size_t{1} << 18;
  // Blocks read ahead on a second thread, once the input turns out to be
  // bulk: a first read of at least kBulkRead bytes. Four keep the thread
  // ahead of the formatter even when one of its naps overshoots; small ones
  // leave more of the peak memory of a long line to the line itself.
  static constexpr size_t kReadAheadBlocks = 4;
  static constexpr size_t kReadAheadBlockSize = size_t{1} << 16;
  static constexpr size_t kBulkRead = size_t{1} << 16;

  // `flushBeforeRead` may be null.
  LineReader(int fd, Writer* flushBeforeRead);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line as [begin, end), valid until the next call. Returns false at
  // the end of input or on a read error (see error()).
  bool next(const char*& begin, const char*& end) {
    // The common case inline: a line that ends in the block being split,
    // taken from the block's list of line ends.
    if (lineSize_ == 0 && !lineHandedOut_ && lineEndIndex_ < block_.lineEndCount) {
      begin = block_.data + pos_;
      end = block_.data + block_.lineEnds[lineEndIndex_++] + 1;
      pos_ = static_cast<size_t>(end - block_.data);
      lineMaps_ = &block_.maps;
      return true;
    }
    return nextSlow(begin, end);
  }

  // The maps of the bytes of the line last handed out; empty when it has
  // none (a line gathered from several blocks, or read without a map).
  const ByteMaps& lineMaps() const { return *lineMaps_; }

  // errno of a failed read, 0 when the input simply ended.
  int error() const { return error_; }

 private:
  bool nextSlow(const char*& begin, const char*& end);
  bool nextBlock();
  bool readDirectly();
  void startReadingAhead();
  void appendToLine(const char* data, size_t size);

  int fd_;
  Writer* flush_;

  // The block being split: its own room for the first reads, then the
  // blocks of the read-ahead thread.
  std::unique_ptr<char[]> ownBlock_;
  std::unique_ptr<ReadAhead> ahead_;
  ReadAhead::Block block_;
  bool holdingAheadBlock_ = false;
  size_t pos_ = 0;  // first byte of the block not yet handed out
  size_t lineEndIndex_ = 0;  // the next entry of the block's list of line ends

  // A line that spans blocks, gathered. Left uninitialised: only the bytes
  // gathered become resident.
  GrowingBuffer line_;
  size_t lineSize_ = 0;
  bool lineHandedOut_ = false;

  const ByteMaps kNoMaps{};
  const ByteMaps* lineMaps_ = &kNoMaps;

  bool ended_ = false;
  int error_ = 0;
};

}  // namespace tagloom
