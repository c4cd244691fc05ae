// Layout of code inside a script element: brace levels on top of the markup
// level, lines broken after ";", "{" and "}", the extra level owed after a
// keyword line without a brace, and strings, groups and comments over lines.
#include <gtest/gtest.h>

#include "format_helper.h"

namespace tagloom {
namespace {

using test::script;

TEST(ScriptLayout, BraceLevelsStackOnTheMarkupLevel) {
  const char* code =
      "function f(a) {\n"
      "  if (a) {\n"
      "x = 1;\n"
      "         } else {\n"
      "y = 2;\n"
      "}\n"
      "}\n";
  EXPECT_EQ(script(code, "4t"),
            "    function f(a) {\n"
            "    \tif (a) {\n"
            "    \t\tx = 1;\n"
            "    \t}\n"
            "    \telse {\n"
            "    \t\ty = 2;\n"
            "    \t}\n"
            "    }\n");
  EXPECT_EQ(script(code, "42"),
            "    function f(a) {\n"
            "      if (a) {\n"
            "        x = 1;\n"
            "      }\n"
            "      else {\n"
            "        y = 2;\n"
            "      }\n"
            "    }\n");

  // The first line's own indentation is added to every line.
  EXPECT_EQ(test::format("42", "   <div>\n<script>\n{\nx;\n"), "   <div>\n       <script>\n       {\n         x;\n");
}

TEST(ScriptLayout, TextAfterBracesAndSemicolonsGoesToNewLines) {
  EXPECT_EQ(script("a = 1;  b = 2;\n"), "    a = 1;\n    b = 2;\n");
  EXPECT_EQ(script("if (a) {  b(); }\n"), "    if (a) {\n    \tb();\n    }\n");
  // Inside a string nothing counts.
  EXPECT_EQ(script("s = 'a;{'; t;\n"), "    s = 'a;{';\n    t;\n");
}

TEST(ScriptLayout, SemicolonKeepsItsComment) {
  EXPECT_EQ(script("a = 1;  // note\n"), "    a = 1;  // note\n");
  EXPECT_EQ(script("a = 1; /* c */ b = 2;\n"), "    a = 1; /* c */\n    b = 2;\n");
  EXPECT_EQ(script("{\nx; /* c */}\n"), "    {\n    \tx; /* c */\n    }\n");
}

TEST(ScriptLayout, KeywordLineWithoutBraceOwesOneLevel) {
  EXPECT_EQ(script("for (i = 0; i < n; i++)\ntotal += i;\ndone();\n"),
            "    for (i = 0; i < n; i++)\n    \ttotal += i;\n    done();\n");
  // Keywords count anywhere inside any word run, in lower case only.
  EXPECT_EQ(script("x = format(y)\nz;\n"), "    x = format(y)\n    \tz;\n");
  EXPECT_EQ(script("img = gif\nz;\n"), "    img = gif\n    \tz;\n");
  EXPECT_EQ(script("If (a)\nz;\n"), "    If (a)\n    z;\n");
  // A ";" on the keyword line pays the level back at once.
  EXPECT_EQ(script("if (a) b();\nc;\n"), "    if (a) b();\n    c;\n");
  // Owed levels add up; the first line without a keyword clears them.
  EXPECT_EQ(script("if (a)\nif (b)\nc;\nd;\n"), "    if (a)\n    \tif (b)\n    \t\tc;\n    d;\n");
  // A brace that begins the next line stands with the keyword line.
  EXPECT_EQ(script("if (a)\n{\nb();\n}\n"), "    if (a)\n    {\n    \tb();\n    }\n");
}

TEST(ScriptLayout, EachStatementKeywordOwesALevel) {
  test::expectLayouts({
      {"while", "<div>\n<script>\nwhile (a)\nb;\nc;\n", "<div>\n    <script>\n    while (a)\n    \tb;\n    c;\n"},
      {"for", "<div>\n<script>\nfor (;;)\nb;\nc;\n", "<div>\n    <script>\n    for (;;)\n    \tb;\n    c;\n"},
      {"foreach", "<div>\n<?\nforeach ($a as $b)\nb;\nc;\n", "<div>\n    <?\n    foreach ($a as $b)\n    \tb;\n    c;\n"},
      {"if", "<div>\n<script>\nif (a)\nb;\nc;\n", "<div>\n    <script>\n    if (a)\n    \tb;\n    c;\n"},
      {"elseif", "<div>\n<?\nelseif ($a)\nb;\nc;\n", "<div>\n    <?\n    elseif ($a)\n    \tb;\n    c;\n"},
      {"else", "<div>\n<script>\nelse\nb;\nc;\n", "<div>\n    <script>\n    else\n    \tb;\n    c;\n"},
      {"else if", "<div>\n<script>\nelse if (a)\nb;\nc;\n", "<div>\n    <script>\n    else if (a)\n    \tb;\n    c;\n"},
  });
}

TEST(ScriptLayout, RegularExpressionsInGroups) {
  // A "/" inside a group starts a regular expression only where an operand
  // is expected and only when it closes on its line; otherwise it divides.
  test::expectLayouts({
      {"a regular expression that does not close on its line is a division",
       "<div>\n<script>\nf(a, /); b;\nc; d;\n",
       "<div>\n    <script>\n    f(a, /);\n    b;\n    c;\n    d;\n"},
      {"after \"(\" in a group", "<div>\n<script>\nf(g(/'/), 1); x;\ny; z;\n",
       "<div>\n    <script>\n    f(g(/'/), 1);\n    x;\n    y;\n    z;\n"},
      {"after \"(\"", "<div>\n<script>\ng(/'/); x;\ny; z;\n", "<div>\n    <script>\n    g(/'/);\n    x;\n    y;\n    z;\n"},
  });
}

TEST(ScriptLayout, BracesOpenAtAnEndTagCloseWithTheElement) {
  // The object literals left open when a script element ends are no longer
  // open in the next one: a "}" there closes a block, and a regular
  // expression may follow it.
  test::expectLayouts({
      {"object literals left open",
       "<div>\n<script>\nvar o = {a: {\n</script>\n<script>\n}\n/a;b/.test(s); c;\n</script>\n",
       "<div>\n    <script>\n    var o = {\n    \ta: {\n    </script>\n    <script>\n    }\n"
       "    /a;b/.test(s);\n    c;\n    </script>\n"},
  });
}

TEST(ScriptLayout, StringLinesKeepTheirBytesGroupLinesAreIndentedAsCode) {
  // The blanks around a line end inside a string are part of its value.
  EXPECT_EQ(script("s = \"abc  \n      def\";\nf(a,\n      b);\nx;\n"),
            "    s = \"abc  \n      def\";\n    f(a,\n    b);\n    x;\n");
}

TEST(ScriptLayout, BlockCommentLinesKeepTheirOwnBlanks) {
  // Every line that begins inside the comment keeps its blanks, the one where
  // it closes too; code after the comment on that line stays on it.
  EXPECT_EQ(script("{\n  /* first\n      middle\n   last */ x;\n}\n"),
            "    {\n  /* first\n      middle\n   last */ x;\n    }\n");
  EXPECT_EQ(script("a; /* open\n  still\n*/ b;\n"), "    a; /* open\n  still\n*/ b;\n");
  // A docblock's closing line keeps its alignment, in a server block and in
  // a script element; what follows it is indented as code again.
  EXPECT_EQ(test::format("4t", "<?php\n/**\n * Doc.\n */\nfunction f() {\n}\n?>\n"),
            "<?php\n/**\n * Doc.\n */\nfunction f() {\n}\n?>\n");
  EXPECT_EQ(script("if (a) {\n    /**\n     * Doc.\n     */\n    b();\n}\n"),
            "    if (a) {\n    /**\n     * Doc.\n     */\n    \tb();\n    }\n");
  // A comment that opens and closes on its line is code's.
  EXPECT_EQ(script("{\n      /* one */ x;\n}\n"), "    {\n    \t/* one */ x;\n    }\n");
  // Inside a parenthesis group the lines are indented as code.
  EXPECT_EQ(script("f(a, /* open\n      shut */ b);\n"), "    f(a, /* open\n    shut */ b);\n");
}

}  // namespace
}  // namespace tagloom
