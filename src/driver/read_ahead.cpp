// Reading ahead on a thread; see read_ahead.h.
#include "driver/read_ahead.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

namespace tagloom {

namespace {

bool isRegularFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

ReadAhead::ReadAhead(int fd, size_t blockSize, size_t blockCount)
    : fd_(fd),
      blockSize_(blockSize),
      storage_(new char[blockSize * blockCount]),
      mapStorage_(new uint64_t[kMapCount * mapWords(blockSize) * blockCount]),
      lineEndStorage_(new uint16_t[blockSize * blockCount]),
      ready_(blockCount) {
  free_.reserve(blockCount);
  for (size_t slot = blockCount; slot-- > 0;) free_.push_back(slot);
  if (!isRegularFile(fd) && ::pipe2(wake_, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  try {
    thread_ = std::thread([this] { run(); });
  } catch (...) {
    if (wake_[0] >= 0) {
      ::close(wake_[0]);
      ::close(wake_[1]);
    }
    throw;
  }
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (wake_[1] >= 0) {
    const char byte = 0;
    // The pipe is new and empty: one byte always fits.
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &byte, 1);
  }
  thread_.join();
  if (wake_[0] >= 0) {
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
}

// Whether the input has something to read (or has ended or failed, which the
// read then tells); false when the thread is to stop instead.
bool ReadAhead::waitForInput() {
  if (wake_[0] < 0) return true;
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    int n = ::poll(fds, 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return true;  // let the read report what is wrong
    }
    if (fds[1].revents != 0) return false;
    if (fds[0].revents != 0) return true;
  }
}

void ReadAhead::finish(int error) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    error_ = error;
  }
  changed_.notify_all();
}

void ReadAhead::run() {
  for (;;) {
    size_t slot = 0;
    if (!takeFreeSlot(slot)) return;
    if (!waitForInput()) return;
    char* room = storage_.get() + slot * blockSize_;
    uint64_t* maps = mapStorage_.get() + kMapCount * mapWords(blockSize_) * slot;
    ssize_t n;
    do {
      n = ::read(fd_, room, blockSize_);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      finish(n < 0 ? errno : 0);
      return;
    }
    const ByteMaps mapped = mapBytes(room, static_cast<size_t>(n), maps);
    uint16_t* lineEnds = lineEndStorage_.get() + slot * blockSize_;
    size_t lineEndCount = 0;
    for (size_t word = 0, words = mapWords(static_cast<size_t>(n)); word < words; ++word) {
      for (uint64_t bits = mapped.newline[word]; bits != 0; bits &= bits - 1) {
        lineEnds[lineEndCount++] = static_cast<uint16_t>(word * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
      }
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_[(readyHead_ + readyCount_) % ready_.size()] =
          Block{room, static_cast<size_t>(n), mapped, lineEnds, lineEndCount, slot};
      ++readyCount_;
    }
    changed_.notify_all();
  }
}

bool ReadAhead::take(Block& block, Writer* flushBeforeWait) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (readyCount_ == 0 && !ended_ && flushBeforeWait != nullptr) {
    lock.unlock();
    flushBeforeWait->flush();
    lock.lock();
  }
  changed_.wait(lock, [this] { return readyCount_ > 0 || ended_; });
  if (readyCount_ == 0) return false;
  block = ready_[readyHead_];
  readyHead_ = (readyHead_ + 1) % ready_.size();
  --readyCount_;
  return true;
}

void ReadAhead::giveBack(const Block& block) {
  // Usually no wake-up: the reading thread looks for free room by itself (see
  // takeFreeSlot), so the formatter does not pay for waking it.
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(block.slot);
    wake = idle_;
  }
  if (wake) changed_.notify_all();
}

bool ReadAhead::takeFreeSlot(size_t& slot) {
  // Waking a sleeping thread costs the waker a system call and, on some
  // machines, far more than that; the formatter hands back a block every
  // hundred microseconds or so. So the reader, which is ahead, naps and looks
  // again, on its own core, rather than be woken from the formatter's. Naps
  // stay short, as a sleep overshoots and a late reader makes the formatter
  // wait; once the formatter has been behind for long, the reader sleeps
  // until it is told of free room instead of waking up for nothing.
  constexpr auto kFirstNap = std::chrono::microseconds(50);
  constexpr auto kLongestNap = std::chrono::microseconds(200);
  constexpr auto kNappingBeforeIdle = std::chrono::milliseconds(20);
  auto nap = kFirstNap;
  auto napped = std::chrono::microseconds(0);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (stopping_) return false;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
      return true;
    }
    if (napped >= kNappingBeforeIdle) {
      idle_ = true;
      changed_.wait(lock, [this] { return stopping_ || !free_.empty(); });
      idle_ = false;
      continue;
    }
    lock.unlock();
    std::this_thread::sleep_for(nap);
    lock.lock();
    napped += nap;
    nap = std::min(nap * 2, kLongestNap);
  }
}

}  // namespace tagloom
