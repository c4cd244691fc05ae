// Lines of any length from a file descriptor.
#include "driver/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace tagloom {
namespace {

std::vector<std::string> readAll(const std::string& input) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  std::thread feeder([&] {
    size_t done = 0;
    while (done < input.size()) {
      ssize_t n = write(fds[1], input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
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

TEST(LineReader, ReportsReadErrors) {
  LineReader reader(-1, nullptr);
  const char* b = nullptr;
  const char* e = nullptr;
  EXPECT_FALSE(reader.next(b, e));
  EXPECT_EQ(reader.error(), EBADF);
}

}  // namespace
}  // namespace tagloom
