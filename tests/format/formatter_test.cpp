// The run loop on whole inputs: trimming, blank lines, base indentation, bytes.
#include <gtest/gtest.h>

#include <string>

#include "format_helper.h"

namespace tagloom {
namespace {

using test::format;

TEST(RunLoop, TrimsEveryLineAndEndsItWithNewline) {
  EXPECT_EQ(format("4t", "hello  \n\n\t\n  world"), "hello\n\n\nworld\n");
  EXPECT_EQ(format("4t", "a\r\nb\r\n"), "a\nb\n");
  EXPECT_EQ(format("4t", ""), "");
  EXPECT_EQ(format("4t", "\n"), "\n");
}

TEST(RunLoop, BaseIndentOfTheFirstLineCarriesOver) {
  EXPECT_EQ(format("4t", "\t\tone\ntwo\n"), "        one\n        two\n");
  EXPECT_EQ(format("tt", "  \tone\n two\n"), "\tone\n\ttwo\n");
  // A blank first line still sets the base.
  EXPECT_EQ(format("4t", "\t\t\nx\n"), "\n        x\n");
}

TEST(RunLoop, EveryBytePassesThrough) {
  std::string bytes("a\0b\x80\xff", 5);
  EXPECT_EQ(format("4t", bytes + "\n"), bytes + "\n");
}

TEST(RunLoop, MultiMegabyteLineIsOneLine) {
  std::string line;
  while (line.size() < 4 * 1024 * 1024) line += "word ";
  line += "end";
  EXPECT_EQ(format("4t", line + "\n"), line + "\n");
}

}  // namespace
}  // namespace tagloom
