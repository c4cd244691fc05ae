// A run over a stream that waits for more input: everything laid out from the
// lines read so far must be out first, for small and for bulk input.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "format/formatter.h"
#include "fd_helpers.h"

namespace tagloom {
namespace {

const Settings kArgs = Settings::fromArguments("4t", "D", "D", "D");

// Collects the output and lets another thread wait until enough has come.
class WatchedSink : public OutputSink {
 public:
  bool write(const char* data, size_t size) override {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.append(data, size);
    arrived_.notify_all();
    return true;
  }
  bool waitFor(size_t size) {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return received_.size() >= size; });
  }
  std::string received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string received_;
};

TEST(FormatStream, OutputIsOutBeforeWaitingForInput) {
  for (size_t size : {size_t{10}, size_t{1} << 20}) {
    std::string first;
    while (first.size() < size) first += "<div>\n<p>some text</p>\n</div>\n";
    const std::string last = "<p>after the pause</p>\n";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Room for whole blocks in the pipe, so that the first read is one.
    ASSERT_GE(fcntl(fds[1], F_SETPIPE_SZ, 1 << 18), 0);
    WatchedSink sink;
    bool outBeforeMore = false;
    std::thread feeder([&] {
      test::writeAll(fds[1], first);
      outBeforeMore = sink.waitFor(formatString(kArgs, first).size());
      test::writeAll(fds[1], last);
      close(fds[1]);
    });
    Writer writer(sink);
    StreamResult result = formatStream(kArgs, fds[0], writer);
    feeder.join();
    close(fds[0]);
    EXPECT_TRUE(outBeforeMore) << size;
    EXPECT_EQ(result.readError, 0);
    EXPECT_EQ(sink.received(), formatString(kArgs, first + last)) << size;
  }
}

}  // namespace
}  // namespace tagloom
