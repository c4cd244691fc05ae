// Where a script element ends: at the first end tag of the line, in any
// letter case, wherever it stands in the code, as browsers end it. Each row
// is a whole page; a markup line "a; b;" after the element shows that markup
// follows (code would be broken after its ";").
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "format/formatter.h"
#include "format/next_marker.h"
#include "format/script_lexer.h"
#include "format/search_orders.h"
#include "format_helper.h"

namespace tagloom {
namespace {

TEST(ScriptEndTag, EndsTheElementWhereATokenReachesIt) {
  test::expectLayouts({
      {"alone on its line at the markup level; markup follows",
       "<div>\n<script>\n{\nx = 1;</script>\na; b;\n",
       "<div>\n    <script>\n    {\n    \tx = 1;\n    </script>\n    a; b;\n"},
      {"after a group",
       "<div>\n<script>\nfoo(1)</script>\na; b;\n",
       "<div>\n    <script>\n    foo(1)\n    </script>\n    a; b;\n"},
      {"without \">\" it takes the rest of the line",
       "<div>\n<script>\nx</script\na; b;\n",
       "<div>\n    <script>\n    x\n    </script\n    a; b;\n"},
      {"markup after it on its line",
       "<div>\n<script>\nx</script> <b>tail</b>\na; b;\n",
       "<div>\n    <script>\n    x\n    </script> <b>tail</b>\n    a; b;\n"},
      // In a script element "</script" ends the element wherever it is, as a
      // browser ends it.
      {"inside a closed string it cuts the string",
       "<div>\n<script>\ns = \"a</script>b\";\na; b;\n",
       "<div>\n    <script>\n    s = \"a\n    </script>b\";\n    a; b;\n"},
      {"inside a closed template literal it cuts the literal",
       "<div>\n<script>\nt = `a</script>b`;\na; b;\n",
       "<div>\n    <script>\n    t = `a\n    </script>b`;\n    a; b;\n"},
      {"inside a group left open",
       "<div>\n<script>\nf(\"</script>\",\nx); y;\n</script>\na; b;\n",
       "<div>\n    <script>\n    f(\"\n    </script>\",\n    x); y;\n    </script>\n    a; b;\n"},
      {"inside a string left open",
       "<div>\n<script>\ns = '</script>\n'; y;\n</script>\na; b;\n",
       "<div>\n    <script>\n    s = '\n    </script>\n    '; y;\n    </script>\n    a; b;\n"},
      // The first end tag ends the element, also in a group that would close
      // later on the line: the second tag is markup.
      {"inside a group that closes later on the line, with the next tag of the line",
       "<div>\n<script>\nf(\"</script>\") + g; </script> h;\nx; y;\n</script>\na; b;\n",
       "<div>\n    <script>\n    f(\"\n    </script>\") + g; </script> h;\n    x; y;\n    </script>\n    a; b;\n"},
      {"the first tag of the line ends it, whatever its letter case",
       "<div>\n<script>\nx</SCRIPT>y</script>\na; b;\n",
       "<div>\n    <script>\n    x\n    </SCRIPT>y</script>\n    a; b;\n"},
      {"upper case alone",
       "<div>\n<script>\nx</SCRIPT>\na; b;\n",
       "<div>\n    <script>\n    x\n    </SCRIPT>\n    a; b;\n"},
      {"capitalised alone",
       "<div>\n<script>\nx</Script>\na; b;\n",
       "<div>\n    <script>\n    x\n    </Script>\n    a; b;\n"},
      {"mixed case",
       "<div>\n<script>\nx</ScRipt>\na; b;\n",
       "<div>\n    <script>\n    x\n    </ScRipt>\n    a; b;\n"},
      {"an element opened in mixed case",
       "<div>\n<ScRiPt>\nx; y;\n</sCrIpT>\na; b;\n",
       "<div>\n    <ScRiPt>\n    x;\n    y;\n    </sCrIpT>\n    a; b;\n"},
      {"an end tag of another name holding the word is code",
       "<div>\n<script>\nx</noscript>\na; b;\n</script>\n",
       "<div>\n    <script>\n    x</noscript>\n    a;\n    b;\n    </script>\n"},
      // The second element starts after the first one's end tag: its search
      // starts where it does.
      {"each element of a line finds its own tag",
       "<div>\n<script>\na</SCRIPT>X <script>b</SCRIPT>Y\na; b;\n",
       "<div>\n    <script>\n    a\n    </SCRIPT>X <script>\n    b\n    </SCRIPT>Y\n    a; b;\n"},
  });
}

// From every state the script lexer carries over a line end (a literal, a
// comment, a group, or a literal inside a group or a template's
// substitution), the end tag on the next line ends the element: the code
// before it is written as its state wants (a line inside a literal keeps its
// bytes), the end tag stands alone at the markup level, and markup follows.
TEST(ScriptEndTag, EndsTheElementFromEveryCarriedState) {
  struct Row {
    const char* what;
    const char* code;  // the script's first line, left open
    TokenState carried;
    int64_t depth;
    const char* codeOut;  // its output, then "  b; c" as the next line's code
    bool nextLineKept;    // whether "  b; c" keeps its bytes
  };
  const Row rows[] = {
      {"double-quoted string", "s = \"a", TokenState::DqString, 0, "    s = \"a", true},
      {"single-quoted string", "s = 'a", TokenState::SqString, 0, "    s = 'a", true},
      {"template literal", "t = `a", TokenState::Template, 0, "    t = `a", true},
      {"code of a substitution", "t = `a${ {x: 1,", TokenState::Template, 0, "    t = `a${ {x: 1,", true},
      {"string in a substitution", "t = `${ \"a", TokenState::Template, 0, "    t = `${ \"a", true},
      {"comment in a substitution", "t = `${ /* a", TokenState::Template, 0, "    t = `${ /* a", true},
      {"block comment", "/* a", TokenState::BlockComment, 0, "/* a", true},
      {"group", "f(a, (b,", TokenState::Parens, 2, "    f(a, (b,", false},
      {"string in a group", "f(\"a", TokenState::ParenDq, 1, "    f(\"a", true},
      {"single-quoted string in a group", "f('a", TokenState::ParenSq, 1, "    f('a", true},
      {"template in a group", "f(`a", TokenState::ParenTemplate, 1, "    f(`a", true},
      {"block comment in a group", "f(/* a", TokenState::ParenBlockComment, 1, "    f(/* a", false},
  };
  const Settings settings = Settings::fromArguments("4t", "D", "D", "D");
  for (const Row& row : rows) {
    std::string output;
    StringSink sink(output);
    Writer writer(sink);
    Formatter formatter(settings, writer);
    formatter.formatText(std::string("<div>\n<script>\n") + row.code + "\n");
    EXPECT_EQ(carriedState(formatter.state().lexer), row.carried) << row.what;
    EXPECT_EQ(formatter.state().lexer.groupDepth, row.depth) << row.what;
    for (const char* end : {"</script>", "</SCRIPT>", "</sCrIpT x>"}) {
      std::string out;
      StringSink endSink(out);
      Writer endWriter(endSink);
      Formatter again(settings, endWriter);
      again.formatText(std::string("<div>\n<script>\n") + row.code + "\n  b; c" + end + " <p>x</p>\na; b;\n");
      endWriter.flush();
      const std::string expected = std::string("<div>\n    <script>\n") + row.codeOut + "\n" +
                                   (row.nextLineKept ? "  b; c" : "    b; c") + "\n    " + end + " <p>x</p>\n    a; b;\n";
      EXPECT_EQ(out, expected) << row.what << " with " << end;
      EXPECT_EQ(again.state().markupState, MarkupState::Ready) << row.what;
      EXPECT_FALSE(again.state().lexer.continues()) << row.what;
    }
  }
}

// On one line: the end tag inside a literal, comment or group that would
// close after it cuts it there.
TEST(ScriptEndTag, CutsWhatIsOpenOnItsLine) {
  test::expectLayouts({
      {"regular expression",
       "<div>\n<script>\nx = /a</script>/; y;\na; b;\n",
       "<div>\n    <script>\n    x = /a\n    </script>/; y;\n    a; b;\n"},
      {"regular expression in a group",
       "<div>\n<script>\nf(/a</script>/g); y;\na; b;\n",
       "<div>\n    <script>\n    f(/a\n    </script>/g); y;\n    a; b;\n"},
      {"string in a group after a regular expression",
       "<div>\n<script>\nf(a, /b/, \"</script>\"); y;\na; b;\n",
       "<div>\n    <script>\n    f(a, /b/, \"\n    </script>\"); y;\n    a; b;\n"},
      {"line comment",
       "<div>\n<script>\n// a </script> b; c\na; b;\n",
       "<div>\n    <script>\n    // a\n    </script> b; c\n    a; b;\n"},
      {"markup comment",
       "<div>\n<script>\n<!-- a </script> b; c\na; b;\n",
       "<div>\n    <script>\n    <!-- a\n    </script> b; c\n    a; b;\n"},
      // The comment never closes in the code: its line keeps its leading
      // blanks as the line of a comment left open does; a comment's blanks
      // at the end of a line are dropped as at any line's end.
      {"block comment",
       "<div>\n<script>\n  /* a </script> */ b; c\na; b;\n",
       "<div>\n    <script>\n  /* a\n    </script> */ b; c\n    a; b;\n"},
      {"block comment in a group",
       "<div>\n<script>\nf(/* a </script> */ b); c\na; b;\n",
       "<div>\n    <script>\n    f(/* a\n    </script> */ b); c\n    a; b;\n"},
      {"string in a substitution",
       "<div>\n<script>\nt = `a${ \"</Script>\" }`; c\na; b;\n",
       "<div>\n    <script>\n    t = `a${ \"\n    </Script>\" }`; c\n    a; b;\n"},
      {"group inside braces",
       "<div>\n<script>\nif (a) { b(</script>); }\na; b;\n",
       "<div>\n    <script>\n    if (a) {\n    \tb(\n    </script>); }\n    a; b;\n"},
      {"keep-layout mode: no break before the end tag",
       "<div>\n<script>\n  s = \"a\n  b</script> c\na; b;\n",
       "<div>\n    <script>\n  s = \"a\n  b</script> c\n    a; b;\n", "4n"},
  });
}

// Strings, templates and regular expressions that never close, each cut by
// an element's end tag, on one long line of elements: each element's code
// is read only up to its own end tag.
TEST(ScriptEndTag, ManyElementsOnOneLineEachEndAtTheirTag) {
  std::string line;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    line += "<script>\"a`b/c</SCRIPT>";
    expected += "<script>\n\"a`b/c\n</SCRIPT>";
  }
  EXPECT_EQ(test::format("4t", line + "\n"), expected + "\n");
}

TEST(ScriptEndTag, SearchAnswersAsAFreshSearchFromEveryPosition) {
  // Lines of end tags in several letter cases, cut short and mixed with
  // "<", read from every position forward and in a scrambled order.
  std::mt19937 random(5);
  const std::string pieces[] = {"</script", "</SCRIPT", "</sCrIpT", "</scri", "</noscript", "<", "</", "x"};
  for (int round = 0; round < 2000; ++round) {
    std::string line;
    for (int k = static_cast<int>(random() % 8); k > 0; --k) line += pieces[random() % std::size(pieces)];
    const char* begin = line.data();
    const char* end = begin + line.size();
    auto fresh = [&](const char* from) -> const char* {
      for (const char* x = from; end - x >= 8; ++x) {
        std::string name(x + 2, 6);
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (x[0] == '<' && x[1] == '/' && name == "script") return x;
      }
      return nullptr;
    };
    for (const std::vector<size_t>& positions : test::positionOrders(line.size(), random)) {
      NextScriptEnd search;
      for (size_t at : positions) {
        ASSERT_EQ(search.find(begin + at, end), fresh(begin + at)) << line << " from " << at;
      }
    }
  }
}

TEST(ScriptEndTag, LongLineOfStatementsEndsAtTheLastTag) {
  std::string line;
  std::string expected;
  for (int i = 0; i < 200000; ++i) {
    line += "x;";
    expected += "    x;\n";
  }
  EXPECT_EQ(test::format("4t", "<div>\n<script>\n" + line + "</SCRIPT>\na; b;\n"),
            "<div>\n    <script>\n" + expected + "    </SCRIPT>\n    a; b;\n");
}

}  // namespace
}  // namespace tagloom
