// The run loop on whole inputs: trimming, blank lines, base indentation, bytes.
#include <gtest/gtest.h>

#include <string>

#include "format_helper.h"

namespace tagloom {
namespace {

using test::format;

TEST(RunLoop, TrimsEveryLineAndEndsItWithNewline) {
  EXPECT_EQ(format("4t", "hello  \n\n\t\n  world"), "hello\n\n\nworld\n");
  EXPECT_EQ(format("4t", ""), "");
  EXPECT_EQ(format("4t", "\n"), "\n");
}

// The first line decides: CR LF there makes every line break CR LF, also
// the ones the layout adds; otherwise every break is LF.
TEST(RunLoop, LineEndsFollowTheFirstLine) {
  EXPECT_EQ(format("4t", "a\r\nb\r\n"), "a\r\nb\r\n");
  EXPECT_EQ(format("4t", "<div>\r\n<p>x</p>\r\n<li>text\n</div>"), "<div>\r\n    <p>x</p>\r\n    <li>\r\n    text\r\n</div>\r\n");
  EXPECT_EQ(format("4t", "<script>a; b;\r\n</script>\r\n"), "<script>\r\na;\r\nb;\r\n</script>\r\n");
  EXPECT_EQ(format("4t", "a\nb\r\n"), "a\nb\n");
  EXPECT_EQ(format("4t", "a\r"), "a\n");
}

// A byte-order mark is written first and takes no part in the layout.
TEST(RunLoop, ByteOrderMarkStaysFirstAndApart) {
  const std::string bom = "\xef\xbb\xbf";
  EXPECT_EQ(format("4t", bom + "<div>\nx\n</div>\n"), bom + "<div>\n    x\n</div>\n");
  // The base indentation is measured after it.
  EXPECT_EQ(format("4t", bom + "  <div>\nx\n"), bom + "  <div>\n      x\n");
  // A server block right after it is laid out.
  EXPECT_EQ(format("4t", bom + "<?php\nif ($a) { b(); }\n?>\n"), bom + "<?php\nif ($a) {\n\tb();\n}\n?>\n");
  EXPECT_EQ(format("4t", bom + "\n"), bom + "\n");
  // Only at the very start.
  EXPECT_EQ(format("4t", "x\n" + bom + "y\n"), "x\n" + bom + "y\n");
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
