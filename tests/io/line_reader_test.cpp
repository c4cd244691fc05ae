// Lines of any length from a file descriptor.
#include "io/line_reader.h"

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

// The input is fed from a second thread because a pipe holds only a limited amount: writing
// megabytes before reading any would block for good. Closing the write end is what lets the reader
// see the end of input.
std::vector<std::string> readAll(const std::string& input) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  std::thread feeder([&] {
    test::writeAll(fds[1], input);
    close(fds[1]);
  });
  std::vector<std::string> lines;
  LineReader reader(fds[0], nullptr);
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  // The feeder is joined before the read end is closed, so it never writes into a pipe without a
  // reader.
  feeder.join();
  close(fds[0]);
  // next() returns false both at the end and on a failure; only error() tells them apart.
  EXPECT_EQ(reader.error(), 0);
  return lines;
}

// Lines keep their newline and any "\r" before it, a last line without one still counts, and empty
// input gives no line at all.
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

// The same lines from a regular file.
std::vector<std::string> readAllFromFile(const std::string& input) {
  std::FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  EXPECT_EQ(std::fwrite(input.data(), 1, input.size(), f), input.size());
  std::fflush(f);
  // The duplicate keeps the temporary file alive after fclose. It shares the file's offset, which
  // stands at the end after writing, hence the lseek back to 0.
  int fd = dup(fileno(f));
  std::fclose(f);
  EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
  std::vector<std::string> lines;
  LineReader reader(fd, nullptr);
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  close(fd);
  EXPECT_EQ(reader.error(), 0);
  return lines;
}

TEST(LineReader, LinesAroundBlockBounds) {
  // Lines of every length around the block size, so that lines end exactly
  // at, just before and just after block bounds, and one spans several.
  std::vector<std::string> expected;
  std::string input;
  for (size_t i = 0; input.size() < 5 * LineReader::kBlockSize; ++i) {
    // Every seventh line, with its newline, is from one byte shorter than a block to three bytes
    // longer, which shifts where later lines meet the bounds.
    std::string line(i % 7 == 0 ? LineReader::kBlockSize - 2 + i % 5 : i % 300, static_cast<char>('a' + i % 26));
    line += '\n';
    input += line;
    expected.push_back(line);
  }
  expected.emplace_back(2 * LineReader::kBlockSize + 3, 'z');
  input += expected.back();
  EXPECT_EQ(readAllFromFile(input), expected);
  // The pipe may hand over less than a block per read, so the same lines are also put together
  // from other pieces.
  EXPECT_EQ(readAll(input), expected);
}

TEST(LineReader, ReportsReadErrors) {
  LineReader reader(-1, nullptr);
  std::string_view line;
  EXPECT_FALSE(reader.next(line));
  EXPECT_EQ(reader.error(), EBADF);
}

}  // namespace
}  // namespace tagloom
