// Lines of any length from a file descriptor.
#include "driver/line_reader.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "fd_helpers.h"

namespace tagloom {
namespace {

std::vector<std::string> readAll(const std::string& input) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  std::thread feeder([&] {
    test::writeAll(fds[1], input);
    close(fds[1]);
  });
  std::vector<std::string> lines;
  LineReader reader(fds[0], nullptr);
  const char* b = nullptr;
  const char* e = nullptr;
  while (reader.next(b, e)) lines.emplace_back(b, e);
  feeder.join();
  close(fds[0]);
  EXPECT_EQ(reader.error(), 0);
  return lines;
}

TEST(LineReader, SplitsAfterEachNewline) {
  EXPECT_EQ(readAll("a\nb\r\n\nlast"), (std::vector<std::string>{"a\n", "b\r\n", "\n", "last"}));
  EXPECT_TRUE(readAll("").empty());
  EXPECT_EQ(readAll(std::string("x\0y\n", 4)), (std::vector<std::string>{std::string("x\0y\n", 4)}));
}

TEST(LineReader, LinesLongerThanAnyBlock) {
  std::string longLine(3 * 1024 * 1024 + 17, 'q');
  auto lines = readAll("short\n" + longLine + "\n" + longLine);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "short\n");
  EXPECT_EQ(lines[1], longLine + "\n");
  EXPECT_EQ(lines[2], longLine);
}

// The same lines from a regular file, which is read ahead on a second thread
// from its first full block on.
std::vector<std::string> readAllFromFile(const std::string& input) {
  std::FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  EXPECT_EQ(std::fwrite(input.data(), 1, input.size(), f), input.size());
  std::fflush(f);
  int fd = dup(fileno(f));
  std::fclose(f);
  EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
  std::vector<std::string> lines;
  LineReader reader(fd, nullptr);
  const char* b = nullptr;
  const char* e = nullptr;
  while (reader.next(b, e)) lines.emplace_back(b, e);
  close(fd);
  EXPECT_EQ(reader.error(), 0);
  return lines;
}

TEST(LineReader, ManyBlocksReadAhead) {
  // Lines of every length around the block size, so that lines end exactly
  // at, just before and just after block bounds, and one spans several.
  std::vector<std::string> expected;
  std::string input;
  for (size_t i = 0; input.size() < 5 * LineReader::kBlockSize; ++i) {
    std::string line(i % 7 == 0 ? LineReader::kBlockSize - 2 + i % 5 : i % 300, static_cast<char>('a' + i % 26));
    line += '\n';
    input += line;
    expected.push_back(line);
  }
  expected.emplace_back(2 * LineReader::kBlockSize + 3, 'z');
  input += expected.back();
  EXPECT_EQ(readAllFromFile(input), expected);
  EXPECT_EQ(readAll(input), expected);
}

TEST(LineReader, FormatterFarBehindTheReadingThread) {
  // A formatter that stops taking lines for a while (its output is blocked,
  // say) leaves the reading thread asleep until room is handed back: it must
  // wake then, and be stoppable while asleep.
  std::string input;
  std::vector<std::string> expected;
  for (size_t i = 0; input.size() < 12 * LineReader::kReadAheadBlockSize; ++i) {
    expected.push_back(std::to_string(i) + std::string(i % 200, '-') + "\n");
    input += expected.back();
  }
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(input.data(), 1, input.size(), f), input.size());
  std::fflush(f);
  for (bool readToEnd : {true, false}) {
    int fd = dup(fileno(f));
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    {
      LineReader reader(fd, nullptr);
      const char* b = nullptr;
      const char* e = nullptr;
      ASSERT_TRUE(reader.next(b, e));
      std::vector<std::string> lines{std::string(b, e)};
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      while (readToEnd && reader.next(b, e)) lines.emplace_back(b, e);
      if (readToEnd) {
        EXPECT_EQ(lines, expected);
      }
    }
    close(fd);
  }
  std::fclose(f);
}

TEST(LineReader, StopsWhileTheInputIsSilent) {
  // Bulk input that then stays open without more data: a reader that is
  // done with it must not wait for input that may never come.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_GE(fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(2 * LineReader::kBlockSize)), 0);
  std::string bulk;
  while (bulk.size() < LineReader::kBlockSize) bulk += std::string(99, 'x') + "\n";
  ASSERT_EQ(write(fds[1], bulk.data(), bulk.size()), static_cast<ssize_t>(bulk.size()));
  {
    LineReader reader(fds[0], nullptr);
    const char* b = nullptr;
    const char* e = nullptr;
    ASSERT_TRUE(reader.next(b, e));
    EXPECT_EQ(std::string(b, e), bulk.substr(0, 100));
  }
  close(fds[1]);
  close(fds[0]);
}

TEST(LineReader, ReportsReadErrors) {
  LineReader reader(-1, nullptr);
  const char* b = nullptr;
  const char* e = nullptr;
  EXPECT_FALSE(reader.next(b, e));
  EXPECT_EQ(reader.error(), EBADF);
}

}  // namespace
}  // namespace tagloom
