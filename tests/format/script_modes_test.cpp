// The two settings that change script layout as a whole: keep-layout mode
// (script unit "n"), and "script" or "?" in the verbatim list, which drops
// the markup level and ends verbatim mode with the block.
#include <gtest/gtest.h>

#include "format_helper.h"

namespace tagloom {
namespace {

TEST(KeepLayout, LinesKeepTheirBlanksAndGainNoBreaks) {
  // A "{" that begins a line and text after ";" ask for a dedent and a line
  // break that keep-layout mode never writes; they end with the block and
  // never reach the markup after it.
  test::expectLayouts({
      {"lines keep their blanks; markup follows the script",
       "<div>\n<script>\n  if (a) {  b = 1;   c = 2;\n      }\n</script>\na; b;\n",
       "<div>\n    <script>\n  if (a) {b = 1;c = 2;\n      }\n</script>\n    a; b;\n", "4n"},
      {"requests raised in a script end with it",
       "<div>\n<script>\n{\nx;  y;\n  z;</script>\n<p>a</p> <b>c</b>\nd\n",
       "<div>\n    <script>\n{\nx;y;\n  z;</script>\n    <p>a</p> <b>c</b>\n    d\n", "4n"},
      {"requests raised in a server block end with it",
       "<div>\n<?\n{ a; ?>\n<p>a</p> <b>c</b>\nd\n",
       "<div>\n    <?\n{a;?>\n    <p>a</p> <b>c</b>\n    d\n", "4n"},
  });
}

TEST(VerbatimScript, OnlyScriptLevelsAndModeEndsWithTheBlock) {
  // The line "  y" after the block is indented again: verbatim mode ended.
  test::expectLayouts({
      {"script element",
       "<div>\n<script>\nif (a) {\nb();\n}\n</script>\n  y\n",
       "<div>\n<script>\nif (a) {\n\tb();\n}\n</script>\n    y\n", "4t", "D,script"},
      {"server block",
       "<div>\n<?\n{\nb();\n}\n?>\n  y\n",
       "<div>\n<?\n{\n\tb();\n}\n?>\n    y\n", "4t", "D,?"},
  });
}

TEST(VerbatimScript, UnlistedBlockLeavesTheModeAlone) {
  // A script inside a verbatim element of another name: its lines are laid
  // out as code, and the element's own lines keep their blanks after it.
  EXPECT_EQ(test::format("4t", "<div>\n<pre>\n<script>\nx;\n</script>\n  y\n</pre>\nz\n"),
            "<div>\n<pre>\n<script>\n    x;\n    </script>\n  y\n</pre>\n    z\n");
}

}  // namespace
}  // namespace tagloom
