// Reads a file descriptor on a thread of its own, a few blocks ahead of the
// formatter, so that the copy out of the kernel runs on the second core while
// the lines already read are laid out. Blocks come back in input order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "driver/byte_maps.h"
#include "driver/writer.h"

namespace tagloom {

class ReadAhead {
 public:
  struct Block {
    const char* data = nullptr;
    size_t size = 0;
    // Made by the reading thread, so the formatter need not look for line
    // ends and markers itself. Empty when the block comes from elsewhere.
    ByteMaps maps;
    // Offsets of the block's newlines, ascending, lineEndCount of them;
    // made by the reading thread too, so that splitting the block into
    // lines is a walk down a list. Null when the block comes from elsewhere.
    const uint16_t* lineEnds = nullptr;
    size_t lineEndCount = 0;
    size_t slot = 0;
  };

  // Line-end offsets are 16-bit.
  static constexpr size_t kLargestBlock = size_t{1} << 16;

  // Starts the reading thread; blockSize is at most kLargestBlock. Throws
  // std::system_error when no thread or no wake-up pipe can be had; the
  // caller then reads as before.
  ReadAhead(int fd, size_t blockSize, size_t blockCount);
  // Stops the thread, even one waiting for input that may never come.
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next block of input. When none is ready yet, `flushBeforeWait` (may
  // be null) is flushed first, so that everything done so far is out before
  // the program waits. Returns false at the end of input or after a read
  // error (see error()); every block taken before stays valid until given back.
  bool take(Block& block, Writer* flushBeforeWait);
  // Hands a block's room back for reading.
  void giveBack(const Block& block);

  // errno of a failed read, 0 when the input simply ended. Valid once take()
  // has returned false.
  int error() const { return error_; }

 private:
  void run();
  bool takeFreeSlot(size_t& slot);
  bool waitForInput();
  void finish(int error);

  int fd_;
  size_t blockSize_;
  std::unique_ptr<char[]> storage_;
  std::unique_ptr<uint64_t[]> mapStorage_;  // kMapCount maps per slot
  // Room for as many line ends as bytes per slot, left uninitialised: only
  // the part that newlines fill becomes resident.
  std::unique_ptr<uint16_t[]> lineEndStorage_;
  // A pipe whose other end is written to stop a thread that waits for
  // input; not needed for a regular file, whose reads never wait for long.
  int wake_[2] = {-1, -1};

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<size_t> free_;       // slots ready to be read into
  // Filled blocks in input order: a ring of readyCount_ entries from
  // readyHead_. No more blocks than slots are ever in it.
  std::vector<Block> ready_;
  size_t readyHead_ = 0;
  size_t readyCount_ = 0;
  bool ended_ = false;             // the thread has read its last block
  bool stopping_ = false;
  // The thread has stopped napping and waits to be told of free room: the
  // formatter has been behind for long (its output is blocked, say).
  bool idle_ = false;
  int error_ = 0;

  std::thread thread_;
};

}  // namespace tagloom
