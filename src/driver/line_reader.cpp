// Block reads split into lines; see line_reader.h.
#include "driver/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

namespace tagloom {

LineReader::LineReader(int fd, Writer* flushBeforeRead)
    : fd_(fd), flush_(flushBeforeRead), ownBlock_(new char[kBlockSize]) {}

LineReader::~LineReader() {
  // The thread is stopped before the blocks it reads into go away.
  ahead_.reset();
}

void LineReader::appendToLine(const char* data, size_t size) {
  if (line_.capacity() - lineSize_ < size) {
    // At least a quarter more each time; the buffer may give more room,
    // which costs nothing until it is written.
    const size_t capacity = line_.capacity();
    size_t grown = std::max(capacity + std::max(capacity / 4, kBlockSize), lineSize_ + size);
    if (!line_.reserve(grown, lineSize_)) throw std::bad_alloc();
  }
  std::memcpy(line_.data() + lineSize_, data, size);
  lineSize_ += size;
}

void LineReader::startReadingAhead() {
  static_assert(kReadAheadBlockSize <= ReadAhead::kLargestBlock);
  try {
    ahead_ = std::make_unique<ReadAhead>(fd_, kReadAheadBlockSize, kReadAheadBlocks);
  } catch (const std::system_error&) {
    // No thread to be had: the input is read here, as before.
  } catch (const std::bad_alloc&) {
    // Nor room for its blocks.
  }
}

bool LineReader::readDirectly() {
  if (flush_ != nullptr) flush_->flush();
  for (;;) {
    ssize_t n = ::read(fd_, ownBlock_.get(), kBlockSize);
    if (n > 0) {
      block_ = ReadAhead::Block{ownBlock_.get(), static_cast<size_t>(n), ByteMaps{}, nullptr, 0, 0};
      if (static_cast<size_t>(n) >= kBulkRead) startReadingAhead();
      return true;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    error_ = errno;
    return false;
  }
}

bool LineReader::nextBlock() {
  if (holdingAheadBlock_) {
    ahead_->giveBack(block_);
    holdingAheadBlock_ = false;
  }
  pos_ = 0;
  lineEndIndex_ = 0;
  if (ahead_ == nullptr) return readDirectly();
  // Everything of the first block has been handed out or gathered; its
  // room goes back, since peak memory counts on a long line.
  ownBlock_.reset();
  if (ahead_->take(block_, flush_)) {
    holdingAheadBlock_ = true;
    return true;
  }
  error_ = ahead_->error();
  return false;
}

bool LineReader::nextSlow(const char*& begin, const char*& end) {
  if (lineHandedOut_) {
    lineSize_ = 0;
    lineHandedOut_ = false;
  }
  while (!ended_) {
    if (pos_ < block_.size) {
      const char* from = block_.data + pos_;
      const size_t left = block_.size - pos_;
      const char* nl = nullptr;
      if (block_.lineEnds != nullptr) {
        if (lineEndIndex_ < block_.lineEndCount) nl = block_.data + block_.lineEnds[lineEndIndex_++];
      } else {
        nl = static_cast<const char*>(std::memchr(from, '\n', left));
      }
      if (nl != nullptr) {
        const char* after = nl + 1;
        pos_ += static_cast<size_t>(after - from);
        if (lineSize_ == 0) {
          begin = from;
          end = after;
          lineMaps_ = &block_.maps;
          return true;
        }
        appendToLine(from, static_cast<size_t>(after - from));
        break;
      }
      // The line goes on in the next block.
      appendToLine(from, left);
      pos_ = block_.size;
    }
    if (!nextBlock()) {
      ended_ = true;
      block_ = ReadAhead::Block{};
      lineEndIndex_ = 0;
      // After a read error an unfinished last line is dropped rather than
      // laid out as if the input had ended there.
      if (error_ != 0 || lineSize_ == 0) return false;
    }
  }
  if (ended_ && (error_ != 0 || lineSize_ == 0 || lineHandedOut_)) return false;
  // A gathered line: one that spans blocks, or a last line without a newline.
  lineMaps_ = &kNoMaps;
  begin = line_.data();
  end = line_.data() + lineSize_;
  lineHandedOut_ = true;
  return true;
}

}  // namespace tagloom
