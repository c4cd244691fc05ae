// The run loop on whole inputs: trimming, blank lines, base indentation, bytes.
#include <gtest/gtest.h>

#include <algorithm>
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
}

// Blank lines before the first line with text set no base indentation and
// change nothing in the layout after them: the first line with text counts
// as the first line, for its base and for the closing tags that begin it.
TEST(RunLoop, BlankLinesBeforeTheFirstTextSetNothing) {
  const char* blanks[] = {"   \n", "\t\n", "\t\t\n", " \t \n\n\t\n", "\n"};
  const char* inputs[] = {
      "<div>\nx\n</div>\n",
      "  <div>\nx\n</div>\n",
      "\t\tone\ntwo\n",
      "    </td>\n  </tr>\n<tr>\n",
      "<?php\nif ($a) { b(); }\n?>\n",
  };
  for (const char* units : {"4t", "tt"}) {
    for (const char* input : inputs) {
      const std::string alone = format(units, input);
      for (const std::string lead : blanks) {
        const size_t lines = static_cast<size_t>(std::count(lead.begin(), lead.end(), '\n'));
        EXPECT_EQ(format(units, lead + input), std::string(lines, '\n') + alone)
            << units << " \"" << lead << "\" + \"" << input << "\"";
      }
    }
  }
  EXPECT_EQ(format("4t", "   \n<div>\n"), "\n<div>\n");
  EXPECT_EQ(format("4t", "\t\t\n  x\ny\n"), "\n  x\n  y\n");
  // The line ends still follow the very first line.
  EXPECT_EQ(format("4t", "  \r\n  x\ny\n"), "\r\n  x\r\n  y\r\n");
  const std::string bom = "\xef\xbb\xbf";
  EXPECT_EQ(format("4t", bom + " \n  <div>\nx\n"), bom + "\n  <div>\n      x\n");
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
